#include "connector_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/dialogs.h"
#include "core/elements/connector.h"
#include "core/record_text.h"
#include "core/scheme.h"

namespace kelvo {

namespace {
// The coefficient typed in the edit; surrounding blanks are ignored.
bool ReadCoefficient(const QString& Text, double& V) {
    return TryStrToFloat(Text.trimmed().toStdString(), V);
}
} // namespace

TConnectorForm::TConnectorForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Свойства соединения");
    resize(320, 192);
    ConnectionLabel = new QLabel(this);
    Label1 = new QLabel("Коэффициент передачи", this);
    ValueEdit = new QLineEdit(this);
    ShowValueBox = new QCheckBox("Показывать коэффициент", this);
    ConnectionTypeRadio = new QGroupBox("Тип соединения", this);
    SegmentedButton = new QRadioButton("Сегментированное", ConnectionTypeRadio);
    LinearButton = new QRadioButton("Линейное", ConnectionTypeRadio);
    auto* RadioColumn = new QVBoxLayout(ConnectionTypeRadio);
    RadioColumn->addWidget(SegmentedButton);
    RadioColumn->addWidget(LinearButton);
    OkBtn = new QPushButton("OK", this);
    OkBtn->setDefault(true);
    BitBtn2 = new QPushButton("Отмена", this);

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(BitBtn2);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(ConnectionLabel);
    Main->addWidget(Label1);
    Main->addWidget(ValueEdit);
    Main->addWidget(ShowValueBox);
    Main->addWidget(ConnectionTypeRadio);
    Main->addLayout(Buttons);

    connect(ValueEdit, &QLineEdit::textChanged, this, &TConnectorForm::ValueEditChange);
    connect(OkBtn, &QPushButton::clicked, this, &TConnectorForm::OkBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TConnectorForm::Execute(int32_t ItemNum) {
    auto* W = dynamic_cast<TConnector*>(ItemAt(ItemNum));
    if (!W) return QDialog::Rejected;
    Item = ItemNum;
    setWindowTitle(QString::fromUtf8("Свойства соединения ") + QString::number(ItemNum));
    TItem* Src = W->Inputs.empty() ? nullptr : ItemAt(W->Inputs[0].FromItem);
    TItem* Dst = W->Outputs.empty() ? nullptr : ItemAt(W->Outputs[0].ToItem);
    const std::string From = Src ? Src->ItemType() : "Не подключено";
    const std::string To = Dst ? Dst->ItemType() : "не подключено";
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
        ShowError("Неверное значение коэффициента");
        return; // the dialog stays open
    }
    auto* W = dynamic_cast<TConnector*>(ItemAt(Item));
    if (W) {
        W->Value = V;
        W->ShowValue = ShowValueBox->isChecked();
        if (SegmentedButton->isChecked()) W->ConnectorType = ctSegmented;
        if (LinearButton->isChecked()) W->ConnectorType = ctLinear;
        DefaultConnectorType = W->ConnectorType;
    }
    accept();
}

} // namespace kelvo
