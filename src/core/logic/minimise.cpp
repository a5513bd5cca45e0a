// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logic/minimise.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "core/records/record_text.h"
#include "support/translate.h"

namespace kelvo {

namespace {

// A cover's cost: terms first, then literals.
constexpr int64_t TermCost = int64_t(1) << 16;
constexpr int64_t NodeLimit = 600000;

int64_t CostOf(const TCube& C) {
    return TermCost + LiteralCount(C);
}

using TBits = std::vector<uint64_t>;

void SetBit(TBits& B, size_t I) {
    B[I / 64] |= uint64_t(1) << (I % 64);
}
bool Subset(const TBits& A, const TBits& B) {
    for (size_t I = 0; I < A.size(); ++I)
        if (A[I] & ~B[I]) return false;
    return true;
}

std::string RowList(const std::vector<uint32_t>& Rows) {
    std::string S;
    for (size_t I = 0; I < Rows.size(); ++I) {
        if (I == 16) return S + ", …";
        S += (I ? ", " : "") + IntToStr(Rows[I]);
    }
    return S;
}

// The rows of the function a cube covers (submasks of its free bits).
template <class F> void ForEachRow(const TCube& C, uint32_t Full, F&& Visit) {
    const uint32_t Free = Full & ~C.Care;
    for (uint32_t Sub = Free;; Sub = (Sub - 1) & Free) {
        Visit(C.Value | Sub);
        if (Sub == 0) break;
    }
}

// Every prime implicant of the set Target ∪ DontCare that covers a Target row, over a table of
// ternary cubes (digit 2: the input is free): a cube is an implicant when both its halves are.
std::vector<TCube> PrimeImplicants(const std::vector<uint8_t>& Values, uint8_t Target, int32_t N) {
    size_t Count = 1;
    std::vector<size_t> Pow3(static_cast<size_t>(N) + 1, 1);
    for (int32_t I = 1; I <= N; ++I)
        Pow3[static_cast<size_t>(I)] = Pow3[static_cast<size_t>(I) - 1] * 3;
    Count = Pow3[static_cast<size_t>(N)];
    std::vector<uint8_t> Imp(Count), Hit(Count);
    std::vector<uint8_t> D(static_cast<size_t>(N), 0);
    std::vector<TCube> Primes;
    for (size_t T = 0; T < Count; ++T) {
        int32_t Two = -1;
        uint32_t Row = 0;
        for (int32_t I = 0; I < N; ++I) {
            const uint8_t Di = D[static_cast<size_t>(I)];
            if (Di == 2 && Two < 0) Two = I;
            if (Di == 1) Row |= 1u << I;
        }
        if (Two < 0) {
            Imp[T] = Values[Row] == Target || Values[Row] == lvDontCare;
            Hit[T] = Values[Row] == Target;
        } else {
            const size_t P = Pow3[static_cast<size_t>(Two)];
            Imp[T] = Imp[T - 2 * P] && Imp[T - P];
            Hit[T] = Hit[T - 2 * P] || Hit[T - P];
        }
        // next ternary number
        for (size_t I = 0; I < D.size(); ++I) {
            if (++D[I] < 3) break;
            D[I] = 0;
        }
    }
    std::fill(D.begin(), D.end(), 0);
    for (size_t T = 0; T < Count; ++T) {
        if (Imp[T] && Hit[T]) {
            bool Prime = true;
            TCube C;
            for (int32_t I = 0; I < N && Prime; ++I) {
                const uint8_t Di = D[static_cast<size_t>(I)];
                if (Di == 2) continue;
                C.Care |= 1u << I;
                if (Di == 1) C.Value |= 1u << I;
                if (Imp[T + (2 - Di) * Pow3[static_cast<size_t>(I)]]) Prime = false;
            }
            if (Prime) Primes.push_back(C);
        }
        for (size_t I = 0; I < D.size(); ++I) {
            if (++D[I] < 3) break;
            D[I] = 0;
        }
    }
    // Fewest literals first, then in row order: the steps list the big groups first.
    std::stable_sort(Primes.begin(), Primes.end(),
                     [](const TCube& A, const TCube& B) { return LiteralCount(A) < LiteralCount(B); });
    return Primes;
}

struct TMinimiser {
    const std::vector<uint8_t>& Values;
    uint8_t Target;
    int32_t N;
    uint32_t Full;
    std::function<std::string(const TCube&)> Show;
    TMinimalForm Form;
    // Products are implicants (импликанты), sums implicates (имплиценты): the word in the forms the
    // steps need, each translated on its own (the genitive singular, spelt as the plural, has a context
    // of its own).
    struct TNoun {
        const char *Plural, *GenitivePlural, *Singular, *GenitiveSingular;
    };
    TNoun Noun{KELVO_TRANSLATE_NOOP("Minimise", "импликанты"), KELVO_TRANSLATE_NOOP("Minimise", "импликант"),
               KELVO_TRANSLATE_NOOP("Minimise", "импликанта"),
               KELVO_TRANSLATE_NOOP("Minimise.One", "импликанты")};

