// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDoubleSpinBox>
#include <QtTest>

#include "core/elements/on_off.h"
#include "core/model/editor_state.h"
#include "gui/forms/on_off_form.h"
#include "source_forms_support.h"

using namespace kelvo;

class OnOffFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::ResetEditor(); }
    void cleanup() { test::ResetEditor(); }

    void NameIsCheckedAndWrittenBack() { test::CheckNameForm<TOnOffForm, TOnOff>("Выключатель"); }

    void LevelIsShownAndWrittenWithTheName() {
        test::TRecordedDialogs Dialogs;
        AddItem(std::make_unique<TOnOff>("sw"));
        auto& S = static_cast<TOnOff&>(*Scheme[0]);
        S.Value = 3.5;
        TOnOffForm Form;
        double Shown = 0;
        int R = test::WhileOpen(
            Form,
            [&] {
                Shown = Form.LevelEdit->value();
                Form.NameEdit->setText("x\"");
                Form.LevelEdit->setValue(7);
                QTest::mouseClick(Form.OkBtn, Qt::LeftButton);
                QVERIFY(Form.isVisible());
                QCOMPARE(S.Value, 3.5); // refused: nothing stored
                Form.NameEdit->setText("x");
                Form.LevelEdit->setValue(-12.25);
                QTest::mouseClick(Form.OkBtn, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(Shown, 3.5);
        QCOMPARE(R, int(QDialog::Accepted));
        QCOMPARE(S.Value, -12.25);
        QCOMPARE(S.ItemName, std::string("x"));
        QVERIFY(!SchemeChanged);
    }
};

QTEST_MAIN(OnOffFormTest)
#include "on_off_form_test.moc"
