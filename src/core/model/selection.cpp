// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/selection.h"

#include "core/model/item.h"
#include "core/records/record_text.h"

namespace kelvo {

void TSelection::Clear() {
    P1X = P1Y = P2X = P2Y = -1.0;
}

void TSelection::SetStart(int32_t X, int32_t Y) {
    P1X = (X + SchemeDX) / Scale;
    P1Y = (Y + SchemeDY) / Scale;
    P2X = P1X;
    P2Y = P1Y;
}

void TSelection::SetEnd(int32_t X, int32_t Y) {
    P2X = (X + SchemeDX) / Scale;
    P2Y = (Y + SchemeDY) / Scale;
}

void TSelection::Draw(TCanvas& Canvas) const {
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.Pen.Style = TPenStyle::Dot;
    Canvas.Pen.Color = clBlack;
    Canvas.Rectangle(Px(P1X * Scale - SchemeDX), Px(P1Y * Scale - SchemeDY), Px(P2X * Scale - SchemeDX),
                     Px(P2Y * Scale - SchemeDY));
    Canvas.Pen.Style = TPenStyle::Solid;
}

} // namespace kelvo
