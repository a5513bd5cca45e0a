// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/text.h"

#include "core/elements/record_fields.h"
#include "core/model/document.h"
#include "core/records/colour_text.h"
#include "core/records/record_text.h"

namespace kelvo {

TText::TText(std::string TheItemName) : TItem(std::move(TheItemName)) {}

namespace {
// Measures Value with the font at FontSize and gives the canvas its font back.
template <class F> int32_t Measure(TCanvas& Canvas, int32_t FontSize, F Fn) {
    const TFont Saved = Canvas.Font;
    Canvas.Font.Size = FontSize;
    const int32_t R = Fn();
    Canvas.Font = Saved;
    return R;
}
} // namespace

int32_t TText::Width(TCanvas& Canvas) {
    if (Value.empty()) return 10;
    return Measure(Canvas, FontSize, [&] { return Canvas.TextWidth(Value); });
}

int32_t TText::Height(TCanvas& Canvas) {
    if (Value.empty()) return FontSize;
    return Measure(Canvas, FontSize, [&] { return Canvas.TextHeight(Value); });
}

void TText::Draw(TCanvas& Canvas) {
    Canvas.Font.Color = Selected ? clRed : Color;
    Canvas.Font.Size = Round(FontSize * Scale);
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.TextOut(Px(int64_t{CountRealX()}), Px(int64_t{CountRealY()}), Value);
}

std::string TText::AsString() {
    return "Text" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; FontSize=" + IntToStr(FontSize) + "; Color=" + ColorToString(Color) + "; Value=" + Value;
}

std::string TText::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const bool Current = FileVersion >= "1.1";
    if (!Current && FileVersion < "1.0") return "Ok"; // older files carry no label fields
    const std::string Unknown =
        Current ? "TText.GetFromString 1.1: Unknown error" : "TText.GetFromString 1.0: Unknown Error";
    if (!ReadPosition(S, *this)) return Unknown;
    if (!ReadInt(S, FontSize)) return Unknown;
    if (Current) {
        R = ReadColor(S, Color, "TText.GetFromString 1.1");
        if (R != "Ok") return R;
    }
    // The text is the last field and runs to the end of the record, ";" and "=" included.
    size_t Eq = S.find('=');
    Value = Eq == std::string::npos ? S : S.substr(Eq + 1);
    S.clear();
    return "Ok";
}

} // namespace kelvo
