// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/lamp.h"

#include "core/elements/record_fields.h"
#include "core/elements/subscheme.h"
#include "core/model/document.h"
#include "core/records/colour_text.h"
#include "core/records/record_text.h"

namespace kelvo {

TLamp::TLamp(std::string TheName) : TItem(std::move(TheName)) {
    AddInput("");
}

void TLamp::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out lamp must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int32_t R = Px(Scale * LampR);
    const int64_t RCX = RX + R, RCY = RY + R;
    DrawInputs(Canvas);
    // A port's output pin is drawn by its box.
    if (PortPlaceOf(*this).Box < 0) DrawOutputs(Canvas);
    Canvas.Pen.Width = 1;
    // A record may leave the lamp without its input; it then stays dark.
    bool Lit = !Inputs.empty() && Inputs[0].Value >= Logical1Bottom;
    // Lit, it fills with its colour, with or without a text; off, its outline and text show.
    Canvas.Brush.Color = Lit ? Color : clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Ellipse(Px(RCX), Px(RCY), R, R);
    DrawNameLabel(Canvas, RCX, RCY + R + 1);
    if (Text.empty()) return;
    Canvas.Font.Size = Round(FontSize * Scale);
    // On its own colour the text is black or white, whichever stands out; off, it is grey.
    const int32_t Red = Color & 0xFF, Green = (Color >> 8) & 0xFF, Blue = (Color >> 16) & 0xFF;
    Canvas.Font.Color = !Lit ? 0x808080 : (Red * 299 + Green * 587 + Blue * 114 > 128000 ? clBlack : clWhite);
    Canvas.Brush.Style = TBrushStyle::Clear;
    int32_t TW = Canvas.TextWidth(Text), TH = Canvas.TextHeight(Text);
    Canvas.TextOut(Px(RCX - TW / 2), Px(RCY - TH / 2), Text);
}

double TLamp::OutputX(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return PortPinAt(*this, Canvas, X, Y) ? X : TItem::OutputX(Canvas, N);
}
double TLamp::OutputY(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return PortPinAt(*this, Canvas, X, Y) ? Y : TItem::OutputY(Canvas, N);
}
TProcessState TLamp::Calculate() {
    // A port passes the level that reaches it on to the wire outside its box.
    if (!Outputs.empty()) Outputs[0].Value = Inputs.empty() ? 0 : Inputs[0].Value;
    return psDone;
}

std::string TLamp::AsString() {
    return "Lamp" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Color=" + ColorToString(Color) + "; FontSize=" + IntToStr(FontSize) + "; Text=" + Text +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TLamp::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    // Version 1.0 had no font size and text; older files keep only the common part.
    bool Current = FileVersion >= "1.1";
    if (!Current && FileVersion < "1.0") return "Ok";
    const std::string Routine = Current ? "TLamp.GetFromString 1.1" : "TLamp.GetFromString 1.0";
    const std::string Unknown = Routine + ": Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    std::string V;
    if (!TakeField(S, V)) return Unknown;
    if (!TryStringToColor(V, Color)) return Routine + ": Invalid color " + V;
    if (Current) {
        if (!ReadInt(S, FontSize)) return Unknown;
        if (!TakeField(S, Text)) return Unknown;
    }
    return ReadPinLists(S, *this);
}

} // namespace kelvo
