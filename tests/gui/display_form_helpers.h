// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for driving the modal element dialogs in Qt Test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/scheme.h"

namespace kelvo::test {

// Records the error boxes instead of showing them; installed for its lifetime.
class TErrorRecorder : public TDialogs {
  public:
    TErrorRecorder() { SetDialogs(this); }
    ~TErrorRecorder() override { SetDialogs(nullptr); }
    void ShowError(const std::string& S) override { Errors.push_back(S); }
    int YesNo(const std::string&) override { return mrNo; }
    std::vector<std::string> Errors;
};

// Runs Act on the modal dialog once its exec() has started.
inline void WhenModal(std::function<void(QDialog*)> Act) {
    QTimer::singleShot(0, [Act] {
        auto* D = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY2(D, "no modal dialog open");
        Act(D);
    });
}

// Clicks a named push button of D.
inline void Click(QDialog* D, const char* Name) {
    auto* B = D->findChild<QAbstractButton*>(Name);
    QVERIFY2(B, Name);
    QTest::mouseClick(B, Qt::LeftButton);
}

inline void ClearScheme() {
    DeleteScheme();
    Mode = Design;
}

} // namespace kelvo::test
