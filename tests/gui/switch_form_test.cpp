// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "core/elements/switch.h"
#include "gui/forms/switch_form.h"
#include "source_forms_support.h"

using namespace kelvo;

class SwitchFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::ResetEditor(); }
    void cleanup() { test::ResetEditor(); }
    void NameIsCheckedAndWrittenBack() { test::CheckNameForm<TSwitchForm, TSwitch>("Переключатель"); }
    void ExecuteOnAnotherKindDoesNotOpen() {
        DeleteScheme();
        AddItem(std::make_unique<TSwitch>("s"));
        TSwitchForm Form;
        QCOMPARE(Form.Execute(1), int(QDialog::Rejected));
        QCOMPARE(Form.Execute(-1), int(QDialog::Rejected));
        DeleteScheme();
    }
};

QTEST_MAIN(SwitchFormTest)
#include "switch_form_test.moc"
