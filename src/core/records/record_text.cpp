// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/records/record_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kelvo {

int32_t Round(double V) {
    if (std::isnan(V)) return 0;
    double R = std::nearbyint(V);
    if (R >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (R <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(R);
}

std::string FloatToStr(double V) {
    if (std::isnan(V)) return "NAN";
    if (std::isinf(V)) return V > 0 ? "INF" : "-INF";
    if (V == 0) return "0"; // also for -0
    // The same text as printf's "%.15g" in the C locale, several times faster: records are
    // written for every element at each edit (the undo history compares them).
    char Buf[64];
    const double A = std::fabs(V);
    if (A < 1e15 && A >= 1e-4) {
        // Most values have a short exact text: the shortest text that reads back as V, when it
        // has at most 15 digits and no exponent, is what 15 digits rounded and stripped of their
        // trailing zeros give (V lies within half a unit in the last place of it, finer than the
        // 15th digit), and much cheaper to find.
        const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
        size_t Digits = 0;
        bool Plain = R.ec == std::errc(), Leading = true;
        for (const char* P = Buf; Plain && P < R.ptr; ++P) {
            if (*P == 'e') Plain = false;
            if (*P < '0' || *P > '9') continue;
            if (*P != '0') Leading = false;
            if (!Leading) ++Digits;
        }
        if (Plain && Digits <= 15) return std::string(Buf, R.ptr);
    }
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::general, 15);
    std::string S(Buf, R.ptr);
    size_t E = S.find('e');
    if (E == std::string::npos) return S;
    std::string Mant = S.substr(0, E);
    std::string Exp = S.substr(E + 1);
    bool Neg = !Exp.empty() && Exp[0] == '-';
    if (!Exp.empty() && (Exp[0] == '+' || Exp[0] == '-')) Exp.erase(0, 1);
    size_t NZ = Exp.find_first_not_of('0');
    Exp = NZ == std::string::npos ? "0" : Exp.substr(NZ);
    return Mant + "E" + (Neg ? "-" : "") + Exp;
}

std::string IntToStr(int64_t V) {
    return std::to_string(V);
}

namespace {
// Drops the fraction's trailing zeros (and a bare point), a sign left on zero, and puts
// Separator for the point.
std::string Tidied(std::string S, char Separator) {
    if (const size_t Point = S.find('.'); Point != std::string::npos) {
        const size_t Last = S.find_last_not_of('0');
        S.erase(Last == Point ? Point : Last + 1);
        if (Point < S.size()) S[Point] = Separator;
    }
    if (S == "-0") S = "0";
    return S;
}
} // namespace

std::string DecimalsText(double V, int32_t Decimals, char Separator) {
    if (!std::isfinite(V)) return FloatToStr(V);
    char Buf[400];
    std::snprintf(Buf, sizeof Buf, "%.*f", std::clamp(Decimals, 0, 20), V);
    return Tidied(Buf, Separator);
}

std::string SignificantText(double V, int32_t Digits, char Separator) {
    if (!std::isfinite(V) || V == 0) return FloatToStr(V);
    Digits = std::clamp(Digits, 1, 17); // a double has no more; the buffer stays ample
    // printf rounds to the digits once; the fixed form then prints that rounded value.
    char Buf[400];
    std::snprintf(Buf, sizeof Buf, "%.*e", Digits - 1, V);
    const char* E = std::strchr(Buf, 'e');
    const int32_t Exponent = static_cast<int32_t>(std::strtol(E + 1, nullptr, 10));
    if (Exponent < -4)
        return Tidied(std::string(Buf, static_cast<size_t>(E - Buf)), Separator) + "E" + IntToStr(Exponent);
    std::snprintf(Buf, sizeof Buf, "%.*f", std::max(0, Digits - 1 - Exponent), std::strtod(Buf, nullptr));
    return Tidied(Buf, Separator);
}

namespace {
bool EqualsNoCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (std::toupper(static_cast<unsigned char>(A[I])) != std::toupper(static_cast<unsigned char>(B[I])))
            return false;
    return true;
}
} // namespace

