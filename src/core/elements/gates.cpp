// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/gates.h"

#include "core/elements/record_fields.h"
#include "core/records/record_text.h"

namespace kelvo {

TNot::TNot(std::string TheName) : TItem(std::move(TheName)) {
    AddInput("");
    AddOutput("");
}

void TNot::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out gate must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RCY = RY + Round(Scale * 25);
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(Scale * 40)), Px(RY + Round(Scale * 50)));
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
    Canvas.Ellipse(Px(RX + Round(Scale * 40)), Px(RCY), Px(Scale * 5), Px(Scale * 5));
    DrawNameLabel(Canvas, RX + Round(NotWidth * Scale * 0.5), RY + Round(NotHeight * Scale) + 1);
}

TProcessState TNot::Calculate() {
    // A record may leave the gate without pins; that fails the pass instead of reading past them.
    if (Inputs.empty() || Outputs.empty()) return psError;
    Outputs[0].Value = NotValue(Inputs[0].Value);
    return psDone;
}

std::string TNot::AsString() {
    return "Not" + TItem::AsString() + PositionAndPins(*this);
}

std::string TNot::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadPosition(S, *this)) return "TNot.GetFromString: Unknown error";
    return ReadPinLists(S, *this);
}

TTwoInputGate::TTwoInputGate(std::string TheName, const char* TheKeyword, const char* TheSign)
    : TItem(std::move(TheName)), Keyword(TheKeyword), Sign(TheSign) {
    AddInput("");
    AddInput("");
    AddOutput("");
}

void TTwoInputGate::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RCY = RY + Round(Height(Canvas) * 0.5 * Scale);
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(Width(Canvas) * Scale)),
                     Px(RY + Round(Height(Canvas) * Scale)));
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.TextOut(Px(RX + Round(Scale * 5)), Px(RY + Round(Scale * 3)), Sign);
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
    if (Inversion)
        Canvas.Ellipse(Px(RX + Round(Width(Canvas) * Scale)), Px(RCY), Px(Scale * 5), Px(Scale * 5));
    DrawNameLabel(Canvas, RX + Round(Width(Canvas) * Scale * 0.5), RY + Round(Height(Canvas) * Scale) + 1);
}

std::string TTwoInputGate::AsString() {
    return Keyword + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; inversion=" + (Inversion ? "1" : "0") + "; Inputs:" + InputsToStr() +
           "; Outputs:" + OutputsToStr();
}

std::string TTwoInputGate::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "T" + std::string(Keyword) + ".GetFromString: Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    std::string V;
    Inversion = TakeField(S, V) && V == "1"; // any other text is false, never an error
    return ReadPinLists(S, *this);
}

TProcessState TAnd::Calculate() {
    if (Outputs.empty()) return psError;
    const double V = AndValue(Inputs.size(), [this](size_t J) { return Inputs[J].Value; });
    Outputs[0].Value = Inversion ? 1 - V : V;
    return psDone;
}

TProcessState TOr::Calculate() {
    if (Outputs.empty()) return psError;
    const double V = OrValue(Inputs.size(), [this](size_t J) { return Inputs[J].Value; });
    Outputs[0].Value = Inversion ? 1 - V : V;
    return psDone;
}

} // namespace kelvo
