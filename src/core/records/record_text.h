// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts and small string operations shared by every record parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// Nearest integer, halves to even; saturates at the 32-bit range (NaN gives 0).
int32_t Round(double V);

// General format, at most 15 significant digits, "." separator, exponent with "E"
// below 1E-4 and from 1E15 on (0.00001 -> "1E-5", 1E15 -> "1E15"); integral values without
// a point. Non-finite values: "NAN", "INF", "-INF".
std::string FloatToStr(double V);
std::string IntToStr(int64_t V);

// The decimal separator of the texts shown to the user (the interface is Russian).
inline constexpr char ShownDecimalSeparator = ',';
// Numbers for the user to read, never to read back: rounded to Digits significant digits, or to
// Decimals digits after the separator, with the fraction's trailing zeros dropped
// (0.022049 -> "0,022", 84.17 -> "84,2", 100 -> "100"). Below 1E-4 a significant text takes an
// exponent ("1,23E-5"); non-finite values are written as FloatToStr writes them.
std::string SignificantText(double V, int32_t Digits, char Separator = ShownDecimalSeparator);
std::string DecimalsText(double V, int32_t Decimals, char Separator = ShownDecimalSeparator);

// The whole text must be the number: optional sign, digits, fraction, exponent.
// "NAN", "INF" and "-INF" (any case) are read back too.
bool TryStrToFloat(std::string_view S, double& V);
// Optional "-" or "+", decimal digits, within the 32-bit range.
bool TryStrToInt(std::string_view S, int32_t& V);

// 0-based position of Sub in S, or npos.
inline size_t Pos(std::string_view Sub, std::string_view S) {
    return S.find(Sub);
}

// Deletes the first N bytes of S (all of it when N is larger).
inline void RemoveFront(std::string& S, size_t N) {
    S.erase(0, N < S.size() ? N : S.size());
}
inline void RemoveFront(std::string_view& S, size_t N) {
    S.remove_prefix(N < S.size() ? N : S.size());
}

inline bool StartsWith(std::string_view S, std::string_view Prefix) {
    return S.substr(0, Prefix.size()) == Prefix;
}

// Reads "<anything>=<V>;" from the front of S as the element parsers of the gates do:
// removes up to and including the first "=", takes the text before the next ";" and removes
// up to and including that ";". Answers false when either delimiter is missing.
bool TakeField(std::string& S, std::string& V);

// A digit 0..15 as the switches, keyboards and indicators show it: 0..9, A..F.
std::string HexDigit(int32_t N);

} // namespace kelvo