    bool Implicant(const TCube& C) const {
        bool Ok = true;
        ForEachRow(C, Full, [&](uint32_t R) { Ok = Ok && Values[R] != (Target ^ 1); });
        return Ok;
    }

    void Heuristic() {
        Form.Exact = false;
        Form.Steps.push_back(Translate("Minimise", "Входов больше ") + IntToStr(ExactInputs) +
                             Translate("Minimise", ": каждый ещё не покрытый набор расширен до простой ") +
                             Translate("Minimise.One", Noun.GenitiveSingular) +
                             Translate("Minimise",
                                       " (входы "
                                       "убираются по очереди, пока терм не задевает противоположных "
                                       "наборов), затем лишние термы убраны. Результат не "
                                       "обязательно минимальный."));
        std::vector<uint32_t> Covered(Values.size(), 0);
        std::vector<TCube> Terms;
        for (uint32_t R = 0; R < Values.size(); ++R) {
            if (Values[R] != Target || Covered[R]) continue;
            TCube C{R, Full};
            for (int32_t I = N - 1; I >= 0; --I) {
                const uint32_t Bit = 1u << I;
                TCube Wider{C.Value & ~Bit, C.Care & ~Bit};
                if (Implicant(Wider)) C = Wider;
            }
            ForEachRow(C, Full, [&](uint32_t Row) { ++Covered[Row]; });
            Terms.push_back(C);
        }
        // Drop terms whose target rows all lie in other terms, the later ones first.
        for (size_t I = Terms.size(); I-- > 0;) {
            bool Needed = false;
            ForEachRow(Terms[I], Full, [&](uint32_t Row) {
                Needed = Needed || (Values[Row] == Target && Covered[Row] == 1);
            });
            if (Needed) continue;
            ForEachRow(Terms[I], Full, [&](uint32_t Row) { --Covered[Row]; });
            Terms.erase(Terms.begin() + static_cast<std::ptrdiff_t>(I));
        }
        Form.Terms = Terms;
    }

