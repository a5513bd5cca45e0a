// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "core/elements/alu.h"
#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/generator.h"
#include "core/elements/item_factory.h"
#include "core/elements/lamp.h"
#include "core/elements/neuron.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/elements/socket.h"
#include "core/elements/subscheme.h"
#include "core/elements/voltmeter.h"
#include "core/model/parallel.h"
#include "core/model/wire_operations.h"
#include "core/simulation/history.h"
#include "core/simulation/pass.h"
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
    TProcessState R = E.PullsInputs() ? RecursiveInputs(E) : psDone;
    if (R != psDone) return R;
    try {
        R = E.Calculate();
    } catch (...) {
        return psError; // an element that throws fails the pass and stays psProcessing
    }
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

TEST_F(ProcessTest, ALongDeferredRunDrawnInPartKeepsItsPendingListBounded) {
    // Self-fed inverters change every pass; the one "in view" is synced after each pass, so it
    // is listed again each time, and the others stay pending all along.
    for (int I = 0; I < 3; ++I) {
        AddItem(std::make_unique<TNot>(""));
        Link(I, 0, I, 0);
    }
    StructureChanged();
    for (int P = 1; P <= 20000; ++P) {
        ASSERT_EQ(ProcessItemsDeferred(), psDone);
        SyncItemPinValues(0);
        ASSERT_EQ(Scheme[0]->Outputs[0].Value, P % 2 ? 1 : 0) << "pass " << P;
        ASSERT_LE(PendingPinEntries(), 3u * 2 + 4096 + 1) << "pass " << P;
    }
    SyncPinValues();
    EXPECT_EQ(PendingPinEntries(), 0u);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Scheme[I]->Outputs[0].Value, 0) << I; // 20000 passes: back where it started
        EXPECT_EQ(Scheme[I]->Inputs[0].Value, 1) << I;
    }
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
    // The far index is read by nothing before the link is found broken.
    for (Case K : {Case{5, 0}, Case{1, 3}, Case{1, -2}, Case{0x7ffffff0, 0}}) {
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
    StructureChanged();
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
            const unsigned Edit = Pass == 0 ? 9 : Rng() % 8;
            switch (Edit) {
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
            if (Edit <= 4) StructureChanged(); // the edits above write the pins directly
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

namespace {
// Whether the random schemes also hold subscheme ports and boxes (off: the seeds keep the
// schemes they always made).
bool SubschemeKinds = false;

// One element of any kind that computes, with a random number of pins where the kind allows.
std::unique_ptr<TItem> AnyElement(std::mt19937& Rng) {
    switch (Rng() % (SubschemeKinds ? 14 : 12)) {
    case 0:
        return std::make_unique<TNot>("");
    case 1:
    case 2: {
        std::unique_ptr<TItem> G;
        if (Rng() % 2)
            G = std::make_unique<TAnd>("");
        else
            G = std::make_unique<TOr>("");
        for (auto K = static_cast<unsigned>(Rng() % 3); K > 0; --K)
            G->AddInput("");
        return G;
    }
    case 3:
    case 4: {
        auto W = std::make_unique<TConnector>("");
        const double Coefficients[] = {1, 1, 0.5, -1, 2};
        W->Value = Coefficients[Rng() % 5];
        if (Rng() % 6 == 0) W->AddInput(""); // two inputs must agree
        return W;
    }
    case 5: {
        auto N = std::make_unique<TNode>("");
        for (unsigned K = 1 + Rng() % 2; K > 0; --K)
            N->AddInput("");
        for (auto K = static_cast<unsigned>(1 + Rng() % 3); K > 0; --K)
            N->AddOutput("");
        return N;
    }
    case 6: {
        auto S = std::make_unique<TSocket>("");
        S->Build(1 + static_cast<int32_t>(Rng() % 3));
        if (Rng() % 3 == 0) S->AddInput("");
        if (Rng() % 4 == 0) S->AddOutput("");
        return S;
    }
    case 7: {
        auto N = std::make_unique<TNeuron>("");
        for (auto K = static_cast<unsigned>(1 + Rng() % 3); K > 0; --K)
            N->AddInput("");
        N->ActivationFunction = static_cast<TActivationFunction>(Rng() % 3);
        N->Bias = static_cast<double>(Rng() % 5) * 0.25 - 0.5;
        N->IgnoreInputs = Rng() % 8 == 0;
        return N;
    }
    case 8: {
        auto G = std::make_unique<TGenerator>("");
        G->Freq = static_cast<double>(1 + Rng() % 5);
        return G;
    }
    case 9:
        return std::make_unique<TCounter>("");
    case 10:
        return std::make_unique<TALU>("");
    case 11: {
        // A subscheme's port with its outer pin: it passes its value on once both pins are joined.
        std::unique_ptr<TItem> Port;
        switch (Rng() % 3) {
        case 0:
            Port = std::make_unique<TOnOff>("in");
            Port->AddInput("");
            break;
        case 1:
            Port = std::make_unique<TLamp>("out");
            Port->AddOutput("");
            break;
        default:
            Port = std::make_unique<TVoltmeter>("out");
            Port->AddOutput("");
        }
        return Port;
    }
    case 12:
        return std::make_unique<TSubscheme>(""); // a box: no pins of its own
    default:
        return std::make_unique<TTestInverter>(1 + Rng() % 3, 1);
    }
}

// Wires find their ends through the wires that feed them, so a ring of wires has no position;
// the random schemes never feed a wire from a wire.
bool IsWire(int32_t I) {
    return dynamic_cast<TConnector*>(Scheme[I].get()) != nullptr;
}

// Feeds input In of To from a random output, and marks that output as feeding it when free.
void FeedFromAnywhere(std::mt19937& Rng, int32_t To, int32_t In) {
    const int32_t N = static_cast<int32_t>(Scheme.size());
    const int32_t From = static_cast<int32_t>(Rng() % N);
    if (Scheme[From]->Outputs.empty() || (IsWire(From) && IsWire(To))) return;
    const int32_t Out = static_cast<int32_t>(Rng() % Scheme[From]->Outputs.size());
    Scheme[To]->Inputs[In].FromItem = From;
    Scheme[To]->Inputs[In].FromOutput = Out;
    TOutput& O = Scheme[From]->Outputs[Out];
    if (O.ToItem < 0) {
        O.ToItem = To;
        O.ToInput = In;
    }
}

// Elements of every kind at random indices with random links, and feedback rings through
// random indices, so that the pass enters each ring wherever its lowest unreached member is.
void AnyKindScheme(std::mt19937& Rng, int N) {
    for (int I = 0; I < N; ++I)
        AddItem(AnyElement(Rng));
    for (int32_t To = 0; To < N; ++To)
        for (size_t In = 0; In < Scheme[To]->Inputs.size(); ++In)
            if (Rng() % 6) FeedFromAnywhere(Rng, To, static_cast<int32_t>(In));
    for (auto Rings = static_cast<unsigned>(Rng() % 3); Rings > 0; --Rings) {
        std::vector<int32_t> Ring;
        for (auto K = static_cast<unsigned>(2 + Rng() % 5); K > 0; --K) {
            const int32_t I = static_cast<int32_t>(Rng() % N);
            if (!Scheme[I]->Inputs.empty() && !Scheme[I]->Outputs.empty()) Ring.push_back(I);
        }
        for (size_t K = 0; K < Ring.size(); ++K) {
            const int32_t From = Ring[K], To = Ring[(K + 1) % Ring.size()];
            if (IsWire(From) && IsWire(To)) continue;
            Scheme[To]->Inputs[0].FromItem = From;
            Scheme[To]->Inputs[0].FromOutput = 0;
            Scheme[From]->Outputs[0].ToItem = To;
            Scheme[From]->Outputs[0].ToInput = 0;
        }
    }
    StructureChanged();
}

// One edit of the kind Kind through the core's own routines (or written directly and announced);
// nothing when the scheme offers no place for it.
void EditScheme(std::mt19937& Rng, unsigned Kind) {
    TNullCanvas C;
    const int32_t N = static_cast<int32_t>(Scheme.size());
    if (N == 0) return;
    const int32_t I = static_cast<int32_t>(Rng() % N);
    TItem& E = *Scheme[I];
    const int32_t NIn = static_cast<int32_t>(E.Inputs.size());
    switch (Kind) {
    case 0: // cut an input
        if (NIn) E.DisconnectInput(C, static_cast<int32_t>(Rng() % NIn));
        break;
    case 1: // remove an input pin
        if (NIn > 1) E.DeleteInput(C, static_cast<int32_t>(Rng() % NIn));
        break;
    case 2: // a new input pin, fed from anywhere
        E.AddInput("");
        FeedFromAnywhere(Rng, I, NIn);
        break;
    case 3: // an element goes; every index above it moves down
        DeleteItem(C, I);
        break;
    case 4: { // a new element at the end, fed from anywhere
        const int32_t New = AddItem(AnyElement(Rng));
        for (size_t In = 0; In < Scheme[New]->Inputs.size(); ++In)
            FeedFromAnywhere(Rng, New, static_cast<int32_t>(In));
        break;
    }
    case 5: { // a wire drawn between two pins (of elements placed by themselves, not wires: a
              // wire's ends are found through the wires feeding it, which may form a ring)
        const int32_t To = static_cast<int32_t>(Rng() % N);
        const auto Placed = [](TItem& X) { return dynamic_cast<TConnector*>(&X) == nullptr; };
        if (!E.Outputs.empty() && !Scheme[To]->Inputs.empty() && Placed(E) && Placed(*Scheme[To]))
            Connect2Items(C, I, static_cast<int32_t>(Rng() % E.Outputs.size()), To,
                          static_cast<int32_t>(Rng() % Scheme[To]->Inputs.size()));
        break;
    }
    case 6: // a wire's coefficient
        if (auto* W = dynamic_cast<TConnector*>(&E)) {
            W->Value = W->Value == 1 ? 0.5 : 1;
            StructureChanged();
        }
        break;
    case 7: // a neuron stops or starts reading its inputs (no announcement: the pass checks)
        if (auto* Nr = dynamic_cast<TNeuron*>(&E)) Nr->IgnoreInputs = !Nr->IgnoreInputs;
        break;
    case 8: { // two elements change places (wires with wires, others with others)
        const int32_t J = static_cast<int32_t>(Rng() % N);
        if (IsWire(I) != IsWire(J)) break;
        SyncPinValues(); // what code that moves elements directly must do first
        std::swap(Scheme[I], Scheme[J]);
        StructureChanged();
        break;
    }
    case 9: // the pin list read back from its own text
        E.GetInputsFromString(E.InputsToStr());
        break;
    case 10:
        StartProcess();
        break;
    case 11: // outputs forced onto a neuron, as training does (values only: no announcement)
        if (auto* Nr = dynamic_cast<TNeuron*>(&E)) Nr->SetOutputs(static_cast<double>(Rng() % 4) * 0.5);
        break;
    default:
        break;
    }
}

struct TPassSeen {
    TProcessState Result;
    std::vector<double> Values; // every input, then every output, exactly
    std::vector<TProcessState> States;
    std::vector<std::string> Records;
    std::string Step;          // what came before the pass, for the failure message
    std::vector<size_t> Owner; // the element each value belongs to
    bool operator==(const TPassSeen&) const = default;
};

TPassSeen Seen(TProcessState R) {
    TPassSeen S{R == psError ? psError : psDone, {}, {}, Records(), {}, {}};
    for (auto& Item : Scheme) {
        for (auto& In : Item->Inputs)
            S.Values.push_back(In.Value);
        for (auto& O : Item->Outputs)
            S.Values.push_back(O.Value);
        S.Owner.resize(S.Values.size(), S.States.size());
        S.States.push_back(Item->ProcessState);
    }
    return S;
}

// After a pass that recorded itself: the history's last values are the outputs' values (the
// compiled pass records them from its own arrays, not from the elements).
void ExpectHistoryHoldsTheOutputs(const std::string& Step) {
    for (size_t I = 0; I < Scheme.size(); ++I)
        for (size_t K = 0; K < Scheme[I]->Outputs.size(); ++K) {
            double V = 0;
            ASSERT_TRUE(
                History.ValueAt(static_cast<int32_t>(I), static_cast<int32_t>(K), History.LastPass(), V))
                << Step << ": element " << I << " output " << K;
            const double Now = Scheme[I]->Outputs[K].Value;
            // The history tells values apart as numbers: 0 and -0 are one value to it.
            ASSERT_TRUE(V == Now || (V != V && Now != Now))
                << Step << ": element " << I << " output " << K << " recorded " << V << ", holds " << Now;
        }
}

// What the view sees of a deferred pass: each element's pins once that element alone is synced.
TPassSeen SeenItemByItem(TProcessState R) {
    TPassSeen S{R == psError ? psError : psDone, {}, {}, {}, {}, {}};
    for (size_t I = 0; I < Scheme.size(); ++I) {
        SyncItemPinValues(static_cast<int32_t>(I));
        for (auto& In : Scheme[I]->Inputs)
            S.Values.push_back(In.Value);
        for (auto& O : Scheme[I]->Outputs)
            S.Values.push_back(O.Value);
        S.Owner.resize(S.Values.size(), I);
        S.States.push_back(Scheme[I]->ProcessState);
    }
    return S;
}

// Checks the compiled pass's list of the outputs it changed, which the history relies on: every
// output whose value differs from the pass before is on it.
struct TChangeWatch {
    std::vector<double> Prev;
    uint64_t PrevPass = 0;
    bool Valid = false;
    void After(const std::string& Step) {
        TCompiledOutputs O;
        if (!CompiledPassOutputs(O)) {
            Valid = false;
            return;
        }
        std::vector<double> Cur(O.Count);
        for (size_t T = 0; T < O.Count; ++T)
            Cur[T] = O.Values[O.Slots[T]];
        if (Valid && O.Pass == PrevPass + 1 && O.Changed) {
            ASSERT_EQ(Cur.size(), Prev.size()) << Step;
            const std::set<uint32_t> Listed(O.Changed, O.Changed + O.ChangedCount);
            for (size_t T = 0; T < Cur.size(); ++T) {
                if (std::bit_cast<uint64_t>(Cur[T]) == std::bit_cast<uint64_t>(Prev[T])) continue;
                EXPECT_TRUE(Listed.count(static_cast<uint32_t>(T)))
                    << Step << ": output " << T << " not listed";
            }
        }
        Prev = std::move(Cur);
        PrevPass = O.Pass;
        Valid = true;
    }
};

// How a run of deferred passes is looked at after a pass.
enum class TLook { All, ItemByItem, Not };

// A scheme of every kind, edited between passes, run with Pass; now and then one element is
// processed on its own through Process (Entry), entering its loops there. With Deferred, the
// passes leave their values in the plan and are looked at in one of the ways above, or not at
// all, so that values stay pending across edits and further passes.
std::vector<TPassSeen> Scenario(unsigned Seed, const std::function<TProcessState()>& Pass,
                                const std::function<TProcessState(TItem&)>& Entry, bool Deferred = false,
                                bool Compiled = false) {
    TChangeWatch Watch;
    std::mt19937 Look(Seed * 7919u);
    std::mt19937 Rng(Seed);
    ResetGlobals();
    AnyKindScheme(Rng, 3 + static_cast<int>(Rng() % 40));
    std::vector<TPassSeen> Log;
    for (int P = 0; P < 14; ++P) {
        const unsigned Edit = P > 0 ? Rng() % 16 : 99;
        EditScheme(Rng, Edit);
        if (Scheme.empty()) break;
        if (Deferred && Look() % 4 == 0) SyncPinValues(); // saved or drawn between edit and pass
        if (Rng() % 7 == 0) {
            ClearProcessedFlags();
            const size_t Root = Rng() % Scheme.size();
            Log.push_back(Seen(Entry(*Scheme[Root])));
            Log.back().Step = "edit " + std::to_string(Edit) + ", Process of " + std::to_string(Root);
        } else {
            const uint32_t Recorded = History.LastPass();
            const TLook L = Deferred ? static_cast<TLook>(Look() % 3) : TLook::All;
            const TProcessState R = Pass();
            if (Compiled) Watch.After("seed " + std::to_string(Seed) + " pass " + std::to_string(P));
            if (L == TLook::Not) {
                Log.push_back({R == psError ? psError : psDone, {}, {}, {}, "not looked at", {}});
                continue;
            }
            Log.push_back(L == TLook::All ? Seen(R) : SeenItemByItem(R));
            Log.back().Step = "edit " + std::to_string(Edit) + ", a pass";
            if (History.LastPass() == Recorded + 1)
                ExpectHistoryHoldsTheOutputs("seed " + std::to_string(Seed) + " pass " + std::to_string(P) +
                                             " " + Log.back().Step);
        }
        for (auto& Item : Scheme)
            Log.back().Step += " " + Item->ItemType();
    }
    return Log;
}

// Every pass of the scenarios of seeds First to Last against the recursion.
void ExpectEveryKindMatchesTheRecursion(unsigned First, unsigned Last) {
    for (unsigned Seed = First; Seed <= Last; ++Seed) {
        // Odd seeds run the editor's deferred passes, even ones the passes that write at once.
        const bool Deferred = Seed % 2;
        const auto Compiled = Scenario(
            Seed, Deferred ? ProcessItemsDeferred : ProcessItems, [](TItem& E) { return E.Process(); },
            Deferred, true);
        const auto Reference = Scenario(Seed, RecursivePass, RecursiveProcess);
        ASSERT_EQ(Compiled.size(), Reference.size()) << "seed " << Seed;
        for (size_t P = 0; P < Compiled.size(); ++P) {
            ASSERT_EQ(Compiled[P].Result, Reference[P].Result) << "seed " << Seed << " pass " << P;
            if (Compiled[P].Step == "not looked at") continue;
            for (size_t K = 0; K < Compiled[P].Values.size() && K < Reference[P].Values.size(); ++K)
                ASSERT_EQ(std::bit_cast<uint64_t>(Compiled[P].Values[K]),
                          std::bit_cast<uint64_t>(Reference[P].Values[K]))
                    << "seed " << Seed << " pass " << P << " value " << K << " after " << Compiled[P].Step
                    << "\n"
                    << (Compiled[P].Records.empty() ? std::string("(looked at item by item)")
                                                    : Compiled[P].Records[Compiled[P].Owner[K]])
                    << "\n"
                    << Reference[P].Records[Compiled[P].Owner[K]];
            ASSERT_EQ(Compiled[P].Values, Reference[P].Values) << "seed " << Seed << " pass " << P;
            ASSERT_EQ(Compiled[P].States, Reference[P].States) << "seed " << Seed << " pass " << P;
            if (!Compiled[P].Records.empty()) {
                ASSERT_EQ(Compiled[P].Records, Reference[P].Records) << "seed " << Seed << " pass " << P;
            }
        }
    }
}
} // namespace

TEST_F(ProcessTest, EveryKindMatchesTheRecursionUnderEveryKindOfEdit) {
    ExpectEveryKindMatchesTheRecursion(1, 800);
}

// Ports pass their values on in a loop of their own and boxes are stepped over: among every
// other kind, fed from anywhere, edited, in loops.
TEST_F(ProcessTest, SubschemePortsAndBoxesMatchTheRecursion) {
    SubschemeKinds = true;
    ExpectEveryKindMatchesTheRecursion(1, 400);
    SubschemeKinds = false;
}

// Plan building splits its loops among threads on large schemes; split as finely as possible,
// small schemes show every way a part's links, values and outputs can join the others'.
TEST_F(ProcessTest, PlansBuiltInPartsMatchTheRecursion) {
    const TLoopPartsForTest Parts(3, 1);
    ExpectEveryKindMatchesTheRecursion(1, 300);
}

TEST_F(ProcessTest, RingEnteredAtEachMemberAdvancesOneStepPerPass) {
    // A ring of NOT gates and wires at shuffled indices: whichever member has the lowest index
    // is where the pass enters, and every pass must match the recursion.
    for (unsigned Seed = 1; Seed <= 30; ++Seed) {
        auto Run = [Seed](const std::function<TProcessState()>& Pass) {
            std::mt19937 Rng(Seed);
            ResetGlobals();
            const int N = 5 + static_cast<int>(Seed % 4) * 4; // an odd number of NOT gates
            std::vector<int32_t> Perm(N), At(N);
            for (int I = 0; I < N; ++I)
                Perm[I] = I;
            std::shuffle(Perm.begin(), Perm.end(), Rng);
            for (int I = 0; I < N; ++I)
                At[Perm[I]] = I;
            for (int I = 0; I < N; ++I) {
                if (At[I] % 2)
                    AddItem(std::make_unique<TConnector>(""));
                else
                    AddItem(std::make_unique<TNot>(""));
            }
            for (int Q = 0; Q < N; ++Q)
                Link(Perm[Q], 0, Perm[(Q + 1) % N], 0);
            std::vector<std::vector<double>> Got;
            for (int P = 0; P < 2 * N; ++P) {
                EXPECT_EQ(Pass(), psDone);
                Got.push_back(OutputValues());
            }
            return Got;
        };
        const auto Compiled = Run(ProcessItems);
        EXPECT_EQ(Compiled, Run(RecursivePass)) << "seed " << Seed;
        EXPECT_NE(Compiled[0], Compiled[1]) << "seed " << Seed; // the ring moves
    }
}

TEST_F(ProcessTest, OutputsForcedBetweenPassesAreWhatALoopReadsFirst) {
    // Neuron 0 pulls NOT 1, which reads the neuron back before the neuron is calculated: the
    // value it reads is the one forced onto the neuron since the last pass. A deferred pass left
    // the neuron's values pending when they are forced, and they are synced (as a drawing would)
    // before the next pass.
    auto Run = [](const std::function<TProcessState()>& Pass, bool Deferred = false) {
        ResetGlobals();
        auto Nr = std::make_unique<TNeuron>("");
        Nr->AddInput("");
        Nr->Bias = 0.25;
        AddItem(std::move(Nr));
        AddItem(std::make_unique<TNot>(""));
        Link(1, 0, 0, 0);
        Link(0, 0, 1, 0);
        std::vector<double> Read;
        for (int P = 0; P < 6; ++P) {
            EXPECT_EQ(Pass(), psDone);
            static_cast<TNeuron&>(*Scheme[0]).SetOutputs(P % 3 == 0 ? 1 : 0);
            if (Deferred) SyncPinValues();
            EXPECT_EQ(Pass(), psDone);
            if (Deferred) {
                SyncItemPinValues(0);
                SyncItemPinValues(1);
            }
            Read.push_back(Scheme[1]->Inputs[0].Value);
            Read.push_back(Scheme[0]->Outputs[0].Value);
        }
        return Read;
    };
    const auto Compiled = Run(ProcessItems);
    EXPECT_EQ(Compiled, Run(RecursivePass));
    EXPECT_EQ(Compiled, Run(ProcessItemsDeferred, true));
    EXPECT_EQ(Compiled[0], 1); // the forced value, not the neuron's own of the last pass
}

TEST_F(ProcessTest, ANeuronThatStartsPullingABrokenLinkFailsThePass) {
    auto Nr = std::make_unique<TNeuron>("");
    Nr->AddInput("");
    Nr->Inputs[0].FromItem = 99; // names nothing; harmless while the inputs are ignored
    Nr->Inputs[0].FromOutput = 0;
    Nr->IgnoreInputs = true;
    AddItem(std::move(Nr));
    EXPECT_EQ(ProcessItems(), psDone);
    static_cast<TNeuron&>(*Scheme[0]).IgnoreInputs = false;
    EXPECT_EQ(ProcessItems(), psError);
    EXPECT_EQ(RecursivePass(), psError);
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
