// SPDX-License-Identifier: GPL-3.0-or-later
#include "voltmeter_form.h"

#include "core/elements/voltmeter.h"

namespace kelvo {

TVoltmeterForm::TVoltmeterForm(QWidget* Parent) : TNameForm(tr("Вольтметр"), IsKind<TVoltmeter>, Parent) {}

} // namespace kelvo
