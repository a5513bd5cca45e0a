#include "canvas.h"

#include <cmath>

namespace kelvo {

size_t CodePointCount(const std::string& Text) {
    size_t N = 0;
    for (unsigned char C : Text)
        if ((C & 0xC0) != 0x80) ++N;
    return N;
}

int32_t TNullCanvas::TextWidth(const std::string& Text) {
    return static_cast<int32_t>(std::lround(CodePointCount(Text) * Font.Size * 0.6));
}

int32_t TNullCanvas::TextHeight(const std::string&) {
    return static_cast<int32_t>(std::lround(Font.Size * 1.5));
}

} // namespace kelvo
