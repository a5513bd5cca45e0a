#include "pass.h"

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "document.h"
#include "elements/alu.h"
#include "elements/connector.h"
#include "elements/counter.h"
#include "elements/gates.h"
#include "elements/generator.h"
#include "elements/neuron.h"
#include "elements/node.h"
#include "elements/socket.h"
#include "parallel.h"
#include "scheme.h"

namespace kelvo {

void StructureChanged() {
    ++CurrentDocument().StructureVersion;
}

uint64_t StructureVersion() {
    return CurrentDocument().StructureVersion;
}

void PinValuesChanged() {
    CurrentDocument().ValuesWrittenOutside = true;
}

void SetAllProcessStates(TProcessState S) {
    // Epochs are drawn from one counter for all documents, so that an element moved from one
    // document to another never reads a state stamped in the other as current.
    static std::atomic<uint32_t> LastEpoch{1};
    TProcessEpoch& E = CurrentDocument().Epoch;
    E.StateOfEpoch = S;
    E.Epoch = LastEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
    if (E.Epoch != 0) return;
    // The counter wrapped: a stamp from long ago could read as current, so every state is set.
    E.Epoch = LastEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
    for (auto& Item : Scheme)
        if (Item) Item->ProcessState = S;
}

namespace {

// ---- the recursion ----------------------------------------------------------------------

enum class TPull { Read, NeedSource, Failed };

// Reads one input once its source is settled; asks for the source to be processed first when
// it has not been reached in this pass yet.
inline TPull PullInput(TInput& In, TItem*& Source) {
    if (In.FromItem < 0) {
        In.Value = 0;
        return TPull::Read;
    }
    Source = ItemAt(In.FromItem);
    if (!Source) return TPull::Failed;
    if (Source->ProcessState == psNone) return TPull::NeedSource;
    if (Source->ProcessState == psError) return TPull::Failed;
    TOutput* Out = OutputAt(Source, In.FromOutput);
    if (!Out) return TPull::Failed;
    In.Value = Out->Value;
    return TPull::Read;
}

struct TFrame {
    TItem* Item;
    uint32_t Next; // the input being pulled; resumed there once its source is done
};
thread_local std::vector<TFrame> WorkStack;

// Runs the work stack until it is back to Base entries.
TProcessState RunWork(size_t Base) {
    std::vector<TFrame>& Stack = WorkStack;
    CurrentDocument().ValuesWrittenOutside = true; // the compiled plan rereads what the recursion wrote
    auto Fail = [&] {
        Stack.resize(Base);
        return psError;
    };
    try {
        while (Stack.size() > Base) {
            TItem* E = Stack.back().Item;
            uint32_t I = Stack.back().Next;
            TItem* Source = nullptr;
            bool Descended = false;
            const size_t Pulled = E->PullsInputs() ? E->Inputs.size() : 0;
            for (; I < Pulled; ++I) {
                TInput& In = E->Inputs[I];
                TPull P = PullInput(In, Source);
                if (P == TPull::Failed) return Fail();
                if (P == TPull::NeedSource) {
                    Stack.back().Next = I;
                    Source->ProcessState = psProcessing;
                    Stack.push_back({Source, 0});
                    Descended = true;
                    break;
                }
            }
            if (Descended) continue;
            if (E->Calculate() == psError) {
                E->ProcessState = psError;
                return Fail();
            }
            E->ProcessState = psDone;
            Stack.pop_back();
        }
        return psDone;
    } catch (...) {
        return Fail();
    }
}

// The top-level loop of a pass: every element not reached yet is processed, in index order.
TProcessState RecursivePass() {
    TProcessState R = psNone;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        TItem& Item = *Scheme[I];
        if (Item.ProcessState != psNone) continue;
        Item.ProcessState = psProcessing;
        WorkStack.push_back({&Item, 0});
        R = RunWork(WorkStack.size() - 1);
        if (R == psError) break;
    }
    return R;
}

// ---- the compiled plan --------------------------------------------------------------------
//
// The order in which the recursion calculates the elements depends only on the links, so it is
// found once: the operations below are the elements in that order. Each operation reads its
// inputs from the output slots of their sources (slot 0 always holds 0, for inputs fed by
// nothing) and writes its own output slots. A source read before it is calculated in the pass
// (a feedback loop) gives its slot's previous value, as in the recursion. Every input of an
// element is read before its calculation; a source read then is either calculated already (and
// not again) or still waiting further up the chain, so reading all inputs right at the
// calculation gives the same values.
//
// Gates, wires, nodes, sockets, ALUs, counters, generators and neurons are computed inline; any other element
// gets its inputs written to its pins and its own Calculate called, and its outputs are copied to the slots.
// An inline operation whose inputs or outputs changed is noted as pending; its pins are written to its
// element at the end of the pass, or, after a deferred pass, when something is about to read or
// change the elements (SyncPinValues) or paints that one element (SyncItemPinValues).

enum TOpKind : uint8_t {
    okNot,
    okNot1, // a NOT gate with one input and one output
    okAnd,
    okOr,
    okWire,
    okWire1, // a wire with one input and one output, the common case, without loops
    okUnit1, // the same with coefficient 1, which it then need not read
    okNode,
    okSocket,
    okALU,
    okCounter,
    okGenerator,
    okNeuron,
    okGeneric
};

struct TOp {
    uint8_t Kind;
    uint8_t NIn;   // inline operations: inputs read
    uint16_t NOut; // inline operations: outputs
};

// An element's record. While the plan is built: its links, kinds and pins, gathered in index
// order, so that what a step down a chain needs of an element is one record, and the walk's
// state. Once built: where its operation's entries and slots are.
struct TEl {
    // The source of its first pulled input (negative: none) and that source's output, while
    // the plan is built; then the element that descended into this one (-1 at the top level).
    int32_t First, FirstOut;
    // The element 32 first-input steps down (-1 past the end), until the walk finishes this
    // one; then its first input entry.
    int32_t Far;
    uint32_t InStart; // its pulled inputs after the first, in the build's links
    uint32_t Slot;    // its first output slot, once finished; while open, the input it is at
    uint32_t NIn, NOut;
    uint8_t State, Kind, Pulls, ReadEarly;
};
static_assert(sizeof(TEl) == 32);

// What a failure or a write-back needs about an operation; not read by a pass otherwise.
struct TOpInfo {
    int32_t Item;
    int32_t Parent;     // the element that descended into this one; -1 at the top level
    uint32_t In, NIn;   // its input entries
    uint32_t Out, NOut; // its output slots
};

struct TPlan {
    bool Built = false;
    bool Recursive = false; // a link names no pin, or an element is missing: the recursion runs
    uint64_t Version = 0;
    size_t Size = 0;
    const void* Data = nullptr;
    // The arrays a build fills whole are left unset when sized: their pages are touched first
    // by the threads that fill them.
    TUnsetVector<TOp> Ops;
    TUnsetVector<uint32_t> Src;    // per input entry: the slot it reads
    TUnsetVector<double> In;       // per input entry: the value read last
    TUnsetVector<double> Out;      // per slot: the output's value
    TUnsetVector<double> Params;   // per wire: its coefficient; per ALU, counter: the outputs it writes
    TUnsetVector<uint32_t> ItemOf; // per operation: its element
    TUnsetVector<TEl> El;          // per element: its record
    TUnsetVector<uint32_t> PosOf;  // per element: its operation
    // Generic operations and neurons: whether each pulls its inputs (a neuron may stop doing so between
    // passes; that is checked before every pass) and whether it is read before it is calculated
    // (its outputs are then taken from the element first).
    struct TGeneric {
        uint32_t Op;
        bool Pulls, ReadEarly;
    };
    std::vector<TGeneric> Generic;
    // The operations that read their element (counters, generators, neurons, the generic ones),
    // in order: the element's index and, only to fetch it ahead, its address when built.
    std::vector<uint32_t> TouchItem;
    std::vector<const void*> TouchAt;
    std::vector<uint32_t> Pending;     // inline operations whose pins their elements do not hold yet
    TUnsetVector<uint8_t> PendingMark; // per operation: listed in Pending and not written since
    // Inline operations whose outputs a pass may leave as they were (an element read before it is
    // calculated, outputs that an ALU, a counter or a gate with several outputs does not write):
    // a fresh pass takes those outputs from the elements.
    std::vector<uint32_t> FromElement;
    // The outputs (in index order) that the last pass changed, some perhaps twice; every output
    // may have changed when AllOutputs is set (the first pass after a build or after values
    // written outside).
    std::vector<uint32_t> ChangedOutputs;
    bool AllOutputs = true;
    uint64_t Passes = 0; // compiled passes run to their end
    // The next pass is the first since values were written outside (the plan's own may be
    // stale): it takes what it needs from the elements and counts every operation it runs as
    // changed, instead of rereading every pin.
    bool Fresh = true;
    bool Rebuilt = true;                // no pass has run since the plan was built
    TUnsetVector<uint32_t> OutSlots;    // every output in index order: its slot
    TUnsetVector<uint64_t> Serials;     // per element: its SerialId
    TUnsetVector<uint32_t> FirstOutput; // per element: its first output in OutSlots
    // Per operation: its element's first output in OutSlots, so that noting changes reads
    // nothing of the element.
    TUnsetVector<uint32_t> OpFirstOutput;
    // Per entry of TouchItem: the element's SerialId, and the first and last bytes of the element
    // that its operation reads, so that the fetch ahead covers a kind's own fields. Counters and generators
    // are known as the elements they were by address and serial, which lie with their fields: their first
    // line (the vtable's) is not read.
    std::vector<uint64_t> TouchSerial;
    struct TTouchSpan {
        uint8_t First, Last;
    };
    std::vector<TTouchSpan> TouchSpan;
    std::vector<uint8_t> Mark; // write-back scratch, per element
    bool Complete = false;     // the last pass ran to its end
#ifndef NDEBUG
    std::vector<uint64_t> Signature;
#endif
};

// The current document's plan, made at its first pass.
TPlan& CurrentPlan() {
    std::shared_ptr<void>& Slot = CurrentDocument().PassPlan;
    if (!Slot) Slot = std::make_shared<TPlan>();
    return *static_cast<TPlan*>(Slot.get());
}

TOpInfo InfoOf(const TPlan& P, uint32_t K) {
    const uint32_t I = P.ItemOf[K];
    const TEl& X = P.El[I];
    return {static_cast<int32_t>(I), X.First, static_cast<uint32_t>(X.Far), X.NIn, X.Slot, X.NOut};
}

inline bool Differ(double A, double B) {
    return std::bit_cast<uint64_t>(A) != std::bit_cast<uint64_t>(B);
}

// Stores V when it differs: a steady pass then dirties no cache line of its values.
inline void Keep(double& Slot, double V, bool& Changed) {
    if (Differ(V, Slot)) [[unlikely]] {
        Slot = V;
        Changed = true;
    }
}

// The same for an output, which is also noted for the history.
inline void KeepOut(double& Slot, double V, bool& Changed, bool& OutChanged) {
    if (Differ(V, Slot)) [[unlikely]] {
        Slot = V;
        Changed = true;
        OutChanged = true;
    }
}

// Reads an inline operation's N inputs from their slots.
inline void ReadInputs(const double* V, const uint32_t* S, double* In, uint32_t N, bool& Changed) {
    for (uint32_t J = 0; J < N; ++J)
        Keep(In[J], V[S[J]], Changed);
}

// The operation for an element with NI inputs read and NO outputs; Param gets a wire's
// coefficient.
uint8_t KindOf(TItem& E, size_t NI, size_t NO, double& Param) {
    if (NI > 255 || NO > 65535) return okGeneric;
    // Compared by address: a class whose type_info were duplicated elsewhere would only be
    // computed through its own Calculate.
    const std::type_info* T = &typeid(E);
    if (T == &typeid(TNot)) return NI == 1 && NO == 1 ? okNot1 : NI >= 1 && NO >= 1 ? okNot : okGeneric;
    if (T == &typeid(TAnd)) return NO >= 1 ? okAnd : okGeneric;
    if (T == &typeid(TOr)) return NO >= 1 ? okOr : okGeneric;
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
    return okGeneric;
}

#ifndef NDEBUG
// Everything the plan is built from, hashed: a debug build checks it before every compiled pass
// so that a change made without StructureChanged() is caught where it happens.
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
        Mix(KindOf(*E, E->Inputs.size(), E->Outputs.size(), Param));
        Mix(std::bit_cast<uint64_t>(Param));
        Signature.push_back(H);
    }
    return Signature;
}
#endif

