#include "pass.h"

#include <unordered_set>
#include <vector>

#include "scheme.h"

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

// What a full pass did, step by step: which element it entered (from which index, with how
// many inputs), which link it followed at each input and whether that made it descend, and
// when it calculated an element. The order of these steps depends only on the links, so while
// every link is still the one recorded the same steps can be taken straight from the record.
enum TStepKind : int32_t { skEnter, skDescend, skRead, skCalculate };
struct TStep {
    TItem* Item;
    int32_t Kind;
    int32_t N;          // skEnter: the element's index; skDescend, skRead: the input
    int32_t From;       // skEnter: the input count; skDescend, skRead: the link
    int32_t FromOutput; // skEnter: whether the element pulls its inputs
};

struct TRecording {
    bool Valid = false;
    size_t SchemeSize = 0;
    std::vector<TStep> Steps;
} Recording;

std::vector<TStep>* Recorder = nullptr;

// Runs the work stack until it is back to Base entries.
TProcessState RunWork(size_t Base) {
    std::vector<TFrame>& Stack = WorkStack;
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
                    if (Recorder) {
                        Recorder->push_back(
                            {E, skDescend, static_cast<int32_t>(I), In.FromItem, In.FromOutput});
                        Recorder->push_back({Source, skEnter, In.FromItem,
                                             static_cast<int32_t>(Source->Inputs.size()),
                                             Source->PullsInputs() ? 1 : 0});
                    }
                    Descended = true;
                    break;
                }
                if (Recorder)
                    Recorder->push_back({E, skRead, static_cast<int32_t>(I), In.FromItem, In.FromOutput});
            }
            if (Descended) continue;
            if (E->Calculate() == psError) {
                E->ProcessState = psError;
                return Fail();
            }
            E->ProcessState = psDone;
            if (Recorder) Recorder->push_back({E, skCalculate, 0, 0, 0});
            Stack.pop_back();
        }
        return psDone;
    } catch (...) {
        return Fail();
    }
}

// The top-level loop of a pass from index First on: every element not reached yet is processed.
TProcessState LoopFrom(size_t First, TProcessState R) {
    for (size_t I = First; I < Scheme.size(); ++I) {
        TItem& Item = *Scheme[I];
        if (Item.ProcessState != psNone) continue;
        if (Recorder)
            Recorder->push_back({&Item, skEnter, static_cast<int32_t>(I),
                                 static_cast<int32_t>(Item.Inputs.size()), Item.PullsInputs() ? 1 : 0});
        Item.ProcessState = psProcessing;
        WorkStack.push_back({&Item, 0});
        R = RunWork(WorkStack.size() - 1);
        if (R == psError) break;
    }
    return R;
}

// Puts every state where the full pass would have it after the first K steps of the record:
// calculated elements done, those on the stack being processed, all others untouched.
void SettleStates(size_t K, const std::vector<TFrame>& Stack) {
    std::unordered_set<const TItem*> Done;
    for (size_t J = 0; J < K; ++J)
        if (Recording.Steps[J].Kind == skCalculate) Done.insert(Recording.Steps[J].Item);
    for (auto& Item : Scheme)
        Item->ProcessState = Done.count(Item.get()) ? psDone : psNone;
    for (const TFrame& F : Stack)
        F.Item->ProcessState = psProcessing;
}

// Takes the recorded steps while the scheme still matches them; at the first link that differs
// the pass goes on exactly where a full pass would be, with the same stack.
TProcessState Replay() {
    thread_local std::vector<TFrame> Stack;
    Stack.clear();
    size_t Root = 0;
    const std::vector<TStep>& Steps = Recording.Steps;
    size_t K = 0;
    auto Diverged = [&](bool AtRootEntry) {
        SettleStates(K, Stack);
        Recording.Valid = false;
        if (AtRootEntry) return LoopFrom(Root, K > 0 ? psDone : psNone);
        const size_t Base = WorkStack.size();
        for (const TFrame& F : Stack)
            WorkStack.push_back(F);
        if (RunWork(Base) == psError) return psError;
        return LoopFrom(Root + 1, psDone);
    };
    try {
        for (; K < Steps.size(); ++K) {
            const TStep& S = Steps[K];
            TItem* E = S.Item;
            switch (S.Kind) {
            case skEnter:
                if (Stack.empty()) Root = static_cast<size_t>(S.N);
                if (ItemAt(S.N) != E || E->Inputs.size() != static_cast<size_t>(S.From) ||
                    E->PullsInputs() != (S.FromOutput != 0))
                    return Diverged(Stack.empty());
                E->ProcessState = psProcessing;
                Stack.push_back({E, 0});
                break;
            case skDescend:
            case skRead: {
                TInput& In = E->Inputs[S.N]; // the input count was checked on entry
                Stack.back().Next = static_cast<uint32_t>(S.N);
                if (In.FromItem != S.From || In.FromOutput != S.FromOutput) return Diverged(false);
                if (S.Kind == skDescend) break;
                if (In.FromItem < 0) {
                    In.Value = 0;
                    break;
                }
                TOutput* Out = OutputAt(ItemAt(In.FromItem), In.FromOutput);
                if (!Out) {
                    SettleStates(K, Stack);
                    return psError;
                }
                In.Value = Out->Value;
                break;
            }
            case skCalculate:
                if (E->Calculate() == psError) {
                    SettleStates(K, Stack);
                    E->ProcessState = psError;
                    return psError;
                }
                E->ProcessState = psDone;
                Stack.pop_back();
                break;
            }
        }
        return psDone;
    } catch (...) {
        SettleStates(K, Stack);
        return psError;
    }
}

} // namespace

TProcessState ProcessFrom(TItem& Root) {
    Root.ProcessState = psProcessing;
    WorkStack.push_back({&Root, 0});
    return RunWork(WorkStack.size() - 1);
}

TProcessState PullInputValues(TItem& Item) {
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

TProcessState PassOverScheme() {
    if (Recording.Valid && Recording.SchemeSize == Scheme.size()) return Replay();
    ClearProcessedFlags();
    Recording.Valid = false;
    Recording.Steps.clear();
    Recorder = &Recording.Steps;
    TProcessState R = LoopFrom(0, psNone);
    Recorder = nullptr;
    Recording.SchemeSize = Scheme.size();
    Recording.Valid = R != psError && !Scheme.empty();
    return R;
}

} // namespace kelvo
