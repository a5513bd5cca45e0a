// SPDX-License-Identifier: GPL-3.0-or-later
#include "on_off_form.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

#include "core/elements/on_off.h"
#include "gui/number_text.h"

namespace kelvo {

TOnOffForm::TOnOffForm(QWidget* Parent) : TElementForm(tr("Выключатель"), Parent) {
    auto* L = new QVBoxLayout(this);
    Label1 = AddNameField(L, "Label1");
    Label2 = Child<QLabel>("Label2", tr("Уровень"));
    LevelEdit = Child<TRealSpinBox>("LevelEdit");
    LevelEdit->setDecimals(2);
    LevelEdit->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    LevelEdit->setSingleStep(1);
    L->addWidget(Label2);
    L->addWidget(LevelEdit);
    L->addLayout(ButtonRow(OkBtn, CancelBtn));
}

int TOnOffForm::Execute(int32_t ItemNum) {
    auto* S = Open<TOnOff>(ItemNum);
    if (!S) return QDialog::Rejected;
    NameEdit->setText(QString::fromStdString(S->ItemName));
    LevelEdit->setValue(S->Value);
    return exec();
}

void TOnOffForm::OkBtnClick() {
    if (!NameAccepted()) return; // stays open, nothing changed
    if (auto* S = Element<TOnOff>()) {
        WriteName(S);
        S->Value = LevelEdit->value();
    }
    accept();
}

} // namespace kelvo
