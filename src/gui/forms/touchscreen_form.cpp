// SPDX-License-Identifier: GPL-3.0-or-later
#include "touchscreen_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "core/elements/touchscreen.h"

namespace kelvo {

TTouchScreenForm::TTouchScreenForm(QWidget* Parent) : TElementForm(tr("Тачскрин"), Parent) {
    auto* L = new QVBoxLayout(this);
    Label2 = AddNameField(L, "Label2");
    auto* Sizes = new QFormLayout;
    Label1 = Child<QLabel>("Label1", tr("Строк"));
    RowsEdit = Child<QSpinBox>("RowsEdit");
    Label3 = Child<QLabel>("Label3", tr("Столбцов"));
    ColsEdit = Child<QSpinBox>("ColsEdit");
    // At least 1 and at most the grid's own limit; a value typed below 1 is set back to 1
    // rather than to the previous value.
    for (QSpinBox* E : {RowsEdit, ColsEdit}) {
        E->setRange(1, MaxTouchScreenSide);
        E->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }
    Sizes->addRow(Label1, RowsEdit);
    Sizes->addRow(Label3, ColsEdit);
    L->addLayout(Sizes);
    L->addLayout(ButtonRow(OkBtn, CancelBtn));
}

bool TTouchScreenForm::Execute(int32_t ItemNum, int32_t ARows, int32_t ACols) {
    auto* E = Open<TTouchScreen>(ItemNum);
    if (!E) return false;
    NameEdit->setText(QString::fromStdString(E->ItemName));
    RowsEdit->setValue(ARows);
    ColsEdit->setValue(ACols);
    return exec() == QDialog::Accepted;
}

bool TTouchScreenForm::ExecuteAndBuild(int32_t ItemNum) {
    if (!Execute(ItemNum, 8, 8)) return false;
    auto* E = dynamic_cast<TTouchScreen*>(ItemAt(ItemNum));
    if (!E) return false;
    E->Build(ColsEdit->value(), RowsEdit->value());
    return true;
}

void TTouchScreenForm::OkBtnClick() {
    // A number still being typed counts, corrected to the field's range.
    RowsEdit->interpretText();
    ColsEdit->interpretText();
    if (!NameAccepted()) return; // stays open, nothing changed
    WriteName(Element<TTouchScreen>());
    accept();
}

} // namespace kelvo
