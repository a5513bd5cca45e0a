// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcd.h"

#include <algorithm>
#include <charconv>

#include "document.h"
#include "file_write.h"

namespace kelvo {

namespace {

// Identifier codes: printable ASCII from "!" to "~", the shortest first.
std::string IdCode(size_t N) {
    std::string S;
    do {
        S += static_cast<char>('!' + N % 94);
        N /= 94;
    } while (N > 0);
    return S;
}

// References and scope names may not contain white space.
std::string Reference(const std::string& Name) {
    std::string S = Name.empty() ? std::string("_") : Name;
    for (char& C : S)
        if (C == ' ' || C == '\t' || C == '\r' || C == '\n') C = '_';
    return S;
}

std::string RealText(double V) {
    char Buf[64];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
    return std::string(Buf, R.ptr);
}

struct TChange {
    uint32_t Pass;
    size_t Signal;
    double Value;
};

} // namespace

void WriteVcd(std::ostream& Out, const std::vector<TSignal>& Signals, uint32_t From, uint32_t To) {
    From = std::max(From, CurrentDocument().History.FirstPass());
    To = std::min(To, CurrentDocument().History.LastPass());
    std::vector<TChange> Changes;
    std::vector<bool> Logic(Signals.size(), true);
    for (size_t I = 0; I < Signals.size(); ++I)
        ForEachSignalChange(Signals[I], From, To, [&](uint32_t Pass, double V) {
            Changes.push_back({Pass, I, V});
            if (!(V == 0.0 || V == 1.0)) Logic[I] = false;
        });
    std::stable_sort(Changes.begin(), Changes.end(),
                     [](const TChange& A, const TChange& B) { return A.Pass < B.Pass; });

    Out << "$version Kelvo $end\n"
        << "$comment one time step per simulation pass (0.1 s) $end\n"
        << "$timescale 100 ms $end\n"
        << "$scope module scheme $end\n";
    // Pins of one element go into a scope of the element's name.
    for (size_t I = 0; I < Signals.size();) {
        const TSignal& S = Signals[I];
        size_t End = I + 1;
        while (End < Signals.size() && Signals[End].Owner == S.Owner && !S.Pin.empty())
            ++End;
        const bool Scoped = !S.Pin.empty();
        if (Scoped) Out << "$scope module " << Reference(S.Element) << " $end\n";
        for (size_t K = I; K < End; ++K)
            Out << "$var " << (Logic[K] ? "wire 1 " : "real 64 ") << IdCode(K) << ' '
                << Reference(Scoped ? Signals[K].Pin : Signals[K].Name) << " $end\n";
        if (Scoped) Out << "$upscope $end\n";
        I = End;
    }
    Out << "$upscope $end\n$enddefinitions $end\n";

    auto Value = [&](const TChange& C) {
        if (Logic[C.Signal])
            Out << (C.Value == 1.0 ? '1' : '0') << IdCode(C.Signal) << '\n';
        else
            Out << 'r' << RealText(C.Value) << ' ' << IdCode(C.Signal) << '\n';
    };
    size_t I = 0;
    Out << '#' << From << "\n$dumpvars\n";
    for (; I < Changes.size() && Changes[I].Pass == From; ++I)
        Value(Changes[I]);
    Out << "$end\n";
    uint32_t Last = From;
    while (I < Changes.size()) {
        Last = Changes[I].Pass;
        Out << '#' << Last << '\n';
        for (; I < Changes.size() && Changes[I].Pass == Last; ++I)
            Value(Changes[I]);
    }
    // The dump lasts to the last pass even when nothing changed at its end.
    if (To > Last) Out << '#' << To << '\n';
}

std::string WriteVcdFile(const std::string& FileName, const std::vector<TSignal>& Signals, uint32_t From,
                         uint32_t To) {
    return WriteFileAtomically(FileName, "Не удалось записать файл ",
                               [&](std::ostream& F) { WriteVcd(F, Signals, From, To); });
}

} // namespace kelvo
