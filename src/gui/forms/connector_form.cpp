// SPDX-License-Identifier: GPL-3.0-or-later
#include "connector_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/elements/connector.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "gui/number_text.h"

namespace kelvo {

namespace {
// The coefficient typed in the edit; surrounding blanks are ignored.
bool ReadCoefficient(const QString& Text, double& V) {
    return ReadTypedReal(Text, V);
}
} // namespace

TConnectorForm::TConnectorForm(QWidget* Parent) : TElementForm(tr("Свойства соединения"), Parent) {
    resize(320, 192);
    ConnectionLabel = new QLabel(this);
    Label1 = new QLabel(tr("Коэффициент передачи"), this);
    ValueEdit = new QLineEdit(this);
    ShowValueBox = new QCheckBox(tr("Показывать коэффициент"), this);
    ConnectionTypeRadio = new QGroupBox(tr("Тип соединения"), this);
    SegmentedButton = new QRadioButton(tr("Сегментированное"), ConnectionTypeRadio);
    LinearButton = new QRadioButton(tr("Линейное"), ConnectionTypeRadio);
    auto* RadioColumn = new QVBoxLayout(ConnectionTypeRadio);
    RadioColumn->addWidget(SegmentedButton);
    RadioColumn->addWidget(LinearButton);
    QHBoxLayout* Buttons = ButtonRow(OkBtn, BitBtn2, "OkBtn", "BitBtn2");

    auto* Main = new QVBoxLayout(this);
    Main->addWidget(ConnectionLabel);
    Main->addWidget(Label1);
    Main->addWidget(ValueEdit);
    Main->addWidget(ShowValueBox);
    Main->addWidget(ConnectionTypeRadio);
    Main->addLayout(Buttons);

    connect(ValueEdit, &QLineEdit::textChanged, this, &TConnectorForm::ValueEditChange);
}

int TConnectorForm::Execute(int32_t ItemNum) {
    auto* W = dynamic_cast<TConnector*>(ItemAt(ItemNum));
    if (!W) return QDialog::Rejected;
    Item = ItemNum;
    setWindowTitle(tr("Свойства соединения %1").arg(ItemNum));
    TItem* Src = W->Inputs.empty() ? nullptr : ItemAt(W->Inputs[0].FromItem);
    TItem* Dst = W->Outputs.empty() ? nullptr : ItemAt(W->Outputs[0].ToItem);
    const std::string From = Src ? Src->ItemType() : tr("Не подключено").toStdString();
    const std::string To = Dst ? Dst->ItemType() : tr("не подключено").toStdString();
    ConnectionLabel->setText(QString::fromStdString(From + "->" + To));
    ValueEdit->setText(QString::fromStdString(FloatToStr(W->Value)));
    ShowValueBox->setChecked(W->ShowValue);
    // Exclusive buttons cannot all be cleared directly; a value outside the two selects none.
    SegmentedButton->setAutoExclusive(false);
    LinearButton->setAutoExclusive(false);
    SegmentedButton->setChecked(W->ConnectorType == ctSegmented);
    LinearButton->setChecked(W->ConnectorType == ctLinear);
    SegmentedButton->setAutoExclusive(true);
    LinearButton->setAutoExclusive(true);
    ValueEdit->setFocus();
    return exec();
}

void TConnectorForm::ValueEditChange(const QString& Text) {
    double V = 0;
    if (ReadCoefficient(Text, V)) ShowValueBox->setChecked(V != 1);
}

void TConnectorForm::OkBtnClick() {
    double V = 0;
    if (!ReadCoefficient(ValueEdit->text(), V)) {
        ShowError(tr("Неверное значение коэффициента").toStdString());

        return; // the dialog stays open
    }
    if (auto* W = Element<TConnector>()) {
        W->Value = V;
        StructureChanged(); // the coefficient is part of the compiled pass
        W->ShowValue = ShowValueBox->isChecked();
        if (SegmentedButton->isChecked()) W->ConnectorType = ctSegmented;
        if (LinearButton->isChecked()) W->ConnectorType = ctLinear;
        DefaultConnectorType = W->ConnectorType;
    }
    accept();
}

} // namespace kelvo
