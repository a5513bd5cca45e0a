// SPDX-License-Identifier: GPL-3.0-or-later
// The pass history (changes only, bounded), the signals of elements, and value change dumps read
// back with a reader written here independently of the writer.
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/on_off.h"
#include "core/files/scheme_file.h"
#include "core/model/parallel.h"
#include "core/model/scheme_edit.h"
#include "core/simulation/history.h"
#include "core/simulation/vcd.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

using HistoryTest = CoreTest;

void RunPasses(int N) {
    for (int I = 0; I < N; ++I) {
        ClearProcessedFlags();
        ASSERT_NE(ProcessItems(), psError);
    }
}

// A NOT gate feeding itself: its output toggles every pass.
int32_t Oscillator() {
    const int32_t I = AddItem(std::make_unique<TNot>("osc"));
    Link(I, 0, I, 0);
    return I;
}

TEST_F(HistoryTest, KeepsEveryPassOfTheWindowAndForgetsOlderOnes) {
    History.SetLength(10);
    const int32_t Osc = Oscillator();
    StartProcess();
    std::vector<double> Seen{Scheme[0]->Outputs[0].Value};
    for (int P = 1; P <= 25; ++P) {
        RunPasses(1);
        Seen.push_back(Scheme[0]->Outputs[0].Value);
    }
    EXPECT_EQ(History.LastPass(), 25u);
    EXPECT_EQ(History.FirstPass(), 15u);
    for (uint32_t P = 0; P <= 25; ++P) {
        double V = -1;
        const bool Known = History.ValueAt(Osc, 0, P, V);
        EXPECT_EQ(Known, P >= 15) << P;
        if (Known) {
            EXPECT_EQ(V, Seen[P]) << P;
        }
    }
    double V = 0;
    EXPECT_FALSE(History.ValueAt(Osc, 0, 26, V));
    EXPECT_FALSE(History.ValueAt(Osc, 1, 20, V));
    EXPECT_FALSE(History.ValueAt(Osc + 1, 0, 20, V));
}

TEST_F(HistoryTest, MemoryStaysBoundedWhateverTheRunLength) {
    History.SetLength(100);
    Oscillator();
    StartProcess();
    RunPasses(1000);
    const size_t After1000 = History.MemoryBytes();
    RunPasses(20000);
    EXPECT_LE(History.MemoryBytes(), After1000);
    // A 0/1 signal that changes every pass keeps about four bytes a change.
    EXPECT_LT(History.MemoryBytes(), 2000u);
}

TEST_F(HistoryTest, ChangesOnlyAndRealValuesAfterLogicOnes) {
    const int32_t S = AddItem(std::make_unique<TOnOff>("s"));
    auto& Src = static_cast<TOnOff&>(*Scheme[static_cast<size_t>(S)]);
    StartProcess();
    // Pass: 1..3 off, 4..5 on at 1, 6..8 on at 2.5, 9 off.
    const std::vector<std::pair<int, double>> Plan{{3, 0}, {2, 1}, {3, 2.5}, {1, 0}};
    std::vector<double> Expected{0};
    for (auto [N, Level] : Plan) {
        Src.Position = Level != 0;
        if (Level != 0) Src.Value = Level;
        for (int I = 0; I < N; ++I) {
            RunPasses(1);
            Expected.push_back(Level);
        }
    }
    for (uint32_t P = 0; P < Expected.size(); ++P) {
        double V = -1;
        ASSERT_TRUE(History.ValueAt(S, 0, P, V));
        EXPECT_EQ(V, Expected[P]) << P;
    }
    std::vector<std::pair<uint32_t, double>> Changes;
    History.ForEachChange(S, 0, 2, 9, [&](uint32_t P, double V) { Changes.emplace_back(P, V); });
    const std::vector<std::pair<uint32_t, double>> Want{{2, 0}, {4, 1}, {6, 2.5}, {9, 0}};
    EXPECT_EQ(Changes, Want);
}

