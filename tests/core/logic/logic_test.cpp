// SPDX-License-Identifier: GPL-3.0-or-later
// Truth tables, minimal forms, formulas, Karnaugh maps and synthesis.
#include <algorithm>
#include <random>
#include <set>

#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/files/scheme_file.h"
#include "core/logic/karnaugh.h"
#include "core/logic/minimise.h"
#include "core/logic/synthesis.h"
#include "core/logic/truth_table.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "core/simulation/test_vectors.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

using LogicTest = CoreTest;

std::vector<std::string> Letters(size_t N) {
    std::vector<std::string> L;
    for (size_t I = 0; I < N; ++I)
        L.push_back(std::string(1, static_cast<char>('A' + I)));
    return L;
}

TTruthTable Parsed(const std::string& Text, const std::vector<std::string>& Known = {}) {
    TTruthTable T;
    TFormulaError E;
    EXPECT_EQ(ParseFormulas(Text, Known, T, E), "Ok") << Text;
    return T;
}

// The cheapest cover (terms, then literals) of the Target rows by any cubes that avoid the
// opposite rows, by dynamic programming over the covered set: independent of prime implicants.
std::pair<int32_t, int32_t> BruteForceCost(const std::vector<uint8_t>& V, int32_t N, uint8_t Target) {
    std::vector<uint32_t> On;
    for (uint32_t R = 0; R < V.size(); ++R)
        if (V[R] == Target) On.push_back(R);
    struct TC {
        uint32_t Mask;
        int32_t Lits;
    };
    std::vector<TC> Cubes;
    uint32_t Count = 1;
    for (int32_t I = 0; I < N; ++I)
        Count *= 3;
    for (uint32_t T = 0; T < Count; ++T) {
        TCube C;
        uint32_t X = T;
        for (int32_t I = 0; I < N; ++I, X /= 3) {
            if (X % 3 == 2) continue;
            C.Care |= 1u << I;
            if (X % 3 == 1) C.Value |= 1u << I;
        }
        bool Ok = true;
        uint32_t Mask = 0;
        for (uint32_t R = 0; R < V.size(); ++R)
            if (CubeHas(C, R)) Ok = Ok && V[R] != (Target ^ 1);
        if (!Ok) continue;
        for (size_t K = 0; K < On.size(); ++K)
            if (CubeHas(C, On[K])) Mask |= 1u << K;
        if (Mask) Cubes.push_back({Mask, LiteralCount(C)});
    }
    const uint32_t Full = (1u << On.size()) - 1;
    std::vector<std::pair<int32_t, int32_t>> Best(Full + 1, {1 << 20, 0});
    Best[0] = {0, 0};
    for (uint32_t M = 0; M < Full; ++M) {
        if (Best[M].first == 1 << 20) continue;
        const uint32_t Low = ~M & (M + 1);
        for (const TC& C : Cubes) {
            if (!(C.Mask & Low)) continue;
            const std::pair<int32_t, int32_t> Cand{Best[M].first + 1, Best[M].second + C.Lits};
            Best[M | C.Mask] = std::min(Best[M | C.Mask], Cand);
        }
    }
    return Best[Full];
}

std::pair<int32_t, int32_t> CostOf(const TMinimalForm& F) {
    int32_t L = 0;
    for (const TCube& C : F.Terms)
        L += LiteralCount(C);
    return {static_cast<int32_t>(F.Terms.size()), L};
}

// Every term is a prime implicant of the rows it stands for (a product of 1 and x rows for a sum
// of products, a sum true on every 0 row... of its zeros for a product of sums).
void ExpectPrimeTerms(const TMinimalForm& F, const std::vector<uint8_t>& V, int32_t N) {
    const uint8_t Target = F.Kind == fkSop ? 1 : 0;
    for (TCube C : F.Terms) {
        if (F.Kind == fkPos) C = ZerosOfSum(C);
        const uint32_t Full = (1u << N) - 1;
        const auto Implicant = [&](const TCube& Q) {
            for (uint32_t Free = Full & ~Q.Care, Sub = Free;; Sub = (Sub - 1) & Free) {
                if (V[Q.Value | Sub] == (Target ^ 1)) return false;
                if (Sub == 0) return true;
            }
        };
        EXPECT_TRUE(Implicant(C));
        for (int32_t I = 0; I < N; ++I)
            if (C.Care & (1u << I)) {
                EXPECT_FALSE(Implicant({C.Value & ~(1u << I), C.Care & ~(1u << I)}));
            }
    }
}

