#include "on_off.h"

#include "../record_fields.h"
#include "../record_text.h"
#include "../scheme.h"

namespace kelvo {

TOnOff::TOnOff(std::string TheName) : TItem(std::move(TheName)) {
    AddOutput("");
}

void TOnOff::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    int32_t RX = CountRealX(), RY = CountRealY();
    int32_t RCX = RX + Round(OnOffWidth * 0.5 * Scale);
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(RX, RY, RX + Round(OnOffWidth * Scale), RY + Round(OnOffHeight * Scale));
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.TextOut(RX + Round(Scale * 30), RY + Round(Scale * 1), "1");
    Canvas.TextOut(RX + Round(Scale * 30), RY + Round(Scale * 20), "0");
    // The slot, then the lever: high beside the "1" when on, low when off.
    Canvas.Rectangle(Round(RCX - 2 * Scale), Round(RY + 4 * Scale), Round(RCX + 2 * Scale),
                     Round(RY + (OnOffHeight - 4) * Scale));
    double SPos = Position == 0 ? OnOffWidth - 15 : 10;
    Canvas.Rectangle(Round(RCX - 10 * Scale), Round(RY + SPos * Scale), Round(RCX + 10 * Scale),
                     Round(RY + (SPos + 8) * Scale));
    DrawOutputs(Canvas);
    if (!ItemName.empty())
        Canvas.TextOut(RCX - Canvas.TextWidth(ItemName) / 2, RY + Round(OnOffHeight * Scale), ItemName);
}

void TOnOff::MouseDown(TCanvas&, int32_t, double, double) {
    if (Mode != Simulate) return;
    Position = Position == 0 ? 1 : 0;
    SchemeChanged = true;
}

TProcessState TOnOff::Calculate() {
    if (Position == 0)
        Outputs.at(0).Value = 0;
    else if (Position == 1)
        Outputs.at(0).Value = Value;
    return psDone;
}

std::string TOnOff::AsString() {
    return "OnOff" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Value=" + FloatToStr(Value) + "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TOnOff::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TOnOff.GetFromString: Unknown error in " + S;
    if (!ReadPosition(S, *this)) return Unknown;
    if (!ReadReal(S, Value)) return Unknown;
    // Files before 2.0 kept no level: every source was on at 1.
    if (FileVersion < "2.0") Value = 1;
    return ReadPinLists(S, *this);
}

} // namespace kelvo
