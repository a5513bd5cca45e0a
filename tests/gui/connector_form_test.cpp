// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <vector>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "core/seams/dialogs.h"
#include "gui/forms/connector_form.h"
#include "test_support/dialog_recorder.h"
#include "test_support/editor_reset.h"
#include "test_support/modal_driver.h"

using namespace kelvo;

class ConnectorFormTest : public QObject {
    Q_OBJECT

    // Records the messages the form shows instead of opening boxes.
    test::TRecordedDialogs Dialogs;
    TConnectorForm* Form = nullptr;

    // A wire from an AND gate to a NOT gate; answers its index.
    static int32_t BuildWire() {
        DeleteScheme();
        AddItem(std::make_unique<TAnd>(""));
        AddItem(std::make_unique<TNot>(""));
        auto W = std::make_unique<TConnector>("");
        W->Inputs[0].FromItem = 0;
        W->Inputs[0].FromOutput = 0;
        W->Outputs[0].ToItem = 1;
        W->Outputs[0].ToInput = 0;
        const int32_t I = AddItem(std::move(W));
        Scheme[0]->Outputs[0].ToItem = I;
        Scheme[1]->Inputs[0].FromItem = I;
        return I;
    }
    static TConnector& WireAt(int32_t I) { return dynamic_cast<TConnector&>(*Scheme.at(I)); }

