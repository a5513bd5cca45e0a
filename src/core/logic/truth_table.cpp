// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logic/truth_table.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "core/elements/counter.h"
#include "core/elements/keyboard.h"
#include "core/elements/on_off.h"
#include "core/elements/switch.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/test_vectors.h"
#include "support/translate.h"

namespace kelvo {

namespace {

std::vector<std::string> SplitNames(const std::string& S) {
    std::vector<std::string> Names;
    std::string Cur;
    for (char C : S + ",") {
        if (C == ',') {
            if (const std::string T = TrimVectorCell(Cur); !T.empty()) Names.push_back(T);
            Cur.clear();
        } else {
            Cur += C;
        }
    }
    return Names;
}

// Bits a table gives an element: a switch, keyboard, indicator or counter has four.
int32_t BitsOf(const TItem* Item) {
    const TVectorElementKind K = VectorElementKind(Item);
    return K == vkOnOff || K == vkLamp || K == vkReal ? 1 : 4;
}

int32_t OutputCode(const TItem& Item) {
    const double In = Item.Inputs.empty() ? 0.0 : Item.Inputs[0].Value;
    switch (VectorElementKind(&Item)) {
    case vkLamp:
    case vkReal:
        return In >= Logical1Bottom ? 1 : 0;
    case vkDigitOutput:
        return VectorIndicatorDigit(Item);
    case vkCount:
        return static_cast<const TCounter&>(Item).Value & 15;
    default:
        return 0;
    }
}

std::string JoinNames(const std::vector<std::string>& Names) {
    std::string S;
    for (const std::string& N : Names)
        S += (S.empty() ? "" : ", ") + N;
    return S;
}

// The settings a tabulation changes in its input elements.
struct TSavedInput {
    TItem* Item;
    double Value;
    int32_t Position;
};

} // namespace

char LogicChar(uint8_t V) {
    return V == lvZero ? '0' : V == lvOne ? '1' : 'x';
}

TTruthTable TTruthTable::Make(std::vector<std::string> InputNames,
                              const std::vector<std::string>& OutputNames) {
    TTruthTable T;
    T.Inputs = std::move(InputNames);
    for (const std::string& N : OutputNames)
        T.Outputs.push_back({N, std::vector<uint8_t>(T.Rows(), lvZero)});
    return T;
}

TTableCandidates FindTableCandidates() {
    TTableCandidates C;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const TItem* E = Scheme[I].get();
        if (!E || E->ItemName.empty()) continue;
        const TVectorElementKind K = VectorElementKind(E);
        if (K == vkNone) continue;
        (IsVectorInputKind(K) ? C.Inputs : C.Outputs).push_back(static_cast<int32_t>(I));
    }
    return C;
}

std::string FindTableElements(const std::string& Names, bool Inputs, std::vector<int32_t>& Items) {
    Items.clear();
    const std::string Role = Inputs ? Translate("TruthTable", "входа") : Translate("TruthTable", "выхода");
    for (const std::string& Name : SplitNames(Names)) {
        int32_t Found = -1, Other = -1;
        for (size_t I = 0; I < Scheme.size(); ++I) {
            const TItem* E = Scheme[I].get();
            if (!E || E->ItemName != Name) continue;
            const TVectorElementKind K = VectorElementKind(E);
            if (K == vkNone || IsVectorInputKind(K) != Inputs) {
                Other = static_cast<int32_t>(I);
                continue;
            }
            if (Found >= 0)
                return Translate("TruthTable", "В схеме несколько ") +
                       std::string(Inputs ? Translate("TruthTable", "входов")
                                          : Translate("TruthTable", "выходов")) +
                       Translate("TruthTable", " с именем «") + Name + "»";
            Found = static_cast<int32_t>(I);
        }
        if (Found < 0) {
            if (Other >= 0)
                return Translate("TruthTable", "Элемент «") + Name + "» (" +
                       Scheme[static_cast<size_t>(Other)]->ItemType() +
                       Translate("TruthTable", ") не может быть ") +
                       (Inputs ? Translate("TruthTable", "входом") : Translate("TruthTable", "выходом")) +
                       Translate("TruthTable", " таблицы");
            return Translate("TruthTable", "В схеме нет ") + std::string(Role) +
                   Translate("TruthTable", " с именем «") + Name + "»";
        }
        if (std::find(Items.begin(), Items.end(), Found) != Items.end())
            return "«" + Name + Translate("TruthTable", "» указан дважды");
        Items.push_back(Found);
    }
    return "Ok";
}

