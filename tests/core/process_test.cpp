#include <functional>
#include <random>
#include <set>
#include <string>

#include "core/item_factory.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class ProcessTest : public CoreTest {};

// The demand-driven recursion in its plain recursive form, for comparison with the pass.
TProcessState RecursiveProcess(TItem& E);
TProcessState RecursiveInputs(TItem& E) {
    for (TInput& In : E.Inputs) {
        if (In.FromItem < 0) {
            In.Value = 0;
            continue;
        }
        TItem* S = ItemAt(In.FromItem);
        if (!S) return psError;
        if (S->ProcessState == psNone && RecursiveProcess(*S) == psError) return psError;
        if (S->ProcessState == psError) return psError;
        TOutput* O = OutputAt(S, In.FromOutput);
        if (!O) return psError;
        In.Value = O->Value;
    }
    return psDone;
}
TProcessState RecursiveProcess(TItem& E) {
    if (E.ProcessState != psNone) return E.ProcessState;
    E.ProcessState = psProcessing;
    TProcessState R = RecursiveInputs(E);
    if (R != psDone) return R;
    R = E.Calculate();
    E.ProcessState = R == psError ? psError : psDone;
    return E.ProcessState;
}
TProcessState RecursivePass() {
    ClearProcessedFlags();
    TProcessState R = psNone;
    for (auto& Item : Scheme) {
        if (Item->ProcessState != psNone) continue;
        R = RecursiveProcess(*Item);
        if (R == psError) break;
    }
    return R;
}

std::vector<double> OutputValues() {
    std::vector<double> V;
    for (auto& Item : Scheme)
        for (auto& O : Item->Outputs)
            V.push_back(O.Value);
    return V;
}

// Random inverters (1-3 inputs) and pass-throughs with arbitrary, loop-rich links.
void RandomLoops(std::mt19937& Rng, int N) {
    for (int I = 0; I < N; ++I) {
        if (Rng() % 3 == 0)
            AddItem(std::make_unique<TTestPass>());
        else
            AddItem(std::make_unique<TTestInverter>(1 + Rng() % 3, 1));
    }
    for (int32_t To = 0; To < N; ++To)
        for (size_t In = 0; In < Scheme[To]->Inputs.size(); ++In) {
            int32_t From = static_cast<int32_t>(Rng() % N);
            if (Rng() % 5 == 0 || Scheme[From]->Outputs[0].ToItem >= 0) continue;
            Link(From, 0, To, static_cast<int32_t>(In));
        }
}
} // namespace

TEST_F(ProcessTest, EmptySchemeAnswersNone) {
    EXPECT_EQ(ProcessItems(), psNone);
}

TEST_F(ProcessTest, SelfFedInverterTogglesOncePerPass) {
    AddItem(std::make_unique<TTestInverter>());
    Link(0, 0, 0, 0);
    std::vector<double> Seen;
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(ProcessItems(), psDone);
        Seen.push_back(Scheme[0]->Outputs[0].Value);
    }
    EXPECT_EQ(Seen, (std::vector<double>{1, 0, 1, 0}));
}

TEST_F(ProcessTest, ChainIsComputedSourceFirstWhateverTheIndexOrder) {
    // Element 4 feeds 3 feeds ... feeds 0: one pass settles all of them.
    for (int I = 0; I < 5; ++I)
        AddItem(std::make_unique<TTestInverter>());
    for (int32_t I = 4; I > 0; --I)
        Link(I, 0, I - 1, 0);
    EXPECT_EQ(ProcessItems(), psDone);
    // 4 has no source: 1; then 0, 1, 0, 1 down the chain.
    EXPECT_EQ(OutputValues(), (std::vector<double>{1, 0, 1, 0, 1}));
    for (auto& Item : Scheme)
        EXPECT_EQ(static_cast<TTestInverter&>(*Item).Calculations, 1);
}

TEST_F(ProcessTest, UnconnectedInputReadsZero) {
    AddItem(std::make_unique<TTestInverter>());
    Scheme[0]->Inputs[0].Value = 1;
    ProcessItems();
    EXPECT_EQ(Scheme[0]->Inputs[0].Value, 0);
    EXPECT_EQ(Scheme[0]->Outputs[0].Value, 1);
}

TEST_F(ProcessTest, BrokenLinksEndThePassWithError) {
    struct Case {
        int32_t FromItem, FromOutput;
    };
    for (Case K : {Case{5, 0}, Case{1, 3}, Case{1, -2}}) {
        ResetGlobals();
        AddItem(std::make_unique<TTestInverter>());
        AddItem(std::make_unique<TTestInverter>());
        Scheme[0]->Inputs[0].FromItem = K.FromItem;
        Scheme[0]->Inputs[0].FromOutput = K.FromOutput;
        EXPECT_EQ(ProcessItems(), psError) << K.FromItem << "," << K.FromOutput;
    }
    // An element whose computation throws (a gate loaded without pins) fails the pass too.
    ResetGlobals();
    AddItem(std::make_unique<TTestPass>());
    Scheme[0]->Outputs.clear();
    EXPECT_EQ(ProcessItems(), psError);
}

