// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/keyboard.h"

#include <cmath>

#include "core/elements/record_fields.h"
#include "core/elements/switch.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

TKeyb::TKeyb(std::string TheName) : TItem(std::move(TheName)) {
    for (int32_t I = 0; I < 16; ++I)
        KeyNames[I] = HexDigit(I);
    AddOutput("1");
    AddOutput("2");
    AddOutput("4");
    AddOutput("8");
}

void TKeyb::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out element must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    double ButtonWidth = (KeybWidth - KeybPinNameWidth) * Scale * 0.25;
    double ButtonHeight = KeybHeight * Scale * 0.25;
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(KeybWidth * Scale)), Px(RY + Round(KeybHeight * Scale)));
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.Brush.Style = TBrushStyle::Clear;
    int32_t Digit = 0;
    for (int32_t R = 0; R < 4; ++R)
        for (int32_t C = 0; C < 4; ++C) {
            const int64_t ButtonX = RX + Round(C * ButtonWidth), ButtonY = RY + Round(R * ButtonHeight);
            // The held key's label is pushed down and right.
            int32_t TextD = (Value == Digit && MousePressed) ? 2 : 0;
            Canvas.Rectangle(Px(ButtonX), Px(ButtonY), Px(RX + Round((C + 1) * ButtonWidth) - 1),
                             Px(RY + Round((R + 1) * ButtonHeight) - 1));
            const std::string& S = KeyNames[Digit];
            Canvas.TextOut(
                Px(static_cast<double>(ButtonX) + (ButtonWidth - Canvas.TextWidth(S)) * 0.5 + TextD * Scale),
                Px(static_cast<double>(ButtonY) + (ButtonHeight - Canvas.TextHeight(S)) * 0.5 +
                   TextD * Scale),
                S);
            ++Digit;
        }
    DrawOutputs(Canvas);
}

void TKeyb::MouseDown(TCanvas&, int32_t, double MX, double MY) {
    TEdit::Report(this, ekState);
    if (Mode != Simulate) return;
    int32_t ButtonWidth = Round((KeybWidth - KeybPinNameWidth) * 0.25);
    int32_t ButtonHeight = Round(KeybHeight * 0.25);
    double C = std::trunc(MX / ButtonWidth), R = std::trunc(MY / ButtonHeight);
    // The label strip at the right is no key: a press there is ignored.
    if (!(C >= 0 && C <= 3 && R >= 0 && R <= 3)) return;
    Value = static_cast<int32_t>(R) * 4 + static_cast<int32_t>(C);
    MousePressed = true;
    TEdit::MarkChanged();
}

void TKeyb::MouseUp(TCanvas&, int32_t, double, double) {
    TEdit::Report(this, ekState);
    if (Mode != Simulate) return;
    Value = 0;
    MousePressed = false;
    TEdit::MarkChanged();
}

TProcessState TKeyb::Calculate() {
    OutputBits(*this, Value);
    return psDone;
}

std::string TKeyb::AsString() {
    std::string Names;
    for (size_t I = 0; I < KeyNames.size(); ++I)
        Names += (I ? "#" : "") + KeyNames[I];
    return "Keyboard" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; KeyNames: " + Names + "; Value=" + IntToStr(Value) + "; Inputs:" + InputsToStr() +
           "; Outputs:" + OutputsToStr();
}

std::string TKeyb::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TKeyb.GetFromString: Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    size_t P = S.find(':');
    if (P == std::string::npos) return Unknown;
    RemoveFront(S, P + 1);
    size_t First = S.find_first_not_of(' ');
    RemoveFront(S, First == std::string::npos ? S.size() : First);
    size_t Semi = S.find(';');
    if (Semi == std::string::npos) return Unknown;
    GetKeyNamesFromString(S.substr(0, Semi));
    RemoveFront(S, Semi + 1);
    if (!ReadInt(S, Value)) return Unknown;
    return ReadPinLists(S, *this);
}

int32_t TKeyb::GetKeyNamesFromString(std::string S) {
    for (size_t K = 0; K < KeyNames.size(); ++K) {
        size_t P = S.find('#');
        if (P == std::string::npos) {
            KeyNames[K] = S;
            break;
        }
        KeyNames[K] = S.substr(0, P);
        RemoveFront(S, P + 1);
    }
    return 0;
}

} // namespace kelvo
