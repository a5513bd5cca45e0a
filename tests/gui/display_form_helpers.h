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

#include "core/model/scheme.h"
#include "test_support/dialog_recorder.h"
#include "test_support/editor_reset.h"
#include "test_support/modal_driver.h"

namespace kelvo::test {

// Clicks a named push button of D.
inline void Click(QDialog* D, const char* Name) {
    auto* B = D->findChild<QAbstractButton*>(Name);
    QVERIFY2(B, Name);
    QTest::mouseClick(B, Qt::LeftButton);
}

} // namespace kelvo::test