    void Exact() {
        const std::vector<TCube> Primes = PrimeImplicants(Values, Target, N);
        Form.Primes = Primes;
        std::vector<int32_t> RowOf(Values.size(), -1);
        std::vector<uint32_t> Rows;
        for (uint32_t R = 0; R < Values.size(); ++R)
            if (Values[R] == Target) {
                RowOf[R] = static_cast<int32_t>(Rows.size());
                Rows.push_back(R);
            }
        const size_t NR = Rows.size(), NC = Primes.size();
        std::vector<std::vector<int32_t>> ColRows(NC), RowCols(NR);
        for (size_t C = 0; C < NC; ++C)
            ForEachRow(Primes[C], Full, [&](uint32_t R) {
                if (RowOf[R] >= 0) {
                    ColRows[C].push_back(RowOf[R]);
                    RowCols[static_cast<size_t>(RowOf[R])].push_back(static_cast<int32_t>(C));
                }
            });
        const auto RowsOfCube = [&](size_t C) {
            std::vector<uint32_t> L;
            for (int32_t R : ColRows[C])
                L.push_back(Rows[static_cast<size_t>(R)]);
            std::sort(L.begin(), L.end());
            return L;
        };
        {
            std::string S = Translate("Minimise", "Простые ") + Translate("Minimise", Noun.Plural) + " (" +
                            IntToStr(NC) + ")" +
                            (NC ? ":" : Translate("Minimise", ": нет, функция — константа."));
            Form.Steps.push_back(S);
            for (size_t C = 0; C < NC && C < 200; ++C)
                Form.Steps.push_back("  " + Show(Primes[C]) + Translate("Minimise", " — наборы ") +
                                     RowList(RowsOfCube(C)));
            if (NC > 200) Form.Steps.push_back(Translate("Minimise", "  … и ещё ") + IntToStr(NC - 200));
        }
        std::vector<char> RowOn(NR, 1), ColOn(NC, 1), Taken(NC, 0);
        size_t RowsLeft = NR;
        const auto Take = [&](size_t C) {
            Taken[C] = 1;
            ColOn[C] = 0;
            for (int32_t R : ColRows[C])
                if (RowOn[static_cast<size_t>(R)]) RowOn[static_cast<size_t>(R)] = 0, --RowsLeft;
        };
        bool FirstRound = true;
        while (RowsLeft > 0) {
            bool Changed = false;
            for (size_t R = 0; R < NR; ++R) {
                if (!RowOn[R]) continue;
                int32_t Only = -1, Count = 0;
                for (int32_t C : RowCols[R])
                    if (ColOn[static_cast<size_t>(C)]) Only = C, ++Count;
                if (Count != 1) continue;
                const size_t C = static_cast<size_t>(Only);
                Form.Steps.push_back(
                    Show(Primes[C]) +
                    (FirstRound ? Translate("Minimise", " — существенная: только она покрывает набор ")
                                : Translate("Minimise",
                                            " — выбрана: после исключений только она покрывает набор ")) +
                    IntToStr(Rows[R]));
                (FirstRound ? Form.Essential : Form.Chosen).push_back(Only);
                Take(C);
                Changed = true;
            }
            if (FirstRound) {
                if (Form.Essential.empty())
                    Form.Steps.push_back(Translate("Minimise", "Существенных ") +
                                         Translate("Minimise", Noun.GenitivePlural) +
                                         Translate("Minimise", " нет."));
                FirstRound = false;
                if (RowsLeft > 0) {
                    std::vector<uint32_t> L;
                    for (size_t R = 0; R < NR; ++R)
                        if (RowOn[R]) L.push_back(Rows[R]);
                    Form.Steps.push_back(Translate("Minimise", "Не покрыты наборы ") + RowList(L) + ".");
                }
            }
            if (RowsLeft == 0) break;
            // Implicants covering no row left are no longer needed.
            for (size_t C = 0; C < NC; ++C) {
                if (!ColOn[C]) continue;
                bool Any = false;
                for (int32_t R : ColRows[C])
                    Any = Any || RowOn[static_cast<size_t>(R)];
                if (!Any) ColOn[C] = 0;
            }
            std::vector<size_t> AR, AC;
            for (size_t R = 0; R < NR; ++R)
                if (RowOn[R]) AR.push_back(R);
            for (size_t C = 0; C < NC; ++C)
                if (ColOn[C]) AC.push_back(C);
            const size_t RW = (AC.size() + 63) / 64, CW = (AR.size() + 63) / 64;
            if (AR.size() * AR.size() * RW > 40000000 || AC.size() * AC.size() * CW > 40000000) break;
            std::vector<int32_t> ColPos(NC, -1), RowPos(NR, -1);
            for (size_t I = 0; I < AC.size(); ++I)
                ColPos[AC[I]] = static_cast<int32_t>(I);
            for (size_t I = 0; I < AR.size(); ++I)
                RowPos[AR[I]] = static_cast<int32_t>(I);
            // Row dominance: covering row R1 covers R2 when every implicant of R1 also covers R2.
            std::vector<TBits> RB(AR.size(), TBits(RW, 0));
            for (size_t I = 0; I < AR.size(); ++I)
                for (int32_t C : RowCols[AR[I]])
                    if (ColPos[static_cast<size_t>(C)] >= 0)
                        SetBit(RB[I], static_cast<size_t>(ColPos[static_cast<size_t>(C)]));
            std::vector<char> Drop(AR.size(), 0);
            for (size_t I = 0; I < AR.size(); ++I)
                for (size_t J = 0; J < AR.size(); ++J) {
                    if (I == J || Drop[I] || Drop[J]) continue;
                    if (Subset(RB[I], RB[J]) && (RB[I] != RB[J] || I < J)) {
                        Drop[J] = 1;
                        RowOn[AR[J]] = 0;
                        --RowsLeft;
                        Form.Steps.push_back(Translate("Minimise", "Набор ") + IntToStr(Rows[AR[J]]) +
                                             Translate("Minimise", " можно не учитывать: каждая ") +
                                             Translate("Minimise", Noun.Singular) +
                                             Translate("Minimise", ", покрывающая набор ") +
                                             IntToStr(Rows[AR[I]]) +
                                             Translate("Minimise", ", покрывает и его."));
                        Changed = true;
                    }
                }
            // Column dominance: an implicant whose remaining rows another covers, at no higher cost.
            std::vector<TBits> CB(AC.size(), TBits(CW, 0));
            for (size_t I = 0; I < AC.size(); ++I)
                for (int32_t R : ColRows[AC[I]])
                    if (RowOn[static_cast<size_t>(R)] && RowPos[static_cast<size_t>(R)] >= 0)
                        SetBit(CB[I], static_cast<size_t>(RowPos[static_cast<size_t>(R)]));
            for (size_t I = 0; I < AC.size(); ++I)
                for (size_t J = 0; J < AC.size(); ++J) {
                    if (I == J || !ColOn[AC[I]] || !ColOn[AC[J]]) continue;
                    const int64_t CI = CostOf(Primes[AC[I]]), CJ = CostOf(Primes[AC[J]]);
                    if (Subset(CB[I], CB[J]) && CI >= CJ && (CB[I] != CB[J] || CI > CJ || I > J)) {
                        ColOn[AC[I]] = 0;
                        Form.Steps.push_back(
                            Show(Primes[AC[I]]) + Translate("Minimise", " не нужна: ") + Show(Primes[AC[J]]) +
                            Translate("Minimise", " покрывает все её оставшиеся наборы и не длиннее."));
                        Changed = true;
                    }
                }
            if (!Changed) break;
        }
        if (RowsLeft > 0) Search(Primes, Rows, RowCols, ColRows, RowOn, ColOn, Take);
        for (size_t C = 0; C < NC; ++C)
            if (Taken[C]) Form.Terms.push_back(Primes[C]);
    }

