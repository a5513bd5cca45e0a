// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/voltmeter.h"

#include <charconv>

#include "core/elements/record_fields.h"
#include "core/elements/subscheme.h"
#include "core/records/record_text.h"

namespace kelvo {

TVoltmeter::TVoltmeter() : TItem("") {
    AddInput("");
}

double TVoltmeter::OutputX(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return PortPinAt(*this, Canvas, X, Y) ? X : TItem::OutputX(Canvas, N);
}
double TVoltmeter::OutputY(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return PortPinAt(*this, Canvas, X, Y) ? Y : TItem::OutputY(Canvas, N);
}
TProcessState TVoltmeter::Calculate() {
    // A port passes the level that reaches it on to the wire outside its box.
    if (!Outputs.empty()) Outputs[0].Value = Inputs.empty() ? 0 : Inputs[0].Value;
    return psDone;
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
    const double V = Inputs.empty() ? 0.0 : Inputs[0].Value;
    std::string SData = FloatToStr(V);
    // No more digits than the face holds: fewer significant digits until the text fits.
    const int64_t Room = Round(VoltmeterWidth * Scale) - 4;
    for (int Digits = 14; Digits >= 1 && Canvas.TextWidth(SData) > Room; --Digits) {
        char Buf[64];
        // Whatever the locale: "." as in the rest of the program's numbers.
        const auto R = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::general, Digits);
        SData.assign(Buf, R.ptr);
    }
    int32_t TH = Canvas.TextHeight(SData);
    Canvas.TextOut(Px(RX + 2), Px(RY + Round((VoltmeterHeight * Scale - TH) * 0.5)), SData);
    DrawInputs(Canvas);
    // A port's output pin is drawn by its box.
    if (PortPlaceOf(*this).Box < 0) DrawOutputs(Canvas);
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