bool TryStrToFloat(std::string_view S, double& V) {
    V = 0;
    if (S.empty()) return false;
    bool Neg = false;
    std::string_view Body = S;
    if (Body[0] == '+' || Body[0] == '-') {
        Neg = Body[0] == '-';
        Body.remove_prefix(1);
    }
    if (EqualsNoCase(Body, "NAN")) {
        V = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (EqualsNoCase(Body, "INF")) {
        V = Neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // Only digits, one point, and one exponent with optional sign; at least one digit in the mantissa.
    // The digits are summed on the way: a number of at most 15 digits and no exponent (what
    // records hold) is then their sum over a power of ten, both exact in a double, and one
    // division rounds as a full conversion would.
    size_t I = 0, Digits = 0, Fraction = 0;
    uint64_t Sum = 0;
    while (I < Body.size() && std::isdigit(static_cast<unsigned char>(Body[I]))) {
        Sum = Sum * 10 + static_cast<uint64_t>(Body[I] - '0');
        ++I, ++Digits;
        if (Digits > 15) Sum = 0; // past the exact range: only checked, converted below
    }
    if (I < Body.size() && Body[I] == '.') {
        ++I;
        while (I < Body.size() && std::isdigit(static_cast<unsigned char>(Body[I]))) {
            Sum = Sum * 10 + static_cast<uint64_t>(Body[I] - '0');
            ++I, ++Digits, ++Fraction;
            if (Digits > 15) Sum = 0;
        }
    }
    if (Digits == 0) return false;
    if (I == Body.size() && Digits <= 15) {
        static constexpr double Tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double R = static_cast<double>(Sum) / Tens[Fraction];
        V = Neg ? -R : R;
        return true;
    }
    if (I < Body.size() && (Body[I] == 'e' || Body[I] == 'E')) {
        ++I;
        if (I < Body.size() && (Body[I] == '+' || Body[I] == '-')) ++I;
        size_t ExpDigits = 0;
        while (I < Body.size() && std::isdigit(static_cast<unsigned char>(Body[I])))
            ++I, ++ExpDigits;
        if (ExpDigits == 0) return false;
    }
    if (I != Body.size()) return false;
    double R = 0;
    auto Res = std::from_chars(Body.data(), Body.data() + Body.size(), R);
    if (Res.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero, as a reader of such text would expect.
        bool Small = Body.find_first_of("eE") != std::string_view::npos &&
                     Body.find('-', Body.find_first_of("eE")) != std::string_view::npos;
        R = Small ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (Res.ec != std::errc() || Res.ptr != Body.data() + Body.size()) {
        return false;
    }
    V = Neg ? -R : R;
    return true;
}

bool TryStrToInt(std::string_view S, int32_t& V) {
    V = 0;
    if (S.empty()) return false;
    std::string_view Body = S;
    bool Neg = false;
    if (Body[0] == '+' || Body[0] == '-') {
        Neg = Body[0] == '-';
        Body.remove_prefix(1);
    }
    if (Body.empty()) return false;
    int64_t R = 0;
    for (char C : Body) {
        if (C < '0' || C > '9') return false;
        R = R * 10 + (C - '0');
        if (R > 2147483648LL) return false;
    }
    if (Neg) R = -R;
    if (R > std::numeric_limits<int32_t>::max() || R < std::numeric_limits<int32_t>::min()) return false;
    V = static_cast<int32_t>(R);
    return true;
}

bool TakeField(std::string& S, std::string& V) {
    size_t Eq = S.find('=');
    if (Eq == std::string::npos) return false;
    RemoveFront(S, Eq + 1);
    size_t Semi = S.find(';');
    if (Semi == std::string::npos) return false;
    V = S.substr(0, Semi);
    RemoveFront(S, Semi + 1);
    return true;
}

std::string HexDigit(int32_t N) {
    if (N > 9) return std::string(1, static_cast<char>(N + 55));
    return IntToStr(N);
}

} // namespace kelvo
