// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the dialog tests of the sources, switches and lamps.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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

// A dialog with a name field: a quote keeps it open and the element unchanged; OK writes
// the name back; Cancel changes nothing.
template <class TForm, class TElement> void CheckNameForm(const QString& Caption) {
    DeleteScheme();
    TRecordedDialogs Dialogs;
    AddItem(std::make_unique<TElement>(""));
    Scheme[0]->ItemName = "old";
    TForm Form;
    QCOMPARE(Form.windowTitle(), Caption);
    auto* Name = Form.template findChild<QLineEdit*>("NameEdit");
    auto* Ok = Form.template findChild<QPushButton*>("OkBtn");
    auto* Cancel = Form.template findChild<QPushButton*>("CancelBtn");
    QVERIFY(Name && Ok && Cancel);
    bool StayedOpen = false;
    QString Shown;
    int R = WhileOpen(
        Form,
        [&] {
            Shown = Name->text();
            Name->setText("a\"b");
            QTest::mouseClick(Ok, Qt::LeftButton);
            StayedOpen = Form.isVisible();
            Name->setText("new");
            QTest::mouseClick(Ok, Qt::LeftButton);
        },
        [&] { return Form.Execute(0); });
    QCOMPARE(Shown, QString("old"));
    QVERIFY(StayedOpen);
    QCOMPARE(Dialogs.Errors, std::vector<std::string>{"Имя не должно содержать кавычек"});
    QCOMPARE(R, int(QDialog::Accepted));
    QCOMPARE(Scheme[0]->ItemName, std::string("new"));

    R = WhileOpen(
        Form,
        [&] {
            Name->setText("other");
            QTest::mouseClick(Cancel, Qt::LeftButton);
        },
        [&] { return Form.Execute(0); });
    QCOMPARE(R, int(QDialog::Rejected));
    QCOMPARE(Scheme[0]->ItemName, std::string("new"));
    DeleteScheme();
}

} // namespace kelvo::test
