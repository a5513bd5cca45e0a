// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "core/elements/voltmeter.h"
#include "gui/forms/voltmeter_form.h"
#include "source_forms_support.h"

using namespace kelvo;

class VoltmeterFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::ResetEditor(); }
    void cleanup() { test::ResetEditor(); }
    void NameIsCheckedAndWrittenBack() { test::CheckNameForm<TVoltmeterForm, TVoltmeter>("Вольтметр"); }
};

QTEST_MAIN(VoltmeterFormTest)
#include "voltmeter_form_test.moc"
