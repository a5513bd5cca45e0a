// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/seams/canvas.h"

#include <cmath>

namespace kelvo {

size_t CodePointCount(const std::string& Text) {
    size_t N = 0;
    for (unsigned char C : Text)
        if ((C & 0xC0) != 0x80) ++N;
    return N;
}

int32_t Px(int64_t V) {
    return static_cast<int32_t>(V < -CanvasLimit ? -CanvasLimit : V > CanvasLimit ? CanvasLimit : V);
}

int32_t Px(double V) {
    if (std::isnan(V)) return 0;
    if (V <= -CanvasLimit) return -CanvasLimit;
    if (V >= CanvasLimit) return CanvasLimit;
    // Nearest, halves to even, as Round does for every pixel.
    return static_cast<int32_t>(std::nearbyint(V));
}

int32_t TNullCanvas::TextWidth(const std::string& Text) {
    return Px(std::round(static_cast<double>(CodePointCount(Text)) * Font.Size * 0.6));
}

int32_t TNullCanvas::TextHeight(const std::string&) {
    return Px(std::round(Font.Size * 1.5));
}

} // namespace kelvo