TEST_F(HistoryTest, FollowsElementsAcrossAdditionsAndRemovals) {
    const int32_t A = AddItem(std::make_unique<TOnOff>("a"));
    Oscillator();
    StartProcess();
    RunPasses(4);
    // A new element's history starts at the pass after which it first existed.
    const int32_t C = AddItem(std::make_unique<TOnOff>("c"));
    RunPasses(3);
    uint32_t Since = 0;
    ASSERT_TRUE(History.KnownSince(C, 0, Since));
    EXPECT_EQ(Since, 5u);
    double V = 0;
    EXPECT_FALSE(History.ValueAt(C, 0, 4, V));
    // Removing the first element moves the oscillator to index 0; its past moves with it.
    TNullCanvas Canvas;
    DeleteItem(Canvas, A);
    for (uint32_t P = 1; P <= 7; ++P) {
        ASSERT_TRUE(History.ValueAt(0, 0, P, V)) << P;
        EXPECT_EQ(V, P % 2 == 1 ? 1.0 : 0.0) << P;
    }
    // Index 1 is now "c", which has no past at pass 2.
    EXPECT_FALSE(History.ValueAt(1, 0, 2, V));
    // A new start begins again at pass 0.
    StartProcess();
    EXPECT_EQ(History.LastPass(), 0u);
}

TEST_F(HistoryTest, LengthZeroRecordsNothing) {
    History.SetLength(0);
    Oscillator();
    StartProcess();
    RunPasses(5);
    double V = 0;
    EXPECT_EQ(History.LastPass(), 0u);
    EXPECT_FALSE(History.ValueAt(0, 0, 0, V));
}

TEST_F(HistoryTest, SignalsOfElements) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/counter.kvo"), "Ok");
    std::vector<TSignal> S;
    ASSERT_EQ(FindSignals({"cnt", "digit"}, S), "Ok");
    ASSERT_EQ(S.size(), 8u);
    EXPECT_EQ(S[0].Name, "cnt.1");
    EXPECT_EQ(S[3].Name, "cnt.8");
    // The indicator has no outputs: its signals are the outputs that feed its inputs (the wires).
    EXPECT_EQ(S[4].Name, "digit.1");
    EXPECT_EQ(S[4].Item, Scheme[3]->Inputs[0].FromItem);
    EXPECT_EQ(FindSignals({"nobody"}, S), "В схеме нет элемента с именем «nobody»");
    ASSERT_EQ(FindSignals({}, S), "Ok");
    EXPECT_EQ(S.size(), 9u); // clk, cnt's four, digit's four; the title has no pins
}

// ---- the history against a plain record of every output after every pass -----------------

// Each element's outputs after every pass it existed for, by serial: what the history must answer.
struct TPlainRecord {
    struct TElement {
        uint32_t Since = 0;
        std::vector<std::vector<double>> Passes; // [pass - Since][output]
    };
    std::map<uint64_t, TElement> Elements;

    void Start() {
        Elements.clear();
        Take(0);
    }
    void Take(uint32_t Pass) {
        for (const auto& E : Scheme) {
            auto [It, New] = Elements.try_emplace(E->SerialId);
            if (New) It->second.Since = Pass;
            std::vector<double> Values;
            for (const TOutput& O : E->Outputs)
                Values.push_back(O.Value);
            It->second.Passes.push_back(Values);
        }
    }
    // The first pass of an element; one added since the last pass has values from the next one.
    uint32_t Since(const TItem& E) const {
        const auto It = Elements.find(E.SerialId);
        return It == Elements.end() ? History.LastPass() + 1 : It->second.Since;
    }
    // The value after pass Pass, when the history must know it.
    bool At(const TItem& E, size_t K, uint32_t Pass, double& V) const {
        if (Pass > History.LastPass() || Pass < History.FirstPass() || Pass < Since(E)) return false;
        const TElement& R = Elements.at(E.SerialId);
        V = R.Passes[Pass - R.Since][K];
        return true;
    }
};

struct THistoryRun {
    const char* Name;
    uint32_t Length;  // the window
    uint32_t Batch;   // passes logged before they go to the tracks (0: chosen by the history)
    int32_t Elements; // at the start
    int Passes;
    uint32_t ShrinkTo; // the window after half the passes (0: unchanged)
    size_t DenseFrom;  // tracks from which a pass of many changes is kept as bits (0: the default)
    // 0: the usual mix; 1: nearly every element a NOT gate feeding itself (most outputs change
    // each pass); 2: nearly every output steady.
    int Mix;
};

