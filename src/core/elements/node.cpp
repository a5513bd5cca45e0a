// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/node.h"

#include <vector>

#include "core/elements/connector.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "support/translate.h"

namespace kelvo {

TNode::TNode(std::string TheItemName) : TItem(std::move(TheItemName)) {}

double TNode::InputX(TCanvas&, int32_t) {
    return XInScheme() + NodeR;
}
double TNode::OutputX(TCanvas&, int32_t) {
    return XInScheme() + NodeR;
}

void TNode::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clBlack;
    Canvas.Brush.Style = TBrushStyle::Solid;
    // Summed in 64 bits and clamped at the canvas: a far-out node must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int32_t R = Px(NodeR * Scale);
    Canvas.Ellipse(Px(RX + R), Px(RY + R), R, R);
}

// ---- pins -------------------------------------------------------------------------------

TDisconnectResult TNode::DisconnectInput(TCanvas& Canvas, int32_t InpNum) {
    TEdit::ReportLinked(this, ekLinks);
    return DeleteInput(Canvas, InpNum) ? drDeleted : drNone;
}

TDisconnectResult TNode::DisconnectOutput(int32_t OutpNum) {
    TEdit::ReportLinked(this, ekLinks);
    return RemoveOutputKeepingWires(OutpNum) ? drDeleted : drNone;
}

void TNode::DisconnectInputsConnectedTo(TCanvas& Canvas, int32_t ItemNum) {
    size_t I = 0;
    while (I < Inputs.size()) {
        if (Inputs[I].FromItem == ItemNum && DeleteInput(Canvas, static_cast<int32_t>(I))) continue;
        ++I;
    }
}

void TNode::DisconnectOutputsConnectedTo(int32_t ItemNum) {
    size_t I = 0;
    while (I < Outputs.size()) {
        if (Outputs[I].ToItem == ItemNum && RemoveOutputKeepingWires(static_cast<int32_t>(I))) continue;
        ++I;
    }
}

// Removing an output respaces the others, which moves the start of every wire leaving them.
// Each such wire takes up its own start's shift, so its far end stays on the target pin; this
// needs no canvas and reads nothing but the node and the wire.
bool TNode::RemoveOutputKeepingWires(int32_t OutpNum) {
    TEdit::ReportLinked(this, ekLinks);
    TNullCanvas Canvas; // the node's pin positions do not depend on text metrics
    std::vector<double> Before(Outputs.size());
    for (size_t I = 0; I < Outputs.size(); ++I)
        Before[I] = OutputY(Canvas, static_cast<int32_t>(I));
    if (!DeleteOutput(OutpNum)) return false;
    for (size_t I = 0; I < Outputs.size(); ++I) {
        const size_t Was = I < static_cast<size_t>(OutpNum) ? I : I + 1;
        const double Shift = OutputY(Canvas, static_cast<int32_t>(I)) - Before[Was];
        if (auto* W = dynamic_cast<TConnector*>(ItemAt(Outputs[I].ToItem)); W && Shift != 0)
            W->MoveBeginBy(0, Shift);
    }
    return true;
}

void TNode::CorrectOutputs(TCanvas& Canvas) {
    TEdit::ReportLinked(this, ekLinks);
    for (const TOutput& Out : Outputs)
        if (auto* W = dynamic_cast<TConnector*>(ItemAt(Out.ToItem))) W->CorrectEnd(Canvas);
}

int32_t TNode::ConvertOutputToInput(TCanvas& Canvas, int32_t OutputNum) {
    TEdit::ReportLinked(this, ekLinks);
    if (!DeleteOutput(OutputNum)) return -1;
    CorrectOutputs(Canvas);
    AddInput("");
    return static_cast<int32_t>(Inputs.size()) - 1;
}

// ---- wiring with the mouse --------------------------------------------------------------

void TNode::MouseUp(TCanvas& Canvas, int32_t, double, double) {
    JoinWire(Canvas, EditorWire());
}

void TNode::JoinWire(TCanvas& Canvas, TWireInHand W) {
    TEdit::ReportLinked(this, ekLinks);
    const int32_t Self = ItemIndex(this);
    if (Self < 0) return;
    if (!W.Wire) {
        W.From = FromOutput;
        AddOutput("");
        CorrectOutputs(Canvas);
        W.Wire = std::make_unique<TConnector>("");
        W.Wire->Inputs[0].FromItem = Self;
        W.Wire->Inputs[0].FromOutput = static_cast<int32_t>(Outputs.size()) - 1;
        return;
    }
    if (W.From == FromInput) {
        TItem* T = W.Wire->Outputs.empty() ? nullptr : ItemAt(W.Wire->Outputs[0].ToItem);
        if (!T) return;
        if (dynamic_cast<TNode*>(T)) {
            ShowError(Translate("Node", "Нельзя подключать узел к узлу"));
            return;
        }
        AddOutput("");
        CorrectOutputs(Canvas);
        const int32_t Out = static_cast<int32_t>(Outputs.size()) - 1;
        if (ConnectInputToOutput(Canvas, W, Self, Out) >= 0) {
            TEdit::MarkChanged();
        } else { // the wire names no real pin: take the new output back
            DeleteOutput(Out);
            CorrectOutputs(Canvas);
        }
    } else {
        TItem* F = W.Wire->Inputs.empty() ? nullptr : ItemAt(W.Wire->Inputs[0].FromItem);
        if (!F) return;
        if (dynamic_cast<TNode*>(F)) {
            ShowError(Translate("Node", "Нельзя подключать узел к узлу"));
            return;
        }
        AddInput("");
        const int32_t In = static_cast<int32_t>(Inputs.size()) - 1;
        if (ConnectOutputToInput(Canvas, W, Self, In) >= 0)
            TEdit::MarkChanged();
        else
            DeleteInput(Canvas, In);
    }
}

// ---- simulation -------------------------------------------------------------------------

TProcessState TNode::Calculate() {
    if (Inputs.empty()) return psDone;
    // An unlinked input is logged and reads as the first, which always agrees.
    auto In = [this](size_t I) {
        if (I > 0 && Inputs[I].FromItem == -1) {
            WriteToLog(1, "Input " + IntToStr(static_cast<int64_t>(I)) + " = -1 !!!");
            return Inputs[0].Value;
        }
        return Inputs[I].Value;
    };
    double V = 0;
    if (!NodeValue(Inputs.size(), In, V)) return psError;
    for (size_t I = 0; I < Outputs.size(); ++I) {
        if (Outputs[I].ToItem == -1)
            WriteToLog(1, "Output " + IntToStr(static_cast<int64_t>(I)) + " = -1 !!!");
        else
            Outputs[I].Value = V;
    }
    return psDone;
}

// ---- record text ------------------------------------------------------------------------

std::string TNode::AsString() {
    return "Node" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TNode::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TNode.GetFromString: Unknown error";
    std::string V;
    double X = 0, Y = 0;
    if (!TakeField(S, V) || !TryStrToFloat(V, X)) return Unknown;
    SetX(X);
    if (!TakeField(S, V) || !TryStrToFloat(V, Y)) return Unknown;
    SetY(Y);
    size_t P = S.find(':');
    if (P == std::string::npos) return Unknown;
    RemoveFront(S, P + 1);
    P = S.find(';');
    if (P == std::string::npos) return Unknown;
    R = GetInputsFromString(S.substr(0, P));
    if (R != "Ok") return R;
    RemoveFront(S, P + 1);
    P = S.find(':');
    if (P == std::string::npos) return Unknown;
    RemoveFront(S, P + 1);
    return GetOutputsFromString(S);
}

} // namespace kelvo
