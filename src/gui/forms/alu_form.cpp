// SPDX-License-Identifier: GPL-3.0-or-later
#include "alu_form.h"

namespace kelvo {

TALUForm::TALUForm(QWidget* Parent)
    : THelpTextForm(tr("АЛУ"),
                    tr("Назначение выводов арифметико-логического устройства.\n"
                       "A0..A3 - число A\n"
                       "B0..B3 - число B\n"
                       "S0..S3 - код команды:\n"
                       "  0 - сложение\n"
                       "  1 - вычитание\n"
                       "  2 - умножение\n"
                       "  3 - деление\n"
                       "F0..F3 - результат\n"
                       "P - признак переполнения\n"
                       "M - признак отрицательного числа"),

                    Parent) {}

} // namespace kelvo