void WriteBack(TPlan& P);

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

void Build(TPlan& P) {
    WriteBack(P); // what the old plan still holds goes to the elements it still fits
    P.Recursive = false;
    P.Src.clear();
    P.PosOf.clear();
    P.In.clear();
    P.Out.clear();
    P.Params.clear();
    P.Ops.clear();
    P.ItemOf.clear();
    P.Generic.clear();
    P.TouchItem.clear();
    P.TouchAt.clear();
    P.TouchSerial.clear();
    P.TouchSpan.clear();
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
    const size_t N = Scheme.size();
    if (N > 0x7fffffff) {
        P.Recursive = true;
        return;
    }
    // The links, kinds and pin values, gathered in index order (the order of the objects in
    // memory); the walk in calculation order then touches only the links and kinds. What a step
    // down a chain needs of an element is one record, so that a step waits on one load. The
    // values go to the plan's arrays after the walk, again in index order. Everything but the
    // walk runs in parts on several threads: it reads objects all over the heap and fills
    // arrays whose fresh pages cost more than the work.
    enum : uint8_t { sNone, sOpen, sDone };
    struct TLink {
        int32_t From, FromOutput;
    };
    struct TFixup {
        uint32_t Entry;
        int32_t From, FromOutput;
    };
    // What one part gathers: its elements' further links and pin values, in index order.
    struct TPart {
        std::vector<TLink> Links;
        std::vector<double> InValues, OutValues;
        size_t LinkBase = 0, InBase = 0, OutBase = 0, Params = 0;
        bool Fail = false;
    };
    // Scratch arrays kept from build to build, so that a rebuild after an edit reuses memory
    // already mapped.
    static thread_local struct {
        std::vector<TPart> Parts;
        TUnsetVector<TLink> Links;
        TUnsetVector<double> Param; // per element: a wire's coefficient, the outputs an ALU or counter writes
        std::vector<uint32_t> Stack; // the open elements
        std::vector<TFixup> Fixups;
    } Scratch;
    auto& W = Scratch; // the parts' threads fill this thread's arrays
    const unsigned Parts = LoopParts(N);
    if (W.Parts.size() < Parts) W.Parts.resize(Parts);
    auto& El = P.El;
    auto& Param = W.Param;
    P.Serials.resize(N);
    El.resize(N);
    Param.resize(N);
    const std::unique_ptr<TItem>* const Items = Scheme.data();
    ForParts(N, Parts, [&](unsigned T, size_t Begin, size_t End) {
        TPart& Part = W.Parts[T];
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
            X.Kind = KindOf(*E, NI, NO, Pr);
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
    size_t LinkCount = 0, InCount = 0, ParamCount = 0;
    for (unsigned T = 0; T < Parts; ++T) {
        TPart& Part = W.Parts[T];
        if (Part.Fail) {
            P.Recursive = true;
            return;
        }
        Part.LinkBase = LinkCount;
        Part.InBase = InCount;
        LinkCount += Part.Links.size();
        InCount += Part.InValues.size();
        ParamCount += Part.Params;
    }
    auto& Links = W.Links;
    Links.resize(LinkCount);
    {
        // The further links join in one array; doubled in two arrays of the plan that are only
        // filled after the walk: memory the plan needs anyway, rather than fresh memory of its own.
        P.PosOf.resize(N);
        P.FirstOutput.resize(N + 1);
        int32_t* A = reinterpret_cast<int32_t*>(P.PosOf.data());
        int32_t* T = reinterpret_cast<int32_t*>(P.FirstOutput.data());
        ForParts(N, Parts, [&](unsigned K, size_t Begin, size_t End) {
            const TPart& Part = W.Parts[K];
            std::copy(Part.Links.begin(), Part.Links.end(),
                      Links.begin() + static_cast<ptrdiff_t>(Part.LinkBase));
            for (size_t I = Begin; I < End; ++I) {
                El[I].InStart += static_cast<uint32_t>(Part.LinkBase);
                A[I] = El[I].First < 0 ? -1 : El[I].First;
            }
        });
        for (int Round = 0; Round < 5; ++Round) { // two, four, eight, sixteen, thirty-two steps
            ForParts(N, Parts, [&](unsigned, size_t Begin, size_t End) {
                for (size_t I = Begin; I < End; ++I)
                    T[I] = A[I] < 0 ? -1 : A[static_cast<size_t>(A[I])];
            });
            std::swap(A, T);
        }
        ForParts(N, Parts, [&](unsigned, size_t Begin, size_t End) {
            for (size_t I = Begin; I < End; ++I)
                El[I].Far = A[I];
        });
    }
    // The recursion's order, walked on the gathered links; each element becomes an operation
    // as the walk finishes it. A source still open then (a feedback read) has no slot yet: its
    // entries are filled in at the end. The element that descended into another is the one
    // below it on the walk's stack. The arrays it fills are sized, and their pages touched, in
    // parts first.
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
    auto& Fixups = W.Fixups;
    Fixups.clear();
    auto& Stack = W.Stack;
    Stack.clear();
    uint32_t Slots = 1; // slot 0 holds the 0 that unlinked inputs read
    uint32_t Ops = 0, Entries = 0, ParamsUsed = 0;
    bool Bad = false; // a link names an output its source does not have
    auto Emit = [&](uint32_t I, int32_t Parent) {
        TEl& X = El[I];
        X.State = sDone;
        X.Slot = Slots;
        X.Far = static_cast<int32_t>(Entries);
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
            P.TouchItem.push_back(I);
            P.TouchAt.push_back(Items[I].get());
            P.TouchSerial.push_back(P.Serials[I]);
            static_assert(sizeof(TGenerator) <= 256 && sizeof(TCounter) <= 256);
            P.TouchSpan.push_back(
                X.Kind == okGenerator ? TPlan::TTouchSpan{sizeof(TItem), sizeof(TGenerator) - 1}
                : X.Kind == okCounter ? TPlan::TTouchSpan{sizeof(TItem), sizeof(TCounter) - 1}
                                      : TPlan::TTouchSpan{0, sizeof(TItem)});
        }
        if (Inline && (X.ReadEarly || WritesSomeOutputs(X.Kind, NO))) P.FromElement.push_back(K);
        X.First = Parent; // its links are read
    };
    for (size_t R = 0; R < N && !Bad; ++R) {
        if (El[R].State != sNone) continue;
        El[R].State = sOpen;
        El[R].Slot = 0;
        Stack.push_back(static_cast<uint32_t>(R));
        while (!Stack.empty()) {
            const uint32_t E = Stack.back();
            TEl& X = El[E];
            uint32_t J = X.Slot;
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
                    X.Slot = J;
                    S.State = sOpen;
                    S.Slot = 0;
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
                const TEl& B = El[Stack[Depth - 13]];
                if (B.NIn > 1) __builtin_prefetch(&Links[B.InStart]);
            }
        }
    }
    for (const TFixup& F : Fixups) {
        const TEl& S = El[static_cast<size_t>(F.From)];
        if (F.FromOutput < 0 || static_cast<uint32_t>(F.FromOutput) >= S.NOut) Bad = true;
        P.Src[F.Entry] = S.Slot + static_cast<uint32_t>(F.FromOutput);
    }
    if (Bad) {
        P.Recursive = true;
        return;
    }
    // The values go where the walk put each element, in index order: the reads stream and the
    // writes, independent of each other, overlap. Each part counts its outputs on the way, for
    // the numbering of every output in index order below.
    P.In.resize(InCount);
    P.Out.resize(Slots);
    P.Out[0] = 0;
    ForParts(N, Parts, [&](unsigned K, size_t Begin, size_t End) {
        TPart& Part = W.Parts[K];
        double* In = P.In.data();
        double* Out = P.Out.data();
        const double* IV = Part.InValues.data();
        const double* OV = Part.OutValues.data();
        for (size_t I = Begin; I < End; ++I) {
            const TEl& X = El[I];
            double* D = In + static_cast<uint32_t>(X.Far);
            for (uint32_t J = 0; J < X.NIn; ++J)
                D[J] = *IV++;
            D = Out + X.Slot;
            for (uint32_t J = 0; J < X.NOut; ++J)
                D[J] = *OV++;
        }
        Part.OutBase = Part.OutValues.size();
    });
    for (unsigned K = 0, T = 0; K < Parts; ++K)
        T += static_cast<uint32_t>(std::exchange(W.Parts[K].OutBase, T));
    P.PosOf.resize(N);
    P.FirstOutput.resize(N + 1);
    P.OutSlots.resize(Slots - 1);
    P.PendingMark.resize(N);
    ForParts(N, Parts, [&](unsigned K, size_t Begin, size_t End) {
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
    P.FirstOutput[N] = Slots - 1;
    const size_t NOps = P.Ops.size();
    P.OpFirstOutput.resize(NOps);
    ForParts(NOps, LoopParts(NOps), [&](unsigned, size_t Begin, size_t End) {
        for (size_t Op = Begin; Op < End; ++Op)
            P.OpFirstOutput[Op] = P.FirstOutput[P.ItemOf[Op]];
    });
    P.Pending.reserve(N); // the first pass lists most operations: no copies as it grows
    CurrentDocument().ValuesWrittenOutside = false;
}

bool PlanFits(const TPlan& P) {
    return P.Built && P.Version == CurrentDocument().StructureVersion && P.Size == Scheme.size() &&
           P.Data == Scheme.data();
}

// Writes operation I's input values, and its output values unless Outputs is false, to its
// element E.
void WritePins(const TPlan& P, const TOpInfo& I, TItem& E, bool Outputs = true) {
    for (uint32_t J = 0; J < I.NIn && J < E.Inputs.size(); ++J)
        E.Inputs[J].Value = P.In[I.In + J];
    if (Outputs)
        for (uint32_t J = 0; J < I.NOut && J < E.Outputs.size(); ++J)
            E.Outputs[J].Value = P.Out[I.Out + J];
}

// Writes the pins of every pending operation to its element. After a structure change (which
// the edits sync before, so only an edit made behind their back gets here with values pending) an
// element gets them only where it still stands at its index.
void WriteBack(TPlan& P) {
    if (P.Pending.empty()) return;
    const bool Fits = PlanFits(P) && !P.Recursive;
    auto Write = [&P, Fits](uint32_t K) {
        const TOpInfo I = InfoOf(P, K);
        if (!Fits && (static_cast<size_t>(I.Item) >= Scheme.size() || !Scheme[I.Item] ||
                      static_cast<size_t>(I.Item) >= P.Serials.size() ||
                      Scheme[I.Item]->SerialId != P.Serials[I.Item]))
            return;
        WritePins(P, I, *Scheme[I.Item]);
    };
    std::vector<uint32_t>& Pending = P.Pending;
    uint8_t* const Mark = P.PendingMark.data();
    // Many writes that jump about the element array (the first pass over a shuffled chain):
    // they are put in index order first, so that the elements are visited in the order they
    // lie in memory.
    if (Pending.size() >= 4096) {
        // Steps between elements far apart in the array; short steps either way keep to memory
        // already fetched or streamed.
        size_t Far = 0;
        for (size_t D = 1; D < Pending.size(); ++D) {
            const int64_t Step = int64_t{P.ItemOf[Pending[D]]} - P.ItemOf[Pending[D - 1]];
            Far += Step > 64 || Step < -64;
        }
        if (Far > Pending.size() / 16) {
            std::vector<uint8_t>& ByItem = P.Mark;
            ByItem.assign(P.PosOf.size(), 0);
            for (uint32_t K : Pending)
                if (Mark[K]) ByItem[P.ItemOf[K]] = 1;
            Pending.clear();
            for (size_t I = 0; I < ByItem.size(); ++I)
                if (ByItem[I]) Pending.push_back(P.PosOf[I]);
        }
    }
    // Each write waits on three loads in turn (the element's entry, the element, its pin blocks):
    // the elements a few writes ahead are fetched first, their pin blocks once those arrive.
    const size_t N = Pending.size();
    auto Ahead = [&](size_t D) -> const TItem* {
        const size_t I = P.ItemOf[Pending[D]];
        return I < Scheme.size() ? Scheme[I].get() : nullptr;
    };
    for (size_t D = 0; D < N; ++D) {
        if (D + 16 < N) __builtin_prefetch(Ahead(D + 16));
        if (D + 8 < N)
            if (const TItem* A = Ahead(D + 8)) {
                __builtin_prefetch(A->Inputs.data(), 1);
                __builtin_prefetch(A->Outputs.data(), 1);
            }
        const uint32_t K = Pending[D];
        if (!Mark[K]) continue; // painted on its own since
        Mark[K] = 0;
        Write(K);
    }
    Pending.clear();
}

// Notes the NOut outputs of operation K (as their numbers in index order) for the history.
inline void NoteOutputs(TPlan& P, uint32_t K, uint32_t NOut) {
    if (P.AllOutputs) return; // the reader looks at every output anyway
    const uint32_t T = P.OpFirstOutput[K];
    for (uint32_t J = 0; J < NOut; ++J)
        P.ChangedOutputs.push_back(T + J);
}

// Keeps one entry for each operation still pending: those written on their own since (the view
// syncs what it draws) are listed again when they change, and a long run without a full sync
// would otherwise grow the list on every pass.
void CompactPending(TPlan& P) {
    uint8_t* Mark = P.PendingMark.data();
    size_t W = 0;
    for (uint32_t K : P.Pending)
        if (Mark[K] == 1) {
            Mark[K] = 2; // kept once
            P.Pending[W++] = K;
        }
    P.Pending.resize(W);
    for (uint32_t K : P.Pending)
        Mark[K] = 1;
}

inline void NotePending(TPlan& P, uint32_t K) {
    if (P.PendingMark[K]) return;
    P.PendingMark[K] = 1;
    P.Pending.push_back(K);
    if (P.Pending.size() > 2 * P.Ops.size() + 4096) [[unlikely]]
        CompactPending(P);
}

// Operation K failed (its element gets State): every state and pin is put where the recursion
// leaves them. Operations before K are done; K and the chain above it are processing, each of
// those having read its inputs up to the one it descended through.
TProcessState FailAt(TPlan& P, uint32_t K, TProcessState State) {
    // The failed element has read its inputs and written no outputs. Another element's Calculate
    // wrote its own pins; an inline one has its inputs here, and its outputs as the element
    // should hold them unless this pass is fresh (then the element holds them, the plan not).
    if (P.Ops[K].Kind != okGeneric) {
        WritePins(P, InfoOf(P, K), *Scheme[P.ItemOf[K]], !P.Fresh);
        P.PendingMark[K] = 0;
    }
    WriteBack(P);
    SetAllProcessStates(psNone);
    for (uint32_t J = 0; J < K; ++J)
        Scheme[P.ItemOf[J]]->ProcessState = psDone;
    Scheme[P.ItemOf[K]]->ProcessState = State;
    for (uint32_t C = K; InfoOf(P, C).Parent >= 0; C = P.PosOf[InfoOf(P, C).Parent]) {
        const TOpInfo A = InfoOf(P, P.PosOf[InfoOf(P, C).Parent]);
        TItem& E = *Scheme[A.Item];
        E.ProcessState = psProcessing;
        // It descended through its first input from the child: the walk opens a source at the
        // first input that names it, or not through this element at all.
        const int32_t Child = static_cast<int32_t>(P.ItemOf[C]);
        for (uint32_t J = 0; J < A.NIn && J < E.Inputs.size() && E.Inputs[J].FromItem != Child; ++J)
            E.Inputs[J].Value = P.Out[P.Src[A.In + J]];
    }
    CurrentDocument().ValuesWrittenOutside = true;
    return psError;
}

// What a one-input, one-output operation K does when its values differ from what it holds, or
// in a fresh pass.
[[gnu::noinline]] void OneInOneOut(TPlan& P, uint32_t K, double X, double Y, double& In, double& Out,
                                   bool Fresh) {
    bool Changed = Fresh, OutChanged = false;
    Keep(In, X, Changed);
    KeepOut(Out, Y, Changed, OutChanged);
    if (Changed) NotePending(P, K);
    if (OutChanged) NoteOutputs(P, K, 1);
}

// Runs the one-input, one-output operations from K on, up to the first operation of another
// kind (returned), in a loop of their own: they are most of a large scheme, and the pass's main
// loop has too many variables to keep theirs in registers.
[[gnu::always_inline]] inline uint32_t RunSimple(TPlan& P, uint32_t K, bool Fresh, const uint32_t*& SrcAt,
                                                 double*& InAt, double*& OutAt, const double*& ParAt) {
    const TOp* const Ops = P.Ops.data();
    const uint32_t NOps = static_cast<uint32_t>(P.Ops.size());
    const double* const V = P.Out.data();
    const uint32_t* S = SrcAt;
    double* In = InAt;
    double* O = OutAt;
    const double* Par = ParAt;
    // Read through volatile: the optimiser would otherwise drop the multiplication by one and
    // with it the quieting of a signalling NaN that the wire's own Calculate does.
    static const volatile double TheOne = 1.0;
    const double One = TheOne;
    for (; K < NOps; ++K, ++S, ++In, ++O) {
        const uint8_t Kind = Ops[K].Kind;
        if (Kind != okNot1 && Kind != okWire1 && Kind != okUnit1) break;
        const double X = V[*S];
        // A unit wire still multiplies, so that its value has the bits its Calculate gives.
        const double Y = Kind == okNot1 ? (X < Logical1Bottom ? 1 : 0) : X * (Kind == okUnit1 ? One : *Par++);
        if (Fresh || Differ(X, *In) || Differ(Y, *O)) [[unlikely]]
            OneInOneOut(P, K, X, Y, *In, *O, Fresh);
    }
    SrcAt = S;
    InAt = In;
    OutAt = O;
    ParAt = Par;
    return K;
}

TProcessState RunPlan(TPlan& P, TPinWrite Write) {
    for (const TPlan::TGeneric& G : P.Generic)
        if (Scheme[P.ItemOf[G.Op]]->PullsInputs() != G.Pulls) {
            Build(P); // what it pulls decides the order
            return P.Recursive ? RecursivePass() : RunPlan(P, Write);
        }
    if (CurrentDocument().ValuesWrittenOutside) {
        WriteBack(P);
        P.Fresh = true;
    }
    const bool Fresh = P.Fresh;
    P.AllOutputs = Fresh || P.Rebuilt;
    P.Rebuilt = false;
    P.ChangedOutputs.clear();
    if (Fresh) {
        for (uint32_t K : P.FromElement) {
            const TOpInfo I = InfoOf(P, K);
            const TItem& E = *Scheme[I.Item];
            for (uint32_t J = 0; J < I.NOut && J < E.Outputs.size(); ++J)
                P.Out[I.Out + J] = E.Outputs[J].Value;
        }
        CurrentDocument().ValuesWrittenOutside = false;
    }
    for (const TPlan::TGeneric& G : P.Generic) {
        if (!G.ReadEarly) continue;
        const TOpInfo I = InfoOf(P, G.Op);
        TItem& E = *Scheme[I.Item];
        bool Held = false, OutChanged = false; // a value it took since the last pass is a change
        for (uint32_t J = 0; J < I.NOut && J < E.Outputs.size(); ++J)
            KeepOut(P.Out[I.Out + J], E.Outputs[J].Value, Held, OutChanged);
        if (OutChanged) NoteOutputs(P, G.Op, I.NOut);
    }
    const TOp* Ops = P.Ops.data();
    const uint32_t NOps = static_cast<uint32_t>(P.Ops.size());
    const uint32_t* S = P.Src.data();
    double* In = P.In.data();
    double* const V = P.Out.data();
    double* O = V + 1;
    const double* Par = P.Params.data();
    // The elements that operations read lie anywhere in memory: each one is fetched a few such
    // operations ahead, with its entry in the element array.
    const uint32_t* const TouchItem = P.TouchItem.data();
    const void* const* const TouchAt = P.TouchAt.data();
    const size_t Touches = P.TouchItem.size();
    const uint64_t* const TouchSerial = P.TouchSerial.data();
    const TPlan::TTouchSpan* const TouchSpan = P.TouchSpan.data();
    const std::unique_ptr<TItem>* const Items = Scheme.data();
    size_t Touch = 0;
    // Answers the element's index, which saves reading the operation's information.
    auto Touched = [&]() -> uint32_t {
        constexpr size_t Ahead = 6;
        if (Touch + Ahead < Touches) {
            __builtin_prefetch(Items + TouchItem[Touch + Ahead]);
            const char* A = static_cast<const char*>(TouchAt[Touch + Ahead]);
            const TPlan::TTouchSpan Span = TouchSpan[Touch + Ahead];
            __builtin_prefetch(A + Span.First);
            __builtin_prefetch(A + Span.Last);
        }
        return TouchItem[Touch++];
    };
    // The element at I (the touch just answered) as a T, nullptr when it is not one (replaced
    // unannounced): the one the plan was built for, known without its vtable, or another T.
    auto ElementAs = [&]<class T>(uint32_t I) -> T* {
        TItem* E = Items[I].get();
        if (E == TouchAt[Touch - 1] && E->SerialId == TouchSerial[Touch - 1]) [[likely]]
            return static_cast<T*>(E);
        return E && typeid(*E) == typeid(T) ? static_cast<T*>(E) : nullptr;
    };
    for (uint32_t K = 0; K < NOps; ++K) {
        const TOp Op = Ops[K];
        bool Changed = Fresh, OutChanged = false;
        switch (Op.Kind) {
        case okNot1:
        case okWire1:
        case okUnit1: {
            const uint32_t End = RunSimple(P, K, Fresh, S, In, O, Par);
            K = End - 1;
            continue;
        }
        case okNot: {
            const double X = V[S[0]];
            const double Y = X < Logical1Bottom ? 1 : 0;
            Keep(In[0], X, Changed);
            KeepOut(O[0], Y, Changed, OutChanged);
            if (Op.NIn > 1) [[unlikely]] // read, though unused, as the recursion reads them
                ReadInputs(V, S + 1, In + 1, Op.NIn - 1, Changed);
            break;
        }
        case okAnd:
        case okOr: {
            bool Any = false, All = true;
            for (uint32_t J = 0; J < Op.NIn; ++J) {
                const double X = V[S[J]];
                Keep(In[J], X, Changed);
                const bool One = X >= Logical1Bottom;
                Any = Any || One;
                All = All && One;
            }
            const double Y = (Op.Kind == okAnd ? All : Any) ? 1 : 0;
            KeepOut(O[0], Y, Changed, OutChanged);
            break;
        }
        case okWire:
        case okNode: {
            ReadInputs(V, S, In, Op.NIn, Changed);
            const double X = In[0];
            for (uint32_t J = 1; J < Op.NIn; ++J)
                if (X - In[J] > MinKZ) return FailAt(P, K, psError);
            const double Y = Op.Kind == okWire ? X * *Par++ : X;
            for (uint32_t J = 0; J < Op.NOut; ++J) {
                KeepOut(O[J], Y, Changed, OutChanged);
            }
            break;
        }
        case okALU: {
            ReadInputs(V, S, In, Op.NIn, Changed);
            int32_t F = 0;
            if (!ALUResult(In, F)) return FailAt(P, K, psError);
            double Out[6] = {O[0], O[1], O[2], O[3], O[4], O[5]};
            ALUOutputs(F, Out, static_cast<uint32_t>(*Par++));
            for (uint32_t J = 0; J < 6; ++J) {
                KeepOut(O[J], Out[J], Changed, OutChanged);
            }
            break;
        }
        case okCounter: {
            // Its own state stays in the element; only the pins are on the dense values.
            ReadInputs(V, S, In, Op.NIn, Changed);
            TCounter* const E = ElementAs.operator()<TCounter>(Touched());
            if (!E) return FailAt(P, K, psError); // replaced unannounced
            const uint32_t Linked = static_cast<uint32_t>(*Par++);
            const int32_t Count = CounterCount(*E, In[0], In[1], Op.NOut);
            for (uint32_t J = 0; J < Op.NOut; ++J)
                if ((Linked >> J) & 1) KeepOut(O[J], CounterBit(Count, J), Changed, OutChanged);
            break;
        }
        case okGenerator: {
            ReadInputs(V, S, In, Op.NIn, Changed);
            TGenerator* const E = ElementAs.operator()<TGenerator>(Touched());
            if (!E) return FailAt(P, K, psError);
            double Y = O[0];
            if (!GeneratorStep(*E, Y)) return FailAt(P, K, psError);
            KeepOut(O[0], Y, Changed, OutChanged); // any further outputs keep their values
            break;
        }
        case okNeuron: {
            // Its parameters and outputs forced onto it are the element's own.
            ReadInputs(V, S, In, Op.NIn, Changed);
            TItem& E = *Scheme[Touched()];
            if (typeid(E) != typeid(TNeuron)) return FailAt(P, K, psError); // replaced unannounced
            auto& N = static_cast<TNeuron&>(E);
            bool Held = false; // the element holds its outputs: nothing to write back for them
            if (N.IgnoreInputs && !N.SumForced) {
                for (uint32_t J = 0; J < Op.NOut && J < N.Outputs.size(); ++J)
                    KeepOut(O[J], N.Outputs[J].Value, Held, OutChanged);
                break;
            }
            // Outputs may have been forced onto it since the last pass: they are written to
            // the element itself, as its Calculate does.
            const double Y = NeuronValue(N, In, Op.NIn);
            for (uint32_t J = 0; J < Op.NOut; ++J) {
                KeepOut(O[J], Y, Held, OutChanged);
                if (J < N.Outputs.size()) N.Outputs[J].Value = Y;
            }
            break;
        }
        case okSocket:
            ReadInputs(V, S, In, Op.NIn, Changed);
            for (uint32_t J = 0; J < Op.NOut; ++J) {
                KeepOut(O[J], In[J], Changed, OutChanged);
            }
            break;
        default: {
            Touched();
            const TOpInfo I = InfoOf(P, K);
            TItem& E = *Scheme[I.Item];
            for (uint32_t J = 0; J < I.NIn; ++J) {
                In[J] = V[S[J]];
                if (J < E.Inputs.size()) E.Inputs[J].Value = In[J];
            }
            TProcessState R;
            try {
                R = E.Calculate();
            } catch (...) {
                return FailAt(P, K, psProcessing);
            }
            if (R == psError) return FailAt(P, K, psError);
            bool Held = false;
            for (uint32_t J = 0; J < I.NOut && J < E.Outputs.size(); ++J)
                KeepOut(O[J], E.Outputs[J].Value, Held, OutChanged);
            if (OutChanged) [[unlikely]]
                NoteOutputs(P, K, I.NOut);
            S += I.NIn;
            In += I.NIn;
            O += I.NOut;
            continue;
        }
        }
        if (Changed) [[unlikely]]
            NotePending(P, K);
        if (OutChanged) [[unlikely]]
            NoteOutputs(P, K, Op.NOut);
        S += Op.NIn;
        In += Op.NIn;
        O += Op.NOut;
    }
    if (Write == TPinWrite::AtOnce) WriteBack(P);
    SetAllProcessStates(psDone);
    P.Fresh = false;
    P.Complete = true;
    ++P.Passes;
    return psDone;
}

} // namespace

bool CompiledPassOutputs(TCompiledOutputs& Outputs) {
    TPlan& Plan = CurrentPlan();
    if (!Plan.Complete || CurrentDocument().ValuesWrittenOutside || !PlanFits(Plan) || Plan.Recursive)
        return false;
    Outputs.Values = Plan.Out.data();
    Outputs.Slots = Plan.OutSlots.data();
    Outputs.Count = Plan.OutSlots.size();
    Outputs.Serials = Plan.Serials.data();
    Outputs.FirstOutput = Plan.FirstOutput.data();
    Outputs.Items = Plan.Serials.size();
    Outputs.Pass = Plan.Passes;
    static const uint32_t NoneChanged = 0; // an empty list is still a list
    Outputs.Changed = Plan.AllOutputs               ? nullptr
                      : Plan.ChangedOutputs.empty() ? &NoneChanged
                                                    : Plan.ChangedOutputs.data();
    Outputs.ChangedCount = Plan.AllOutputs ? 0 : Plan.ChangedOutputs.size();
    return true;
}

void SyncPinValues() {
    TPlan& Plan = CurrentPlan();
    WriteBack(Plan);
}

size_t PendingPinEntries() {
    TPlan& Plan = CurrentPlan();
    return Plan.Pending.size();
}

void SyncItemPinValues(int32_t Index) {
    TPlan& Plan = CurrentPlan();
    if (Plan.Pending.empty()) return;
    if (!PlanFits(Plan) || Plan.Recursive) return WriteBack(Plan);
    if (Index < 0 || static_cast<size_t>(Index) >= Plan.PosOf.size()) return;
    const uint32_t K = Plan.PosOf[static_cast<size_t>(Index)];
    if (!Plan.PendingMark[K]) return;
    Plan.PendingMark[K] = 0;
    WritePins(Plan, InfoOf(Plan, K), *Scheme[static_cast<size_t>(Index)]);
}

TProcessState ProcessFrom(TItem& Root) {
    SyncPinValues();
    Root.ProcessState = psProcessing;
    WorkStack.push_back({&Root, 0});
    return RunWork(WorkStack.size() - 1);
}

TProcessState PullInputValues(TItem& Item) {
    SyncPinValues();
    CurrentDocument().ValuesWrittenOutside = true;
    for (TInput& In : Item.Inputs) {
        TItem* Source = nullptr;
        TPull P = PullInput(In, Source);
        if (P == TPull::NeedSource) {
            if (Source->Process() == psError) return psError;
            P = PullInput(In, Source);
        }
        if (P == TPull::Failed) return psError;
    }
    return psDone;
}

std::string CheckPlanStructure() {
#ifndef NDEBUG
    TPlan& Plan = CurrentPlan();
    if (!PlanFits(Plan)) return "Ok";
    const auto Now = StructureSignature();
    if (Now == Plan.Signature) return "Ok";
    size_t I = 0;
    while (I < Now.size() && I < Plan.Signature.size() && Now[I] == Plan.Signature[I])
        ++I;
    return "element " + std::to_string(I) + " changed without StructureChanged()";
#else
    return "Ok";
#endif
}

TProcessState PassOverScheme(TPinWrite Write) {
    TPlan& Plan = CurrentPlan();
    Plan.Complete = false;
    SetAllProcessStates(psNone);
    if (!PlanFits(Plan)) Build(Plan);
#ifndef NDEBUG
    else if (const auto Now = StructureSignature(); Now != Plan.Signature) {
        size_t I = 0;
        while (I < Now.size() && Now[I] == Plan.Signature[I])
            ++I;
        std::fprintf(stderr, "kelvo: element %zu (%s) changed without StructureChanged()\n", I,
                     Scheme[I]->ItemType().c_str());
        std::abort();
    }
#endif
    if (Plan.Recursive) return RecursivePass();
    if (Scheme.empty()) return psNone;
    return RunPlan(Plan, Write);
}

} // namespace kelvo