void ExpectMinimal(const std::vector<uint8_t>& V, int32_t N, const std::string& What) {
    const std::vector<std::string> Names = Letters(static_cast<size_t>(N));
    for (const TFormKind K : {fkSop, fkPos}) {
        const TMinimalForm F = K == fkSop ? MinimiseSop(V, Names) : MinimisePos(V, Names);
        ASSERT_TRUE(FormMatches(F, V)) << What;
        EXPECT_TRUE(F.Exact) << What;
        EXPECT_EQ(CostOf(F), BruteForceCost(V, N, K == fkSop ? 1 : 0)) << What << " kind " << K;
        ExpectPrimeTerms(F, V, N);
    }
}

TEST_F(LogicTest, TextbookFunctionsGetTheirKnownMinimalCovers) {
    struct TCase {
        const char* Formula;
        const char* Sop; // pretty, with the terms in any order
        const char* Pos; // empty: not checked
        int32_t Terms, Literals;
    };
    const TCase Cases[] = {
        {"S = A'B + AB'", "S = ¬A·B + A·¬B", "S = (A + B)·(¬A + ¬B)", 2, 4},
        {"C = A B", "C = A·B", "C = A·B", 1, 2},
        {"M = AB + AC + BC + ABC", "", "M = (A + B)·(A + C)·(B + C)", 3, 6},
        // Σm(0,2,5,7,8,10,13,15): the corners and the middle.
        {"F = A'B'C'D' + A'B'CD' + A'BC'D + A'BCD + AB'C'D' + AB'CD' + ABC'D + ABCD", "F = ¬B·¬D + B·D", "",
         2, 4},
        // The cyclic Σm(0,1,2,5,6,7): no essential implicant, two covers of three terms.
        {"F = A'B'C' + A'B'C + A'BC' + AB'C + ABC' + ABC", "", "", 3, 6},
        {"P = A ^ B", "", "", 0, 0}, // placeholder replaced below
        {"F = 0", "F = 0", "F = 0", 0, 0},
        {"F = A + 1", "F = 1", "F = 1", 1, 0},
    };
    for (const TCase& C : Cases) {
        if (std::string(C.Formula) == "P = A ^ B") continue;
        const TTruthTable T = Parsed(C.Formula);
        const TMinimalForm Sop = MinimiseSop(T.Outputs[0].Values, T.Inputs);
        EXPECT_EQ(CostOf(Sop), std::make_pair(C.Terms, C.Literals)) << C.Formula;
        if (*C.Sop) {
            // Compare as sets of terms: the order follows the cover's choice.
            const auto Terms = [](std::string S) {
                S = S.substr(S.find('=') + 2);
                std::set<std::string> R;
                size_t P = 0;
                while (true) {
                    const size_t Q = S.find(" + ", P);
                    R.insert(S.substr(P, Q == std::string::npos ? std::string::npos : Q - P));
                    if (Q == std::string::npos) return R;
                    P = Q + 3;
                }
            };
            EXPECT_EQ(Terms(FormText(T.Outputs[0].Name, Sop, T.Inputs, true)), Terms(C.Sop)) << C.Formula;
        }
        if (*C.Pos) {
            EXPECT_EQ(FormText(T.Outputs[0].Name, MinimisePos(T.Outputs[0].Values, T.Inputs), T.Inputs, true),
                      C.Pos);
        }
    }
    // With don't-cares: Σm(1,3,7,11,15) + d(0,2,5) is C·D + ¬A·¬B.
    std::vector<uint8_t> V(16, lvZero);
    for (int R : {1, 3, 7, 11, 15})
        V[static_cast<size_t>(R)] = lvOne;
    for (int R : {0, 2, 5})
        V[static_cast<size_t>(R)] = lvDontCare;
    const TMinimalForm F = MinimiseSop(V, Letters(4));
    EXPECT_EQ(CostOf(F), std::make_pair(2, 4));
    EXPECT_TRUE(FormMatches(F, V));
    // Parity of four inputs: eight minterms, nothing merges.
    const TTruthTable P = Parsed("P = A'B'C'D + A'B'CD' + A'BC'D' + A'BCD + AB'C'D' + AB'CD + ABC'D + ABCD'");
    EXPECT_EQ(CostOf(MinimiseSop(P.Outputs[0].Values, P.Inputs)), std::make_pair(8, 32));
}

