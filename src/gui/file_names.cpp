// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_names.h"

#include <cstdint>

namespace kelvo {

namespace {

// Length of the valid UTF-8 sequence at S[I] (1 to 4), or 0 when the byte starts none.
size_t Utf8Length(const std::string& S, size_t I) {
    const auto B = [&](size_t K) { return static_cast<unsigned char>(S[I + K]); };
    const unsigned char C = B(0);
    if (C < 0x80) return 1;
    size_t N = 0;
    uint32_t Cp = 0, Min = 0;
    if (C >= 0xC2 && C <= 0xDF) {
        N = 2, Cp = C & 0x1Fu, Min = 0x80;
    } else if (C >= 0xE0 && C <= 0xEF) {
        N = 3, Cp = C & 0x0Fu, Min = 0x800;
    } else if (C >= 0xF0 && C <= 0xF4) {
        N = 4, Cp = C & 0x07u, Min = 0x10000;
    } else {
        return 0;
    }
    if (I + N > S.size()) return 0;
    for (size_t K = 1; K < N; ++K) {
        if ((B(K) & 0xC0) != 0x80) return 0;
        Cp = (Cp << 6) | (B(K) & 0x3Fu);
    }
    if (Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return 0;
    return N;
}

} // namespace

QString NameToQt(const std::string& Bytes) {
    QString Out;
    Out.reserve(static_cast<qsizetype>(Bytes.size()));
    size_t I = 0, Run = 0; // Run: start of the valid text not yet appended
    while (I < Bytes.size()) {
        const size_t N = Utf8Length(Bytes, I);
        if (N > 0) {
            I += N;
            continue;
        }
        Out += QString::fromUtf8(Bytes.data() + Run, static_cast<qsizetype>(I - Run));
        Out += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(Bytes[I])));
        Run = ++I;
    }
    Out += QString::fromUtf8(Bytes.data() + Run, static_cast<qsizetype>(I - Run));
    return Out;
}

QString NameToQt(const char* Bytes) {
    return NameToQt(std::string(Bytes ? Bytes : ""));
}

std::string NameFromQt(const QString& Name) {
    std::string Out;
    qsizetype Run = 0;
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const char16_t C = Name[I].unicode();
        // A lone low surrogate of the escaped range (a valid pair has its high half first).
        const bool Paired = I > 0 && Name[I - 1].isHighSurrogate();
        if (C >= 0xDC80 && C <= 0xDCFF && !Paired) {
            Out += Name.mid(Run, I - Run).toStdString();
            Out += static_cast<char>(C - 0xDC00);
            Run = I + 1;
        }
    }
    Out += Name.mid(Run).toStdString();
    return Out;
}

} // namespace kelvo