// The on/off sources switch between 0, 1 and other levels; oscillators and gates they feed keep
// to 0 and 1; counters have several outputs. Elements come and go between passes, queries come at
// random moments (also in the middle of a batch).
void CompareWithPlainRecord(const THistoryRun& Run, unsigned Seed) {
    std::mt19937 Rng(Seed);
    History.SetLength(Run.Length);
    History.SetBatch(Run.Batch);
    History.SetDenseFrom(Run.DenseFrom);
    auto AddRandomElement = [&] {
        auto Kind = static_cast<unsigned>(Rng() % 10);
        if (Run.Mix == 1) {
            const auto R = static_cast<unsigned>(Rng() % 16);
            Kind = R == 0 ? 0 : R == 1 ? 10 : 5;
        } else if (Run.Mix == 2) {
            const auto R = static_cast<unsigned>(Rng() % 64);
            Kind = R == 0 ? 0 : R == 1 ? 5 : 10;
        }
        if (Kind == 10) {
            // A NOT gate feeding an earlier one with a free input (or waiting for a later one):
            // the pass computes it first, so the plan's values leave the tracks' order.
            const int32_t I = AddItem(std::make_unique<TNot>(""));
            for (int32_t J = I - 1; J >= 0 && J >= I - 8; --J)
                if (dynamic_cast<TNot*>(Scheme[static_cast<size_t>(J)].get()) &&
                    Scheme[static_cast<size_t>(J)]->Inputs[0].FromItem < 0) {
                    Link(I, 0, J, 0);
                    break;
                }
            return I;
        }
        if (Kind < 4) {
            auto S = std::make_unique<TOnOff>("");
            S->Position = static_cast<int32_t>(Rng() % 2);
            return AddItem(std::move(S));
        }
        if (Kind < 7 || Scheme.empty()) {
            const int32_t I = AddItem(std::make_unique<TNot>(""));
            Link(I, 0, I, 0);
            return I;
        }
        // A gate or a counter fed by an earlier element's free output.
        const int32_t From = static_cast<int32_t>(Rng() % Scheme.size());
        const int32_t I =
            Kind < 9 ? AddItem(std::make_unique<TNot>("")) : AddItem(std::make_unique<TCounter>(""));
        if (!Scheme[static_cast<size_t>(From)]->Outputs.empty() &&
            Scheme[static_cast<size_t>(From)]->Outputs[0].ToItem < 0)
            Link(From, 0, I, 0);
        return I;
    };
    for (int32_t I = 0; I < Run.Elements; ++I)
        AddRandomElement();
    TPlainRecord Plain;
    StartProcess();
    Plain.Start();
    const std::vector<double> Levels{1, 2.5, -3, 0.5, 1, 0};
    auto Check = [&](int Queries) {
        for (int Q = 0; Q < Queries && !Scheme.empty(); ++Q) {
            const int32_t I = static_cast<int32_t>(Rng() % Scheme.size());
            const TItem& E = *Scheme[static_cast<size_t>(I)];
            if (E.Outputs.empty()) continue;
            const int32_t K = static_cast<int32_t>(Rng() % E.Outputs.size());
            const uint32_t Last = History.LastPass();
            // Any pass, or one within the window kept (its first passes are where old changes go).
            const uint32_t First = History.FirstPass();
            const uint32_t P =
                static_cast<uint32_t>(Rng() % 2 ? Rng() % (Last + 3) : First + Rng() % (Last - First + 3));
            const std::string Where = std::string(Run.Name) + " seed " + std::to_string(Seed) + " element " +
                                      std::to_string(I) + "." + std::to_string(K) + " pass " +
                                      std::to_string(P) + " of " + std::to_string(Last);
            double Want = 0, Got = -7;
            const bool Known = Plain.At(E, static_cast<size_t>(K), P, Want);
            ASSERT_EQ(History.ValueAt(I, K, P, Got), Known) << Where;
            if (Known) {
                ASSERT_EQ(Got, Want) << Where;
            }
            uint32_t Since = 0;
            ASSERT_TRUE(History.KnownSince(I, K, Since)) << Where;
            EXPECT_EQ(Since, std::max(Plain.Since(E), History.FirstPass())) << Where;
            // The changes over a random range: the value at its start, then every pass that differs.
            const uint32_t To = P + static_cast<uint32_t>(Rng() % 40);
            std::vector<std::pair<uint32_t, double>> Changes, Expected;
            History.ForEachChange(I, K, P, To, [&](uint32_t At, double V) { Changes.emplace_back(At, V); });
            double Previous = 0;
            for (uint32_t At = P; At <= To; ++At) {
                double V = 0;
                if (!Plain.At(E, static_cast<size_t>(K), At, V)) continue;
                if (Expected.empty() || V != Previous) Expected.emplace_back(At, V);
                Previous = V;
            }
            ASSERT_EQ(Changes, Expected) << Where;
        }
    };
    // Every pin at every pass of a short window: where a shrunk window has just dropped old
    // changes, each of its first passes must still answer the value it had.
    auto CheckWindow = [&] {
        for (int32_t I = 0; I < static_cast<int32_t>(Scheme.size()); ++I) {
            const TItem& E = *Scheme[static_cast<size_t>(I)];
            for (int32_t K = 0; K < static_cast<int32_t>(E.Outputs.size()); ++K)
                for (uint32_t P = History.FirstPass(); P <= History.LastPass(); ++P) {
                    double Want = 0, Got = -7;
                    const bool Known = Plain.At(E, static_cast<size_t>(K), P, Want);
                    ASSERT_EQ(History.ValueAt(I, K, P, Got), Known) << Run.Name << " pass " << P;
                    if (Known) {
                        ASSERT_EQ(Got, Want) << Run.Name << " seed " << Seed << " element " << I << "." << K
                                             << " pass " << P << " of " << History.LastPass();
                    }
                }
        }
    };
    TNullCanvas Canvas;
    for (int P = 1; P <= Run.Passes; ++P) {
        // Sources switch now and then, sometimes to levels other than 0 and 1.
        for (auto& E : Scheme)
            if (auto* S = dynamic_cast<TOnOff*>(E.get()); S && Rng() % 5 == 0) {
                S->Position = 1 - S->Position;
                S->Value = Levels[Rng() % Levels.size()];
            }
        const auto Edit = static_cast<unsigned>(Rng() % 12);
        if (Edit == 0) {
            AddRandomElement();
        } else if (Edit == 1 && Scheme.size() > 2) {
            DeleteItem(Canvas, static_cast<int32_t>(Rng() % Scheme.size()));
        } else if (Edit == 2) {
            // A query right after an edit, before the pass that records the change.
            AddRandomElement();
            Check(3);
        } else if (Edit == 3 && Run.DenseFrom != 0 && !Scheme.empty()) {
            // An element put in the middle (as undoing a removal does): the tracks after it move
            // toward the end.
            const auto K = static_cast<int32_t>(Rng() % Scheme.size());
            auto N = std::make_unique<TNot>("");
            N->Inputs[0].FromItem = K;
            N->Inputs[0].FromOutput = 0;
            N->Outputs[0].ToItem = K;
            N->Outputs[0].ToInput = 0;
            TPlacedItems Put;
            Put.emplace_back(K, std::move(N));
            ASSERT_TRUE(RemoveAndInsertItems({}, std::move(Put)));
        }
        if (P == Run.Passes / 2 && Run.ShrinkTo) History.SetLength(Run.ShrinkTo);
        ClearProcessedFlags();
        ASSERT_NE(ProcessItems(), psError);
        Plain.Take(History.LastPass());
        if (Run.ShrinkTo && History.Length() == Run.ShrinkTo && Run.ShrinkTo <= 10) CheckWindow();
        if (Rng() % 9 == 0) Check(20);
        if (::testing::Test::HasFatalFailure()) return;
    }
    Check(400);
}

