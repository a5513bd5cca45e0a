#include "generator_form.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/elements/generator.h"
#include "core/scheme.h"

namespace kelvo {

TGeneratorForm::TGeneratorForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Генератор");
    Label1 = new QLabel("Частота", this);
    Label1->setObjectName("Label1");
    FloatSpinEdit1 = new QDoubleSpinBox(this);
    FloatSpinEdit1->setObjectName("FloatSpinEdit1");
    FloatSpinEdit1->setDecimals(2);
    FloatSpinEdit1->setRange(0.01, 5);
    FloatSpinEdit1->setSingleStep(1);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Отмена", this);
    BitBtn2->setObjectName("BitBtn2");
    auto* Row = new QHBoxLayout;
    Row->addWidget(Label1);
    Row->addWidget(FloatSpinEdit1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(BitBtn1);
    Buttons->addWidget(BitBtn2);
    auto* L = new QVBoxLayout(this);
    L->addLayout(Row);
    L->addLayout(Buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TGeneratorForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TGeneratorForm::Execute(int32_t ItemNum) {
    Item = ItemNum;
    auto* G = dynamic_cast<TGenerator*>(ItemAt(Item));
    if (!G) return QDialog::Rejected;
    FloatSpinEdit1->setValue(G->Freq); // the control clamps to its range
    return exec();
}

void TGeneratorForm::BitBtn1Click() {
    if (auto* G = dynamic_cast<TGenerator*>(ItemAt(Item))) G->Freq = FloatSpinEdit1->value();
    accept();
}

} // namespace kelvo
