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

} // namespace kelvo