TEST_F(HistoryTest, AnswersAsAPlainRecordOfEveryPass) {
    // Windows shorter and longer than the batch; batches of one pass, a few and many (a change
    // folded into Base before it reached its track; a chunk spilling across the window's edge);
    // more tracks than one block of the sorting; a window that shrinks in the middle (so far that
    // a track's old chunks leave it several at once).
    const std::vector<THistoryRun> Runs{
        {"window 7, every pass", 7, 1, 30, 90, 0, 0, 0},
        {"window 7, batch 64", 7, 64, 30, 200, 0, 0, 0},
        {"window 40, batch 5", 40, 5, 50, 260, 0, 0, 0},
        {"window 40, batch 64, shrinks", 40, 64, 40, 260, 9, 0, 0},
        {"window 300, batch 64, shrinks to 7", 300, 64, 30, 700, 7, 0, 0},
        {"default batch", 1000, 0, 50, 150, 0, 0, 0},
        {"many tracks", 25, 16, 5000, 70, 0, 0, 0},
        // Passes of many changes kept as bits: windows shorter than a block of them and longer
        // than several, a shrink that drops blocks at once, and values other than 0 and 1
        // arriving on tracks with bits.
        {"bits, window 7", 7, 4, 30, 200, 0, 1, 0},
        {"bits, window 100", 100, 8, 40, 400, 0, 1, 0},
        {"bits, window 300, shrinks to 7", 300, 64, 30, 500, 7, 1, 0},
        {"bits, window 150, shrinks to 40", 150, 0, 30, 400, 40, 1, 0},
        {"bits, many tracks", 90, 16, 6000, 150, 0, 0, 0},
        {"bits, most tracks toggling", 70, 8, 400, 200, 0, 1, 1},
        {"bits, most tracks toggling, shrinks", 200, 0, 300, 300, 20, 1, 1},
        {"bits, most tracks steady", 60, 8, 600, 200, 0, 1, 2},
    };
    // A shrink leaves a chunk whose last change falls right after the new window's start only in
    // some runs: those get more seeds.
    for (const THistoryRun& Run : Runs)
        for (unsigned Seed = 1; Seed <= (Run.ShrinkTo ? 24u : 4u); ++Seed) {
            ResetGlobals();
            CompareWithPlainRecord(Run, Seed);
            if (HasFatalFailure()) return;
        }
}

