// SPDX-License-Identifier: GPL-3.0-or-later
#include "switch_form.h"

#include "core/elements/switch.h"

namespace kelvo {

TSwitchForm::TSwitchForm(QWidget* Parent) : TNameForm(tr("Переключатель"), IsKind<TSwitch>, Parent) {}

} // namespace kelvo
