// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/elements/counter.h"
#include "core/elements/indicator7.h"
#include "display_form_helpers.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/indicator7_form.h"

using namespace kelvo;
using namespace kelvo::test;

class Indicator7FormTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ResetEditor(); }
    void cleanup() { ResetEditor(); }

    void OkWritesTheNameBack() {
        AddItem(std::make_unique<TCounter>(""));
        int32_t I = AddItem(std::make_unique<TIndicator7>("old"));
        TIndicator7Form F;
        QString Shown, Caption, Label;
        WhenModal([&](QDialog* D) {
            Caption = D->windowTitle();
            Label = D->findChild<QLabel*>("Label2")->text();
            auto* E = D->findChild<QLineEdit*>("NameEdit");
            Shown = E->text();
            E->setText("Индикатор");
            E->end(false);
            QTest::keyClicks(E, " 1");
            Click(D, "OkBtn");
        });
        QCOMPARE(F.Execute(I), int(QDialog::Accepted));
        QCOMPARE(Caption, QString("Семисегментный индикатор"));
        QCOMPARE(Label, QString("Имя"));
        QCOMPARE(Shown, QString("old"));
        QCOMPARE(Scheme[1]->ItemName, std::string("Индикатор 1"));
    }

    void QuoteInTheNameKeepsTheDialogOpen() {
        int32_t I = AddItem(std::make_unique<TIndicator7>("keep"));
        TRecordedDialogs Errors;
        TIndicator7Form F;
        bool OpenAfterError = false;
        std::string NameAfterError;
        WhenModal([&](QDialog* D) {
            auto* E = D->findChild<QLineEdit*>("NameEdit");
            E->setText("a\"b");
            Click(D, "OkBtn");
            OpenAfterError = D->isVisible();
            NameAfterError = Scheme[0]->ItemName;
            E->setText("ab");
            Click(D, "OkBtn");
        });
        QCOMPARE(F.Execute(I), int(QDialog::Accepted));
        QVERIFY(OpenAfterError);
        QCOMPARE(NameAfterError, std::string("keep"));
        QCOMPARE(Errors.Errors, std::vector<std::string>{"Имя не должно содержать кавычек"});
        QCOMPARE(Scheme[0]->ItemName, std::string("ab"));
    }

    void CancelChangesNothing() {
        int32_t I = AddItem(std::make_unique<TIndicator7>("keep"));
        TIndicator7Form F;
        WhenModal([](QDialog* D) {
            D->findChild<QLineEdit*>("NameEdit")->setText("other");
            Click(D, "CancelBtn");
        });
        QCOMPARE(F.Execute(I), int(QDialog::Rejected));
        QCOMPARE(Scheme[0]->ItemName, std::string("keep"));
    }

    void CounterDialogShowsThePinHelp() {
        int32_t I = AddItem(std::make_unique<TCounter>("c"));
        TCounterForm F;
        QString Caption, Text;
        bool ReadOnly = false;
        WhenModal([&](QDialog* D) {
            Caption = D->windowTitle();
            auto* M = D->findChild<QPlainTextEdit*>("Memo1");
            Text = M->toPlainText();
            ReadOnly = M->isReadOnly();
            D->reject();
        });
        F.Execute(I);
        QCOMPARE(Caption, QString("Счетчик"));
        QVERIFY(ReadOnly);
        QCOMPARE(Text.split('\n'),
                 (QStringList{"Назначение выводов счетчика", "C - тактовый вход", "R - вход сброса",
                              "1,2,4,8 - подсчитанное количество импульсов в двоичном виде", ""}));
        QCOMPARE(Scheme[0]->ItemName, std::string("c"));
    }
};

QTEST_MAIN(Indicator7FormTest)
#include "indicator7_form_test.moc"
