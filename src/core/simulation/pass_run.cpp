// SPDX-License-Identifier: GPL-3.0-or-later
// Running the compiled plan: one pass over the operations, the write-back of the pins it left
// pending, and the failure that puts every state and pin where the recursion would have left it.
#include <typeinfo>
#include <vector>

#include "core/elements/alu.h"
#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/generator.h"
#include "core/elements/neuron.h"
#include "core/elements/node.h"
#include "core/elements/socket.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/simulation/pass_plan.h"

namespace kelvo::compiled {

namespace {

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

} // namespace

void WritePins(const TPlan& P, const TOpInfo& I, TItem& E, bool Outputs) {
    for (uint32_t J = 0; J < I.NIn && J < E.Inputs.size(); ++J)
        E.Inputs[J].Value = P.In[I.In + J];
    if (Outputs)
        for (uint32_t J = 0; J < I.NOut && J < E.Outputs.size(); ++J)
            E.Outputs[J].Value = P.Out[I.Out + J];
}

// After a structure change (which the edits sync before, so only an edit made behind their
// back gets here with values pending) an element gets its pins only where it still stands at its
// index.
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

namespace {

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
    for (; K < NOps; ++K) {
        const uint8_t Kind = Ops[K].Kind;
        if (Kind >= okEmpty) {
            if (Kind != okEmpty) break;
            continue; // a box has no pins
        }
        const double X = V[*S];
        // A unit wire still multiplies, so that its value has the bits its Calculate gives.
        const double Y = Kind == okNot1    ? NotValue(X)
                         : Kind == okPass1 ? X
                                           : WireOutput(X, Kind == okUnit1 ? One : *Par++);
        if (Fresh || Differ(X, *In) || Differ(Y, *O)) [[unlikely]]
            OneInOneOut(P, K, X, Y, *In, *O, Fresh);
        ++S;
        ++In;
        ++O;
    }
    SrcAt = S;
    InAt = In;
    OutAt = O;
    ParAt = Par;
    return K;
}

// Whether every generic operation's element still pulls its inputs as when the plan was built.
// The elements lie anywhere in memory: each is fetched a few checks ahead, its entry in the
// element array first.
bool PullsAsBuilt(const TPlan& P) {
    const size_t N = P.Generic.size();
    for (size_t G = 0; G < N; ++G) {
        if (G + 16 < N) __builtin_prefetch(Scheme.data() + P.ItemOf[P.Generic[G + 16].Op]);
        if (G + 8 < N) __builtin_prefetch(Scheme[P.ItemOf[P.Generic[G + 8].Op]].get());
        if (Scheme[P.ItemOf[P.Generic[G].Op]]->PullsInputs() != P.Generic[G].Pulls) return false;
    }
    return true;
}

} // namespace

