// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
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
    size_t I = 0, Digits = 0;
    while (I < Body.size() && std::isdigit(static_cast<unsigned char>(Body[I])))
        ++I, ++Digits;
    if (I < Body.size() && Body[I] == '.') {
        ++I;
        while (I < Body.size() && std::isdigit(static_cast<unsigned char>(Body[I])))
            ++I, ++Digits;
    }
    if (Digits == 0) return false;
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

} // namespace kelvo
