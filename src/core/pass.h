// The simulation pass: the demand-driven recursion on an explicit work stack, and the compiled
// plan that runs the same pass over dense arrays of pin values while the structure is unchanged.
#pragma once

#include "item.h"

namespace kelvo {

// Processes Root and, first, every unprocessed source it depends on (Root must be psNone).
TProcessState ProcessFrom(TItem& Root);
// Pulls one element's input values, processing unprocessed sources first.
TProcessState PullInputValues(TItem& Item);
// One pass over the whole scheme, as ProcessItems answers it.
TProcessState PassOverScheme();
// After a pass that ran the compiled plan to its end, with nothing written since: output K of
// the element at index I is Values[Slots[T]], T counting every element's outputs in index order
// (Count in all; FirstOutput[I] is the element's first T, FirstOutput[Items] == Count), and
// Serials[I] is the element's SerialId. False otherwise; the elements hold the values then.
struct TCompiledOutputs {
    const double* Values = nullptr;
    const uint32_t* Slots = nullptr;
    size_t Count = 0;
    const uint64_t* Serials = nullptr;
    const uint32_t* FirstOutput = nullptr;
    size_t Items = 0;
};
bool CompiledPassOutputs(TCompiledOutputs& Outputs);

} // namespace kelvo
