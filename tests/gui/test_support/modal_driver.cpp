// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_driver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/error_message.h"

namespace kelvo::test {

void OnModal(std::function<void(QWidget*)> Action) {
    QTimer::singleShot(0, [Action] {
        if (QWidget* W = QApplication::activeModalWidget())
            Action(W);
        else
            OnModal(Action);
    });
}

void WhenModal(std::function<void(QDialog*)> Act) {
    QTimer::singleShot(0, [Act] {
        auto* D = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY2(D, "no modal dialog open");
        Act(D);
    });
}

void WhileOpen(QDialog& D, std::function<void()> Act) {
    QTimer::singleShot(0, &D, [&D, Act] {
        Act();
        if (D.isVisible()) D.reject();
    });
}

int WhileOpen(QDialog& D, const std::function<void()>& Act, const std::function<int()>& Exec) {
    WhileOpen(D, Act);
    return Exec();
}

void ClickLater(QAbstractButton* B) {
    QTimer::singleShot(0, B, [B] { B->click(); });
}

TModalWatch::TModalWatch(std::function<void(QWidget*)> Act, int IntervalMs) {
    QObject::connect(&Poll, &QTimer::timeout, [Act] {
        if (QWidget* W = QApplication::activeModalWidget()) Act(W);
    });
    Poll.start(IntervalMs);
}

TModalScript::TModalScript() {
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

void TModalScript::Then(TAct A) {
    Acts.push_back(std::move(A));
}

void TModalScript::Answer(const QString& Caption) {
    Then([Caption](QWidget* W) {
        for (QPushButton* B : W->findChildren<QPushButton*>())
            if (B->text() == Caption) return B->click();
        QFAIL(qPrintable("no button " + Caption));
    });
}

void TModalScript::Acknowledge(QString* Said) {
    Then([Said](QWidget* W) {
        auto* E = qobject_cast<TErrorMessage*>(W);
        QVERIFY(E);
        if (Said) *Said = E->Memo1->toPlainText();
        E->BitBtn1->click();
    });
}

QString TModalScript::Describe(QWidget* W) {
    if (auto* B = qobject_cast<QMessageBox*>(W)) return B->windowTitle() + "|" + B->text();
    if (auto* E = qobject_cast<TErrorMessage*>(W)) return E->windowTitle() + "|" + E->Memo1->toPlainText();
    return W->objectName();
}

} // namespace kelvo::test
