// SPDX-License-Identifier: GPL-3.0-or-later
// Building the compiled plan, in stages: gather the elements into records, join their further
// links, double the first links down each chain, walk the recursion's order on the records and
// emit the operations, fix up the feedback reads, place the pin values, number the outputs.
#include <typeinfo>
#include <vector>

#include "core/elements/alu.h"
#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/generator.h"
#include "core/elements/lamp.h"
#include "core/elements/neuron.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/elements/socket.h"
#include "core/elements/subscheme.h"
#include "core/elements/voltmeter.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/simulation/pass_plan.h"

namespace kelvo::compiled {

namespace {
// A subscheme's box and ports; okGeneric for every other element.
uint8_t SubschemeOperationKind(const std::type_info* T, const TItem& E, size_t NI, size_t NO) {
    // The box has no pins and computes nothing: the pass steps over it without a call.
    if (T == &typeid(TSubscheme)) return NI == 0 && NO == 0 && E.Inputs.empty() ? okEmpty : okGeneric;
    // A port joined on both sides passes its value on bit for bit, as its Calculate does.
    if (T != &typeid(TOnOff) && T != &typeid(TLamp) && T != &typeid(TVoltmeter)) return okGeneric;
    return NI == 1 && NO == 1 && E.Inputs.size() == 1 && E.Inputs[0].FromItem >= 0 ? okPass1 : okGeneric;
}
} // namespace

uint8_t OperationKind(TItem& E, size_t NI, size_t NO, double& Param) {
    if (NI > 255 || NO > 65535) return okGeneric;
    // Compared by address: a class whose type_info were duplicated elsewhere would only be
    // computed through its own Calculate.
    const std::type_info* T = &typeid(E);
    if (T == &typeid(TNot)) return NI == 1 && NO == 1 ? okNot1 : NI >= 1 && NO >= 1 ? okNot : okGeneric;
    // An inverted gate (NAND, NOR) is rare: its own Calculate does it.
    if (T == &typeid(TAnd)) return NO >= 1 && !static_cast<TAnd&>(E).Inversion ? okAnd : okGeneric;
    if (T == &typeid(TOr)) return NO >= 1 && !static_cast<TOr&>(E).Inversion ? okOr : okGeneric;
    if (T == &typeid(TConnector)) {
        Param = static_cast<TConnector&>(E).Value;
        if (NI == 1 && NO == 1)
            return std::bit_cast<uint64_t>(Param) == std::bit_cast<uint64_t>(1.0) ? okUnit1 : okWire1;
        return NI >= 1 ? okWire : okGeneric;
    }
    if (T == &typeid(TSocket)) return NO <= NI ? okSocket : okGeneric;
    if (T == &typeid(TALU)) {
        if (NI < 12 || NO < 6) return okGeneric;
        uint32_t Linked = 0; // which outputs it writes
        for (size_t I = 0; I < 6; ++I)
            if (E.Outputs[I].ToItem != -1) Linked |= 1u << I;
        Param = Linked;
        return okALU;
    }
    if (T == &typeid(TCounter)) {
        if (NI < 2 || NO > 32) return okGeneric;
        uint32_t Linked = 0;
        for (size_t I = 0; I < NO; ++I)
            if (E.Outputs[I].ToItem != -1) Linked |= 1u << I;
        Param = Linked;
        return okCounter;
    }
    if (T == &typeid(TGenerator)) return NO >= 1 ? okGenerator : okGeneric;
    if (T == &typeid(TNeuron)) return okNeuron;
    if (T == &typeid(TNode)) {
        // A node logs its unlinked pins; such a node keeps its own Calculate.
        if (NI < 1) return okGeneric;
        for (size_t I = 1; I < E.Inputs.size(); ++I)
            if (E.Inputs[I].FromItem == -1) return okGeneric;
        for (const TOutput& O : E.Outputs)
            if (O.ToItem == -1) return okGeneric;
        return okNode;
    }
    return SubschemeOperationKind(T, E, NI, NO);
}

#ifndef NDEBUG
std::vector<uint64_t> StructureSignature() {
    std::vector<uint64_t> Signature;
    uint64_t H = 0;
    auto Mix = [&H](uint64_t V) { H = (H ^ V) * 1099511628211ull; };
    for (auto& Item : Scheme) {
        TItem* E = Item.get();
        H = 1469598103934665603ull;
        Mix(reinterpret_cast<uintptr_t>(E));
        if (!E) {
            Signature.push_back(H);
            continue;
        }
        // Whether an element pulls its inputs is checked by every pass itself.
        Mix(reinterpret_cast<uintptr_t>(&typeid(*E)));
        Mix(E->Inputs.size());
        for (const TInput& In : E->Inputs) {
            Mix(static_cast<uint32_t>(In.FromItem));
            Mix(static_cast<uint32_t>(In.FromOutput));
        }
        Mix(E->Outputs.size());
        double Param = 0;
        Mix(OperationKind(*E, E->Inputs.size(), E->Outputs.size(), Param));
        Mix(std::bit_cast<uint64_t>(Param));
        Signature.push_back(H);
    }
    return Signature;
}
#endif

namespace {

// Whether an inline operation may leave some of its outputs unwritten.
bool WritesSomeOutputs(uint8_t Kind, uint32_t NOut) {
    switch (Kind) {
    case okALU:
    case okCounter:
        return true;
    case okNot:
    case okAnd:
    case okOr:
    case okGenerator:
        return NOut > 1;
    default:
        return false;
    }
}

// Whether an operation of the kind reads a parameter (a wire's coefficient, the outputs an ALU or
// a counter writes).
bool HasParam(uint8_t Kind) {
    return Kind == okWire || Kind == okWire1 || Kind == okALU || Kind == okCounter;
}

// A further input's link, as gathered and joined.
struct TLink {
    int32_t From, FromOutput;
};

// What one part of the gather collects: its elements' further links and pin values, in index
// order, and where they begin in the joined arrays.
struct TGatherPart {
    std::vector<TLink> Links;
    std::vector<double> InValues, OutValues;
    size_t LinkBase = 0, InBase = 0, OutBase = 0, Params = 0;
    bool Fail = false;
};

// An input entry whose source was still open when the walk emitted its reader (a feedback
// read): its slot is known once the walk is over.
struct TFixup {
    uint32_t Entry;
    int32_t From, FromOutput;
};

// Scratch arrays kept from build to build, so that a rebuild after an edit reuses memory
// already mapped.
struct TBuildScratch {
    std::vector<TGatherPart> Parts;
    TUnsetVector<TLink> Links;
    TUnsetVector<double> Param;  // per element: a wire's coefficient, the outputs an ALU or counter writes
    std::vector<uint32_t> Stack; // the open elements
    std::vector<TFixup> Fixups;
};

// One build: the plan, the elements, the parts its loops run in and what the stages pass on.
struct TBuild {
    TPlan& P;
    TBuildScratch& W; // the parts' threads fill this thread's arrays
    const std::unique_ptr<TItem>* Items;
    size_t N;
    unsigned Parts;
    size_t LinkCount = 0, InCount = 0, ParamCount = 0; // summed over the parts
    uint32_t Slots = 1;                                // slot 0 holds the 0 that unlinked inputs read
};

// Gathers each element's links, kind, pin counts and values, in index order (the order of the
// objects in memory), in parts on several threads: it reads objects all over the heap and fills
// arrays whose fresh pages cost more than the work. False when the scheme is left to the
// recursion (a missing element, a link past the array).
bool Gather(TBuild& B) {
    TPlan& P = B.P;
    TBuildScratch& W = B.W;
    const size_t N = B.N;
    const std::unique_ptr<TItem>* const Items = B.Items;
    if (W.Parts.size() < B.Parts) W.Parts.resize(B.Parts);
    auto& El = P.El;
    auto& Param = W.Param;
    P.Serials.resize(N);
    El.resize(N);
    Param.resize(N);
    ForParts(N, B.Parts, [&](unsigned T, size_t Begin, size_t End) {
        TGatherPart& Part = W.Parts[T];
        auto& Links = Part.Links;
        auto& InValues = Part.InValues;
        auto& OutValues = Part.OutValues;
        Links.clear();
        InValues.clear();
        OutValues.clear();
        Part.Params = 0;
        Part.Fail = true; // until the part is through
        const size_t Count = End - Begin;
        InValues.reserve(Count + Count / 2);
        OutValues.reserve(Count + Count / 2);
        for (size_t I = Begin; I < End; ++I) {
            // Each element waits on its object and then on its pin blocks: the objects a few
            // elements ahead are fetched first, their pin blocks once those have arrived.
            if (I + 16 < End)
                if (const TItem* A = Items[I + 16].get()) __builtin_prefetch(&A->SerialId);
            if (I + 8 < End)
                if (const TItem* A = Items[I + 8].get()) {
                    __builtin_prefetch(A->Inputs.data());
                    __builtin_prefetch(A->Outputs.data());
                }
            TItem* E = Items[I].get();
            if (!E) return;
            P.Serials[I] = E->SerialId;
            TEl& X = El[I];
            const bool Pulls = E->PullsInputs();
            const size_t NI = Pulls ? E->Inputs.size() : 0, NO = E->Outputs.size();
            if (NI > 0xffffffffu || NO > 0xffffffffu) return;
            double Pr = 0;
            X.Kind = OperationKind(*E, NI, NO, Pr);
            Param[I] = Pr;
            Part.Params += HasParam(X.Kind);
            X.Pulls = Pulls;
            X.ReadEarly = 0;
            X.State = sNone;
            X.NIn = static_cast<uint32_t>(NI);
            X.NOut = static_cast<uint32_t>(NO);
            X.InStart = static_cast<uint32_t>(Links.size()); // within the part until joined
            X.First = NI ? E->Inputs[0].FromItem : -1;
            X.FirstOut = NI ? E->Inputs[0].FromOutput : 0;
            for (size_t J = 0; J < NI; ++J) {
                const TInput& In = E->Inputs[J];
                // A link to nothing fails the pass where the recursion meets it; such a scheme is
                // left to the recursion (a source's output is checked as the walk finishes).
                if (In.FromItem >= 0 && static_cast<size_t>(In.FromItem) >= N) return;
                if (J > 0) Links.push_back({In.FromItem, In.FromOutput}); // the first is in the record
                InValues.push_back(In.Value);
            }
            for (const TOutput& O : E->Outputs)
                OutValues.push_back(O.Value);
        }
        Part.Fail = false;
    });
    for (unsigned T = 0; T < B.Parts; ++T) {
        TGatherPart& Part = W.Parts[T];
        if (Part.Fail) return false;
        Part.LinkBase = B.LinkCount;
        Part.InBase = B.InCount;
        B.LinkCount += Part.Links.size();
        B.InCount += Part.InValues.size();
        B.ParamCount += Part.Params;
    }
    return true;
}

// Joins the parts' further links in one array, each record's InStart rebased into it, and puts
// each element's first source into Step (-1: none), the first round of the doubling.
void JoinLinks(TBuild& B, int32_t* Step) {
    TBuildScratch& W = B.W;
    auto& El = B.P.El;
    auto& Links = W.Links;
    Links.resize(B.LinkCount);
    ForParts(B.N, B.Parts, [&](unsigned K, size_t Begin, size_t End) {
        const TGatherPart& Part = W.Parts[K];
        std::copy(Part.Links.begin(), Part.Links.end(),
                  Links.begin() + static_cast<ptrdiff_t>(Part.LinkBase));
        for (size_t I = Begin; I < End; ++I) {
            El[I].InStart += static_cast<uint32_t>(Part.LinkBase);
            Step[I] = El[I].First < 0 ? -1 : El[I].First;
        }
    });
}

// Doubles the first-input steps in A (T is as long, for scratch) until each record's Far is
// the element 32 steps down its chain: a step down a chain then fetches that one, so a chain
// stored in random order does not wait on each step.
void Doubling(TBuild& B, int32_t* A, int32_t* T) {
    for (int Round = 0; Round < 5; ++Round) { // two, four, eight, sixteen, thirty-two steps
        ForParts(B.N, B.Parts, [&](unsigned, size_t Begin, size_t End) {
            for (size_t I = Begin; I < End; ++I)
                T[I] = A[I] < 0 ? -1 : A[static_cast<size_t>(A[I])];
        });
        std::swap(A, T);
    }
    auto& El = B.P.El;
    ForParts(B.N, B.Parts, [&](unsigned, size_t Begin, size_t End) {
        for (size_t I = Begin; I < End; ++I)
            El[I].Far = A[I];
    });
}

// Sizes the arrays the walk fills and touches their pages in parts, on the threads that will
// read them most.
void PrepareWalk(TBuild& B) {
    TPlan& P = B.P;
    TBuildScratch& W = B.W;
    const size_t N = B.N, InCount = B.InCount, ParamCount = B.ParamCount;
    const unsigned Parts = B.Parts;
    P.Ops.resize(N);
    P.ItemOf.resize(N);
    P.Src.resize(InCount);
    P.Params.resize(ParamCount);
    ForParts(N, Parts, [&](unsigned K, size_t Begin, size_t End) {
        std::fill(P.Ops.begin() + static_cast<ptrdiff_t>(Begin), P.Ops.begin() + static_cast<ptrdiff_t>(End),
                  TOp{});
        std::fill(P.ItemOf.begin() + static_cast<ptrdiff_t>(Begin),
                  P.ItemOf.begin() + static_cast<ptrdiff_t>(End), 0u);
        const size_t SrcEnd = K + 1 < Parts ? W.Parts[K + 1].InBase : InCount;
        std::fill(P.Src.begin() + static_cast<ptrdiff_t>(W.Parts[K].InBase),
                  P.Src.begin() + static_cast<ptrdiff_t>(SrcEnd), 0u);
        const size_t PB = PartBegin(ParamCount, Parts, K), PE = PartBegin(ParamCount, Parts, K + 1);
        std::fill(P.Params.begin() + static_cast<ptrdiff_t>(PB),
                  P.Params.begin() + static_cast<ptrdiff_t>(PE), 0.0);
    });
}

// Walks the recursion's order on the records; each element becomes an operation as the walk
// finishes it. A source still open then (a feedback read) has no slot yet: its entry goes on
// the fix-up list. The element that descended into another is the one below it on the walk's
// stack. False when a link names an output its source does not have.
bool Walk(TBuild& B) {
    TPlan& P = B.P;
    TBuildScratch& W = B.W;
    const size_t N = B.N;
    const std::unique_ptr<TItem>* const Items = B.Items;
    auto& El = P.El;
    const auto& Links = W.Links;
    const auto& Param = W.Param;
    auto& Fixups = W.Fixups;
    Fixups.clear();
    auto& Stack = W.Stack;
    Stack.clear();
    uint32_t Ops = 0, Entries = 0, ParamsUsed = 0;
    uint32_t Slots = B.Slots; // kept in a register through the walk
    bool Bad = false;
    auto Emit = [&](uint32_t I, int32_t Parent) {
        TEl& X = El[I];
        X.State = sDone;
        X.Slot = Slots;
        X.InEntry = Entries;
        const uint32_t K = Ops++;
        const uint32_t NI = X.NIn, NO = X.NOut;
        const bool Inline = X.Kind != okGeneric;
        P.Ops[K] = {X.Kind, static_cast<uint8_t>(Inline ? NI : 0), static_cast<uint16_t>(Inline ? NO : 0)};
        P.ItemOf[K] = I;
        Slots += NO;
        for (uint32_t L = 0; L < NI; ++L) {
            const TLink Lk = L == 0 ? TLink{X.First, X.FirstOut} : Links[X.InStart + L - 1];
            uint32_t Entry = 0;
            if (Lk.From >= 0) {
                const TEl& S = El[static_cast<size_t>(Lk.From)];
                if (Lk.FromOutput < 0 || static_cast<uint32_t>(Lk.FromOutput) >= S.NOut) Bad = true;
                if (S.State == sDone)
                    Entry = S.Slot + static_cast<uint32_t>(Lk.FromOutput);
                else
                    Fixups.push_back({Entries, Lk.From, Lk.FromOutput});
            }
            P.Src[Entries++] = Entry;
        }
        if (HasParam(X.Kind)) P.Params[ParamsUsed++] = Param[I];
        if (!Inline || X.Kind == okNeuron) P.Generic.push_back({K, X.Pulls != 0, X.ReadEarly != 0});
        if (!Inline || X.Kind == okNeuron || X.Kind == okCounter || X.Kind == okGenerator) {
            P.PrefetchItem.push_back(I);
            P.PrefetchAt.push_back(Items[I].get());
            P.PrefetchSerial.push_back(P.Serials[I]);
            static_assert(sizeof(TGenerator) <= 256 && sizeof(TCounter) <= 256);
            P.PrefetchSpan.push_back(
                X.Kind == okGenerator ? TPlan::TPrefetchSpan{sizeof(TItem), sizeof(TGenerator) - 1}
                : X.Kind == okCounter ? TPlan::TPrefetchSpan{sizeof(TItem), sizeof(TCounter) - 1}
                                      : TPlan::TPrefetchSpan{0, sizeof(TItem)});
        }
        if (Inline && (X.ReadEarly || WritesSomeOutputs(X.Kind, NO))) P.FromElement.push_back(K);
        X.Parent = Parent; // its links are read
    };
    for (size_t R = 0; R < N && !Bad; ++R) {
        if (El[R].State != sNone) continue;
        El[R].State = sOpen;
        El[R].Cursor = 0;
        Stack.push_back(static_cast<uint32_t>(R));
        while (!Stack.empty()) {
            const uint32_t E = Stack.back();
            TEl& X = El[E];
            uint32_t J = X.Cursor;
            bool Descended = false;
            for (;; ++J) {
                int32_t F;
                if (J == 0) {
                    F = X.First;
                    if (X.Far >= 0) __builtin_prefetch(&El[static_cast<size_t>(X.Far)]);
                    if (X.NIn == 0) break;
                } else {
                    if (J >= X.NIn) break;
                    F = Links[X.InStart + J - 1].From;
                }
                if (F < 0) continue;
                TEl& S = El[static_cast<size_t>(F)];
                if (S.State == sNone) {
                    X.Cursor = J;
                    S.State = sOpen;
                    S.Cursor = 0;
                    Stack.push_back(static_cast<uint32_t>(F));
                    Descended = true;
                    break;
                }
                if (S.State == sOpen) S.ReadEarly = 1;
            }
            if (Descended) continue;
            const size_t Depth = Stack.size();
            Emit(E, Depth > 1 ? static_cast<int32_t>(Stack[Depth - 2]) : -1);
            Stack.pop_back();
            // The elements below are finished next, unless they descend again: fetch ahead.
            if (Depth > 25) {
                const uint32_t A = Stack[Depth - 25];
                __builtin_prefetch(&El[A], 1);
                __builtin_prefetch(&Param[A]);
                const TEl& Below = El[Stack[Depth - 13]];
                if (Below.NIn > 1) __builtin_prefetch(&Links[Below.InStart]);
            }
        }
    }
    B.Slots = Slots;
    return !Bad;
}

// Gives each feedback read its source's slot, now that every element has one. False when a
// link names an output its source does not have.
bool FixUps(TBuild& B) {
    TPlan& P = B.P;
    bool Bad = false;
    for (const TFixup& F : B.W.Fixups) {
        const TEl& S = P.El[static_cast<size_t>(F.From)];
        if (F.FromOutput < 0 || static_cast<uint32_t>(F.FromOutput) >= S.NOut) Bad = true;
        P.Src[F.Entry] = S.Slot + static_cast<uint32_t>(F.FromOutput);
    }
    return !Bad;
}

// Puts the gathered pin values where the walk put each element, in index order: the reads
// stream and the writes, independent of each other, overlap. Each part counts its outputs on
// the way, for their numbering.
void PlaceValues(TBuild& B) {
    TPlan& P = B.P;
    TBuildScratch& W = B.W;
    const auto& El = P.El;
    P.In.resize(B.InCount);
    P.Out.resize(B.Slots);
    P.Out[0] = 0;
    ForParts(B.N, B.Parts, [&](unsigned K, size_t Begin, size_t End) {
        TGatherPart& Part = W.Parts[K];
        double* In = P.In.data();
        double* Out = P.Out.data();
        const double* IV = Part.InValues.data();
        const double* OV = Part.OutValues.data();
        for (size_t I = Begin; I < End; ++I) {
            const TEl& X = El[I];
            double* D = In + X.InEntry;
            for (uint32_t J = 0; J < X.NIn; ++J)
                D[J] = *IV++;
            D = Out + X.Slot;
            for (uint32_t J = 0; J < X.NOut; ++J)
                D[J] = *OV++;
        }
        Part.OutBase = Part.OutValues.size();
    });
    for (unsigned K = 0, T = 0; K < B.Parts; ++K)
        T += static_cast<uint32_t>(std::exchange(W.Parts[K].OutBase, T));
}

// Numbers every output in index order (OutSlots, FirstOutput, OpFirstOutput) and maps each
// element to its operation.
void NumberOutputs(TBuild& B) {
    TPlan& P = B.P;
    TBuildScratch& W = B.W;
    const size_t N = B.N;
    const auto& El = P.El;
    P.PosOf.resize(N);
    P.FirstOutput.resize(N + 1);
    P.OutSlots.resize(B.Slots - 1);
    P.PendingMark.resize(N);
    ForParts(N, B.Parts, [&](unsigned K, size_t Begin, size_t End) {
        for (size_t Op = Begin; Op < End; ++Op)
            P.PosOf[P.ItemOf[Op]] = static_cast<uint32_t>(Op);
        std::fill(P.PendingMark.begin() + static_cast<ptrdiff_t>(Begin),
                  P.PendingMark.begin() + static_cast<ptrdiff_t>(End), uint8_t{0});
        auto T = static_cast<uint32_t>(W.Parts[K].OutBase);
        for (size_t I = Begin; I < End; ++I) {
            P.FirstOutput[I] = T;
            for (uint32_t J = 0; J < El[I].NOut; ++J)
                P.OutSlots[T++] = El[I].Slot + J;
        }
    });
    P.FirstOutput[N] = B.Slots - 1;
    const size_t NOps = P.Ops.size();
    P.OpFirstOutput.resize(NOps);
    ForParts(NOps, LoopParts(NOps), [&](unsigned, size_t Begin, size_t End) {
        for (size_t Op = Begin; Op < End; ++Op)
            P.OpFirstOutput[Op] = P.FirstOutput[P.ItemOf[Op]];
    });
}

// Empties the plan and stamps it for the scheme as it is.
void StartPlan(TPlan& P) {
    P.Recursive = false;
    P.Src.clear();
    P.PosOf.clear();
    P.In.clear();
    P.Out.clear();
    P.Params.clear();
    P.Ops.clear();
    P.ItemOf.clear();
    P.Generic.clear();
    P.PrefetchItem.clear();
    P.PrefetchAt.clear();
    P.PrefetchSerial.clear();
    P.PrefetchSpan.clear();
    P.FromElement.clear();
    P.Built = true;
    P.Fresh = false;
    P.Rebuilt = true;
    P.Version = CurrentDocument().StructureVersion;
    P.Size = Scheme.size();
    P.Data = Scheme.data();
#ifndef NDEBUG
    P.Signature = StructureSignature();
#endif
}

} // namespace

void BuildPlan(TPlan& P) {
    WriteBack(P); // what the old plan still holds goes to the elements it still fits
    StartPlan(P);
    const size_t N = Scheme.size();
    if (N > 0x7fffffff) {
        P.Recursive = true;
        return;
    }
    static thread_local TBuildScratch Scratch;
    TBuild B{P, Scratch, Scheme.data(), N, LoopParts(N)};
    if (!Gather(B)) {
        P.Recursive = true;
        return;
    }
    // The doubling runs in two arrays of the plan that are only filled after the walk: memory
    // the plan needs anyway, rather than fresh memory of its own.
    P.PosOf.resize(N);
    P.FirstOutput.resize(N + 1);
    int32_t* const A = reinterpret_cast<int32_t*>(P.PosOf.data());
    int32_t* const T = reinterpret_cast<int32_t*>(P.FirstOutput.data());
    JoinLinks(B, A);
    Doubling(B, A, T);
    PrepareWalk(B);
    const bool Linked = Walk(B);
    if (!FixUps(B) || !Linked) {
        P.Recursive = true;
        return;
    }
    PlaceValues(B);
    NumberOutputs(B);
    P.Pending.reserve(N); // the first pass lists most operations: no copies as it grows
    CurrentDocument().ValuesWrittenOutside = false;
}

} // namespace kelvo::compiled
