// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas that draws nothing and notes the largest coordinate or length any primitive
// receives: the painting tests and the painting fuzzer check it against the canvas limit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/seams/canvas.h"

namespace kelvo::test {

class TBoundsCanvas : public TNullCanvas {
  public:
    int64_t Max = 0;
    // A clamped pixel plus at most one scaled offset of the drawing.
    bool WithinLimit() const { return Max <= 2 * int64_t{CanvasLimit}; }
    void Note(int64_t V) { Max = std::max<int64_t>(Max, V < 0 ? -V : V); }
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        for (int32_t V : {X1, Y1, X2, Y2})
            Note(V);
    }
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Line(X1, Y1, X2, Y2); }
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override { Line(CX, CY, RX, RY); }
    void Polygon(const std::vector<TPoint>& Points) override {
        for (const TPoint& P : Points)
            Line(P.X, P.Y, 0, 0);
    }
    void TextOut(int32_t X, int32_t Y, const std::string&) override { Line(X, Y, 0, 0); }
};

} // namespace kelvo::test