    // Branch and bound over the rows left: branch on the row with the fewest implicants; bound by
    // rows no two of which share an implicant (each needs a term of its own).
    template <class TTake>
    void Search(const std::vector<TCube>& Primes, const std::vector<uint32_t>& Rows,
                const std::vector<std::vector<int32_t>>& RowCols,
                const std::vector<std::vector<int32_t>>& ColRows, const std::vector<char>& RowOn,
                const std::vector<char>& ColOn, TTake&& Take) {
        std::vector<size_t> AR;
        for (size_t R = 0; R < RowOn.size(); ++R)
            if (RowOn[R]) AR.push_back(R);
        std::vector<uint32_t> L;
        for (size_t R : AR)
            L.push_back(Rows[R]);
        Form.Steps.push_back(
            Translate("Minimise", "Осталось покрыть наборы ") + RowList(L) +
            Translate("Minimise", ": ни одна ") + Translate("Minimise", Noun.Singular) +
            Translate("Minimise", " не обязательна, перебираем варианты (ветви и границы)."));
        const size_t NC = Primes.size();
        std::vector<int32_t> Cover(RowOn.size(), 0); // 0: uncovered (active rows only)
        std::vector<char> Banned(NC, 0), Mark(NC, 0);
        for (size_t C = 0; C < NC; ++C)
            Banned[C] = !ColOn[C];
        // Rows no implicant joins are covered independently: each part is searched on its own,
        // so that the search grows with the largest part, not with their product.
        std::vector<size_t> Root(RowOn.size());
        for (size_t R = 0; R < Root.size(); ++R)
            Root[R] = R;
        const auto Find = [&](size_t R) {
            while (Root[R] != R)
                R = Root[R] = Root[Root[R]];
            return R;
        };
        for (size_t C = 0; C < NC; ++C) {
            if (Banned[C]) continue;
            size_t First = SIZE_MAX;
            for (int32_t R : ColRows[C]) {
                if (!RowOn[static_cast<size_t>(R)]) continue;
                if (First == SIZE_MAX)
                    First = Find(static_cast<size_t>(R));
                else
                    Root[Find(static_cast<size_t>(R))] = First = Find(First);
            }
        }
        std::vector<std::vector<size_t>> Parts;
        std::vector<int32_t> PartOf(RowOn.size(), -1);
        for (size_t R : AR) {
            const size_t Q = Find(R);
            if (PartOf[Q] < 0) {
                PartOf[Q] = static_cast<int32_t>(Parts.size());
                Parts.emplace_back();
            }
            Parts[static_cast<size_t>(PartOf[Q])].push_back(R);
        }
        if (Parts.size() > 1)
            Form.Steps.push_back(Translate("Minimise", "Они распадаются на ") + IntToStr(Parts.size()) +
                                 Translate("Minimise", " независимых частей (ни одна ") +
                                 Translate("Minimise", Noun.Singular) +
                                 Translate("Minimise", " не покрывает наборы двух частей); "
                                                       "каждая перебирается отдельно."));
        std::vector<int32_t> Best;
        bool Limited = false;
        int64_t Budget = 2 * NodeLimit;
        std::vector<char> InPart(NC, 0);
        for (std::vector<size_t>& Part : Parts) {
            // Rows of few implicants first: the bound's rows sharing none are then more.
            std::stable_sort(Part.begin(), Part.end(),
                             [&](size_t A, size_t B) { return RowCols[A].size() < RowCols[B].size(); });
            std::vector<size_t> Cols;
            for (size_t R : Part)
                for (int32_t C : RowCols[R])
                    if (!Banned[static_cast<size_t>(C)] && !InPart[static_cast<size_t>(C)])
                        InPart[static_cast<size_t>(C)] = 1, Cols.push_back(static_cast<size_t>(C));
            for (size_t C : Cols)
                InPart[C] = 0;
            // Greedy first: an upper bound to prune against.
            std::vector<int32_t> Current, PartBest;
            int64_t BestCost = 0;
            {
                std::vector<int32_t> Cv(RowOn.size(), 0);
                size_t Left = Part.size();
                while (Left > 0) {
                    size_t BestC = Cols[0];
                    int64_t BestGain = -1;
                    for (size_t C : Cols) {
                        int64_t Gain = 0;
                        for (int32_t R : ColRows[C])
                            Gain += RowOn[static_cast<size_t>(R)] && !Cv[static_cast<size_t>(R)];
                        if (Gain == 0) continue;
                        Gain = Gain * 64 - LiteralCount(Primes[C]);
                        if (Gain > BestGain) BestGain = Gain, BestC = C;
                    }
                    PartBest.push_back(static_cast<int32_t>(BestC));
                    BestCost += CostOf(Primes[BestC]);
                    for (int32_t R : ColRows[BestC])
                        if (RowOn[static_cast<size_t>(R)] && !Cv[static_cast<size_t>(R)]++) --Left;
                }
            }
            int64_t Nodes = 0;
            const int64_t Limit = std::min(NodeLimit, Budget);
            bool PartLimited = Limit <= 0;
            size_t Uncovered = Part.size();
            std::function<void(int64_t)> Go = [&](int64_t Cost) {
                if (Uncovered == 0) {
                    if (Cost < BestCost) BestCost = Cost, PartBest = Current;
                    return;
                }
                if (++Nodes > Limit) {
                    PartLimited = true;
                    return;
                }
                // Bound, and the row to branch on.
                for (size_t C : Cols)
                    Mark[C] = 0;
                int64_t Independent = 0;
                size_t Pick = SIZE_MAX, PickCount = SIZE_MAX;
                for (size_t R : Part) {
                    if (Cover[R]) continue;
                    size_t Count = 0;
                    bool Free = true;
                    for (int32_t C : RowCols[R]) {
                        if (Banned[static_cast<size_t>(C)]) continue;
                        ++Count;
                        Free = Free && !Mark[static_cast<size_t>(C)];
                    }
                    if (Count == 0) return; // this branch cannot cover R
                    if (Free) {
                        ++Independent;
                        for (int32_t C : RowCols[R])
                            Mark[static_cast<size_t>(C)] = 1;
                    }
                    if (Count < PickCount) PickCount = Count, Pick = R;
                }
                if (Cost + Independent * TermCost >= BestCost) return;
                std::vector<int32_t> Options;
                for (int32_t C : RowCols[Pick])
                    if (!Banned[static_cast<size_t>(C)]) Options.push_back(C);
                std::sort(Options.begin(), Options.end(), [&](int32_t A, int32_t B) {
                    return ColRows[static_cast<size_t>(A)].size() > ColRows[static_cast<size_t>(B)].size();
                });
                std::vector<int32_t> Unbanned;
                for (int32_t C : Options) {
                    const size_t Cs = static_cast<size_t>(C);
                    Current.push_back(C);
                    for (int32_t R : ColRows[Cs])
                        if (RowOn[static_cast<size_t>(R)] && !Cover[static_cast<size_t>(R)]++) --Uncovered;
                    Banned[Cs] = 1;
                    Go(Cost + CostOf(Primes[Cs]));
                    for (int32_t R : ColRows[Cs])
                        if (RowOn[static_cast<size_t>(R)] && !--Cover[static_cast<size_t>(R)]) ++Uncovered;
                    Current.pop_back();
                    // Later branches leave C out: covers with it were all seen in this branch.
                    Unbanned.push_back(C);
                    if (PartLimited) break;
                }
                for (int32_t C : Unbanned)
                    Banned[static_cast<size_t>(C)] = 0;
            };
            if (!PartLimited) Go(0);
            Budget -= Nodes;
            Limited = Limited || PartLimited;
            Best.insert(Best.end(), PartBest.begin(), PartBest.end());
        }
        std::string S;
        for (int32_t C : Best) {
            S += (S.empty() ? "" : ", ") + Show(Primes[static_cast<size_t>(C)]);
            Form.Chosen.push_back(C);
            Take(static_cast<size_t>(C));
        }
        if (Limited) {
            Form.Exact = false;
            Form.Steps.push_back(Translate("Minimise", "Перебор остановлен на пределе (") +
                                 IntToStr(NodeLimit) +
                                 Translate("Minimise", " ветвей на часть); взяты лучшие найденные: ") + S +
                                 Translate("Minimise", ". Результат не обязательно минимальный."));
        } else {
            Form.Steps.push_back(Translate("Minimise", "Выбраны ") + S +
                                 Translate("Minimise", ": меньшим числом ") +
                                 Translate("Minimise", Noun.GenitivePlural) +
                                 Translate("Minimise", " (и литералов) эти наборы не покрыть."));
        }
    }
};

TMinimalForm Minimise(const std::vector<uint8_t>& Values, const std::vector<std::string>& Names,
                      TFormKind Kind) {
    const int32_t N = static_cast<int32_t>(Names.size());
    const uint32_t Full = N >= 32 ? ~0u : (1u << N) - 1;
    const uint8_t Target = Kind == fkSop ? lvOne : lvZero;
    TMinimiser M{Values, Target, N, Full, {}, {}};
    M.Form.Kind = Kind;
    if (Kind == fkPos)
        M.Noun = {KELVO_TRANSLATE_NOOP("Minimise", "имплиценты"),
                  KELVO_TRANSLATE_NOOP("Minimise", "имплицент"),
                  KELVO_TRANSLATE_NOOP("Minimise", "имплицента"),
                  KELVO_TRANSLATE_NOOP("Minimise.One", "имплиценты")};
    // For a product of sums the cubes found cover the 0 rows; each becomes a sum with every
    // literal negated.
    const auto AsSum = [Full](const TCube& C) { return TCube{~C.Value & C.Care & Full, C.Care}; };
    M.Show = [&](const TCube& C) {
        return Kind == fkSop ? ProductText(C, Names, true) : "(" + SumText(AsSum(C), Names, true) + ")";
    };
    if (Kind == fkPos)
        M.Form.Steps.push_back(Translate(
            "Minimise", "Произведение сумм строится по нулевым наборам: каждая группа нулей даёт сумму "
                        "с отрицаниями её литералов."));
    if (N <= ExactInputs)
        M.Exact();
    else
        M.Heuristic();
    if (Kind == fkPos) {
        for (TCube& C : M.Form.Terms)
            C = AsSum(C);
        for (TCube& C : M.Form.Primes)
            C = AsSum(C);
    }
    return M.Form;
}

} // namespace

TMinimalForm MinimiseSop(const std::vector<uint8_t>& Values, const std::vector<std::string>& Names) {
    return Minimise(Values, Names, fkSop);
}

TMinimalForm MinimisePos(const std::vector<uint8_t>& Values, const std::vector<std::string>& Names) {
    return Minimise(Values, Names, fkPos);
}

std::string FormText(const std::string& Output, const TMinimalForm& F, const std::vector<std::string>& Names,
                     bool Pretty) {
    const std::string E = F.Kind == fkSop ? SopText(F.Terms, Names, Pretty) : PosText(F.Terms, Names, Pretty);
    return Output + " = " + E + (F.Exact ? "" : Translate("Minimise", " (не обязательно минимальная)"));
}

bool FormMatches(const TMinimalForm& F, const std::vector<uint8_t>& Values) {
    for (uint32_t R = 0; R < Values.size(); ++R) {
        if (Values[R] == lvDontCare) continue;
        bool V;
        if (F.Kind == fkSop) {
            V = false;
            for (const TCube& C : F.Terms)
                V = V || CubeHas(C, R);
        } else {
            V = true;
            for (const TCube& C : F.Terms)
                V = V && (R & C.Care) != (~C.Value & C.Care);
        }
        if (V != (Values[R] == lvOne)) return false;
    }
    return true;
}

} // namespace kelvo
