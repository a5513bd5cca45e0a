// SPDX-License-Identifier: GPL-3.0-or-later
#include "neuron_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/elements/neuron.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "gui/number_text.h"

namespace kelvo {

namespace {
QLineEdit* ReadOnly(QLineEdit* E) {
    E->setReadOnly(true);
    E->setStyleSheet("background-color: palette(button);");
    return E;
}
} // namespace

TNeuronForm::TNeuronForm(QWidget* Parent) : TElementForm(tr("Свойства нейрона"), Parent) {
    resize(313, 268);
    auto* Fields = new QVBoxLayout;
    Label2 = AddNameField(Fields, "Label2");
    Label3 = Child<QLabel>("Label3", tr("Сумма входов"));
    SumEdit = ReadOnly(Child<QLineEdit>("SumEdit"));
    Label4 = Child<QLabel>("Label4", tr("Выход"));
    OutEdit = ReadOnly(Child<QLineEdit>("OutEdit"));
    Label1 = Child<QLabel>("Label1", tr("Смещение"));
    BiasEdit = Child<QLineEdit>("BiasEdit");
    for (QWidget* W : std::initializer_list<QWidget*>{Label3, SumEdit, Label4, OutEdit, Label1, BiasEdit})
        Fields->addWidget(W);
    ActivationFunctionBox = Child<QGroupBox>("ActivationFunctionBox", tr("Функция активации"));
    Functions = new QButtonGroup(this);
    auto* Box = new QVBoxLayout(ActivationFunctionBox);
    const char* Names[3] = {QT_TR_NOOP("Ступенька"), QT_TR_NOOP("Сигмоида"), QT_TR_NOOP("Линейная")};
    for (int I = 0; I < 3; ++I) {
        FunctionItems[I] = new QRadioButton(tr(Names[I]), ActivationFunctionBox);
        Functions->addButton(FunctionItems[I], I);
        Box->addWidget(FunctionItems[I]);
    }
    Fields->addWidget(ActivationFunctionBox);
    QVBoxLayout* Buttons = ButtonColumn(OkBtn, CancelBtn);
    auto* L = new QHBoxLayout(this);
    L->addLayout(Fields);
    L->addLayout(Buttons);
}

int TNeuronForm::Execute(int32_t ItemNum) {
    TNeuron* N = Open<TNeuron>(ItemNum);
    if (!N) return QDialog::Rejected;
    NameEdit->setText(QString::fromStdString(N->ItemName));
    SumEdit->setText(QString::fromStdString(FloatToStr(N->Sum)));
    OutEdit->setText(N->Outputs.empty() ? QString()
                                        : QString::fromStdString(FloatToStr(N->Outputs[0].Value)));
    BiasEdit->setText(QString::fromStdString(FloatToStr(N->Bias)));
    const int F = N->ActivationFunction >= 0 && N->ActivationFunction < 3 ? N->ActivationFunction : 0;
    FunctionItems[F]->setChecked(true);
    return exec();
}

void TNeuronForm::OkBtnClick() {
    if (!NameAccepted()) return;
    double Bias = 0;
    if (!ReadTypedReal(BiasEdit->text(), Bias)) {
        ShowError(tr("Неверное значение порога срабатывания").toStdString());

        return; // stays open, nothing changed
    }
    TNeuron* N = Element<TNeuron>();
    if (!N) return reject();
    WriteName(N);
    N->Bias = Bias;
    if (Functions->checkedId() >= 0)
        N->ActivationFunction = static_cast<TActivationFunction>(Functions->checkedId());
    accept();
}

} // namespace kelvo
