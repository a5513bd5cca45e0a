// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QRadioButton>

#include "core/elements/neuron.h"
#include "display_form_helpers.h"
#include "gui/forms/neuron_form.h"

using namespace kelvo;
using namespace kelvo::test;

class NeuronFormTest : public QObject {
    Q_OBJECT

    static TNeuron& Placed() {
        ResetEditor();
        AddItem(std::make_unique<TNeuron>("n1"));
        auto& N = static_cast<TNeuron&>(*Scheme[0]);
        N.Sum = 0.75;
        N.Bias = 0.25;
        N.ActivationFunction = afSigmoid;
        N.SetOutputs(0.5);
        return N;
    }

  private slots:
    void init() { ResetEditor(); }
    void cleanup() { ResetEditor(); }

    void ShowsTheNeuronAndWritesItBack() {
        TNeuron& N = Placed();
        TNeuronForm F;
        QString Caption, Sum, Out, Bias;
        bool SumReadOnly = false, SigmoidChecked = false;
        WhenModal([&](QDialog* D) {
            Caption = D->windowTitle();
            Sum = D->findChild<QLineEdit*>("SumEdit")->text();
            SumReadOnly = D->findChild<QLineEdit*>("SumEdit")->isReadOnly();
            Out = D->findChild<QLineEdit*>("OutEdit")->text();
            Bias = D->findChild<QLineEdit*>("BiasEdit")->text();
            SigmoidChecked = F.FunctionItems[1]->isChecked();
            D->findChild<QLineEdit*>("NameEdit")->setText("скрытый");
            auto* B = D->findChild<QLineEdit*>("BiasEdit");
            B->selectAll();
            QTest::keyClicks(B, "-1.5");
            QTest::mouseClick(F.FunctionItems[2], Qt::LeftButton, {},
                              QPoint(8, F.FunctionItems[2]->height() / 2));
            Click(D, "OkBtn");
        });
        QCOMPARE(F.Execute(0), int(QDialog::Accepted));
        QCOMPARE(Caption, QString("Свойства нейрона"));
        QCOMPARE(Sum, QString("0.75"));
        QVERIFY(SumReadOnly);
        QCOMPARE(Out, QString("0.5"));
        QCOMPARE(Bias, QString("0.25"));
        QVERIFY(SigmoidChecked);
        QCOMPARE(N.ItemName, std::string("скрытый"));
        QCOMPARE(N.Bias, -1.5);
        QCOMPARE(N.ActivationFunction, afLine);
    }

    void BadInputKeepsTheDialogOpenAndChangesNothing() {
        TNeuron& N = Placed();
        TNeuronForm F;
        TRecordedDialogs Errors;
        bool StillOpen = false;
        WhenModal([&](QDialog* D) {
            auto* B = D->findChild<QLineEdit*>("BiasEdit");
            B->setText("abc");
            Click(D, "OkBtn");
            B->setText("0.25");
            D->findChild<QLineEdit*>("NameEdit")->setText("a\"b");
            Click(D, "OkBtn");
            StillOpen = D->isVisible();
            Click(D, "CancelBtn");
        });
        QCOMPARE(F.Execute(0), int(QDialog::Rejected));
        QVERIFY(StillOpen);
        QCOMPARE(Errors.Errors, (std::vector<std::string>{"Неверное значение порога срабатывания",
                                                          "Имя не должно содержать кавычек"}));
        QCOMPARE(N.Bias, 0.25);
        QCOMPARE(N.ItemName, std::string("n1"));
    }
};

QTEST_MAIN(NeuronFormTest)
#include "neuron_form_test.moc"
