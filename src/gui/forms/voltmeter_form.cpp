#include "voltmeter_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "core/elements/voltmeter.h"
#include "core/scheme.h"

namespace kelvo {

TVoltmeterForm::TVoltmeterForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("VoltmeterForm");
    Label2 = new QLabel("Имя", this);
    Label2->setObjectName("Label2");
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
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
    L->addWidget(Label2);
    L->addWidget(NameEdit);
    L->addLayout(Buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TVoltmeterForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TVoltmeterForm::Execute(int32_t ItemNum) {
    Item = ItemNum;
    auto* E = dynamic_cast<TVoltmeter*>(ItemAt(Item));
    if (!E) return QDialog::Rejected;
    NameEdit->setText(QString::fromStdString(E->ItemName));
    return exec();
}

void TVoltmeterForm::OkBtnClick() {
    if (NameEdit->text().contains('"')) {
        ShowError("Имя не должно содержать кавычек");
        return; // stays open, nothing changed
    }
    if (auto* E = dynamic_cast<TVoltmeter*>(ItemAt(Item))) E->ItemName = NameEdit->text().toStdString();
    accept();
}

} // namespace kelvo
