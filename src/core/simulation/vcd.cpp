// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/simulation/vcd.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_set>
#include <vector>

#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/model/subschemes.h"
#include "core/records/file_write.h"
#include "support/translate.h"
#include "support/visible_text.h"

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

// Length of the valid UTF-8 sequence at S[I] for a printable character beyond ASCII (2 to 4), or 0.
size_t PrintableUtf8(const std::string& S, size_t I) {
    uint32_t Cp = 0;
    const size_t N = Utf8Length(S, I, Cp);
    if (N == 0) return 0;
    // C1 controls, no-break and other spaces, line separators and the byte-order mark split or
    // hide a token in some readers.
    if (Cp < 0xA1 || Cp == 0x1680 || (Cp >= 0x2000 && Cp <= 0x200F) || Cp == 0x2028 || Cp == 0x2029 ||
        Cp == 0x202F || Cp == 0x205F || Cp == 0x3000 || Cp == 0xFEFF)
        return 0;
    return N;
}

// A reference or scope name as a VCD reader takes it: one token of printable characters. White
// space and control characters (a vertical tab or form feed too), bytes that are not UTF-8, "$"
// (which starts a keyword such as $end), the bit-select brackets and "\" become "_" and two hex
// digits, so that different names stay different.
std::string Reference(const std::string& Name) {
    if (Name.empty()) return "_";
    std::string S;
    for (size_t I = 0; I < Name.size();) {
        const unsigned char C = static_cast<unsigned char>(Name[I]);
        if (C > 0x20 && C < 0x7F && C != '$' && C != '[' && C != ']' && C != '\\') {
            S += static_cast<char>(C);
            ++I;
            continue;
        }
        if (const size_t N = C >= 0x80 ? PrintableUtf8(Name, I) : 0; N > 0) {
            S.append(Name, I, N);
            I += N;
            continue;
        }
        static const char Hex[] = "0123456789ABCDEF";
        S += '_';
        S += Hex[C >> 4];
        S += Hex[C & 15];
        ++I;
    }
    return S;
}

// References met in one scope: a reference already taken gets "_2", "_3"... so that no two
// signals of a scope read as one.
class TScopeNames {
  public:
    std::string Take(const std::string& Name) {
        std::string R = Reference(Name);
        if (FTaken.insert(R).second) return R;
        for (size_t N = 2;; ++N)
            if (std::string T = R + "_" + std::to_string(N); FTaken.insert(T).second) return T;
    }

  private:
    std::unordered_set<std::string> FTaken;
};

std::string RealText(double V) {
    char Buf[64];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
    return std::string(Buf, R.ptr);
}

// Opens and closes the scopes of the subschemes around each signal; the names of each scope.
class TScopeWriter {
  public:
    explicit TScopeWriter(std::ostream& Out) : FOut(Out) {}
    // Closes the scopes not in Want and opens those of Want not open yet.
    void Enter(const std::vector<std::string>& Want) {
        size_t Common = 0;
        while (Common < FOpen.size() && Common < Want.size() && FOpen[Common] == Want[Common])
            ++Common;
        for (; FOpen.size() > Common; FOpen.pop_back())
            FOut << "$upscope $end\n";
        while (FOpen.size() < Want.size()) {
            FOut << "$scope module " << FNames[FOpen].Take(Want[FOpen.size()]) << " $end\n";
            FOpen.push_back(Want[FOpen.size()]);
        }
    }
    TScopeNames& Here() { return FNames[FOpen]; }

  private:
    std::ostream& FOut;
    std::vector<std::string> FOpen;
    std::map<std::vector<std::string>, TScopeNames> FNames;
};

// Inside a subscheme a signal is named without the path its scopes give.
std::string LeafName(const std::string& Name, const std::vector<std::string>& Path) {
    std::string Prefix;
    for (const std::string& P : Path)
        Prefix += P + ".";
    return Name.compare(0, Prefix.size(), Prefix) == 0 ? Name.substr(Prefix.size()) : Name;
}

// The signals in the order of their scopes (stable: at the top level, as given), and each one's path.
std::vector<size_t> ScopeOrder(const std::vector<TSignal>& Signals,
                               std::vector<std::vector<std::string>>& Path) {
    Path.assign(Signals.size(), {});
    std::vector<size_t> Order(Signals.size());
    for (size_t I = 0; I < Signals.size(); ++I) {
        Order[I] = I;
        if (const TItem* E = ItemAt(Signals[I].Owner)) Path[I] = SubschemeNamesOf(*E);
    }
    std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Path[A] < Path[B]; });
    return Order;
}

// The variables: pins of one element go into a scope of the element's name, and the elements
// inside a subscheme into a scope of the subscheme's name, nested as the subschemes are. Scopes
// and signals of one scope share one set of names, as a reader joins them into one path.
void WriteDefinitions(std::ostream& Out, const std::vector<TSignal>& Signals,
                      const std::vector<bool>& Logic) {
    std::vector<std::vector<std::string>> Path;
    const std::vector<size_t> Order = ScopeOrder(Signals, Path);
    TScopeWriter Scopes(Out);
    for (size_t At = 0; At < Order.size();) {
        const size_t I = Order[At];
        const TSignal& S = Signals[I];
        size_t End = At + 1;
        while (End < Order.size() && Signals[Order[End]].Owner == S.Owner && !S.Pin.empty())
            ++End;
        Scopes.Enter(Path[I]);
        const bool Scoped = !S.Pin.empty();
        if (Scoped) Out << "$scope module " << Scopes.Here().Take(LeafName(S.Element, Path[I])) << " $end\n";
        TScopeNames Pins;
        for (size_t K = At; K < End; ++K) {
            const size_t J = Order[K];
            Out << "$var " << (Logic[J] ? "wire 1 " : "real 64 ") << IdCode(J) << ' '
                << (Scoped ? Pins.Take(Signals[J].Pin)
                           : Scopes.Here().Take(LeafName(Signals[J].Name, Path[I])))
                << " $end\n";
        }
        if (Scoped) Out << "$upscope $end\n";
        At = End;
    }
    Scopes.Enter({});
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
    WriteDefinitions(Out, Signals, Logic);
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
    return WriteFileAtomically(FileName, Translate("Vcd", "Не удалось записать файл "),
                               [&](std::ostream& F) { WriteVcd(F, Signals, From, To); });
}

} // namespace kelvo
