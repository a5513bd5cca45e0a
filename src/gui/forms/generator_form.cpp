// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator_form.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/elements/generator.h"
#include "gui/number_text.h"

namespace kelvo {

TGeneratorForm::TGeneratorForm(QWidget* Parent) : TElementForm(tr("Генератор"), Parent) {
    Label1 = Child<QLabel>("Label1", tr("Частота"));
    FloatSpinEdit1 = Child<TRealSpinBox>("FloatSpinEdit1");
    FloatSpinEdit1->setDecimals(2);
    FloatSpinEdit1->setRange(0.01, 5);
    FloatSpinEdit1->setSingleStep(1);
    auto* Row = new QHBoxLayout;
    Row->addWidget(Label1);
    Row->addWidget(FloatSpinEdit1);
    auto* L = new QVBoxLayout(this);
    L->addLayout(Row);
    L->addLayout(ButtonRow(BitBtn1, BitBtn2, "BitBtn1", "BitBtn2"));
}

int TGeneratorForm::Execute(int32_t ItemNum) {
    auto* G = Open<TGenerator>(ItemNum);
    if (!G) return QDialog::Rejected;
    FloatSpinEdit1->setValue(G->Freq); // the control clamps to its range
    return exec();
}

void TGeneratorForm::OkBtnClick() {
    if (auto* G = Element<TGenerator>()) G->Freq = FloatSpinEdit1->value();
    accept();
}

} // namespace kelvo