int32_t InputBitsOf(const std::vector<int32_t>& Items) {
    int32_t N = 0;
    for (int32_t I : Items)
        N += BitsOf(ItemAt(I));
    return N;
}

std::string TabulateScheme(const std::vector<int32_t>& Inputs, const std::vector<int32_t>& Outputs,
                           const TTabulateOptions& Options, TTruthTable& Table) {
    Table = TTruthTable();
    std::vector<TItem*> In, Out;
    for (int32_t I : Inputs) {
        TItem* E = ItemAt(I);
        if (!E || !IsVectorInputKind(VectorElementKind(E)))
            return Translate("TruthTable", "Элемент ") + IntToStr(I) + Translate("TruthTable", " не вход");
        In.push_back(E);
        const int32_t B = BitsOf(E);
        Table.Elements.push_back({E->ItemName, true, I, static_cast<int32_t>(Table.Inputs.size()), B});
        for (int32_t K = B - 1; K >= 0; --K)
            Table.Inputs.push_back(B == 1 ? E->ItemName : E->ItemName + "." + IntToStr(K));
    }
    if (Table.Inputs.size() > 24)
        return Translate("TruthTable", "Слишком много входов: ") + IntToStr(Table.Inputs.size()) +
               Translate("TruthTable", " (не больше 24)");
    std::vector<std::string> OutNames;
    for (int32_t I : Outputs) {
        TItem* E = ItemAt(I);
        const TVectorElementKind K = VectorElementKind(E);
        if (!E || K == vkNone || IsVectorInputKind(K))
            return Translate("TruthTable", "Элемент ") + IntToStr(I) + Translate("TruthTable", " не выход");
        Out.push_back(E);
        const int32_t B = BitsOf(E);
        Table.Elements.push_back({E->ItemName, false, I, static_cast<int32_t>(OutNames.size()), B});
        for (int32_t K2 = B - 1; K2 >= 0; --K2)
            OutNames.push_back(B == 1 ? E->ItemName : E->ItemName + "." + IntToStr(K2));
    }
    if (Out.empty()) return Translate("TruthTable", "Не выбран ни один выход");
    Table.Outputs.clear();
    const size_t Rows = size_t(1) << Table.Inputs.size();
    for (const std::string& N : OutNames)
        Table.Outputs.push_back({N, std::vector<uint8_t>(Rows, lvZero)});
    Table.RowStates.assign(Rows, rsOk);

    std::vector<TSavedInput> Saved;
    for (TItem* E : In) {
        if (auto* S = dynamic_cast<TOnOff*>(E)) Saved.push_back({E, S->Value, S->Position});
        if (auto* S = dynamic_cast<TSwitch*>(E)) Saved.push_back({E, static_cast<double>(S->Value), 0});
        if (auto* K = dynamic_cast<TKeyb*>(E)) Saved.push_back({E, static_cast<double>(K->Value), 0});
    }

    const size_t N = Table.Inputs.size();
    const uint64_t Total = Rows * (!Options.CheckMemory ? 1 : N <= 16 ? 1 + N : 3) + 1;
    uint64_t Done = 0;
    bool Stopped = false;
    const auto KeepGoing = [&] {
        if (Options.Progress && !Options.Progress(Done, Total)) Stopped = true;
        return !Stopped;
    };
    std::string Error;
    const TSettleWatch Watch = WatchSettling();
    std::vector<int32_t> Codes(Out.size());
    // Sets row R and runs it; answers false when it did not settle (Codes then undefined).
    const auto Evaluate = [&](size_t R) {
        size_t Bit = N;
        for (size_t E = 0; E < In.size(); ++E) {
            const int32_t B = Table.Elements[E].Bits;
            int32_t V = 0;
            for (int32_t K = 0; K < B; ++K)
                V = V << 1 | static_cast<int32_t>((R >> (Bit - 1 - static_cast<size_t>(K))) & 1);
            Bit -= static_cast<size_t>(B);
            SetVectorInput(*In[E], IntToStr(V));
        }
        ++Done;
        if (Done % 256 == 0) KeepGoing();
        if (Stopped) return false;
        const TRowPasses P = RunRowPasses(Options.PassLimit, true, KeepGoing, Watch);
        if (P.Failed && Error.empty())
            Error = Translate("TruthTable", "Ошибка моделирования: набор ") +
                    IntToStr(static_cast<int64_t>(R)) + Translate("TruthTable", ", проход ") +
                    IntToStr(P.Passes + 1);
        if (!P.Settled) return false;
        for (size_t O = 0; O < Out.size(); ++O)
            Codes[O] = OutputCode(*Out[O]);
        return true;
    };
    const auto Store = [&](size_t R) {
        size_t F = 0;
        for (size_t O = 0; O < Out.size(); ++O) {
            const int32_t B = Table.Elements[In.size() + O].Bits;
            for (int32_t K = B - 1; K >= 0; --K)
                Table.Outputs[F++].Values[R] = static_cast<uint8_t>((Codes[O] >> K) & 1);
        }
    };
    const auto SameAsStored = [&](size_t R) {
        size_t F = 0;
        for (size_t O = 0; O < Out.size(); ++O) {
            const int32_t B = Table.Elements[In.size() + O].Bits;
            for (int32_t K = B - 1; K >= 0; --K)
                if (Table.Outputs[F++].Values[R] != static_cast<uint8_t>((Codes[O] >> K) & 1)) return false;
        }
        return true;
    };

    StartProcess();
    for (size_t R = 0; R < Rows && Error.empty() && !Stopped; ++R) {
        if (Evaluate(R))
            Store(R);
        else
            Table.RowStates[R] = rsOscillating;
    }
    // A combinational scheme gives every row the same outputs whatever was set before it; a latch
    // is set or reset by changing one input. So each row is set again after each of the rows one
    // input away and compared with the sweep: up to 16 inputs along a walk through every such
    // step once (an Euler circuit of the hypercube, each row entered from each neighbour). A row
    // that settles after some rows and not after others has memory too.
    const auto Check = [&](size_t R, bool Settled) {
        if (Table.RowStates[R] == rsMemory || Stopped || !Error.empty()) return;
        const bool WasOk = Table.RowStates[R] != rsOscillating;
        if (Settled != WasOk || (Settled && !SameAsStored(R))) Table.RowStates[R] = rsMemory;
    };
    if (Options.CheckMemory && N > 0 && N <= 16) {
        std::vector<uint8_t> NextBit(Rows, 0);
        std::vector<uint32_t> Stack{0}, Walk;
        Walk.reserve(N * Rows + 1);
        while (!Stack.empty()) {
            const uint32_t V = Stack.back();
            if (NextBit[V] < N) {
                Stack.push_back(V ^ (1u << NextBit[V]++));
            } else {
                Walk.push_back(V);
                Stack.pop_back();
            }
        }
        Evaluate(Walk[0]);
        for (size_t I = 1; I < Walk.size() && Error.empty() && !Stopped; ++I)
            Check(Walk[I], Evaluate(Walk[I]));
    } else if (Options.CheckMemory) {
        // Too many steps for the whole walk: two sweeps in Gray-code order, the first changing the
        // last inputs most often, the second (its bits reversed) the first inputs.
        const auto Reversed = [N](size_t V) {
            size_t R = 0;
            for (size_t B = 0; B < N; ++B)
                R |= ((V >> B) & 1) << (N - 1 - B);
            return R;
        };
        for (size_t Pass = 0; Pass < 2; ++Pass)
            for (size_t I = 0; I < Rows && Error.empty() && !Stopped; ++I) {
                const size_t G = I ^ (I >> 1), R = Pass == 0 ? G : Reversed(G);
                Check(R, Evaluate(R));
            }
    }

    for (const TSavedInput& S : Saved) {
        if (auto* O = dynamic_cast<TOnOff*>(S.Item)) O->Value = S.Value, O->Position = S.Position;
        if (auto* W = dynamic_cast<TSwitch*>(S.Item)) W->Value = static_cast<int32_t>(S.Value);
        if (auto* K = dynamic_cast<TKeyb*>(S.Item)) K->Value = static_cast<int32_t>(S.Value);
    }
    if (Stopped) return Translate("TruthTable", "Построение таблицы прервано");
    if (!Error.empty()) return Error;
    for (size_t R = 0; R < Rows; ++R) {
        if (Table.RowStates[R] == rsOk) continue;
        (Table.RowStates[R] == rsMemory ? Table.MemoryRows : Table.OscillatingRows)++;
        for (TBoolFunction& F : Table.Outputs)
            F.Values[R] = lvDontCare;
    }
    return "Ok";
}

