// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/on_off.h"

#include "core/elements/record_fields.h"
#include "core/elements/subscheme.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

TOnOff::TOnOff(std::string TheName) : TItem(std::move(TheName)) {
    AddOutput("");
}

void TOnOff::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out element must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RCX = RX + Round(OnOffWidth * 0.5 * Scale);
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(OnOffWidth * Scale)), Px(RY + Round(OnOffHeight * Scale)));
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.TextOut(Px(RX + Round(Scale * 30)), Px(RY + Round(Scale * 1)), "1");
    Canvas.TextOut(Px(RX + Round(Scale * 30)), Px(RY + Round(Scale * 20)), "0");
    // The slot, then the lever: high beside the "1" when on, low when off.
    const double CX = static_cast<double>(RCX), Y0 = static_cast<double>(RY);
    Canvas.Rectangle(Px(CX - 2 * Scale), Px(Y0 + 4 * Scale), Px(CX + 2 * Scale),
                     Px(Y0 + (OnOffHeight - 4) * Scale));
    double SPos = Position == 0 ? OnOffWidth - 15 : 10;
    Canvas.Rectangle(Px(CX - 10 * Scale), Px(Y0 + SPos * Scale), Px(CX + 10 * Scale),
                     Px(Y0 + (SPos + 8) * Scale));
    DrawOutputs(Canvas);
    if (!ItemName.empty())
        Canvas.TextOut(Px(RCX - Canvas.TextWidth(ItemName) / 2), Px(RY + Round(OnOffHeight * Scale)),
                       ItemName);
}

void TOnOff::MouseDown(TCanvas&, int32_t, double, double) {
    TEdit::Report(this, ekState);
    if (Mode != Simulate) return;
    Position = Position == 0 ? 1 : 0;
    TEdit::MarkChanged();
}

double TOnOff::InputX(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return PortPinAt(*this, Canvas, X, Y) ? X : TItem::InputX(Canvas, N);
}
double TOnOff::InputY(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return PortPinAt(*this, Canvas, X, Y) ? Y : TItem::InputY(Canvas, N);
}

TProcessState TOnOff::Calculate() {
    // An input joined from outside (a subscheme's port) drives the source; else its own level.
    if (!Inputs.empty() && Inputs[0].FromItem >= 0 && !Outputs.empty()) {
        Outputs[0].Value = Inputs[0].Value;
        return psDone;
    }
    if (Position != 0 && Position != 1) return psDone;
    if (Outputs.empty()) return psError;
    Outputs[0].Value = Position == 0 ? 0 : Value;
    return psDone;
}

std::string TOnOff::AsString() {
    // The position is written only when on, so that the record of a source that is off (every
    // source in older files) stays as it always was.
    return "OnOff" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Value=" + FloatToStr(Value) + (Position != 0 ? "; Position=" + IntToStr(Position) : "") +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TOnOff::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TOnOff.GetFromString: Unknown error in " + S;
    if (!ReadPosition(S, *this)) return Unknown;
    if (!ReadReal(S, Value)) return Unknown;
    // Files before 2.0 kept no level: every source was on at 1.
    if (FileVersion < "2.0") Value = 1;
    // "Position=1;" when the source was saved on; without it, off.
    Position = 0;
    const size_t Field = S.find_first_not_of(' ');
    if (Field != std::string::npos && S.compare(Field, 9, "Position=") == 0) {
        const std::string Bad = "TOnOff.GetFromString: Bad Position value in " + S.substr(Field);
        int32_t P = 0;
        if (!ReadInt(S, P) || (P != 0 && P != 1)) return Bad;
        Position = P;
    }
    return ReadPinLists(S, *this);
}

} // namespace kelvo
