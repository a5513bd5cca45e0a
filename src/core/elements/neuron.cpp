// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/neuron.h"

#include <cmath>

#include "core/elements/connector.h"
#include "core/elements/record_fields.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"
#include "core/training/weights_view.h"

namespace kelvo {

TNeuron::TNeuron(std::string TheItemName) : TItem(std::move(TheItemName)) {
    AddOutput("");
}

double TNeuron::OutputY(TCanvas&, int32_t) {
    return YInScheme() + NeuronRadius;
}

double NeuronValue(TNeuron& E, const double* In, size_t N) {
    E.Sum = 0;
    if (E.IgnoreInputs)
        E.Sum = E.ForcedSum; // forced by the training table; the inputs are not pulled
    else
        for (size_t I = 0; I < N; ++I)
            E.Sum += In[I];
    const double S = E.Bias + E.Sum;
    double V = S;
    if (E.ActivationFunction == afStep)
        V = S >= Logical1Bottom ? 1.0 : 0.0;
    else if (E.ActivationFunction == afSigmoid)
        V = Sigmoid(S);
    return V;
}

TProcessState TNeuron::Calculate() {
    if (IgnoreInputs && !SumForced) return psDone; // outputs keep the values forced onto them
    std::vector<double> In(IgnoreInputs ? 0 : Inputs.size());
    for (size_t I = 0; I < In.size(); ++I)
        In[I] = Inputs[I].Value;
    SetOutputs(NeuronValue(*this, In.data(), In.size()));
    return psDone;
}

void TNeuron::SetOutputs(double V) {
    SyncPinValues(); // forced values must not be overwritten by a deferred pass's
    for (TOutput& Out : Outputs)
        Out.Value = V;
}

int32_t TNeuron::GetFreeOutput() {
    TEdit::ReportLinked(this, ekLinks);
    for (size_t I = 0; I < Outputs.size(); ++I)
        if (Outputs[I].ToItem < 0) return static_cast<int32_t>(I);
    AddOutput("");
    return static_cast<int32_t>(Outputs.size() - 1);
}

void TNeuron::CorrectInputs(TCanvas& Canvas) {
    TEdit::ReportLinked(this, ekLinks);
    for (const TInput& In : Inputs)
        if (auto* W = dynamic_cast<TConnector*>(ItemAt(In.FromItem))) W->CorrectEnd(Canvas);
}

void TNeuron::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out neuron must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RW = CountRealWidth(Canvas), RH = CountRealHeight(Canvas);
    const int64_t CX = RX + RW / 2, CY = RY + RH / 2;
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    if (WeightsView.Show) {
        double Largest = 0;
        const double B = ShownBias(*this, Largest);
        Canvas.Brush.Color = BiasFillColor(B, Largest);
    }
    if (WeightsView.Highlighted == this) Canvas.Pen.Width = 4;
    // The body is bounded by (RX, RY) and (RX + 40·Scale, RY + 40·Scale); the canvas takes a
    // centre and radii.
    const int64_t D = Round(2 * NeuronRadius * Scale);
    Canvas.Ellipse(Px(RX + D / 2), Px(RY + D / 2), Px(D / 2), Px(D / 2));
    Canvas.Pen.Width = 1;
    const int64_t L = CX - RW / 4, R = CX + RW / 4, T = CY - RH / 4, B = CY + RH / 4;
    auto At = [](int64_t X, int64_t Y) { return TPoint{Px(X), Px(Y)}; };
    auto Off = [](int64_t V, double By) { return static_cast<double>(V) + By; };
    auto Polyline = [&](const std::vector<TPoint>& P) {
        for (size_t I = 1; I < P.size(); ++I)
            Canvas.Line(P[I - 1].X, P[I - 1].Y, P[I].X, P[I].Y);
    };
    if (ActivationFunction == afStep)
        Polyline({At(L, B), At(CX, B), At(CX, T), At(R, T)});
    else if (ActivationFunction == afSigmoid)
        Polyline({At(L, B),
                  {Px(Off(CX, -5 * Scale)), Px(B)},
                  {Px(Off(CX, -2 * Scale)), Px(Off(B, -2 * Scale))},
                  {Px(Off(CX, 2 * Scale)), Px(Off(T, 2 * Scale))},
                  {Px(Off(CX, 5 * Scale)), Px(T)},
                  At(R, T)});
    else
        Canvas.Line(Px(L), Px(B), Px(R), Px(T));
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
}