// A big scheme's first tracks are made in parts, from the elements at the start of a run or from
// the first compiled pass when the run was not started; every part must answer as one would.
TEST_F(HistoryTest, TracksMadeInPartsAnswerAsAPlainRecord) {
    const TLoopPartsForTest Parts(3, 1);
    for (const bool Started : {true, false}) {
        ResetGlobals();
        std::mt19937 Rng(Started ? 5 : 6);
        const std::vector<double> Levels{1, 2.5, -3, 0.5, 0};
        for (int32_t I = 0; I < 90; ++I) {
            switch (Rng() % 4) {
            case 0: { // a source at a level, 0/1 or not, from the start
                auto S = std::make_unique<TOnOff>("");
                S->Position = 1;
                S->Value = Levels[Rng() % Levels.size()];
                AddItem(std::move(S));
                break;
            }
            case 1:
                Oscillator();
                break;
            case 2: { // a counter of an oscillator: several outputs
                const int32_t Osc = Oscillator();
                const int32_t C = AddItem(std::make_unique<TCounter>(""));
                Link(Osc, 0, C, 0);
                break;
            }
            default:
                AddItem(std::make_unique<TNot>("")); // unlinked: a constant 1
            }
        }
        TPlainRecord Plain;
        if (Started) {
            StartProcess();
            Plain.Start();
        }
        // Unstarted, the first pass recorded is pass 1 and the tracks begin there.
        for (uint32_t P = 1; P <= 25; ++P) {
            if (Started || P > 1)
                for (auto& E : Scheme)
                    if (auto* S = dynamic_cast<TOnOff*>(E.get()); S && Rng() % 4 == 0)
                        S->Value = Levels[Rng() % Levels.size()];
            ClearProcessedFlags();
            ASSERT_NE(ProcessItems(), psError);
            Plain.Take(P);
        }
        for (int32_t I = 0; I < static_cast<int32_t>(Scheme.size()); ++I) {
            const TItem& E = *Scheme[static_cast<size_t>(I)];
            for (int32_t K = 0; K < static_cast<int32_t>(E.Outputs.size()); ++K) {
                uint32_t Since = 0;
                ASSERT_TRUE(History.KnownSince(I, K, Since));
                EXPECT_EQ(Since, Plain.Since(E)) << "started " << Started << " element " << I;
                for (uint32_t P = Since; P <= History.LastPass(); ++P) {
                    double Want = 0, Got = -7;
                    ASSERT_TRUE(Plain.At(E, static_cast<size_t>(K), P, Want));
                    ASSERT_TRUE(History.ValueAt(I, K, P, Got));
                    ASSERT_EQ(Got, Want)
                        << "started " << Started << " element " << I << "." << K << " pass " << P;
                }
            }
        }
    }
    // Runs that edit and query at random, their tracks made in parts.
    for (unsigned Seed = 1; Seed <= 3; ++Seed) {
        ResetGlobals();
        CompareWithPlainRecord({"in parts", 40, 5, 300, 60, 0, 0, 0}, Seed);
        if (HasFatalFailure()) return;
    }
}

