// SPDX-License-Identifier: GPL-3.0-or-later
#include "voltmeter.h"

#include "../record_fields.h"
#include "../record_text.h"

namespace kelvo {

TVoltmeter::TVoltmeter() : TItem("") {
    AddInput("");
}

void TVoltmeter::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out element must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    Canvas.Pen.Width = 2;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(VoltmeterWidth * Scale)),
                     Px(RY + Round(VoltmeterHeight * Scale)));
    // Black whatever the previous drawing left (a selected element draws in red).
    Canvas.Font.Color = clBlack;
    std::string SData = FloatToStr(Inputs.empty() ? 0.0 : Inputs[0].Value);
    int32_t TH = Canvas.TextHeight(SData);
    Canvas.TextOut(Px(RX + 2), Px(RY + Round((VoltmeterHeight * Scale - TH) * 0.5)), SData);
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
    DrawNameLabel(Canvas, RX + Round(VoltmeterWidth * Scale * 0.5), RY + Round(VoltmeterHeight * Scale) + 1);
}

std::string TVoltmeter::AsString() {
    return "Voltmeter" + TItem::AsString() + PositionAndPins(*this);
}

std::string TVoltmeter::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TVoltmeter.GetFromString: Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    return ReadPinLists(S, *this);
}

} // namespace kelvo