TProcessState RunPlan(TPlan& P, TPinWrite Write) {
    if (!PullsAsBuilt(P)) {
        BuildPlan(P); // what it pulls decides the order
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
    const uint32_t* const PrefetchItem = P.PrefetchItem.data();
    const void* const* const PrefetchAt = P.PrefetchAt.data();
    const size_t Prefetches = P.PrefetchItem.size();
    const uint64_t* const PrefetchSerial = P.PrefetchSerial.data();
    const TPlan::TPrefetchSpan* const PrefetchSpan = P.PrefetchSpan.data();
    const std::unique_ptr<TItem>* const Items = Scheme.data();
    const TEl* const El = P.El.data();
    size_t Next = 0; // the next entry of the prefetch list
    // Answers the index of the element the operation at hand reads, and fetches the element
    // Ahead such operations further on.
    auto ElementPrefetchingAhead = [&]() -> uint32_t {
        constexpr size_t Ahead = 6;
        if (Next + Ahead < Prefetches) {
            __builtin_prefetch(Items + PrefetchItem[Next + Ahead]);
            __builtin_prefetch(El + PrefetchItem[Next + Ahead]); // its record, for the generic ones
            const char* A = static_cast<const char*>(PrefetchAt[Next + Ahead]);
            const TPlan::TPrefetchSpan Span = PrefetchSpan[Next + Ahead];
            __builtin_prefetch(A + Span.First);
            __builtin_prefetch(A + Span.Last);
        }
        return PrefetchItem[Next++];
    };
    // The element at I (the one just answered) as a T, nullptr when it is not one (replaced
    // unannounced): the one the plan was built for, known without its vtable, or another T.
    auto ElementAs = [&]<class T>(uint32_t I) -> T* {
        TItem* E = Items[I].get();
        if (E == PrefetchAt[Next - 1] && E->SerialId == PrefetchSerial[Next - 1]) [[likely]]
            return static_cast<T*>(E);
        return E && typeid(*E) == typeid(T) ? static_cast<T*>(E) : nullptr;
    };
    for (uint32_t K = 0; K < NOps; ++K) {
        const TOp Op = Ops[K];
        bool Changed = Fresh, OutChanged = false;
        auto InAt = [In](size_t J) { return In[J]; };
        switch (Op.Kind) {
        case okNot1:
        case okWire1:
        case okUnit1:
        case okPass1:
        case okEmpty: {
            const uint32_t End = RunSimple(P, K, Fresh, S, In, O, Par);
            K = End - 1;
            continue;
        }
        case okNot: {
            const double X = V[S[0]];
            Keep(In[0], X, Changed);
            KeepOut(O[0], NotValue(X), Changed, OutChanged);
            if (Op.NIn > 1) [[unlikely]] // read, though unused, as the recursion reads them
                ReadInputs(V, S + 1, In + 1, Op.NIn - 1, Changed);
            break;
        }
        case okAnd:
        case okOr: {
            ReadInputs(V, S, In, Op.NIn, Changed);
            const double Y = Op.Kind == okAnd ? AndValue(Op.NIn, InAt) : OrValue(Op.NIn, InAt);
            KeepOut(O[0], Y, Changed, OutChanged);
            break;
        }
        case okWire:
        case okNode: {
            ReadInputs(V, S, In, Op.NIn, Changed);
            double Y = 0;
            const bool Agree =
                Op.Kind == okWire ? WireValue(Op.NIn, InAt, *Par++, Y) : NodeValue(Op.NIn, InAt, Y);
            if (!Agree) return FailAt(P, K, psError);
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
            TCounter* const E = ElementAs.operator()<TCounter>(ElementPrefetchingAhead());
            if (!E) return FailAt(P, K, psError); // replaced unannounced
            const uint32_t Linked = static_cast<uint32_t>(*Par++);
            const int32_t Count = CounterCount(*E, In[0], In[1], Op.NOut);
            for (uint32_t J = 0; J < Op.NOut; ++J)
                if ((Linked >> J) & 1) KeepOut(O[J], CounterBit(Count, J), Changed, OutChanged);
            break;
        }
        case okGenerator: {
            ReadInputs(V, S, In, Op.NIn, Changed);
            TGenerator* const E = ElementAs.operator()<TGenerator>(ElementPrefetchingAhead());
            if (!E) return FailAt(P, K, psError);
            double Y = O[0];
            if (!GeneratorStep(*E, Y)) return FailAt(P, K, psError);
            KeepOut(O[0], Y, Changed, OutChanged); // any further outputs keep their values
            break;
        }
        case okNeuron: {
            // Its parameters and outputs forced onto it are the element's own.
            ReadInputs(V, S, In, Op.NIn, Changed);
            TItem& E = *Scheme[ElementPrefetchingAhead()];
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
            SocketStep(Op.NOut, InAt, [&](size_t J, double Y) { KeepOut(O[J], Y, Changed, OutChanged); });
            break;
        default: {
            ElementPrefetchingAhead();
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

} // namespace kelvo::compiled
