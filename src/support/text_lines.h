// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text read whole, taken a line at a time as every reader of the program takes it.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

// The line of Text that starts at Pos, without its end, into Line, and Pos moved past that end;
// a line ends at LF, CR LF or a lone CR, as in a scheme file. False once Pos is at the end.
inline bool NextTextLine(std::string_view Text, size_t& Pos, std::string& Line) {
    if (Pos >= Text.size()) return false;
    size_t End = Text.find_first_of("\r\n", Pos);
    if (End == std::string_view::npos) End = Text.size();
    Line.assign(Text.substr(Pos, End - Pos));
    Pos = End + 1;
    if (End < Text.size() && Text[End] == '\r' && Pos < Text.size() && Text[Pos] == '\n') ++Pos;
    return true;
}

} // namespace kelvo
