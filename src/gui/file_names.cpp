// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_names.h"

#include <cstdint>

#include "support/visible_text.h"

namespace kelvo {

namespace {

// Length of the valid UTF-8 sequence at S[I] (1 to 4), or 0 when the byte starts none.
size_t Utf8Length(const std::string& S, size_t I) {
    if (static_cast<unsigned char>(S[I]) < 0x80) return 1;
    uint32_t CodePoint = 0;
    return kelvo::Utf8Length(S, I, CodePoint);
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