    // Runs Step while the dialog is shown, then makes sure it is closed.
    void WhileOpen(std::function<void()> Step) {
        test::WhileOpen(*Form, [this, Step] {
            QVERIFY(Form->isVisible());
            Step();
        });
    }
    // Clicks a radio button on its indicator, at its left end.
    static void ClickRadio(QRadioButton* B) {
        QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2));
    }
    void TypeValue(const QString& Text) {
        Form->ValueEdit->selectAll();
        QTest::keyClick(Form->ValueEdit, Qt::Key_Backspace);
        QTest::keyClicks(Form->ValueEdit, Text);
    }

  private slots:
    void init() {
        test::ResetEditor();
        Dialogs.Errors.clear();
        SetDialogs(&Dialogs);
        DefaultConnectorType = ctSegmented;
        Form = new TConnectorForm;
    }
    void cleanup() {
        delete Form;
        SetDialogs(nullptr);
        test::ResetEditor();
    }

    void ShowsTheEndsAndTheWiresValues() {
        const int32_t W = BuildWire();
        WireAt(W).Value = 0.3;
        WireAt(W).ShowValue = false;
        WireAt(W).ConnectorType = ctLinear;
        QString Caption, Label, Value;
        bool Shown = true, Linear = false;
        WhileOpen([&] {
            Caption = Form->windowTitle();
            Label = Form->ConnectionLabel->text();
            Value = Form->ValueEdit->text();
            Shown = Form->ShowValueBox->isChecked();
            Linear = Form->LinearButton->isChecked() && !Form->SegmentedButton->isChecked();
        });
        QCOMPARE(Form->Execute(W), int(QDialog::Rejected));
        QCOMPARE(Caption, QString("Свойства соединения 2"));
        QCOMPARE(Label, QString("TAnd->TNot"));
        QCOMPARE(Value, QString("0.3"));
        QVERIFY(!Shown); // the wire's own flag wins over the edit's rule
        QVERIFY(Linear);
        QCOMPARE(Form->width(), 320);
        QCOMPARE(Form->Label1->text(), QString("Коэффициент передачи"));
        QCOMPARE(Form->ShowValueBox->text(), QString("Показывать коэффициент"));
    }

    void UnconnectedEndsAreNamedAsSuch() {
        const int32_t W = BuildWire();
        QString Label;
        WireAt(W).Outputs[0].ToItem = -1;
        WhileOpen([&] { Label = Form->ConnectionLabel->text(); });
        Form->Execute(W);
        QCOMPARE(Label, QString("TAnd->не подключено"));
        WireAt(W).Inputs[0].FromItem = -1;
        WhileOpen([&] { Label = Form->ConnectionLabel->text(); });
        Form->Execute(W);
        QCOMPARE(Label, QString("Не подключено->не подключено"));
        // An index that names no wire opens nothing.
        QCOMPARE(Form->Execute(0), int(QDialog::Rejected));
        QCOMPARE(Form->Execute(17), int(QDialog::Rejected));
    }

    void TypingTheCoefficientTicksTheShowBoxUnlessItIsOne() {
        const int32_t W = BuildWire();
        std::vector<bool> Ticks;
        WhileOpen([&] {
            TypeValue("1");
            Ticks.push_back(Form->ShowValueBox->isChecked());
            TypeValue("0.3");
            Ticks.push_back(Form->ShowValueBox->isChecked());
            TypeValue("0.3x"); // not a number: the box stays as it was
            Ticks.push_back(Form->ShowValueBox->isChecked());
            TypeValue("1.0");
            Ticks.push_back(Form->ShowValueBox->isChecked());
        });
        Form->Execute(W);
        QCOMPARE(Ticks, (std::vector<bool>{false, true, true, false}));
    }

    // A decimal comma is taken as the point, but text that is no number is refused.
    void OkRefusesABadNumberAndKeepsTheDialogOpen() {
        const int32_t W = BuildWire();
        bool OpenAfterOk = false;
        std::vector<std::string> ErrorsThen;
        WhileOpen([&] {
            TypeValue("1,5,0");
            QTest::mouseClick(Form->OkBtn, Qt::LeftButton);
            OpenAfterOk = Form->isVisible();
            ErrorsThen = Dialogs.Errors;
        });
        QCOMPARE(Form->Execute(W), int(QDialog::Rejected));
        QVERIFY(OpenAfterOk);
        QCOMPARE(ErrorsThen, (std::vector<std::string>{"Неверное значение коэффициента"}));
        QCOMPARE(WireAt(W).Value, 1.0);
        WhileOpen([&] {
            TypeValue(" 1,5 ");
            QTest::mouseClick(Form->OkBtn, Qt::LeftButton);
        });
        QCOMPARE(Form->Execute(W), int(QDialog::Accepted));
        QCOMPARE(WireAt(W).Value, 1.5);
    }

    void OkAppliesEverythingAndSetsTheDefaultType() {
        const int32_t W = BuildWire();
        WhileOpen([&] {
            TypeValue("-2.5E-1");
            ClickRadio(Form->LinearButton);
            Form->ShowValueBox->setChecked(false);
            QTest::mouseClick(Form->OkBtn, Qt::LeftButton);
        });
        QCOMPARE(Form->Execute(W), int(QDialog::Accepted));
        QCOMPARE(WireAt(W).Value, -0.25);
        QCOMPARE(WireAt(W).ShowValue, false);
        QCOMPARE(WireAt(W).ConnectorType, ctLinear);
        QCOMPARE(DefaultConnectorType, ctLinear);
        QVERIFY(Dialogs.Errors.empty());
        // Enter presses the default OK button.
        WhileOpen([&] {
            TypeValue("2");
            ClickRadio(Form->SegmentedButton);
            QTest::keyClick(Form->ValueEdit, Qt::Key_Return);
        });
        QCOMPARE(Form->Execute(W), int(QDialog::Accepted));
        QCOMPARE(WireAt(W).Value, 2.0);
        QCOMPARE(WireAt(W).ShowValue, true);
        QCOMPARE(DefaultConnectorType, ctSegmented);
    }

    void CancelLeavesTheWireAlone() {
        const int32_t W = BuildWire();
        const std::string Before = WireAt(W).AsString();
        WhileOpen([&] {
            TypeValue("7");
            ClickRadio(Form->LinearButton);
            QTest::mouseClick(Form->BitBtn2, Qt::LeftButton);
        });
        QCOMPARE(Form->Execute(W), int(QDialog::Rejected));
        QCOMPARE(WireAt(W).AsString(), Before);
        QCOMPARE(DefaultConnectorType, ctSegmented);
    }
};

QTEST_MAIN(ConnectorFormTest)
#include "connector_form_test.moc"
