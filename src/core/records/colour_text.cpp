// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/records/colour_text.h"

#include <cstdio>

#include "core/records/record_text.h"

namespace kelvo {

namespace {

constexpr int32_t Rgb(int32_t R, int32_t G, int32_t B) {
    return R + 256 * G + 65536 * B;
}
// System colours carry the top bit: 0x80000000 + n, a negative 32-bit value.
constexpr int32_t Sys(int32_t N) {
    return static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(N));
}

constexpr TColorName ColorNames[] = {
    {"clBlack", Rgb(0, 0, 0)},
    {"clMaroon", Rgb(128, 0, 0)},
    {"clGreen", Rgb(0, 128, 0)},
    {"clOlive", Rgb(128, 128, 0)},
    {"clNavy", Rgb(0, 0, 128)},
    {"clPurple", Rgb(128, 0, 128)},
    {"clTeal", Rgb(0, 128, 128)},
    {"clGray", Rgb(128, 128, 128)},
    {"clSilver", Rgb(192, 192, 192)},
    {"clRed", Rgb(255, 0, 0)},
    {"clLime", Rgb(0, 255, 0)},
    {"clYellow", Rgb(255, 255, 0)},
    {"clBlue", Rgb(0, 0, 255)},
    {"clFuchsia", Rgb(255, 0, 255)},
    {"clAqua", Rgb(0, 255, 255)},
    {"clWhite", Rgb(255, 255, 255)},
    {"clMoneyGreen", Rgb(192, 220, 192)},
    {"clSkyBlue", Rgb(166, 202, 240)},
    {"clCream", Rgb(255, 251, 240)},
    {"clMedGray", Rgb(160, 160, 164)},
    {"clNone", 536870911},
    {"clDefault", 536870912},
    {"clScrollBar", Sys(0)},
    {"clBackground", Sys(1)},
    {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)},
    {"clMenu", Sys(4)},
    {"clMenuBar", Sys(30)},
    {"clMenuHighlight", Sys(29)},
    {"clMenuText", Sys(7)},
    {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)},
    {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)},
    {"clActiveBorder", Sys(10)},
    {"clInactiveBorder", Sys(11)},
    {"clAppWorkspace", Sys(12)},
    {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)},
    {"clBtnShadow", Sys(16)},
    {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)},
    {"clInactiveCaptionText", Sys(19)},
    {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)},
    {"cl3DLight", Sys(22)},
    {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)},
    {"clHotLight", Sys(26)},
    {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)},
    {"clForm", Sys(31)},
};

char Lower(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

bool SameText(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (Lower(A[I]) != Lower(B[I])) return false;
    return true;
}

int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    C = Lower(C);
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

} // namespace

const TColorName* FindColorName(std::string_view Name) {
    for (const TColorName& C : ColorNames)
        if (SameText(C.Name, Name)) return &C;
    return nullptr;
}

const TColorName* FindColorValue(int32_t Color) {
    for (const TColorName& C : ColorNames)
        if (C.Value == Color) return &C;
    return nullptr;
}

std::string ColorToString(int32_t Color) {
    if (const TColorName* C = FindColorValue(Color)) return C->Name;
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "$%08X", static_cast<unsigned>(static_cast<uint32_t>(Color)));
    return Buf;
}

bool TryStringToColor(std::string_view S, int32_t& Color) {
    if (const TColorName* C = FindColorName(S)) {
        Color = C->Value;
        return true;
    }
    if (!S.empty() && S[0] == '$') {
        std::string_view Digits = S.substr(1);
        if (Digits.empty()) return false;
        // Any number of digits whose value fits in 32 bits: leading zeros do not count.
        uint64_t V = 0;
        for (char D : Digits) {
            int H = HexDigit(D);
            if (H < 0) return false;
            V = V * 16 + static_cast<uint64_t>(H);
            if (V > 0xFFFFFFFFu) return false;
        }
        Color = static_cast<int32_t>(static_cast<uint32_t>(V));
        return true;
    }
    int32_t V = 0;
    if (!TryStrToInt(S, V)) return false;
    Color = V;
    return true;
}

} // namespace kelvo
