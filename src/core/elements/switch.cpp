// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/switch.h"

#include <cmath>
#include <numbers>

#include "core/elements/record_fields.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

namespace {
constexpr double Pi = std::numbers::pi;
}

void OutputBits(TItem& Item, int32_t Value) {
    int32_t V = Value;
    for (TOutput& Out : Item.Outputs) {
        if (Out.ToItem != -1) Out.Value = V % 2 == 1 ? 1 : 0;
        V /= 2;
    }
}

TSwitch::TSwitch(std::string TheName) : TItem(std::move(TheName)) {
    AddOutput("1");
    AddOutput("2");
    AddOutput("4");
    AddOutput("8");
}

void TSwitch::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out switch must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RCY = RY + Round(SwitchHeight * 0.5 * Scale);
    const int64_t RCX = RX + Round((SwitchWidth - SwitchPinNameWidth) * 0.5 * Scale);
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(SwitchWidth * Scale)),
                     Px(RY + Round(SwitchHeight * Scale)));
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.Brush.Style = TBrushStyle::Clear;
    // Sixteen labels clockwise on a circle of radius 30, 0 at the top.
    double A = 0;
    for (int32_t N = 0; N < 16; ++N) {
        const int64_t PX = Px(static_cast<double>(RCX) +
                              ((SwitchWidth - SwitchPinNameWidth) * 0.5 - 10) * Scale * std::sin(Pi - A));
        const int64_t PY =
            Px(static_cast<double>(RCY) + (SwitchHeight * 0.5 - 10) * Scale * std::cos(Pi - A));
        std::string L = HexDigit(N);
        Canvas.TextOut(Px(PX - Canvas.TextWidth(L) / 2), Px(PY - Canvas.TextHeight(L) / 2), L);
        A += 2 * Pi / 16;
    }
    Canvas.Ellipse(Px(RCX), Px(RCY), Px(((SwitchWidth - SwitchPinNameWidth) * 0.5 - 15) * Scale),
                   Px((SwitchHeight * 0.5 - 15) * Scale));
    // The pointer: a bar with its tip towards the current position.
    const double Shape[5][2] = {{-4, -20}, {0, -25}, {4, -20}, {4, 20}, {-4, 20}};
    double PA = static_cast<double>(Value) * 2 * Pi / 16;
    std::vector<TPoint> Points;
    for (const auto& P : Shape) {
        double X = Round(P[0] * Scale), Y = Round(P[1] * Scale);
        Points.push_back({Px(RCX + Round(X * std::cos(PA) - Y * std::sin(PA))),
                          Px(RCY + Round(X * std::sin(PA) + Y * std::cos(PA)))});
    }
    Canvas.Polygon(Points);
    DrawOutputs(Canvas);
}

void TSwitch::MouseDown(TCanvas&, int32_t, double MX, double MY) {
    TEdit::Report(this, ekState);
    if (Mode != Simulate) return;
    double SA = static_cast<double>(Value) * 2 * Pi / 16;
    double MSX = MX - SwitchWidth / 2.0;
    double MSY = SwitchHeight / 2.0 - MY;
    if (std::sqrt(MSX * MSX + MSY * MSY) < 5) return;
    double MA;
    if (MSX >= 0 && MSY > 0)
        MA = std::atan(MSX / MSY);
    else if (MSX > 0 && MSY <= 0)
        MA = Pi / 2 + std::atan(-MSY / MSX);
    else if (MSX <= 0 && MSY < 0)
        MA = Pi + std::atan(MSX / MSY);
    else if (MSX < 0 && MSY >= 0)
        MA = 3 * Pi / 2 + std::atan(MSY / -MSX);
    else
        return;
    if (std::fabs(MA - SA) < Pi / 16) return;
    // Wide arithmetic: a record may hold any position, even the ends of the 32-bit range.
    int64_t V = Value;
    if (MA > SA)
        V += MA - SA < Pi ? 1 : -1;
    else if (MA < SA)
        V += SA - MA < Pi ? -1 : 1;
    if (V > 15) V = 0;
    if (V < 0) V = 15;
    Value = static_cast<int32_t>(V);
    TEdit::MarkChanged();
}

TProcessState TSwitch::Calculate() {
    OutputBits(*this, Value);
    return psDone;
}

std::string TSwitch::AsString() {
    return "Switch" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Value=" + IntToStr(Value) + "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TSwitch::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TSwitch.GetFromString: Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    if (!ReadInt(S, Value)) return Unknown;
    return ReadPinLists(S, *this);
}

} // namespace kelvo
