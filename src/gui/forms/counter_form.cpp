// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_form.h"

#include "core/elements/counter.h"

namespace kelvo {

TCounterForm::TCounterForm(QWidget* Parent)
    : TNameForm(tr("Счетчик"), IsKind<TCounter>, Parent,
                tr("Назначение выводов счетчика\n"
                   "C - тактовый вход\n"
                   "R - вход сброса\n"
                   "1,2,4,8 - подсчитанное количество импульсов в двоичном виде\n")) {}

} // namespace kelvo