TEST_F(LogicTest, MinimalFormsMatchExhaustiveSearch) {
    // Every function of up to three inputs, with don't-cares.
    for (int32_t N = 0; N <= 3; ++N) {
        const size_t Rows = size_t(1) << N;
        size_t Count = 1;
        for (size_t I = 0; I < Rows; ++I)
            Count *= 3;
        for (size_t F = 0; F < Count; ++F) {
            std::vector<uint8_t> V(Rows);
            size_t X = F;
            for (size_t R = 0; R < Rows; ++R, X /= 3)
                V[R] = static_cast<uint8_t>(X % 3);
            ExpectMinimal(V, N, "function " + std::to_string(F) + " of " + std::to_string(N));
            if (HasFailure()) return;
        }
    }
    // Random functions of four inputs.
    std::mt19937 Rng(28);
    for (int I = 0; I < 60 && !HasFailure(); ++I) {
        std::vector<uint8_t> V(16);
        const uint32_t DontCares = Rng() % 4;
        for (uint8_t& C : V)
            C = static_cast<uint8_t>(Rng() % 8 < DontCares ? 2u : Rng() % 2);
        ExpectMinimal(V, 4, "random function " + std::to_string(I));
    }
}

TEST_F(LogicTest, LargeFunctionsAreCoveredAndMarkedWhenNotProvenMinimal) {
    std::mt19937 Rng(7);
    for (const int32_t N : {8, 12, 13, 16}) {
        std::vector<uint8_t> V(size_t(1) << N);
        for (size_t R = 0; R < V.size(); ++R)
            V[R] = static_cast<uint8_t>(Rng() % 10 == 0 ? 2 : (R % 7 == 0 || Rng() % 4 == 0));
        if (N == 12) {
            // An exercise's size: a sum of a dozen products of three inputs, with don't-cares. (A
            // random function of twelve inputs may take the search to its limit.)
            std::fill(V.begin(), V.end(), static_cast<uint8_t>(lvZero));
            for (int K = 0; K < 12; ++K) {
                TCube C;
                while (LiteralCount(C) < 3)
                    C.Care |= 1u << (Rng() % 12);
                C.Value = static_cast<uint32_t>(Rng()) & C.Care;
                for (uint32_t R = 0; R < V.size(); ++R)
                    if (CubeHas(C, R)) V[R] = Rng() % 8 == 0 ? 2 : 1;
            }
        }
        const TMinimalForm F = MinimiseSop(V, Letters(static_cast<size_t>(N)));
        EXPECT_TRUE(FormMatches(F, V)) << N;
        if (N <= ExactInputs) {
            EXPECT_TRUE(F.Exact) << N;
        }
        if (N > ExactInputs) {
            EXPECT_FALSE(F.Exact);
            EXPECT_NE(
                FormText("F", F, Letters(static_cast<size_t>(N)), true).find("(не обязательно минимальная)"),
                std::string::npos);
        }
        ExpectPrimeTerms(F, V, N);
    }
}

