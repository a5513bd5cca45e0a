// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColorDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include "core/elements/lamp.h"
#include "core/model/editor_state.h"
#include "gui/forms/lamp_form.h"
#include "gui/qt_canvas.h"
#include "source_forms_support.h"

using namespace kelvo;

class LampFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::ResetEditor(); }
    void cleanup() { test::ResetEditor(); }

    void ChosenColourTextAndSizeAreWrittenBack() {
        AddItem(std::make_unique<TLamp>(""));
        auto& L = static_cast<TLamp&>(*Scheme[0]);
        L.Text = "ON";
        L.FontSize = 14;
        TLampForm Form;
        QCOMPARE(Form.windowTitle(), QString("Лампочка"));
        std::vector<int32_t> Asked;
        std::optional<int32_t> Answer = 0x123456;
        Form.ColorDialog1 = [&](int32_t Current) {
            Asked.push_back(Current);
            return Answer;
        };
        int32_t ShownColor = 0, AfterChoice = 0, AfterCancel = 0;
        QString ShownText;
        int ShownSize = 0;
        int R = test::WhileOpen(
            Form,
            [&] {
                ShownColor = Form.Shape1->FillColor();
                ShownText = Form.Edit1->text();
                ShownSize = Form.SpinEdit1->value();
                QTest::mouseClick(Form.Shape1, Qt::LeftButton);
                AfterChoice = Form.Shape1->FillColor();
                Answer.reset(); // the user cancels the second time
                QTest::mouseClick(Form.Shape1, Qt::LeftButton);
                AfterCancel = Form.Shape1->FillColor();
                Form.Edit1->setText("a\"b"); // no check on the lamp's text
                Form.SpinEdit1->setValue(-3);
                QTest::mouseClick(Form.BitBtn1, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(ShownColor, clRed);
        QCOMPARE(ShownText, QString("ON"));
        QCOMPARE(ShownSize, 14);
        QCOMPARE(Asked, (std::vector<int32_t>{clRed, 0x123456}));
        QCOMPARE(AfterChoice, 0x123456);
        QCOMPARE(AfterCancel, 0x123456);
        QCOMPARE(R, int(QDialog::Accepted));
        QCOMPARE(L.Color, 0x123456);
        QCOMPARE(L.Text, std::string("a\"b"));
        QCOMPARE(L.FontSize, -3);
    }

    void CancelAndUntouchedColourKeepTheValue() {
        AddItem(std::make_unique<TLamp>(""));
        auto& L = static_cast<TLamp&>(*Scheme[0]);
        L.Color = static_cast<int32_t>(0x80000005u); // a system colour, not an RGB value
        TLampForm Form;
        Form.ColorDialog1 = [](int32_t) { return std::optional<int32_t>(0x00FF00); };
        int R = test::WhileOpen(
            Form,
            [&] {
                QTest::mouseClick(Form.Shape1, Qt::LeftButton);
                QTest::mouseClick(Form.BitBtn2, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(R, int(QDialog::Rejected));
        QCOMPARE(L.Color, static_cast<int32_t>(0x80000005u));
        R = test::WhileOpen(
            Form, [&] { QTest::mouseClick(Form.BitBtn1, Qt::LeftButton); }, [&] { return Form.Execute(0); });
        QCOMPARE(R, int(QDialog::Accepted));
        QCOMPARE(L.Color, static_cast<int32_t>(0x80000005u));
    }

    void SystemColourDialogHasTheBasicColours() {
        AddItem(std::make_unique<TLamp>(""));
        TLampForm Form;
        QColor Custom9, Custom15, Standard47;
        bool Seen = false;
        test::WhileOpen(
            Form,
            [&] {
                test::WhenOpen<QColorDialog>([&](QColorDialog* D) {
                    Seen = true;
                    Custom9 = QColorDialog::customColor(9);
                    Custom15 = QColorDialog::customColor(15);
                    Standard47 = QColorDialog::standardColor(47);
                    D->reject();
                });
                QTest::mouseClick(Form.Shape1, Qt::LeftButton);
                QTest::mouseClick(Form.BitBtn1, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QVERIFY(Seen);
        QCOMPARE(Custom9, QColor(255, 0, 0));        // clRed
        QCOMPARE(Custom15, QColor(255, 255, 255));   // clWhite
        QCOMPARE(Standard47, QColor(160, 160, 164)); // clMedGray
        QCOMPARE(static_cast<TLamp&>(*Scheme[0]).Color, clRed);
    }
};

QTEST_MAIN(LampFormTest)
#include "lamp_form_test.moc"
