// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/barred_body.h"

#include "core/records/record_text.h"

namespace kelvo {

void DrawBarredBody(TItem& Item, TCanvas& Canvas, int32_t BarInset, int32_t CaptionX, const char* Caption) {
    const int32_t W = Item.Width(Canvas), H = Item.Height(Canvas);
    Canvas.Pen.Color = Canvas.Font.Color = Item.Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out element must not overflow.
    const int64_t RX = Item.CountRealX(), RY = Item.CountRealY();
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(W * Scale)), Px(RY + Round(H * Scale)));
    const double X0 = static_cast<double>(RX), Y0 = static_cast<double>(RY);
    const int32_t Bottom = Px(Y0 + H * Scale);
    const int32_t L = Px(X0 + BarInset * Scale), R = Px(X0 + (W - BarInset) * Scale);
    Canvas.Line(L, Px(RY), L, Bottom);
    Canvas.Line(R, Px(RY), R, Bottom);
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.TextOut(Px(RX + Round(CaptionX * Scale)), Px(RY + Round(3 * Scale)), Caption);
    Item.DrawInputs(Canvas);
    Item.DrawOutputs(Canvas);
}

} // namespace kelvo