TEST_F(LogicTest, StepsNameThePrimesTheEssentialOnesAndTheChoice) {
    const TTruthTable T = Parsed("F = A'B'C' + A'B'C + A'BC' + AB'C + ABC' + ABC + 0");
    const TMinimalForm Cyclic = MinimiseSop(T.Outputs[0].Values, T.Inputs);
    ASSERT_FALSE(Cyclic.Steps.empty());
    EXPECT_EQ(Cyclic.Steps[0], "Простые импликанты (6):");
    EXPECT_TRUE(Cyclic.Essential.empty());
    EXPECT_EQ(Cyclic.Chosen.size(), 3u);
    const auto Has = [](const TMinimalForm& F, const std::string& S) {
        return std::any_of(F.Steps.begin(), F.Steps.end(),
                           [&](const std::string& L) { return L.find(S) != std::string::npos; });
    };
    EXPECT_TRUE(Has(Cyclic, "Существенных импликант нет."));
    EXPECT_TRUE(Has(Cyclic, "ветви и границы"));
    const TTruthTable X = Parsed("S = A'B + AB'");
    const TMinimalForm Xor = MinimiseSop(X.Outputs[0].Values, X.Inputs);
    EXPECT_TRUE(Has(Xor, "¬A·B — существенная: только она покрывает набор 1"));
    EXPECT_TRUE(Has(Xor, "A·¬B — существенная: только она покрывает набор 2"));
    EXPECT_EQ(Xor.Essential.size(), 2u);
}

