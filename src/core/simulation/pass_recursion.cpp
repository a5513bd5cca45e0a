// SPDX-License-Identifier: GPL-3.0-or-later
// The demand-driven recursion on an explicit work stack: the pass's contract, run as it is when
// the plan cannot be compiled, and by Process() and GetInputValues() on their own.
#include <vector>

#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/simulation/pass_plan.h"

namespace kelvo {

namespace {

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

} // namespace

TProcessState compiled::RecursivePass() {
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

} // namespace kelvo
