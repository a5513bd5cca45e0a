#include "counter_form.h"

namespace kelvo {

TCounterForm::TCounterForm(QWidget* Parent)
    : THelpTextForm("Счетчик",
                    "Назначение выводов счетчика\n"
                    "C - тактовый вход\n"
                    "R - вход сброса\n"
                    "1,2,4,8 - подсчитанное количество импульсов в двоичном виде\n",
                    Parent) {}

} // namespace kelvo
