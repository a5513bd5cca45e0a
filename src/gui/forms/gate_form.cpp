// SPDX-License-Identifier: GPL-3.0-or-later
#include "gate_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/seams/dialogs.h"
#include "gui/number_text.h"

namespace kelvo {

namespace {
const char* const InputsText = QT_TRANSLATE_NOOP("kelvo::TGateForm", "Число входов");
const char* const InversionText = QT_TRANSLATE_NOOP("kelvo::TGateForm", "Инверсия выхода (И-НЕ, ИЛИ-НЕ)");
} // namespace

TNotForm::TNotForm(QWidget* Parent) : TNameForm(tr("Элемент НЕ"), IsKind<TNot>, Parent) {}

TGateForm::TGateForm(QWidget* Parent) : TElementForm(tr("Логический элемент"), Parent) {
    auto* L = new QVBoxLayout(this);
    NameLabel = AddNameField(L, "NameLabel");
    InputsLabel = Child<QLabel>("InputsLabel", tr(InputsText));
    InputsEdit = Child<QSpinBox>("InputsEdit");
    InputsEdit->setRange(MinGateInputs, MaxGateInputs);
    InputsLabel->setBuddy(InputsEdit);
    auto* Row = new QFormLayout;
    Row->addRow(InputsLabel, InputsEdit);
    L->addLayout(Row);
    InversionBox = Child<QCheckBox>("InversionBox", tr(InversionText));
    L->addWidget(InversionBox);
    L->addLayout(ButtonRow(OkBtn, CancelBtn));
}

int TGateForm::Execute(int32_t ItemNum) {
    auto* G = Open<TTwoInputGate>(ItemNum);
    if (!G) return QDialog::Rejected;
    setWindowTitle(dynamic_cast<TAnd*>(G) ? tr("Элемент И") : tr("Элемент ИЛИ"));
    NameEdit->setText(QString::fromStdString(G->ItemName));
    // A record may hold more or fewer inputs than the dialog offers; the value shown is clamped.
    InputsEdit->setValue(static_cast<int>(G->Inputs.size()));
    InversionBox->setChecked(G->Inversion);
    return exec();
}

bool TGateForm::SetInputCount(TTwoInputGate& G, int32_t N) {
    const auto Count = static_cast<int32_t>(G.Inputs.size());
    if (N == Count) return true;
    if (N > Count) {
        for (int32_t I = Count; I < N; ++I)
            G.AddInput("");
        return true;
    }
    // The wires on the inputs that go are removed with them, once the user agrees.
    std::vector<int32_t> Wires;
    for (int32_t I = N; I < Count; ++I)
        if (const int32_t From = G.Inputs[static_cast<size_t>(I)].FromItem; From >= 0) Wires.push_back(From);
    if (!Wires.empty()) {
        const auto Cut = static_cast<int64_t>(Wires.size());
        const std::string Question =
            (Cut == 1 ? tr("К удаляемому входу подключен %1. Удалить его вместе со входами?")
                      : tr("К удаляемым входам подключено %1. Удалить их вместе со входами?"))
                .arg(CountText(Cut, tr("провод"), tr("провода"), tr("проводов")))
                .toStdString();

        if (YesNo(Question) != mrYes) return false;
        TNullCanvas Canvas;
        DeleteList.clear();
        for (int32_t W : Wires)
            if (dynamic_cast<TConnector*>(ItemAt(W))) DeleteList.push_back(W);
        // A pin fed directly by another element (a record can say so) is simply cut.
        for (int32_t I = N; I < Count; ++I) {
            const int32_t From = G.Inputs[static_cast<size_t>(I)].FromItem;
            if (From >= 0 && !dynamic_cast<TConnector*>(ItemAt(From))) G.DisconnectInput(Canvas, I);
        }
        DeleteAllWhatInDeleteList(Canvas);
    }
    TNullCanvas Canvas;
    for (int32_t I = Count; I-- > N;)
        G.DeleteInput(Canvas, I);
    return true;
}

void TGateForm::OkBtnClick() {
    if (!NameAccepted()) return; // stays open, nothing changed
    auto* G = Element<TTwoInputGate>();
    if (!G) return reject();
    if (!SetInputCount(*G, InputsEdit->value())) return; // the user keeps the wires: stays open
    WriteName(G);
    if (G->Inversion != InversionBox->isChecked()) {
        TEdit::Report(G, ekProperties);
        G->Inversion = InversionBox->isChecked();
        // It decides how the gate is computed.
        StructureChanged();
    }
    SchemeGeometryChanged();
    accept();
}

} // namespace kelvo
