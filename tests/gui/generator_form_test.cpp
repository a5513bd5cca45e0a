// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDoubleSpinBox>
#include <QtTest>

#include "core/elements/generator.h"
#include "core/model/editor_state.h"
#include "gui/forms/generator_form.h"
#include "source_forms_support.h"

using namespace kelvo;

class GeneratorFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::ResetEditor(); }
    void cleanup() { test::ResetEditor(); }

    void OkWritesTheFrequency() {
        AddItem(std::make_unique<TGenerator>(""));
        auto& G = static_cast<TGenerator&>(*Scheme[0]);
        G.Freq = 2.5;
        TGeneratorForm Form;
        QCOMPARE(Form.windowTitle(), QString("Генератор"));
        double Shown = 0;
        int R = test::WhileOpen(
            Form,
            [&] {
                Shown = Form.FloatSpinEdit1->value();
                Form.FloatSpinEdit1->setValue(0.75);
                QTest::mouseClick(Form.BitBtn1, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(Shown, 2.5);
        QCOMPARE(R, int(QDialog::Accepted));
        QCOMPARE(G.Freq, 0.75);
    }

    void RangeIsClampedAndCancelKeepsTheRecordValue() {
        AddItem(std::make_unique<TGenerator>(""));
        auto& G = static_cast<TGenerator&>(*Scheme[0]);
        G.Freq = 10; // possible only from a record
        TGeneratorForm Form;
        double Shown = 0, Low = 0;
        int R = test::WhileOpen(
            Form,
            [&] {
                Shown = Form.FloatSpinEdit1->value();
                Form.FloatSpinEdit1->setValue(0.001);
                Low = Form.FloatSpinEdit1->value();
                QTest::mouseClick(Form.BitBtn2, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(Shown, 5.0);
        QCOMPARE(Low, 0.01);
        QCOMPARE(R, int(QDialog::Rejected));
        QCOMPARE(G.Freq, 10.0);
    }
};

QTEST_MAIN(GeneratorFormTest)
#include "generator_form_test.moc"
