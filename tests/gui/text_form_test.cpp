// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "core/elements/text.h"
#include "display_form_helpers.h"
#include "gui/forms/text_form.h"

using namespace kelvo;
using namespace kelvo::test;

class TextFormTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ResetEditor(); }
    void cleanup() { ResetEditor(); }

    void OkWritesTextAndFontSizeBack() {
        int32_t I = AddItem(std::make_unique<TText>(""));
        TRecordedDialogs Errors;
        TTextForm F;
        QString Caption, Shown, Label;
        int Size = 0;
        WhenModal([&](QDialog* D) {
            Caption = D->windowTitle();
            Label = D->findChild<QLabel*>("Label1")->text();
            auto* E = D->findChild<QLineEdit*>("Edit1");
            auto* S = D->findChild<QSpinBox*>("SpinEdit1");
            Shown = E->text();
            Size = S->value();
            E->clear();
            QTest::keyClicks(E, "a=\"b\"; c");
            S->selectAll();
            QTest::keyClicks(S, "-4");
            Click(D, "OkBtn");
        });
        QCOMPARE(F.Execute(I), int(QDialog::Accepted));
        QCOMPARE(Caption, QString("Текст"));
        QCOMPARE(Label, QString("Шрифт"));
        QCOMPARE(Shown, QString("Текст"));
        QCOMPARE(Size, 10);
        auto& T = static_cast<TText&>(*Scheme[0]);
        QCOMPARE(T.Value, std::string("a=\"b\"; c")); // no check on the text
        QCOMPARE(T.FontSize, -4);
        QVERIFY(Errors.Errors.empty());
    }

    void CancelChangesNothing() {
        int32_t I = AddItem(std::make_unique<TText>(""));
        TTextForm F;
        WhenModal([](QDialog* D) {
            D->findChild<QLineEdit*>("Edit1")->setText("x");
            D->findChild<QSpinBox*>("SpinEdit1")->setValue(30);
            Click(D, "BitBtn2");
        });
        QCOMPARE(F.Execute(I), int(QDialog::Rejected));
        auto& T = static_cast<TText&>(*Scheme[0]);
        QCOMPARE(T.Value, std::string("Текст"));
        QCOMPARE(T.FontSize, 10);
    }
};

QTEST_MAIN(TextFormTest)
#include "text_form_test.moc"
