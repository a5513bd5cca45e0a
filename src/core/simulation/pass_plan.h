// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled plan of a pass, shared by its three parts: the recursion it falls back on
// (pass_recursion.cpp), the build (pass_build.cpp) and the run (pass_run.cpp). Not for use
// outside the pass: pass.h is its interface.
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
// Gates, wires, nodes, sockets, ALUs, counters, generators and neurons are computed inline; any
// other element gets its inputs written to its pins and its own Calculate called, and its
// outputs are copied to the slots. An inline operation whose inputs or outputs changed is noted
// as pending; its pins are written to its element at the end of the pass, or, after a deferred
// pass, when something is about to read or change the elements (SyncPinValues) or paints that
// one element (SyncItemPinValues).
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "core/model/parallel.h"
#include "core/simulation/pass.h"

namespace kelvo::compiled {

// The kinds up to okEmpty run in the pass's loop of simple operations: keep them first.
enum TOpKind : uint8_t {
    okNot1,  // a NOT gate with one input and one output
    okWire1, // a wire with one input and one output, the common case, without loops
    okUnit1, // the same with coefficient 1, which it then need not read
    okPass1, // a subscheme's port joined on both sides: its value passes unchanged
    okEmpty, // a subscheme's box: no pins, nothing to compute
    okNot,
    okAnd,
    okOr,
    okWire,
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

// The walk's state of an element.
enum : uint8_t { sNone, sOpen, sDone };

// An element's record: one per element, in index order, 32 bytes, so that what a step down a
// chain needs of an element is one load. The gather fills it with the element's links, kinds
// and pin counts; the doubling adds the element far down its chain; the walk uses it while the
// element is open and, as it emits the element, turns it into where the element's operation
// has its entries and slots (the members paired in a union are the same field before and after
// that point).
struct TEl {
    union {
        int32_t First;  // gathered: the source of its first pulled input (negative: none)
        int32_t Parent; // emitted: the element that descended into this one (-1 at the top level)
    };
    int32_t FirstOut; // that source's output
    union {
        int32_t Far;      // until emitted: the element 32 first-input steps down (-1 past the end)
        uint32_t InEntry; // emitted: its first input entry
    };
    uint32_t InStart; // its pulled inputs after the first, in the build's joined links
    union {
        uint32_t Cursor; // open on the walk: the input it is at
        uint32_t Slot;   // emitted: its first output slot
    };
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
    // in order, so that each element is fetched a few such operations ahead: the element's index
    // and its address when built. Counters and generators are known as the elements they were by
    // address and serial, which lie with their fields: their first line (the vtable's) is not
    // read. The span gives the first and last bytes of the element its operation reads, so that
    // the fetch ahead covers a kind's own fields.
    std::vector<uint32_t> PrefetchItem;
    std::vector<const void*> PrefetchAt;
    std::vector<uint64_t> PrefetchSerial;
    struct TPrefetchSpan {
        uint8_t First, Last;
    };
    std::vector<TPrefetchSpan> PrefetchSpan;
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
    std::vector<uint8_t> Mark; // write-back scratch, per element
    bool Complete = false;     // the last pass ran to its end
#ifndef NDEBUG
    std::vector<uint64_t> Signature;
#endif
};

// The current document's plan, made at its first pass; the structure version it was built for and
// whether pin values were written outside a pass live in the document beside it.
TPlan& CurrentPlan();

inline TOpInfo InfoOf(const TPlan& P, uint32_t K) {
    const uint32_t I = P.ItemOf[K];
    const TEl& X = P.El[I];
    return {static_cast<int32_t>(I), X.Parent, X.InEntry, X.NIn, X.Slot, X.NOut};
}

inline bool Differ(double A, double B) {
    return std::bit_cast<uint64_t>(A) != std::bit_cast<uint64_t>(B);
}

// The operation for an element with NI inputs read and NO outputs; Param gets a wire's
// coefficient, or the outputs an ALU or a counter writes.
uint8_t OperationKind(TItem& E, size_t NI, size_t NO, double& Param);

#ifndef NDEBUG
// Everything the plan is built from, hashed: a debug build checks it before every compiled pass
// so that a change made without StructureChanged() is caught where it happens.
std::vector<uint64_t> StructureSignature();
#endif

// Whether the plan was built for the scheme as it is.
bool PlanFits(const TPlan& P);
// Builds the plan for the scheme as it is (Recursive when the recursion must run instead).
void BuildPlan(TPlan& P);
// Runs one pass on a fitting plan.
TProcessState RunPlan(TPlan& P, TPinWrite Write);
// Writes operation I's input values, and its output values unless Outputs is false, to its
// element E.
void WritePins(const TPlan& P, const TOpInfo& I, TItem& E, bool Outputs = true);
// Writes the pins of every pending operation to its element.
void WriteBack(TPlan& P);
// The recursion's pass: every element not reached yet is processed, in index order.
TProcessState RecursivePass();

} // namespace kelvo::compiled
