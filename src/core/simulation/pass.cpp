// SPDX-License-Identifier: GPL-3.0-or-later
// The pass's interface: the structure and value notices, one pass over the scheme, and the
// values a deferred pass leaves in the plan. The recursion, the plan's build and its run have
// files of their own (pass_recursion.cpp, pass_build.cpp, pass_run.cpp).
#include "core/simulation/pass.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/simulation/pass_plan.h"

namespace kelvo {

using compiled::CurrentPlan;

compiled::TPlan& compiled::CurrentPlan() {
    std::shared_ptr<void>& Slot = CurrentDocument().PassPlan;
    if (!Slot) Slot = std::make_shared<TPlan>();
    return *static_cast<TPlan*>(Slot.get());
}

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

bool compiled::PlanFits(const TPlan& P) {
    return P.Built && P.Version == CurrentDocument().StructureVersion && P.Size == Scheme.size() &&
           P.Data == Scheme.data();
}

bool CompiledPassOutputs(TCompiledOutputs& Outputs) {
    const compiled::TPlan& Plan = CurrentPlan();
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
    // Called before every edit report: nothing to do unless a plan holds pending values.
    const std::shared_ptr<void>& Slot = CurrentDocument().PassPlan;
    if (!Slot) return;
    auto& Plan = *static_cast<compiled::TPlan*>(Slot.get());
    if (!Plan.Pending.empty()) compiled::WriteBack(Plan);
}

size_t PendingPinEntries() {
    return CurrentPlan().Pending.size();
}

void SyncItemPinValues(int32_t Index) {
    compiled::TPlan& Plan = CurrentPlan();
    if (Plan.Pending.empty()) return;
    if (!PlanFits(Plan) || Plan.Recursive) return WriteBack(Plan);
    if (Index < 0 || static_cast<size_t>(Index) >= Plan.PosOf.size()) return;
    const uint32_t K = Plan.PosOf[static_cast<size_t>(Index)];
    if (!Plan.PendingMark[K]) return;
    Plan.PendingMark[K] = 0;
    WritePins(Plan, InfoOf(Plan, K), *Scheme[static_cast<size_t>(Index)]);
}

std::string CheckPlanStructure() {
#ifndef NDEBUG
    compiled::TPlan& Plan = CurrentPlan();
    if (!PlanFits(Plan)) return "Ok";
    const auto Now = compiled::StructureSignature();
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
    compiled::TPlan& Plan = CurrentPlan();
    Plan.Complete = false;
    SetAllProcessStates(psNone);
    if (!PlanFits(Plan)) BuildPlan(Plan);
#ifndef NDEBUG
    else if (const auto Now = compiled::StructureSignature(); Now != Plan.Signature) {
        size_t I = 0;
        while (I < Now.size() && Now[I] == Plan.Signature[I])
            ++I;
        std::fprintf(stderr, "kelvo: element %zu (%s) changed without StructureChanged()\n", I,
                     Scheme[I]->ItemType().c_str());
        std::abort();
    }
#endif
    if (Plan.Recursive) return compiled::RecursivePass();
    if (Scheme.empty()) return psNone;
    return RunPlan(Plan, Write);
}

} // namespace kelvo
