// SPDX-License-Identifier: GPL-3.0-or-later
// Acts on modal windows as they come up: the next one (OnModal), or each in order, recording what
// each one said (TModalScript).
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

#include "gui/error_message.h"

namespace kelvo::test {

// Runs Action on the next modal window once it shows.
inline void OnModal(std::function<void(QWidget*)> Action) {
    QTimer::singleShot(0, [Action] {
        if (QWidget* W = QApplication::activeModalWidget())
            Action(W);
        else
            OnModal(Action);
    });
}

class TModalScript {
  public:
    using TAct = std::function<void(QWidget*)>;
    TModalScript() {
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            QWidget* W = QApplication::activeModalWidget();
            if (!W || Acts.empty() || Busy) return;
            Busy = true;
            Seen << Describe(W);
            TAct A = std::move(Acts.front());
            Acts.pop_front();
            A(W);
            Busy = false;
        });
        Poll.start(5);
    }
    void Then(TAct A) { Acts.push_back(std::move(A)); }
    // Clicks the button with this caption of a question box.
    void Answer(const QString& Caption) {
        Then([Caption](QWidget* W) {
            for (QPushButton* B : W->findChildren<QPushButton*>())
                if (B->text() == Caption) return B->click();
            QFAIL(qPrintable("no button " + Caption));
        });
    }
    // Closes the error window; its message goes to Said where given.
    void Acknowledge(QString* Said = nullptr) {
        Then([Said](QWidget* W) {
            auto* E = qobject_cast<TErrorMessage*>(W);
            QVERIFY(E);
            if (Said) *Said = E->Memo1->toPlainText();
            E->BitBtn1->click();
        });
    }
    bool Done() const { return Acts.empty(); }
    QStringList Seen;

  private:
    static QString Describe(QWidget* W) {
        if (auto* B = qobject_cast<QMessageBox*>(W)) return B->windowTitle() + "|" + B->text();
        if (auto* E = qobject_cast<TErrorMessage*>(W))
            return E->windowTitle() + "|" + E->Memo1->toPlainText();
        return W->objectName();
    }
    QTimer Poll;
    std::deque<TAct> Acts;
    bool Busy = false;
};

} // namespace kelvo::test