TEST_F(LogicTest, FormulasParseWithEveryOperatorSpelling) {
    struct TCase {
        const char* Text;
        const char* Inputs; // joined
        const char* Values; // first output, row by row
    };
    const TCase Cases[] = {
        {"S = A'B + AB'", "AB", "0110"},
        {"S = ¬A·B | A&!B", "AB", "0110"},
        {"S = (A + B)(A' + B')", "AB", "0110"},
        {"S = (A*B)'", "AB", "1110"},
        {"S = ¬(A + B)", "AB", "1000"},
        {"A B C", "ABC", "00000001"},
        {"F = A'' + 0", "A", "01"},
        {"F = x2 x10 + x1", "x1x2x10", "00011111"},
        {"F = {Cin}' A", "ACin", "0010"},
        {"Q = B ; R = A", "AB", "0101"},
    };
    for (const TCase& C : Cases) {
        const TTruthTable T = Parsed(C.Text);
        std::string In, V;
        for (const std::string& N : T.Inputs)
            In += N;
        for (uint8_t X : T.Outputs[0].Values)
            V += LogicChar(X);
        EXPECT_EQ(In, C.Inputs) << C.Text;
        EXPECT_EQ(V, C.Values) << C.Text;
    }
    // Known names are matched first, whole, and keep their order.
    const TTruthTable K = Parsed("S = Cin'A + Cin A'", {"Cin", "A"});
    EXPECT_EQ(K.Inputs, (std::vector<std::string>{"Cin", "A"}));
    EXPECT_EQ(K.Outputs[0].Values, (std::vector<uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(Parsed("S = A; C = B").Outputs.size(), 2u);
}

TEST_F(LogicTest, FormulaErrorsPointAtThePlace) {
    struct TCase {
        const char* Text;
        int32_t Position;
        const char* Message;
    };
    const TCase Cases[] = {
        {"S = A'B + ", 11, "формула оборвалась"},
        {"S = (A + B", 11, "не хватает «)» к «(» в позиции 5"},
        {"S = A + B)", 10, "лишняя «)»"},
        {"S = A + * B", 9, "ожидалось имя входа, 0, 1, «¬» или «(», а не «*»"},
        {"S = A # B", 7, "недопустимый символ «#»"},
        {"S = 2A", 5, "ожидалось 0 или 1, а не «2»"},
        {"S = A; S = B", 8, "выход «S» задан дважды"},
        {"S = S + A", 5, "«S» — выход"},
        {"", 1, "пустая формула"},
        {"S = ¬¬", 7, "формула оборвалась"},
        {"S = A = B", 7, "«=» может стоять только после имени выхода"},
    };
    for (const TCase& C : Cases) {
        TTruthTable T;
        TFormulaError E;
        EXPECT_NE(ParseFormulas(C.Text, {}, T, E), "Ok") << C.Text;
        EXPECT_EQ(E.Position, C.Position) << C.Text;
        EXPECT_NE(E.Message.find(C.Message), std::string::npos) << C.Text << ": " << E.Message;
    }
    TTruthTable T;
    TFormulaError E;
    ParseFormulas("S = (A + B", {}, T, E);
    EXPECT_EQ(DescribeFormulaError("S = (A + B", E),
              "Ошибка в формуле, позиция 11: не хватает «)» к «(» в позиции 5\nS = (A + B\n          ^");
}

TEST_F(LogicTest, PrintedFormsReadBackAsTheSameFunction) {
    std::mt19937 Rng(3);
    for (int I = 0; I < 40; ++I) {
        const size_t N = 1 + Rng() % 5;
        std::vector<uint8_t> V(size_t(1) << N);
        for (uint8_t& C : V)
            C = static_cast<uint8_t>(Rng() % 2);
        const std::vector<std::string> Names = Letters(N);
        for (const bool Pretty : {true, false})
            for (const TMinimalForm& F : {MinimiseSop(V, Names), MinimisePos(V, Names)}) {
                const std::string Text = FormText("F", F, Names, Pretty);
                const TTruthTable T = Parsed(Text, Names);
                ASSERT_EQ(T.Inputs, Names) << Text;
                EXPECT_EQ(T.Outputs[0].Values, V) << Text;
            }
    }
    // Names longer than a letter with digits are joined by "*" in the plain form.
    TMinimalForm F;
    F.Terms = {{0b10, 0b11}};
    EXPECT_EQ(SopText(F.Terms, {"Cin", "A"}, false), "Cin*A'");
    EXPECT_EQ(SopText(F.Terms, {"A", "B"}, false), "AB'");
    EXPECT_EQ(PosText({{0b10, 0b11}, {0b01, 0b01}}, {"A", "B"}, false), "(A + B')B");
}

TEST_F(LogicTest, KarnaughMapsAreGrayCodedAndGroupsCoverTheirCells) {
    for (size_t N = 1; N <= 6; ++N) {
        TKarnaughMap M;
        ASSERT_TRUE(KarnaughLayout(Letters(N), M));
        EXPECT_EQ(M.Maps(), N <= 4 ? 1 : N == 5 ? 2 : 4) << N;
        std::set<uint32_t> Seen;
        for (int32_t Mp = 0; Mp < M.Maps(); ++Mp)
            for (int32_t R = 0; R < M.Rows(); ++R)
                for (int32_t C = 0; C < M.Cols(); ++C) {
                    const uint32_t Row = M.TableRow(Mp, R, C);
                    Seen.insert(Row);
                    // Neighbours across the edges too differ in one input.
                    if (M.Cols() > 1) {
                        EXPECT_EQ(std::popcount(Row ^ M.TableRow(Mp, R, (C + 1) % M.Cols())), 1);
                    }
                    if (M.Rows() > 1) {
                        EXPECT_EQ(std::popcount(Row ^ M.TableRow(Mp, (R + 1) % M.Rows(), C)), 1);
                    }
                }
        EXPECT_EQ(Seen.size(), size_t(1) << N);
        // Every cube's rectangles hold exactly its cells.
        uint32_t Count = 1;
        for (size_t I = 0; I < N; ++I)
            Count *= 3;
        for (uint32_t T = 0; T < Count; ++T) {
            TCube Cube;
            uint32_t X = T;
            for (size_t I = 0; I < N; ++I, X /= 3)
                if (X % 3 != 2) Cube.Care |= 1u << I, Cube.Value |= (X % 3) << I;
            std::multiset<uint32_t> Cells;
            for (const TKarnaughRect& Rc : GroupRects(M, Cube))
                for (int32_t R = Rc.Row; R < Rc.Row + Rc.Rows; ++R)
                    for (int32_t C = Rc.Col; C < Rc.Col + Rc.Cols; ++C)
                        Cells.insert(M.TableRow(Rc.Map, R, C));
            std::multiset<uint32_t> Expected;
            for (uint32_t R = 0; R < (1u << N); ++R)
                if (CubeHas(Cube, R)) Expected.insert(R);
            ASSERT_EQ(Cells, Expected) << N << " " << T;
        }
    }
    TKarnaughMap M;
    ASSERT_TRUE(KarnaughLayout(Letters(4), M));
    EXPECT_EQ(M.RowVars, "AB");
    EXPECT_EQ(M.ColLabels, (std::vector<std::string>{"00", "01", "11", "10"}));
    // ¬B·¬D: the four corners, four rectangles.
    EXPECT_EQ(GroupRects(M, {0b0000, 0b0101}).size(), 4u);
    EXPECT_FALSE(KarnaughLayout(Letters(7), M));
}

TEST_F(LogicTest, HalfAdderTableAndItsTestFile) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/half_adder.kvo"), "Ok");
    const TTableCandidates C = FindTableCandidates();
    TTruthTable T;
    ASSERT_EQ(TabulateScheme(C.Inputs, C.Outputs, {}, T), "Ok");
    EXPECT_EQ(T.Inputs, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(T.Outputs.size(), 2u);
    EXPECT_EQ(T.Outputs[0].Values, (std::vector<uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(T.Outputs[1].Values, (std::vector<uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ(T.MemoryRows + T.OscillatingRows, 0);
    EXPECT_EQ(TableWarnings(T), "");
    // The inputs' settings are put back.
    EXPECT_EQ(dynamic_cast<TOnOff*>(Scheme[1].get())->Position, 0);
    const std::string Csv = TableToCsv(T);
    EXPECT_EQ(
        Csv,
        "# Таблица истинности; входы: A, B; выходы: S, C\nA,B,S,C\n0,0,0,0\n0,1,1,0\n1,0,1,0\n1,1,0,1\n");
    TVectorTable V;
    ASSERT_EQ(ParseVectorTable(Csv, V), "Ok");
    ASSERT_EQ(BindVectorTable(V), "Ok");
    const TVectorReport R = RunVectorTable(V, {});
    EXPECT_EQ(R.Failed, 0);
    EXPECT_EQ(R.Rows.size(), 4u);
    TTruthTable Back;
    ASSERT_EQ(TableFromCsv(Csv, "", Back), "Ok");
    EXPECT_EQ(Back.Inputs, T.Inputs);
    EXPECT_EQ(Back.Outputs[0].Values, T.Outputs[0].Values);
    EXPECT_EQ(TableToText(T), "A B | S C\n0 0 | 0 0\n0 1 | 1 0\n1 0 | 1 0\n1 1 | 0 1\n");
    std::vector<int32_t> Only;
    EXPECT_EQ(FindTableElements("C", false, Only), "Ok");
    EXPECT_EQ(FindTableElements("S, Q", false, Only), "В схеме нет выхода с именем «Q»");
    EXPECT_EQ(FindTableElements("S", true, Only), "Элемент «S» (TLamp) не может быть входом таблицы");
}

TEST_F(LogicTest, TablesFromTestFilesUseTheirRowsAndDontCares) {
    TTruthTable T;
    // The example's own file: inputs named, no comment.
    ASSERT_EQ(TableFromCsv(ReadAll(KELVO_EXAMPLES "/half_adder.vectors.csv"), "A,B", T), "Ok");
    EXPECT_EQ(T.Outputs[1].Values, (std::vector<uint8_t>{0, 0, 0, 1}));
    // An input x stands for both rows; missing rows are don't-care; the last column is the output.
    ASSERT_EQ(TableFromCsv("A,B,F\n1,x,1\n0,0,0\n", "", T), "Ok");
    EXPECT_EQ(T.Outputs[0].Values, (std::vector<uint8_t>{lvZero, lvDontCare, lvOne, lvOne}));
    EXPECT_EQ(TableFromCsv("A,B,F\n1,x,1\n1,1,0\n", "", T),
              "строка 3: выход «F» для этого набора уже задан другим значением");
    EXPECT_EQ(TableFromCsv("A,B,F\n1,2,1\n", "", T), "строка 2, столбец «B»: ожидается 0, 1 или x, а не «2»");
    EXPECT_EQ(TableFromCsv("A,B,F\n", "A,Q", T), "В таблице нет столбца входа «Q»");
}

int32_t Add(std::unique_ptr<TItem> E, double X, double Y) {
    E->SetX(X);
    E->SetY(Y);
    return AddItem(std::move(E));
}

// Output Out of From to the inputs listed, through a node when there are several.
void Fanout(int32_t From, const std::vector<std::pair<int32_t, int32_t>>& To) {
    TNullCanvas C;
    if (To.size() == 1) {
        ASSERT_GE(Connect2Items(C, From, 0, To[0].first, To[0].second), 0);
        return;
    }
    auto N = std::make_unique<TNode>("");
    N->AddInput("");
    for (size_t I = 0; I < To.size(); ++I)
        N->AddOutput("");
    const int32_t Node = Add(std::move(N), 0, 0);
    ASSERT_GE(Connect2Items(C, From, 0, Node, 0), 0);
    for (size_t I = 0; I < To.size(); ++I)
        ASSERT_GE(Connect2Items(C, Node, static_cast<int32_t>(I), To[I].first, To[I].second), 0);
}

TEST_F(LogicTest, LatchIsReportedAsMemoryAndALoopAsNotSettling) {
    // A NOR latch: Q = NOR(R, Qn), Qn = NOR(S, Q).
    const int32_t S = Add(std::make_unique<TOnOff>("S"), 0, 0),
                  R = Add(std::make_unique<TOnOff>("R"), 0, 100);
    const int32_t O1 = Add(std::make_unique<TOr>(""), 100, 0), N1 = Add(std::make_unique<TNot>(""), 160, 0);
    const int32_t O2 = Add(std::make_unique<TOr>(""), 100, 100),
                  N2 = Add(std::make_unique<TNot>(""), 160, 100);
    const int32_t Q = Add(std::make_unique<TLamp>("Q"), 260, 0);
    Fanout(R, {{O1, 0}});
    Fanout(S, {{O2, 0}});
    Fanout(O1, {{N1, 0}});
    Fanout(O2, {{N2, 0}});
    Fanout(N1, {{Q, 0}, {O2, 1}});
    Fanout(N2, {{O1, 1}});
    ASSERT_EQ(CheckLinkInvariant(), "Ok");
    TTruthTable T;
    ASSERT_EQ(TabulateScheme({S, R}, {Q}, {}, T), "Ok");
    EXPECT_EQ(T.RowStates[0], rsMemory); // S = R = 0 holds what was set before
    EXPECT_EQ(T.RowStates[1], rsOk);
    EXPECT_EQ(T.RowStates[2], rsOk);
    EXPECT_EQ(T.Outputs[0].Values[0], lvDontCare);
    EXPECT_EQ(T.Outputs[0].Values[1], lvZero); // R = 1 resets
    EXPECT_EQ(T.Outputs[0].Values[2], lvOne);  // S = 1 sets
    EXPECT_GE(T.MemoryRows, 1);
    EXPECT_NE(TableWarnings(T).find("Схема с памятью"), std::string::npos);
    // Beyond 16 inputs the check is two sweeps: the latch is still found.
    std::vector<int32_t> Many{S, R};
    while (Many.size() < 17)
        Many.push_back(Add(std::make_unique<TOnOff>("X" + std::to_string(Many.size())), 0, 0));
    ASSERT_EQ(TabulateScheme(Many, {Q}, {}, T), "Ok");
    EXPECT_EQ(T.RowStates[5], rsMemory);                 // S = R = 0
    EXPECT_EQ(T.RowStates[(size_t(1) << 16) + 5], rsOk); // S = 1
    // Without the check, one sweep in row order cannot tell.
    TTabulateOptions Plain;
    Plain.CheckMemory = false;
    ASSERT_EQ(TabulateScheme({S, R}, {Q}, Plain, T), "Ok");
    EXPECT_EQ(T.MemoryRows, 0);

    ResetGlobals();
    // A = 1 closes a loop of an odd number of inversions: Y = NOT(AND(A, Y)).
    const int32_t A = Add(std::make_unique<TOnOff>("A"), 0, 0);
    const int32_t G = Add(std::make_unique<TAnd>(""), 100, 0), N = Add(std::make_unique<TNot>(""), 160, 0);
    const int32_t Y = Add(std::make_unique<TLamp>("Y"), 260, 0);
    Fanout(A, {{G, 0}});
    Fanout(G, {{N, 0}});
    Fanout(N, {{Y, 0}, {G, 1}});
    ASSERT_EQ(TabulateScheme({A}, {Y}, {}, T), "Ok");
    EXPECT_EQ(T.RowStates[0], rsOk);
    EXPECT_EQ(T.RowStates[1], rsOscillating);
    EXPECT_EQ(T.Outputs[0].Values, (std::vector<uint8_t>{lvOne, lvDontCare}));
    EXPECT_NE(TableWarnings(T).find("не установились"), std::string::npos);
    EXPECT_NE(TableToCsv(T).find("# набор 1: выходы не установились\n1,x\n"), std::string::npos);
}

TEST_F(LogicTest, BuiltCircuitsHaveTheTableTheyWereBuiltFrom) {
    std::mt19937 Rng(6);
    TNullCanvas Canvas;
    for (int I = 0; I < 30; ++I) {
        const size_t N = 1 + static_cast<size_t>(I) % 6;
        const size_t Outs = 1 + Rng() % 3;
        std::vector<std::string> OutNames;
        for (size_t O = 0; O < Outs; ++O)
            OutNames.push_back("Y" + std::to_string(O));
        TTruthTable T = TTruthTable::Make(Letters(N), OutNames);
        for (TBoolFunction& F : T.Outputs)
            for (uint8_t& V : F.Values)
                V = static_cast<uint8_t>(Rng() % 9 == 0 ? 2u : Rng() % 2);
        if (I % 10 == 3) std::fill(T.Outputs[0].Values.begin(), T.Outputs[0].Values.end(), lvOne);
        if (I % 10 == 4) std::fill(T.Outputs[0].Values.begin(), T.Outputs[0].Values.end(), lvZero);
        for (const TGateSet G : {gsAndOr, gsNand, gsNor}) {
            ResetGlobals();
            TSynthesisResult R;
            ASSERT_EQ(SynthesiseCircuit(Canvas, T, G, 20, 40, R), "Ok");
            ASSERT_EQ(CheckLinkInvariant(), "Ok");
            // Only the gates of the chosen set: NAND is an inverted AND, NOR an inverted OR.
            int32_t Gates = 0;
            for (const auto& E : Scheme) {
                const auto* And = dynamic_cast<const TAnd*>(E.get());
                const auto* Or = dynamic_cast<const TOr*>(E.get());
                const bool Not = dynamic_cast<const TNot*>(E.get()) != nullptr;
                Gates += And || Or || Not;
                const bool Inverted = (And && And->Inversion) || (Or && Or->Inversion);
                const bool Fits = G == gsAndOr  ? !Inverted
                                  : G == gsNand ? !Or && !Not && (!And || Inverted)
                                                : !And && !Not && (!Or || Inverted);
                EXPECT_TRUE(Fits) << E->AsString();
            }
            EXPECT_EQ(Gates, R.Gates);
            // Through a file, as the user gets it.
            std::ostringstream File;
            WriteScheme(File);
            std::istringstream In(File.str());
            ASSERT_EQ(LoadSchemeFromStream(In), "Ok");
            const TTableCandidates C = FindTableCandidates();
            TTruthTable Built;
            ASSERT_EQ(TabulateScheme(C.Inputs, C.Outputs, {}, Built), "Ok");
            ASSERT_EQ(Built.Inputs, T.Inputs);
            ASSERT_EQ(Built.Outputs.size(), T.Outputs.size());
            EXPECT_EQ(Built.MemoryRows + Built.OscillatingRows, 0);
            for (size_t O = 0; O < Outs; ++O)
                for (size_t Row = 0; Row < T.Rows(); ++Row)
                    if (T.Outputs[O].Values[Row] != lvDontCare) {
                        ASSERT_EQ(Built.Outputs[O].Values[Row], T.Outputs[O].Values[Row])
                            << "case " << I << " gates " << G << " output " << O << " row " << Row;
                    }
        }
    }
}

} // namespace
} // namespace kelvo::test
