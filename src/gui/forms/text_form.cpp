#include "text_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "core/elements/text.h"
#include "core/scheme.h"

namespace kelvo {

TTextForm::TTextForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Текст");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Label1 = new QLabel("Шрифт", this);
    Label1->setObjectName("Label1");
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    BitBtn2 = new QPushButton("Отмена", this);
    BitBtn2->setObjectName("BitBtn2");

    auto* Font = new QHBoxLayout;
    Font->addWidget(Label1);
    Font->addWidget(SpinEdit1);
    Font->addStretch();
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(BitBtn2);
    auto* L = new QVBoxLayout(this);
    L->addWidget(Edit1);
    L->addLayout(Font);
    L->addLayout(Buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TTextForm::OkBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TTextForm::Execute(int32_t ItemNum) {
    Item = ItemNum;
    auto* E = dynamic_cast<TText*>(ItemAt(Item));
    if (!E) return QDialog::Rejected;
    Edit1->setText(QString::fromStdString(E->Value));
    SpinEdit1->setValue(E->FontSize);
    return exec();
}

void TTextForm::OkBtnClick() {
    SpinEdit1->interpretText();
    // Any text is accepted: the label's text is the last field of its record.
    if (auto* E = dynamic_cast<TText*>(ItemAt(Item))) {
        E->Value = Edit1->text().toStdString();
        E->FontSize = SpinEdit1->value();
    }
    accept();
}

} // namespace kelvo
