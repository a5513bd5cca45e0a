// SPDX-License-Identifier: GPL-3.0-or-later
// Colours in records: a name of the toolkit's colour table (clRed) or "$" and 8 hex digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// The table's name when Color is one of its values, else "$" + 8 upper-case hex digits of
// the 32-bit value (red 86, green 52, blue 18 -> "$00123456").
std::string ColorToString(int32_t Color);

// A table name (any letter case), a "$" and hex digits of a 32-bit pattern (leading zeros
// allowed), or a decimal 32-bit integer. Answers false, leaving Color alone, for any other text.
bool TryStringToColor(std::string_view S, int32_t& Color);

// Table lookups by name (any letter case) and by value; nullptr when absent.
struct TColorName {
    const char* Name;
    int32_t Value;
};
const TColorName* FindColorName(std::string_view Name);
const TColorName* FindColorValue(int32_t Color);

} // namespace kelvo