namespace {

struct TCsvColumn {
    std::string Name;
    bool Input;
    int32_t First, Bits;
};

std::vector<TCsvColumn> CsvColumns(const TTruthTable& T) {
    std::vector<TCsvColumn> C;
    if (!T.Elements.empty()) {
        for (const TTableElement& E : T.Elements)
            C.push_back({E.Name, E.Input, E.FirstBit, E.Bits});
        return C;
    }
    for (size_t I = 0; I < T.Inputs.size(); ++I)
        C.push_back({T.Inputs[I], true, static_cast<int32_t>(I), 1});
    for (size_t O = 0; O < T.Outputs.size(); ++O)
        C.push_back({T.Outputs[O].Name, false, static_cast<int32_t>(O), 1});
    return C;
}

std::string CsvCell(const TTruthTable& T, const TCsvColumn& C, size_t R) {
    int32_t V = 0;
    for (int32_t K = 0; K < C.Bits; ++K) {
        const size_t B = static_cast<size_t>(C.First + K);
        const uint8_t L = C.Input ? static_cast<uint8_t>(T.InputBit(R, B)) : T.Outputs[B].Values[R];
        if (L == lvDontCare) return "x";
        V = V << 1 | L;
    }
    return C.Bits == 1 ? IntToStr(V) : HexDigit(V);
}

std::string Quoted(const std::string& S) {
    if (S.find_first_of(",;\"") == std::string::npos) return S;
    std::string Q = "\"";
    for (char C : S)
        Q += C == '"' ? std::string("\"\"") : std::string(1, C);
    return Q + "\"";
}

} // namespace

