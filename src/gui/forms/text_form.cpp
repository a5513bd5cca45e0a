// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "core/elements/text.h"

namespace kelvo {

TTextForm::TTextForm(QWidget* Parent) : TElementForm(tr("Текст"), Parent) {
    Edit1 = Child<QLineEdit>("Edit1");
    Label1 = Child<QLabel>("Label1", tr("Шрифт"));
    SpinEdit1 = Child<QSpinBox>("SpinEdit1");
    SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    auto* Font = new QHBoxLayout;
    Font->addWidget(Label1);
    Font->addWidget(SpinEdit1);
    Font->addStretch();
    auto* L = new QVBoxLayout(this);
    L->addWidget(Edit1);
    L->addLayout(Font);
    L->addLayout(ButtonRow(OkBtn, BitBtn2, "OkBtn", "BitBtn2"));
}

int TTextForm::Execute(int32_t ItemNum) {
    auto* E = Open<TText>(ItemNum);
    if (!E) return QDialog::Rejected;
    Edit1->setText(QString::fromStdString(E->Value));
    SpinEdit1->setValue(E->FontSize);
    return exec();
}

void TTextForm::OkBtnClick() {
    SpinEdit1->interpretText();
    // The label's text is the last field of its record: anything but a line break fits.
    if (!TextAccepted(Edit1->text(), QString(), tr("Текст"))) return;
    if (auto* E = Element<TText>()) {
        E->Value = Edit1->text().toStdString();
        E->FontSize = SpinEdit1->value();
    }
    accept();
}

} // namespace kelvo