TEST_F(ProcessTest, StartProcessClearsInputs) {
    AddItem(std::make_unique<TTestInverter>(2, 1));
    Scheme[0]->Inputs[1].Value = 3;
    StartProcess();
    EXPECT_EQ(Scheme[0]->Inputs[1].Value, 0);
}

TEST_F(ProcessTest, MatchesTheRecursionOnLoopRichSchemes) {
    for (unsigned Seed = 1; Seed <= 200; ++Seed) {
        std::mt19937 Rng(Seed);
        ResetGlobals();
        int N = 2 + static_cast<int>(Rng() % 30);
        RandomLoops(Rng, N);
        std::vector<std::vector<double>> Iterative, Recursive;
        for (int Pass = 0; Pass < 4; ++Pass) {
            ASSERT_NE(ProcessItems(), psError);
            Iterative.push_back(OutputValues());
        }
        for (auto& Item : Scheme)
            for (auto& O : Item->Outputs)
                O.Value = 0;
        for (int Pass = 0; Pass < 4; ++Pass) {
            ASSERT_NE(RecursivePass(), psError);
            Recursive.push_back(OutputValues());
        }
        ASSERT_EQ(Iterative, Recursive) << "seed " << Seed;
    }
}

TEST_F(ProcessTest, LoopEnteredFromDifferentPointsAdvancesPerPass) {
    // Three inverters in a ring, entered from index 0 and, in a second scheme, from index 2.
    for (int32_t Entry : {0, 2}) {
        ResetGlobals();
        for (int I = 0; I < 3; ++I)
            AddItem(std::make_unique<TTestInverter>());
        Link(0, 0, 1, 0);
        Link(1, 0, 2, 0);
        Link(2, 0, 0, 0);
        for (int32_t I = 0; I < Entry; ++I)
            Scheme[I]->ProcessState = psDone; // reached through the recursion
        std::vector<std::vector<double>> A, B;
        for (int P = 0; P < 5; ++P) {
            for (auto& Item : Scheme)
                Item->ProcessState = psNone;
            ASSERT_EQ(Scheme[Entry]->Process(), psDone);
            A.push_back(OutputValues());
        }
        for (auto& Item : Scheme)
            for (auto& O : Item->Outputs)
                O.Value = 0;
        for (int P = 0; P < 5; ++P) {
            for (auto& Item : Scheme)
                Item->ProcessState = psNone;
            ASSERT_EQ(RecursiveProcess(*Scheme[Entry]), psDone);
            B.push_back(OutputValues());
        }
        EXPECT_EQ(A, B) << "entry " << Entry;
        EXPECT_NE(A[0], A[1]); // an odd ring changes every pass
    }
}

TEST_F(ProcessTest, MillionElementChainDoesNotUseTheCallStack) {
    const int32_t N = 1000000;
    Scheme.reserve(N);
    // Highest index is the source, index 0 the end: the whole chain is pulled from element 0.
    for (int32_t I = 0; I < N; ++I) {
        if (I % 2)
            Scheme.push_back(std::make_unique<TTestPass>());
        else
            Scheme.push_back(std::make_unique<TTestInverter>());
    }
    for (int32_t I = N - 1; I > 0; --I)
        Link(I, 0, I - 1, 0);
    EXPECT_EQ(ProcessItems(), psDone);
    // Source N-1 is a pass-through fed by nothing: 0. Each inverter flips.
    int Inverters = N / 2;
    double Expected = Inverters % 2 ? 1 : 0;
    EXPECT_EQ(Scheme[0]->Outputs[0].Value, Expected);
    EXPECT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[0]->Outputs[0].Value, Expected);
}

TEST_F(ProcessTest, GetInputValuesPullsUnprocessedSources) {
    AddItem(std::make_unique<TTestInverter>());
    AddItem(std::make_unique<TTestInverter>());
    Link(0, 0, 1, 0);
    ClearProcessedFlags();
    EXPECT_EQ(Scheme[1]->GetInputValues(), psDone);
    EXPECT_EQ(Scheme[0]->ProcessState, psDone);
    EXPECT_EQ(Scheme[1]->Inputs[0].Value, 1);
}

