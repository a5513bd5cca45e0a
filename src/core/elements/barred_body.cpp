#include "barred_body.h"

#include "../record_text.h"

namespace kelvo {

void DrawBarredBody(TItem& Item, TCanvas& Canvas, int32_t BarInset, int32_t CaptionX, const char* Caption) {
    const int32_t W = Item.Width(Canvas), H = Item.Height(Canvas);
    Canvas.Pen.Color = Canvas.Font.Color = Item.Selected ? clRed : clBlack;
    const int32_t RX = Item.CountRealX(), RY = Item.CountRealY();
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(RX, RY, RX + Round(W * Scale), RY + Round(H * Scale));
    const int32_t Bottom = Round(RY + H * Scale);
    const int32_t L = Round(RX + BarInset * Scale), R = Round(RX + (W - BarInset) * Scale);
    Canvas.Line(L, RY, L, Bottom);
    Canvas.Line(R, RY, R, Bottom);
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.TextOut(RX + Round(CaptionX * Scale), RY + Round(3 * Scale), Caption);
    Item.DrawInputs(Canvas);
    Item.DrawOutputs(Canvas);
}

} // namespace kelvo
