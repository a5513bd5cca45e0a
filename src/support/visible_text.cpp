// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_text.h"

#include <cstdint>
#include <cstdio>

namespace kelvo {

size_t Utf8Length(std::string_view S, size_t I, uint32_t& CodePoint) {
    const auto B = [&](size_t K) { return static_cast<unsigned char>(S[I + K]); };
    const unsigned char C = B(0);
    size_t N = 0;
    uint32_t Min = 0;
    if (C >= 0xC2 && C <= 0xDF) {
        N = 2;
        CodePoint = C & 0x1F;
        Min = 0x80;
    } else if (C >= 0xE0 && C <= 0xEF) {
        N = 3;
        CodePoint = C & 0x0F;
        Min = 0x800;
    } else if (C >= 0xF0 && C <= 0xF4) {
        N = 4;
        CodePoint = C & 0x07;
        Min = 0x10000;
    } else {
        return 0;
    }
    if (I + N > S.size()) return 0;
    for (size_t K = 1; K < N; ++K) {
        if ((B(K) & 0xC0) != 0x80) return 0;
        CodePoint = (CodePoint << 6) | (B(K) & 0x3F);
    }
    if (CodePoint < Min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)) return 0;
    return N;
}

namespace {

void AppendHex(std::string& Out, unsigned char C) {
    char Buf[8];
    std::snprintf(Buf, sizeof Buf, "\\x%02X", C);
    Out += Buf;
}

} // namespace

std::string VisibleText(std::string_view S, size_t MaxChars) {
    std::string Out;
    size_t Chars = 0;
    for (size_t I = 0; I < S.size(); ++Chars) {
        if (Chars >= MaxChars) {
            Out += "…";
            break;
        }
        const unsigned char C = static_cast<unsigned char>(S[I]);
        if (C >= 0x20 && C < 0x7F) {
            Out += static_cast<char>(C);
            ++I;
            continue;
        }
        if (C < 0x80) {
            if (C == '\r')
                Out += "\\r";
            else if (C == '\n')
                Out += "\\n";
            else if (C == '\t')
                Out += "\\t";
            else
                AppendHex(Out, C);
            ++I;
            continue;
        }
        uint32_t CodePoint = 0;
        const size_t N = Utf8Length(S, I, CodePoint);
        if (N == 0) {
            AppendHex(Out, C);
            ++I;
        } else if (CodePoint == 0xFEFF) {
            Out += "<BOM>";
            I += N;
        } else if (CodePoint < 0xA0 || CodePoint == 0x2028 || CodePoint == 0x2029) {
            // C1 controls and the Unicode line separators would break or garble the message.
            for (size_t K = 0; K < N; ++K)
                AppendHex(Out, static_cast<unsigned char>(S[I + K]));
            I += N;
        } else {
            Out.append(S.substr(I, N));
            I += N;
        }
    }
    return Out;
}

} // namespace kelvo