TEST_F(ProcessTest, PassesFollowLinkChangesBetweenThem) {
    // Ring of three inverters; after two passes the ring is cut and re-joined elsewhere. Every
    // pass must give what the recursion gives on the scheme as it is at that moment.
    for (int I = 0; I < 4; ++I)
        AddItem(std::make_unique<TTestInverter>());
    Link(0, 0, 1, 0);
    Link(1, 0, 2, 0);
    Link(2, 0, 0, 0);
    auto Check = [&](const char* Step) {
        auto Saved = OutputValues();
        ASSERT_NE(ProcessItems(), psError) << Step;
        auto Got = OutputValues();
        size_t K = 0;
        for (auto& Item : Scheme)
            for (auto& O : Item->Outputs)
                O.Value = Saved[K++];
        ASSERT_NE(RecursivePass(), psError) << Step;
        EXPECT_EQ(Got, OutputValues()) << Step;
    };
    Check("first");
    Check("second");
    Scheme[2]->Outputs[0] = TOutput{};
    Scheme[0]->Inputs[0] = TInput{};
    Link(2, 0, 3, 0);
    Link(3, 0, 0, 0);
    Check("relinked");
    Check("relinked again");
    std::swap(Scheme[1], Scheme[3]); // same links, other objects: the order must be taken afresh
    for (auto& Item : Scheme)
        for (auto& In : Item->Inputs)
            In = TInput{};
    for (auto& Item : Scheme)
        for (auto& O : Item->Outputs)
            O = TOutput{};
    Link(3, 0, 2, 0);
    Check("swapped");
    Scheme[2]->Inputs[0].FromOutput = 4; // broken after a good pass
    EXPECT_EQ(ProcessItems(), psError);
}

TEST_F(ProcessTest, PassesStayExactUnderRandomEditsBetweenThem) {
    // Every pass, replayed or not, must give the recursion's values on the scheme as it is then.
    for (unsigned Seed = 1; Seed <= 150; ++Seed) {
        std::mt19937 Rng(Seed);
        ResetGlobals();
        const int N = 3 + static_cast<int>(Rng() % 25);
        RandomLoops(Rng, N);
        for (int Pass = 0; Pass < 12; ++Pass) {
            switch (Pass == 0 ? 9 : Rng() % 8) {
            case 0: { // cut an input
                auto& In = Scheme[Rng() % N]->Inputs;
                In[Rng() % In.size()] = TInput{};
                break;
            }
            case 1: { // feed an input from any output
                auto& In = Scheme[Rng() % N]->Inputs;
                In[Rng() % In.size()] = TInput{"", static_cast<int32_t>(Rng() % N), 0, 0};
                break;
            }
            case 2: // two elements change places
                std::swap(Scheme[Rng() % N], Scheme[Rng() % N]);
                break;
            case 3: { // an element is replaced by a copy with the same pins
                size_t I = Rng() % N;
                auto Copy = std::make_unique<TTestInverter>(0, 0);
                Copy->Inputs = Scheme[I]->Inputs;
                Copy->Outputs = Scheme[I]->Outputs;
                Scheme[I] = std::move(Copy);
                break;
            }
            case 4: // an element gains an input
                Scheme[Rng() % N]->Inputs.push_back(TInput{"", static_cast<int32_t>(Rng() % N), 0, 0});
                break;
            default: // unchanged
                break;
            }
            auto Saved = OutputValues();
            TProcessState A = ProcessItems();
            auto Got = OutputValues();
            std::vector<TProcessState> GotStates;
            for (auto& Item : Scheme)
                GotStates.push_back(Item->ProcessState);
            size_t K = 0;
            for (auto& Item : Scheme)
                for (auto& O : Item->Outputs)
                    O.Value = Saved[K++];
            TProcessState B = RecursivePass();
            ASSERT_EQ(A == psError, B == psError) << "seed " << Seed << " pass " << Pass;
            ASSERT_EQ(Got, OutputValues()) << "seed " << Seed << " pass " << Pass;
            std::vector<TProcessState> States;
            for (auto& Item : Scheme)
                States.push_back(Item->ProcessState);
            ASSERT_EQ(GotStates, States) << "seed " << Seed << " pass " << Pass;
        }
    }
}

// Calculate answers for itself: an element of any kind left without the pins it computes with
// (a hand-edited record can do that) answers psError rather than throwing, and one that needs
// no pin to compute answers psDone.
TEST_F(ProcessTest, PinlessElementsOfEveryKindAnswerWithoutThrowing) {
    const std::set<std::string> NeedPins{"Not",     "And",       "Or",        "ALU",
                                         "Counter", "Connector", "Generator", "OnOff"};
    for (const TItemKind& K : Keywords()) {
        SCOPED_TRACE(K.Keyword);
        std::unique_ptr<TItem> E = K.Create();
        E->Inputs.clear();
        E->Outputs.clear();
        TProcessState R = psNone;
        EXPECT_NO_THROW(R = E->Calculate());
        EXPECT_EQ(R, NeedPins.count(K.Keyword) ? psError : psDone);
    }
}
