#include "on_off_form.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "core/dialogs.h"
#include "core/elements/on_off.h"
#include "core/scheme.h"

namespace kelvo {

TOnOffForm::TOnOffForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Выключатель");
    Label1 = new QLabel("Имя", this);
    Label1->setObjectName("Label1");
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    Label2 = new QLabel("Уровень", this);
    Label2->setObjectName("Label2");
    LevelEdit = new QDoubleSpinBox(this);
    LevelEdit->setObjectName("LevelEdit");
    LevelEdit->setDecimals(2);
    LevelEdit->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    LevelEdit->setSingleStep(1);
    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton("Отмена", this);
    CancelBtn->setObjectName("CancelBtn");
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    auto* L = new QVBoxLayout(this);
    L->addWidget(Label1);
    L->addWidget(NameEdit);
    L->addWidget(Label2);
    L->addWidget(LevelEdit);
    L->addLayout(Buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TOnOffForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TOnOffForm::Execute(int32_t ItemNum) {
    Item = ItemNum;
    auto* S = dynamic_cast<TOnOff*>(ItemAt(Item));
    if (!S) return QDialog::Rejected;
    NameEdit->setText(QString::fromStdString(S->ItemName));
    LevelEdit->setValue(S->Value);
    return exec();
}

void TOnOffForm::OkBtnClick() {
    if (NameEdit->text().contains('"')) {
        ShowError("Имя не должно содержать кавычек");
        return; // stays open, nothing changed
    }
    if (auto* S = dynamic_cast<TOnOff*>(ItemAt(Item))) {
        S->ItemName = NameEdit->text().toStdString();
        S->Value = LevelEdit->value();
    }
    accept();
}

} // namespace kelvo