// ---- an independent reader of value change dumps ------------------------------------------

struct TVcdVar {
    std::string Type;
    int Size = 0;
    std::string Path; // scopes and reference joined with "/"
};

struct TVcd {
    std::string Timescale;
    std::map<std::string, TVcdVar> Vars;                       // by identifier code
    std::map<std::string, std::map<uint64_t, double>> Changes; // by path: time -> value
    uint64_t EndTime = 0;

    // Value of Path at time T: the last change at or before T.
    bool At(const std::string& Path, uint64_t T, double& V) const {
        auto It = Changes.find(Path);
        if (It == Changes.end()) return false;
        auto C = It->second.upper_bound(T);
        if (C == It->second.begin()) return false;
        V = std::prev(C)->second;
        return true;
    }
};

// Reads the token stream: declarations up to $enddefinitions, then times and value changes.
TVcd ReadVcd(const std::string& Text) {
    TVcd R;
    std::istringstream In(Text);
    std::vector<std::string> Scopes;
    std::string Tok;
    uint64_t Time = 0;
    bool Body = false;
    auto SkipToEnd = [&](std::string* Collect) {
        std::string W;
        while (In >> W && W != "$end")
            if (Collect) *Collect += (Collect->empty() ? "" : " ") + W;
    };
    auto Set = [&](const std::string& Code, double V) {
        auto Var = R.Vars.find(Code);
        if (Var == R.Vars.end()) throw std::runtime_error("unknown code " + Code);
        R.Changes[Var->second.Path][Time] = V;
    };
    while (In >> Tok) {
        if (!Body) {
            if (Tok == "$timescale") {
                SkipToEnd(&R.Timescale);
            } else if (Tok == "$scope") {
                std::string Kind, Name;
                In >> Kind >> Name;
                Scopes.push_back(Name);
                SkipToEnd(nullptr);
            } else if (Tok == "$upscope") {
                Scopes.pop_back();
                SkipToEnd(nullptr);
            } else if (Tok == "$var") {
                TVcdVar V;
                std::string Code, Ref;
                In >> V.Type >> V.Size >> Code >> Ref;
                for (const std::string& S : Scopes)
                    V.Path += S + "/";
                V.Path += Ref;
                R.Vars[Code] = V;
                SkipToEnd(nullptr);
            } else if (Tok == "$enddefinitions") {
                SkipToEnd(nullptr);
                Body = true;
            } else if (Tok[0] == '$') {
                SkipToEnd(nullptr);
            }
            continue;
        }
        if (Tok == "$dumpvars" || Tok == "$end") continue;
        if (Tok[0] == '#') {
            Time = std::stoull(Tok.substr(1));
            R.EndTime = std::max(R.EndTime, Time);
        } else if (Tok[0] == 'r' || Tok[0] == 'R') {
            std::string Code;
            In >> Code;
            Set(Code, std::stod(Tok.substr(1)));
        } else if (Tok[0] == '0' || Tok[0] == '1') {
            Set(Tok.substr(1), Tok[0] - '0');
        } else {
            throw std::runtime_error("unexpected token " + Tok);
        }
    }
    return R;
}

