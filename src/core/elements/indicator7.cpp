// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/indicator7.h"

#include <algorithm>

#include "core/elements/record_fields.h"
#include "core/records/colour_text.h"
#include "core/records/record_text.h"

namespace kelvo {

const std::array<std::array<uint8_t, 7>, 16> IndSegments{{
    {1, 1, 1, 1, 1, 1, 0}, // 0
    {0, 1, 1, 0, 0, 0, 0}, // 1
    {1, 1, 0, 1, 1, 0, 1}, // 2
    {1, 1, 1, 1, 0, 0, 1}, // 3
    {0, 1, 1, 0, 0, 1, 1}, // 4
    {1, 0, 1, 1, 0, 1, 1}, // 5
    {1, 0, 1, 1, 1, 1, 1}, // 6
    {1, 1, 1, 0, 0, 0, 0}, // 7
    {1, 1, 1, 1, 1, 1, 1}, // 8
    {1, 1, 1, 1, 0, 1, 1}, // 9
    {1, 1, 1, 0, 1, 1, 1}, // A
    {0, 0, 1, 1, 1, 1, 1}, // B
    {1, 0, 0, 1, 1, 1, 0}, // C
    {0, 1, 1, 1, 1, 0, 1}, // D
    {1, 0, 0, 1, 1, 1, 1}, // E
    {1, 0, 0, 0, 1, 1, 1}, // F
}};

TIndicator7::TIndicator7(std::string TheItemName) : TItem(std::move(TheItemName)) {
    AddInput("1");
    AddInput("2");
    AddInput("4");
    AddInput("8");
}

int32_t TIndicator7::Digit() const {
    int32_t V = 0;
    for (size_t I = 0; I < Inputs.size() && I < 4; ++I)
        if (Inputs[I].Value >= Logical1Bottom) V += 1 << I;
    return V;
}

void TIndicator7::Draw(TCanvas& Canvas) {
    const int32_t W = Width(Canvas), H = Height(Canvas);
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out indicator must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int32_t RCY = Px(RY + Round(H * 0.5 * Scale));
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(W * Scale)), Px(RY + Round(H * Scale)));
    Canvas.Pen.Color = Color;
    Canvas.Pen.Width = std::max(1, Round(Scale * 4));

    auto PX = [&](double X) { return Px(RX + Round(X * Scale)); };
    auto PY = [&](double Y) { return Px(RY + Round(Y * Scale)); };
    const int32_t D3 = Px(3 * Scale);
    const auto& Seg = IndSegments[static_cast<size_t>(Digit())];
    if (Seg[0]) Canvas.Line(PX(17), PY(6), PX(W - 9), PY(6));
    if (Seg[1]) Canvas.Line(PX(W - 6), PY(9), PX(W - 6), RCY - D3);
    if (Seg[2]) Canvas.Line(PX(W - 6), RCY + D3, PX(W - 6), PY(H - 9));
    if (Seg[3]) Canvas.Line(PX(17), PY(H - 6), PX(W - 9), PY(H - 6));
    if (Seg[4]) Canvas.Line(PX(14), RCY + D3, PX(14), PY(H - 9));
    if (Seg[5]) Canvas.Line(PX(14), PY(9), PX(14), RCY - D3);
    if (Seg[6]) Canvas.Line(PX(17), RCY, PX(W - 9), RCY);
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
    DrawNameLabel(Canvas, RX + Round(W * Scale * 0.5), RY + Round(H * Scale) + 1);
}

std::string TIndicator7::AsString() {
    return "Indicator7" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Color=" + ColorToString(Color) + "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TIndicator7::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Parser = "TIndicator7.GetFromString";
    if (!ReadPosition(S, *this)) return Parser + ": Unknown error";
    R = ReadColor(S, Color, Parser);
    if (R != "Ok") return R;
    return ReadPinLists(S, *this);
}

} // namespace kelvo
