// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicator7_form.h"

#include "core/elements/indicator7.h"

namespace kelvo {

TIndicator7Form::TIndicator7Form(QWidget* Parent)
    : TNameForm(tr("Семисегментный индикатор"), IsKind<TIndicator7>, Parent) {}

} // namespace kelvo