TEST_F(HistoryTest, ValueChangeDumpRoundTrips) {
    ASSERT_EQ(LoadScheme(KELVO_FIXTURES "/sources_all.kvo"), "Ok");
    std::vector<TSignal> Signals;
    ASSERT_EQ(FindSignals({"clk", "V", "sel", "en"}, Signals), "Ok");
    auto* En = dynamic_cast<TOnOff*>(Scheme[2].get());
    ASSERT_NE(En, nullptr);
    // Reference values taken from the pins after every pass: clk's output, V's input (fed by the
    // on/off source, level 3.5 once switched on at pass 4), the switch's four outputs.
    std::map<std::string, std::vector<double>> Want;
    auto Take = [&] {
        Want["scheme/clk"].push_back(Scheme[0]->Outputs[0].Value);
        Want["scheme/V"].push_back(Scheme[3]->Inputs[0].Value);
        Want["scheme/en"].push_back(Scheme[2]->Outputs[0].Value);
        for (int K = 0; K < 4; ++K)
            Want["scheme/sel/" + Scheme[4]->Outputs[static_cast<size_t>(K)].Name].push_back(
                Scheme[4]->Outputs[static_cast<size_t>(K)].Value);
    };
    StartProcess();
    Take();
    Want["scheme/V"].back() = Scheme[2]->Outputs[0].Value; // before the first pass V shows its source
    for (int P = 1; P <= 12; ++P) {
        if (P == 4) En->Position = 1;
        if (P == 9) En->Position = 0;
        RunPasses(1);
        Take();
    }
    std::ostringstream Out;
    WriteVcd(Out, Signals, 0, 12);
    const TVcd R = ReadVcd(Out.str());
    EXPECT_EQ(R.Timescale, "100 ms");
    EXPECT_EQ(R.EndTime, 12u);
    ASSERT_EQ(R.Vars.size(), 7u);
    for (const auto& [Code, Var] : R.Vars) {
        // The on/off source's level 3.5 makes it and V reals.
        EXPECT_EQ(Var.Type, Var.Path == "scheme/V" || Var.Path == "scheme/en" ? "real" : "wire") << Var.Path;
        ASSERT_TRUE(Want.count(Var.Path)) << Var.Path;
        for (uint64_t T = 0; T <= 12; ++T) {
            double V = -1;
            ASSERT_TRUE(R.At(Var.Path, T, V)) << Var.Path << " at " << T;
            EXPECT_EQ(V, Want[Var.Path][T]) << Var.Path << " at " << T;
        }
    }
}

TEST_F(HistoryTest, ValueChangeDumpOfAWindow) {
    const int32_t Osc = Oscillator();
    StartProcess();
    RunPasses(20);
    std::ostringstream Out;
    WriteVcd(Out, ElementSignals(Osc), 5, 9);
    const TVcd R = ReadVcd(Out.str());
    double V = -1;
    EXPECT_FALSE(R.At("scheme/osc", 4, V));
    for (uint64_t T = 5; T <= 9; ++T) {
        ASSERT_TRUE(R.At("scheme/osc", T, V));
        EXPECT_EQ(V, T % 2 == 1 ? 1.0 : 0.0) << T;
    }
    EXPECT_EQ(R.EndTime, 9u);
}

// Names a VCD reader treats specially: a keyword, white space of every kind, bytes that are not
// UTF-8, bit-select brackets, and names that would meet once spaces are replaced. Each reads back
// as a signal of its own with its own values.
TEST_F(HistoryTest, ValueChangeDumpNamesReadBackOneSignalEach) {
    const std::vector<std::pair<std::string, std::string>> Names{
        {"$end", "_24end"},          {"a\vb", "a_0Bb"},  {"c\fd", "c_0Cd"},
        {"\xFF\xFE", "_FF_FE"},      {"a b", "a_20b"},   {"a_b", "a_b"},
        {"a_20b", "a_20b_2"},        {"Сумма", "Сумма"}, {"x[1]", "x_5B1_5D"},
        {"tab\there", "tab_09here"}, {"a b", "a_20b_3"},
    };
    std::vector<TSignal> Signals;
    for (const auto& [Name, Ref] : Names) {
        const int32_t I = AddItem(std::make_unique<TNot>(Name));
        Link(I, 0, I, 0);
        for (const TSignal& S : ElementSignals(I))
            Signals.push_back(S);
    }
    ASSERT_EQ(Signals.size(), Names.size());
    StartProcess();
    RunPasses(6);
    std::ostringstream Out;
    WriteVcd(Out, Signals, 0, 6);
    const TVcd R = ReadVcd(Out.str());
    std::set<std::string> Paths;
    for (const auto& [Code, Var] : R.Vars)
        Paths.insert(Var.Path);
    std::set<std::string> Expected;
    for (const auto& [Name, Ref] : Names)
        Expected.insert("scheme/" + Ref);
    EXPECT_EQ(Paths, Expected);
    ASSERT_EQ(R.Vars.size(), Names.size());
    for (const std::string& P : Expected)
        for (uint64_t T = 1; T <= 6; ++T) {
            double V = -1, W = -1;
            ASSERT_TRUE(R.At(P, T, V)) << P;
            ASSERT_TRUE(R.At(P, T - 1, W)) << P;
            EXPECT_NE(V, W) << P << " at " << T; // an oscillator changes every pass
        }
}

} // namespace
} // namespace kelvo::test