void TNeuron::MouseDown(TCanvas& Canvas, int32_t, double, double) {
    TakeWire(Canvas, EditorWire());
}

void TNeuron::TakeWire(TCanvas& Canvas, TWireInHand Hand) {
    TEdit::ReportLinked(this, ekLinks);
    std::unique_ptr<TConnector>& NewWire = Hand.Wire;
    // Only a wire drawn from an output can end here; one drawn from an input has no source yet.
    if (!NewWire || NewWire->Inputs.empty() || NewWire->Inputs[0].FromItem < 0) return;
    const int32_t Self = ItemIndex(this);
    if (Self < 0) return;
    AddInput("");
    const int32_t In = static_cast<int32_t>(Inputs.size() - 1);
    const double DX = NewWire->OutputX(Canvas, 0) - InputX(Canvas, In);
    for (size_t I = 0; I < NewWire->Segments.size(); ++I)
        if (NewWire->Segments[I].SegType == stVertical)
            NewWire->MoveSegment(Canvas, static_cast<int32_t>(I), -DX * 0.5, 0);
    const int32_t W = ConnectOutputToInput(Canvas, Hand, Self, In);
    if (auto* Wire = dynamic_cast<TConnector*>(ItemAt(W))) Wire->ShowValue = true;
    CorrectInputs(Canvas);
}

TDisconnectResult TNeuron::DisconnectInput(TCanvas& Canvas, int32_t InpNum) {
    TEdit::ReportLinked(this, ekLinks);
    if (!DeleteInput(Canvas, InpNum)) return drNone;
    CorrectInputs(Canvas);
    return drDeleted;
}

TDisconnectResult TNeuron::DisconnectOutput(int32_t OutpNum) {
    TEdit::ReportLinked(this, ekLinks);
    if (Outputs.size() > 1) return DeleteOutput(OutpNum) ? drDeleted : drNone;
    return TItem::DisconnectOutput(OutpNum);
}

void TNeuron::DisconnectInputsConnectedTo(TCanvas& Canvas, int32_t ItemNum) {
    size_t I = 0;
    while (I < Inputs.size()) {
        if (Inputs[I].FromItem == ItemNum && DisconnectInput(Canvas, static_cast<int32_t>(I)) == drDeleted)
            continue;
        ++I;
    }
}

void TNeuron::DisconnectOutputsConnectedTo(int32_t ItemNum) {
    size_t I = 0;
    while (I < Outputs.size()) {
        if (Outputs[I].ToItem == ItemNum && DeleteOutput(static_cast<int32_t>(I))) continue;
        ++I;
    }
}

namespace {
bool IsNeuron(int32_t I) {
    return dynamic_cast<TNeuron*>(ItemAt(I)) != nullptr;
}
} // namespace

TItemsIndexes TNeuron::NextLayerNeurons() {
    TItemsIndexes R;
    for (int32_t I : NextItems())
        if (IsNeuron(I)) R.push_back(I);
    return R;
}

bool TNeuron::IsInputNeuron() {
    for (int32_t I : PrevItems())
        if (IsNeuron(I)) return false;
    return true;
}

bool TNeuron::IsOutputNeuron() {
    for (int32_t I : NextItems())
        if (IsNeuron(I)) return false;
    return true;
}

std::string TNeuron::AsString() {
    return "Neuron" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; bias=" + FloatToStr(Bias) + "; ActivationFunction=" + IntToStr(ActivationFunction) +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TNeuron::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadPosition(S, *this)) return "TNeuron.GetFromString: Unknown error";
    if (!ReadValue(S, Bias)) return "Bad Bias value " + S;
    size_t First = S.find_first_not_of(' ');
    RemoveFront(S, First == std::string::npos ? S.size() : First);
    const size_t P = S.find('=');
    if (P != std::string::npos && S.compare(0, P, "ActivationFunction") == 0) {
        const std::string Before = S.substr(P + 1);
        int32_t F = -1;
        if (!ReadValue(S, F) || F < 0 || F > 2) return "Bad ActivationFunction value " + Before;
        ActivationFunction = static_cast<TActivationFunction>(F);
    }
    return ReadPinLists(S, *this);
}

} // namespace kelvo