std::string TableToCsv(const TTruthTable& T) {
    const std::vector<TCsvColumn> Cols = CsvColumns(T);
    std::vector<std::string> InNames, OutNames;
    for (const TCsvColumn& C : Cols)
        (C.Input ? InNames : OutNames).push_back(C.Name);
    std::string S =
        "# Таблица истинности; входы: " + JoinNames(InNames) + "; выходы: " + JoinNames(OutNames) + "\n";
    for (size_t I = 0; I < Cols.size(); ++I)
        S += (I ? "," : "") + Quoted(Cols[I].Name);
    S += "\n";
    for (size_t R = 0; R < T.Rows(); ++R) {
        const uint8_t St = T.RowStates.empty() ? static_cast<uint8_t>(rsOk) : T.RowStates[R];
        if (St == rsOscillating)
            S += "# набор " + IntToStr(static_cast<int64_t>(R)) + ": выходы не установились\n";
        if (St == rsMemory)
            S += "# набор " + IntToStr(static_cast<int64_t>(R)) + ": выходы зависят от предыдущих наборов\n";
        for (size_t I = 0; I < Cols.size(); ++I)
            S += (I ? "," : "") + CsvCell(T, Cols[I], R);
        S += "\n";
    }
    return S;
}

std::string TableToText(const TTruthTable& T) {
    std::vector<size_t> W;
    std::string S;
    const auto Width = [](const std::string& Name) {
        size_t N = 0;
        for (unsigned char C : Name)
            N += (C & 0xC0) != 0x80;
        return N;
    };
    for (const std::string& N : T.Inputs)
        S += N + " ", W.push_back(Width(N));
    S += "|";
    for (const TBoolFunction& F : T.Outputs)
        S += " " + F.Name, W.push_back(Width(F.Name));
    S += "\n";
    for (size_t R = 0; R < T.Rows(); ++R) {
        size_t C = 0;
        for (size_t I = 0; I < T.Inputs.size(); ++I, ++C)
            S += std::string(W[C] - 1, ' ') + static_cast<char>('0' + T.InputBit(R, I)) + " ";
        S += "|";
        for (const TBoolFunction& F : T.Outputs)
            S += " " + std::string(W[C++] - 1, ' ') + LogicChar(F.Values[R]);
        const uint8_t St = T.RowStates.empty() ? static_cast<uint8_t>(rsOk) : T.RowStates[R];
        if (St == rsOscillating) S += "  не установилась";
        if (St == rsMemory) S += "  память";
        S += "\n";
    }
    return S;
}

