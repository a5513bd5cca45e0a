// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation pass: the demand-driven recursion on an explicit work stack, and the compiled
// plan that runs the same pass over dense arrays of pin values while the structure is unchanged.
#pragma once

#include <string>

#include "core/model/item.h"

namespace kelvo {

// Processes Root and, first, every unprocessed source it depends on (Root must be psNone).
TProcessState ProcessFrom(TItem& Root);
// Pulls one element's input values, processing unprocessed sources first.
TProcessState PullInputValues(TItem& Item);
// Whether a pass leaves every pin value in the element objects (AtOnce), or leaves the values of
// the simple elements in the compiled plan until they are read (Deferred), which saves a write to
// every element whose pins changed: the editor's run and the runner's passes.
enum class TPinWrite { AtOnce, Deferred };
// One pass over the whole scheme, as ProcessItems answers it.
TProcessState PassOverScheme(TPinWrite Write = TPinWrite::AtOnce);
// Writes the pin values a deferred pass left in the plan to the elements. Whatever reads or
// changes the elements' pins outside a pass calls it first: the edits and their reports (scheme
// edit, undo steps), the records (every pin's text), the recursion, the drawing of the scheme,
// and the editor on every input event. Cheap when nothing is pending.
void SyncPinValues();
// The same for the element at Index alone (the view, before drawing it).
void SyncItemPinValues(int32_t Index);
// Entries on the list of operations whose values wait in the plan (for tests).
size_t PendingPinEntries();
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
    // The compiled passes run to their end so far, this one included: a reader that saw pass
    // Pass - 1 may look at Changed alone, the outputs (as T, some perhaps twice) whose values
    // this pass changed, unless Changed is nullptr (any output may have changed).
    uint64_t Pass = 0;
    const uint32_t* Changed = nullptr;
    size_t ChangedCount = 0;
};
bool CompiledPassOutputs(TCompiledOutputs& Outputs);
// A debug build: "Ok" when the plan, if it counts as up to date, was built from the structure the
// scheme has now, else the first element changed without StructureChanged(). Always "Ok" in a
// release build.
std::string CheckPlanStructure();

} // namespace kelvo
