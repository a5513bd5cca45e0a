#include "touchscreen_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "core/dialogs.h"
#include "core/elements/touchscreen.h"
#include "core/scheme.h"

namespace kelvo {

namespace {
// At least 1, no upper limit; a value typed below 1 is set back to 1 rather than to the
// previous value.
QSpinBox* CountEdit(QWidget* Parent, const char* Name) {
    auto* E = new QSpinBox(Parent);
    E->setObjectName(Name);
    E->setRange(1, std::numeric_limits<int>::max());
    E->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return E;
}
} // namespace

TTouchScreenForm::TTouchScreenForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("TouchScreenForm");
    Label2 = new QLabel("Имя", this);
    Label2->setObjectName("Label2");
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    Label1 = new QLabel("Строк", this);
    Label1->setObjectName("Label1");
    RowsEdit = CountEdit(this, "RowsEdit");
    Label3 = new QLabel("Столбцов", this);
    Label3->setObjectName("Label3");
    ColsEdit = CountEdit(this, "ColsEdit");
    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton("Отмена", this);
    CancelBtn->setObjectName("CancelBtn");

    auto* Sizes = new QFormLayout;
    Sizes->addRow(Label1, RowsEdit);
    Sizes->addRow(Label3, ColsEdit);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    auto* L = new QVBoxLayout(this);
    L->addWidget(Label2);
    L->addWidget(NameEdit);
    L->addLayout(Sizes);
    L->addLayout(Buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TTouchScreenForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTouchScreenForm::Execute(int32_t ItemNum, int32_t ARows, int32_t ACols) {
    Item = ItemNum;
    auto* E = dynamic_cast<TTouchScreen*>(ItemAt(Item));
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
    if (NameEdit->text().contains('"')) {
        ShowError("Имя не должно содержать кавычек");
        return; // stays open, nothing changed
    }
    if (auto* E = dynamic_cast<TTouchScreen*>(ItemAt(Item))) E->ItemName = NameEdit->text().toStdString();
    accept();
}

} // namespace kelvo