std::string TableFromCsv(const std::string& Text, const std::string& InputNames, TTruthTable& Table) {
    TVectorTable V;
    if (std::string E = ParseVectorTable(Text, V); E != "Ok") return E;
    std::vector<std::string> Names = SplitNames(InputNames);
    if (Names.empty()) {
        std::istringstream In(Text);
        std::string Line;
        const std::string Mark = "входы:";
        while (std::getline(In, Line)) {
            const std::string T = TrimVectorCell(Line);
            if (T.empty() || T[0] != '#') continue;
            const size_t P = T.find(Mark);
            if (P == std::string::npos) continue;
            std::string List = T.substr(P + Mark.size());
            List = List.substr(0, List.find(';'));
            Names = SplitNames(List);
            break;
        }
    }
    std::vector<size_t> InCols, OutCols;
    for (size_t C = 0; C < V.Columns.size(); ++C) {
        if (V.Columns[C].Kind == vcPasses) continue;
        const bool IsIn = Names.empty()
                              ? C + 1 < V.Columns.size()
                              : std::find(Names.begin(), Names.end(), V.Columns[C].Name) != Names.end();
        (IsIn ? InCols : OutCols).push_back(C);
    }
    for (const std::string& N : Names) {
        bool Found = false;
        for (const TVectorColumn& C : V.Columns)
            Found = Found || C.Name == N;
        if (!Found) return Translate("TruthTable", "В таблице нет столбца входа «") + N + "»";
    }
    if (OutCols.empty()) return Translate("TruthTable", "В таблице нет ни одного выхода");
    if (InCols.size() > 24)
        return Translate("TruthTable", "Слишком много входов: ") + IntToStr(InCols.size()) +
               Translate("TruthTable", " (не больше 24)");
    std::vector<std::string> InN, OutN;
    for (size_t C : InCols)
        InN.push_back(V.Columns[C].Name);
    for (size_t C : OutCols)
        OutN.push_back(V.Columns[C].Name);
    Table = TTruthTable::Make(InN, OutN);
    for (TBoolFunction& F : Table.Outputs)
        std::fill(F.Values.begin(), F.Values.end(), static_cast<uint8_t>(lvDontCare));
    std::vector<uint8_t> Given(Table.Rows(), 0);
    const auto Cell = [&](size_t R, size_t C, uint8_t& L) {
        const std::string& S = V.Rows[R][C];
        if (S == "0") return L = static_cast<uint8_t>(lvZero), true;
        if (S == "1") return L = static_cast<uint8_t>(lvOne), true;
        if (S.empty() || S == "x" || S == "X") return L = static_cast<uint8_t>(lvDontCare), true;
        return false;
    };
    const size_t N = InCols.size();
    for (size_t R = 0; R < V.Rows.size(); ++R) {
        size_t Base = 0, Free = 0;
        std::vector<uint8_t> Outs(OutCols.size());
        for (size_t K = 0; K < N + OutCols.size(); ++K) {
            const size_t C = K < N ? InCols[K] : OutCols[K - N];
            uint8_t L = 0;
            if (!Cell(R, C, L))
                return Translate("TruthTable", "строка ") + IntToStr(V.RowLines[R]) +
                       Translate("TruthTable", ", столбец «") + V.Columns[C].Name +
                       Translate("TruthTable", "»: ожидается 0, 1 или x, а не «") + V.Rows[R][C] + "»";
            if (K < N) {
                const size_t Bit = size_t(1) << (N - 1 - K);
                if (L == lvOne) Base |= Bit;
                if (L == lvDontCare) Free |= Bit;
            } else {
                Outs[K - N] = L;
            }
        }
        // Every row the free inputs stand for (submasks of Free).
        for (size_t Sub = Free;; Sub = (Sub - 1) & Free) {
            const size_t Row = Base | Sub;
            for (size_t O = 0; O < Outs.size(); ++O) {
                uint8_t& Dst = Table.Outputs[O].Values[Row];
                if (Outs[O] == lvDontCare) continue;
                if (Dst != lvDontCare && Dst != Outs[O])
                    return Translate("TruthTable", "строка ") + IntToStr(V.RowLines[R]) +
                           Translate("TruthTable", ": выход «") + OutN[O] +
                           Translate("TruthTable", "» для этого набора уже задан другим значением");
                Dst = Outs[O];
            }
            Given[Row] = 1;
            if (Sub == 0) break;
        }
    }
    return "Ok";
}

std::string TableWarnings(const TTruthTable& T) {
    std::string S;
    if (T.MemoryRows > 0)
        S += Translate("TruthTable", "Схема с памятью (например, защёлка): выходы зависят от наборов, "
                                     "поданных раньше (наборов: ") +
             IntToStr(T.MemoryRows) +
             Translate("TruthTable", "); они отмечены «память» и считаются безразличными.");
    if (T.OscillatingRows > 0)
        S += std::string(S.empty() ? "" : " ") +
             Translate("TruthTable", "Выходы не установились, схема колеблется (наборов: ") +
             IntToStr(T.OscillatingRows) +
             Translate("TruthTable", "); они отмечены «не установилась» и считаются безразличными.");
    return S;
}

} // namespace kelvo
