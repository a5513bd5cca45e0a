// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quoting untrusted text (a line of a file) inside a message for the user.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// S as it may appear in a message: at most MaxChars characters, then "…" when there is more;
// line ends and tabs as \r, \n, \t, other control characters and bytes that are not valid UTF-8
// as \xNN, a byte-order mark as <BOM>. Valid UTF-8 text (Cyrillic...) is kept as it is.
std::string VisibleText(std::string_view S, size_t MaxChars = 200);

// Length of the valid UTF-8 sequence of two to four bytes at S[I], its code point in CodePoint;
// 0 for ASCII, for a byte that starts none, and for an overlong, surrogate or cut-off one.
size_t Utf8Length(std::string_view S, size_t I, uint32_t& CodePoint);

} // namespace kelvo
