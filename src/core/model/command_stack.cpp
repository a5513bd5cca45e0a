// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/command_stack.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

#include "core/elements/neural_net.h"
#include "core/model/document.h"
#include "core/model/edit.h"
#include "core/model/item.h"
#include "core/model/parallel.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"
#include "support/translate.h"

namespace kelvo {

TCommandStack& CommandStack = detail::MainDocumentObject.Commands;

namespace {
// Counted whole although copies share their arrays until one changes: a step may outlive the rest.
size_t DatasetBytes(const TDatasetCopy& D) {
    return D ? D->Bytes() : 0;
}

bool SameDataset(const TTrainingDataset& A, const TTrainingDataset& B) {
    if (A.size() != B.size()) return false;
    return A.empty() || A == B;
}

// A copy of the net's training data (sharing its arrays); nullptr for another element or a net
// without any.
TDatasetCopy DatasetOf(const TItem& Item) {
    return Item.CopyDataBeside();
}

void SetDataset(TItem& Item, const TDatasetCopy& D) {
    Item.SetDataBeside(D);
}
} // namespace

size_t TEditStep::Bytes() const {
    size_t B = sizeof(TEditStep) + Caption.capacity();
    for (const TRecordAt& R : Removed)
        B += sizeof(TRecordAt) + R.Record.capacity() + DatasetBytes(R.Dataset);
    for (const TRecordAt& R : Added)
        B += sizeof(TRecordAt) + R.Record.capacity() + DatasetBytes(R.Dataset);
    for (const TChangedRecord& C : Changed)
        B += sizeof(TChangedRecord) + C.Old.capacity() + C.New.capacity() + DatasetBytes(C.OldDataset) +
             DatasetBytes(C.NewDataset);
    return B;
}

std::string ElementsText(size_t N) {
    // One element has no number and a word of its own in a translation ("element", not "elements").
    if (N == 1) return Translate("CommandStack.One", "элемента");
    return IntToStr(static_cast<int64_t>(N)) + " " +
           (N % 10 == 1 && N % 100 != 11 ? Translate("CommandStack", "элемента")
                                         : Translate("CommandStack", "элементов"));
}

std::string DescribeStep(const TEditStep& Step) {
    const auto Is = [](const std::string& Record, const char* Keyword) {
        return StartsWith(Record, std::string(Keyword) + " ");
    };
    if (Step.Removed.empty() && Step.Added.size() == 1) {
        if (Is(Step.Added[0].Record, "Connector")) return Translate("CommandStack", "соединение");
        if (Is(Step.Added[0].Record, "Bus")) return Translate("CommandStack", "рисование шины");
    }
    if (!Step.Removed.empty() && Step.Added.empty())
        return Translate("CommandStack", "удаление ") + ElementsText(Step.Removed.size());
    if (Step.Removed.empty() && !Step.Added.empty())
        return Translate("CommandStack", "добавление ") + ElementsText(Step.Added.size());
    if (Step.Removed.empty() && Step.Added.empty())
        return Translate("CommandStack", "изменение ") + ElementsText(Step.Changed.size());
    return Translate("CommandStack", "правка схемы");
}

namespace {
// Elements replaced by equal ones at the same places (a net rebuilt as it was): no change.
bool SameRecords(const TEditStep& Step) {
    if (Step.CountBefore != Step.CountAfter || Step.Removed.size() != Step.Added.size()) return false;
    for (const TChangedRecord& C : Step.Changed)
        if (C.DatasetChanged || C.Before != C.After || C.Old != C.New) return false;
    for (size_t K = 0; K < Step.Removed.size(); ++K)
        if (Step.Removed[K].Index != Step.Added[K].Index || Step.Removed[K].Record != Step.Added[K].Record)
            return false;
    return true;
}
} // namespace

namespace {
// Runs Fn over [0, N) in chunks on several threads when N is large. Writing records only reads
// the elements, so the chunks are independent.
template <class TFn> void InChunks(size_t N, TFn&& Fn) {
    ForParts(N, LoopParts(N), [&Fn](unsigned, size_t From, size_t To) { Fn(From, To); });
}
} // namespace

bool TCommandStack::Begin() {
    SyncPinValues();
    if (FOpen) return false;
    FOpen = true;
    FTouched.clear();
    FFirstNew = NextSerialId;
    FCountBefore = Scheme.size();
    FRenumbered = false;
    FCurToBefore = {};
    FBeforeToCur = {};
    if (!VerifyTouched) return true;
    FIds.resize(Scheme.size());
    FRecords.resize(Scheme.size());
    InChunks(Scheme.size(), [this](size_t From, size_t To) {
        for (size_t I = From; I < To; ++I) {
            FIds[I] = Scheme[I]->SerialId;
            FRecords[I] = Scheme[I]->AsString();
        }
    });
    FDatasets.clear();
    for (auto& Item : Scheme)
        if (TDatasetCopy D = DatasetOf(*Item)) FDatasets.emplace(Item->SerialId, std::move(D));
    return true;
}

void TCommandStack::Cancel() {
    FOpen = false;
    FIds = {};
    FRecords = {};
    FDatasets.clear();
    FTouched.clear();
    FCurToBefore = {};
    FBeforeToCur = {};
    FRenumbered = false;
}

void TCommandStack::Check() {
    FLastCheck = CheckLinkInvariant();
#ifndef NDEBUG
    if (FLastCheck != "Ok") std::cerr << "Link invariant broken: " << FLastCheck << "\n";
#endif
}

int32_t TCommandStack::CurToBefore(size_t Cur) const {
    if (!FRenumbered) return Cur < FCountBefore ? static_cast<int32_t>(Cur) : -1;
    return Cur < FCurToBefore.size() ? FCurToBefore[Cur] : -1;
}

std::string TCommandStack::RecordAsBefore(TItem& Item) {
    if (!FRenumbered) return Item.AsString();
    // Not yet changed, so it names only elements that were there before.
    const auto ToBefore = [this](int32_t V) { return V >= 0 ? CurToBefore(static_cast<size_t>(V)) : -1; };
    const auto ToCur = [this](int32_t V) {
        return V >= 0 && static_cast<size_t>(V) < FBeforeToCur.size() ? FBeforeToCur[static_cast<size_t>(V)]
                                                                      : -1;
    };
    RenumberReferences(Item, ToBefore);
    std::string R = Item.AsString();
    RenumberReferences(Item, ToCur);
    return R;
}

void TCommandStack::Touch(int32_t Index) {
    if (!FOpen) return;
    TItem* Item = ItemAt(Index);
    if (!Item || Item->SerialId >= FFirstNew) return;
    auto [It, Fresh] = FTouched.try_emplace(Item->SerialId);
    if (!Fresh) return;
    TTouched& T = It->second;
    T.Current = Index;
    T.Before = CurToBefore(static_cast<size_t>(Index));
    T.Record = RecordAsBefore(*Item);
    T.Dataset = DatasetOf(*Item);
}

bool TCommandStack::Touched(const TItem* Item) const {
    return FOpen && Item && FTouched.count(Item->SerialId) > 0;
}

void TCommandStack::Touch(const TItem* Item) {
    if (!FOpen || !Item || Item->SerialId >= FFirstNew || FTouched.count(Item->SerialId)) return;
    Touch(ItemIndex(Item));
}

void TCommandStack::BeforeRemoveAndInsert(const std::vector<int32_t>& Map, size_t NewSize) {
    if (!FOpen) return;
    const size_t M = Map.size();
    bool Drops = false, Identity = NewSize >= M;
    for (size_t I = 0; I < M; ++I) {
        Drops = Drops || Map[I] < 0;
        Identity = Identity && Map[I] == static_cast<int32_t>(I);
    }
    if (Drops) {
        // The removed elements and those whose references to them are cut.
        for (size_t I = 0; I < M; ++I)
            if (Map[I] < 0) Touch(static_cast<int32_t>(I));
        for (size_t I = 0; I < M; ++I) {
            if (Map[I] < 0) continue;
            bool Cut = false;
            RenumberReferences(*Scheme[I], [&](int32_t V) {
                Cut = Cut || V < 0 || static_cast<size_t>(V) >= M || Map[static_cast<size_t>(V)] < 0;
                return V;
            });
            if (Cut) Touch(static_cast<int32_t>(I));
        }
    }
    for (auto& [Id, T] : FTouched) {
        if (T.Gone) continue;
        const int32_t To =
            T.Current >= 0 && static_cast<size_t>(T.Current) < M ? Map[static_cast<size_t>(T.Current)] : -1;
        T.Gone = To < 0;
        T.Current = To;
    }
    if (Identity) return; // elements appended after the others: numbers kept
    if (!FRenumbered) {
        FCurToBefore.assign(M, -1);
        for (size_t I = 0; I < M && I < FCountBefore; ++I)
            FCurToBefore[I] = static_cast<int32_t>(I);
        FBeforeToCur.resize(FCountBefore);
        for (size_t B = 0; B < FCountBefore; ++B)
            FBeforeToCur[B] = static_cast<int32_t>(B);
        FRenumbered = true;
    }
    std::vector<int32_t> Next(NewSize, -1);
    for (size_t I = 0; I < M; ++I) {
        const int32_t B = CurToBefore(I);
        if (Map[I] >= 0) Next[static_cast<size_t>(Map[I])] = B;
        if (B >= 0) FBeforeToCur[static_cast<size_t>(B)] = Map[I];
    }
    FCurToBefore = std::move(Next);
}

namespace {
bool SameDatasetCopy(const TDatasetCopy& A, const TDatasetCopy& B) {
    static const std::vector<TTrainingRecord> None;
    return SameDataset(A ? *A : None, B ? *B : None);
}

// The first difference of two steps, "" when they hold the same.
std::string StepDifference(const TEditStep& A, const TEditStep& B) {
    if (A.CountBefore != B.CountBefore || A.CountAfter != B.CountAfter) return "element counts differ";
    const auto Records = [](const std::vector<TRecordAt>& X, const std::vector<TRecordAt>& Y,
                            const char* What) -> std::string {
        for (size_t K = 0; K < std::max(X.size(), Y.size()); ++K) {
            if (K >= X.size() || K >= Y.size() || X[K].Index != Y[K].Index || X[K].Record != Y[K].Record ||
                !SameDatasetCopy(X[K].Dataset, Y[K].Dataset))
                return std::string(What) + " element " + IntToStr(K < X.size() ? X[K].Index : Y[K].Index) +
                       ": " + (K < X.size() ? X[K].Record : Y[K].Record);
        }
        return "";
    };
    if (std::string R = Records(A.Removed, B.Removed, "removed"); !R.empty()) return R;
    if (std::string R = Records(A.Added, B.Added, "added"); !R.empty()) return R;
    for (size_t K = 0; K < std::max(A.Changed.size(), B.Changed.size()); ++K) {
        const TChangedRecord* X = K < A.Changed.size() ? &A.Changed[K] : nullptr;
        const TChangedRecord* Y = K < B.Changed.size() ? &B.Changed[K] : nullptr;
        if (X && Y && X->Before == Y->Before && X->After == Y->After && X->Old == Y->Old &&
            X->New == Y->New && X->DatasetChanged == Y->DatasetChanged &&
            SameDatasetCopy(X->OldDataset, Y->OldDataset) && SameDatasetCopy(X->NewDataset, Y->NewDataset))
            continue;
        const TChangedRecord* Z = X ? X : Y;
        return "changed element " + IntToStr(Z->After) + ": " + Z->Old + " -> " + Z->New;
    }
    return "";
}
} // namespace

TEditStep TCommandStack::TouchedStep() {
    const size_t NB = FCountBefore, NA = Scheme.size();
    TEditStep Step;
    Step.CountBefore = static_cast<int32_t>(NB);
    Step.CountAfter = static_cast<int32_t>(NA);
    std::vector<const TTouched*> Gone, Stayed;
    for (auto& [Id, T] : FTouched)
        (T.Gone ? Gone : Stayed).push_back(&T);
    std::sort(Gone.begin(), Gone.end(),
              [](const TTouched* A, const TTouched* B) { return A->Before < B->Before; });
    std::sort(Stayed.begin(), Stayed.end(),
              [](const TTouched* A, const TTouched* B) { return A->Current < B->Current; });
    for (const TTouched* T : Gone)
        Step.Removed.push_back({T->Before, T->Record, T->Dataset});
    // Added elements, and the numbering in which the records of the elements that stay are
    // compared: added elements take the numbers after the last one before.
    std::vector<int32_t> AddedAt;
    if (!FRenumbered) {
        for (size_t I = NB; I < NA; ++I)
            AddedAt.push_back(static_cast<int32_t>(I));
    } else {
        for (size_t I = 0; I < NA; ++I)
            if (CurToBefore(I) < 0) AddedAt.push_back(static_cast<int32_t>(I));
    }
    std::vector<int32_t> Common;
    if (FRenumbered) {
        Common.resize(NA);
        int32_t NextAdded = static_cast<int32_t>(NB);
        for (size_t I = 0; I < NA; ++I) {
            const int32_t B = CurToBefore(I);
            Common[I] = B >= 0 ? B : NextAdded++;
        }
    }
    const auto ToCommon = [&](int32_t V) {
        return V >= 0 && static_cast<size_t>(V) < NA ? Common[static_cast<size_t>(V)] : -1;
    };
    const auto FromCommon = [&](int32_t V) -> int32_t {
        if (V < 0) return -1;
        if (static_cast<size_t>(V) < NB) return FBeforeToCur[static_cast<size_t>(V)];
        const size_t K = static_cast<size_t>(V) - NB;
        return K < AddedAt.size() ? AddedAt[K] : -1;
    };
    for (const TTouched* T : Stayed) {
        TItem& Item = *Scheme[static_cast<size_t>(T->Current)];
        std::string Now;
        if (FRenumbered) {
            RenumberReferences(Item, ToCommon);
            Now = Item.AsString();
            RenumberReferences(Item, FromCommon);
        } else {
            Now = Item.AsString();
        }
        TDatasetCopy NowData = DatasetOf(Item);
        const bool DataChanged = Item.KeepsDataBeside() && !SameDatasetCopy(T->Dataset, NowData);
        if (Now == T->Record && !DataChanged) continue;
        TChangedRecord C;
        C.Before = T->Before;
        C.After = T->Current;
        C.Old = T->Record;
        C.New = FRenumbered ? Item.AsString() : std::move(Now);
        if (DataChanged) {
            C.DatasetChanged = true;
            C.OldDataset = T->Dataset;
            C.NewDataset = std::move(NowData);
        }
        Step.Changed.push_back(std::move(C));
    }
    for (int32_t I : AddedAt)
        Step.Added.push_back(
            {I, Scheme[static_cast<size_t>(I)]->AsString(), DatasetOf(*Scheme[static_cast<size_t>(I)])});
    return Step;
}

bool TCommandStack::Commit(const std::string& Caption) {
    if (!FOpen) return false;
    // An action opened on the stack itself rather than through a TEdit: what it reported may have
    // moved, so the area index is rebuilt once the step shows that something changed.
    const bool Renumbered = FRenumbered;
    const std::vector<uint64_t> Ids = std::move(FIds);
    std::vector<std::string> Before = std::move(FRecords);
    const std::unordered_map<uint64_t, TDatasetCopy> Datasets = std::move(FDatasets);
    FIds = {};
    FRecords = {};
    FDatasets.clear();
    if (VerifyTouched) Check();
    TEditStep Step = TouchedStep();
    if (!VerifyTouched) {
        // Only the elements the step holds can have broken links.
        std::vector<int32_t> At;
        At.reserve(Step.Changed.size() + Step.Added.size());
        for (const TChangedRecord& C : Step.Changed)
            At.push_back(C.After);
        for (const TRecordAt& R : Step.Added)
            At.push_back(R.Index);
        FLastCheck = CheckLinksAt(At);
#ifndef NDEBUG
        if (FLastCheck != "Ok") std::cerr << "Link invariant broken: " << FLastCheck << "\n";
#endif
    }
    if (VerifyTouched && Ids.size() == FCountBefore) {
        TEditStep Full = FullStep(Ids, std::move(Before), Datasets);
        FLastTouchCheck = StepDifference(Full, Step);
        if (FLastTouchCheck.empty()) {
            FLastTouchCheck = "Ok";
        } else {
            FLastTouchCheck = "Changed without being reported: " + FLastTouchCheck;
            std::cerr << FLastTouchCheck << "\n";
            Step = std::move(Full);
        }
    }
    FOpen = false;
    FTouched.clear();
    FCurToBefore = {};
    FBeforeToCur = {};
    FRenumbered = false;
    if (Step.Empty() || SameRecords(Step)) {
        if (Renumbered) SchemeGeometryChanged();
        return false;
    }
    SchemeGeometryChanged();
    Step.Caption = Caption.empty() ? DescribeStep(Step) : Caption;
    Push(std::move(Step));
    SchemeChanged = true;
    Notify();
    return true;
}

// The step found by comparing every element with its record at Begin.
TEditStep TCommandStack::FullStep(const std::vector<uint64_t>& Ids, std::vector<std::string> Before,
                                  const std::unordered_map<uint64_t, TDatasetCopy>& Datasets) {
    const auto DatasetBefore = [&](size_t B) -> TDatasetCopy {
        auto It = Datasets.find(Ids[B]);
        return It == Datasets.end() ? nullptr : It->second;
    };
    const size_t NB = Ids.size(), NA = Scheme.size();
    TEditStep Step;
    Step.CountBefore = static_cast<int32_t>(NB);
    Step.CountAfter = static_cast<int32_t>(NA);

    // Before index of every element now present, -1 for an added one. Elements usually keep
    // their places, so only the part between the common head and tail needs a look-up.
    std::vector<int32_t> AfterToBefore(NA, -1);
    size_t Head = 0;
    while (Head < NB && Head < NA && Scheme[Head]->SerialId == Ids[Head]) {
        AfterToBefore[Head] = static_cast<int32_t>(Head);
        ++Head;
    }
    size_t Tail = 0;
    while (Tail < NB - Head && Tail < NA - Head && Scheme[NA - 1 - Tail]->SerialId == Ids[NB - 1 - Tail]) {
        AfterToBefore[NA - 1 - Tail] = static_cast<int32_t>(NB - 1 - Tail);
        ++Tail;
    }
    std::vector<char> Survives(NB, 0);
    for (size_t B = 0; B < Head; ++B)
        Survives[B] = 1;
    for (size_t B = NB - Tail; B < NB; ++B)
        Survives[B] = 1;
    bool Ordered = true;
    if (Head + Tail < NA) {
        std::unordered_map<uint64_t, int32_t> Where;
        Where.reserve(NB - Head - Tail);
        for (size_t B = Head; B < NB - Tail; ++B)
            Where.emplace(Ids[B], static_cast<int32_t>(B));
        int32_t Last = -1;
        for (size_t I = Head; I < NA - Tail; ++I) {
            auto It = Where.find(Scheme[I]->SerialId);
            if (It == Where.end()) continue;
            AfterToBefore[I] = It->second;
            Survives[static_cast<size_t>(It->second)] = 1;
            Ordered = Ordered && It->second > Last;
            Last = It->second;
        }
    }

    if (!Ordered || FLastCheck != "Ok") {
        // Elements changed places, or the links are broken so that renumbering would lose them:
        // the step keeps the whole scheme on both sides.
        for (size_t B = 0; B < NB; ++B)
            Step.Removed.push_back({static_cast<int32_t>(B), std::move(Before[B]), DatasetBefore(B)});
        for (size_t I = 0; I < NA; ++I)
            Step.Added.push_back({static_cast<int32_t>(I), Scheme[I]->AsString(), DatasetOf(*Scheme[I])});
    } else {
        for (size_t B = 0; B < NB; ++B)
            if (!Survives[B])
                Step.Removed.push_back({static_cast<int32_t>(B), std::move(Before[B]), DatasetBefore(B)});
        // The records of the elements that stay are compared in the before numbering: added
        // elements take the numbers after the last one before.
        const bool SameNumbers = Head == NB;
        std::vector<int32_t> Common(NA), Back;
        if (!SameNumbers) {
            int32_t NextAdded = static_cast<int32_t>(NB);
            Back.assign(NB + NA, -1);
            for (size_t I = 0; I < NA; ++I) {
                Common[I] = AfterToBefore[I] >= 0 ? AfterToBefore[I] : NextAdded++;
                Back[static_cast<size_t>(Common[I])] = static_cast<int32_t>(I);
            }
            const auto ToCommon = [&](int32_t V) {
                return V >= 0 && static_cast<size_t>(V) < NA ? Common[static_cast<size_t>(V)] : -1;
            };
            for (auto& Item : Scheme)
                RenumberReferences(*Item, ToCommon);
        }
        std::vector<char> Differs(NA, 0);
        InChunks(NA, [&](size_t From, size_t To) {
            for (size_t I = From; I < To; ++I) {
                const int32_t B = AfterToBefore[I];
                if (B < 0) continue;
                // A net whose training data alone changed has changed too.
                const TItem& E = *Scheme[I];
                const TDatasetCopy Old =
                    E.KeepsDataBeside() ? DatasetBefore(static_cast<size_t>(B)) : nullptr;
                Differs[I] = Scheme[I]->AsString() != Before[static_cast<size_t>(B)] ||
                             (E.KeepsDataBeside() && !E.SameDataBeside(Old.get()));
            }
        });
        std::vector<size_t> ChangedAt;
        for (size_t I = 0; I < NA; ++I)
            if (Differs[I]) ChangedAt.push_back(I);
        if (!SameNumbers) {
            const auto FromCommon = [&](int32_t V) {
                return V >= 0 && static_cast<size_t>(V) < Back.size() ? Back[static_cast<size_t>(V)] : -1;
            };
            for (auto& Item : Scheme)
                RenumberReferences(*Item, FromCommon);
        }
        for (size_t I : ChangedAt) {
            const int32_t B = AfterToBefore[I];
            TChangedRecord C;
            C.Before = B;
            C.After = static_cast<int32_t>(I);
            C.Old = std::move(Before[static_cast<size_t>(B)]);
            C.New = Scheme[I]->AsString();
            if (const TItem& E = *Scheme[I]; E.KeepsDataBeside()) {
                TDatasetCopy Old = DatasetBefore(static_cast<size_t>(B));
                if (!E.SameDataBeside(Old.get())) {
                    C.DatasetChanged = true;
                    C.OldDataset = std::move(Old);
                    C.NewDataset = DatasetOf(E);
                }
            }
            Step.Changed.push_back(std::move(C));
        }
        for (size_t I = 0; I < NA; ++I)
            if (AfterToBefore[I] < 0)
                Step.Added.push_back({static_cast<int32_t>(I), Scheme[I]->AsString(), DatasetOf(*Scheme[I])});
    }
    return Step;
}

void TCommandStack::Push(TEditStep Step) {
    while (FSteps.size() > FPosition) {
        FBytes -= FSteps.back().Bytes();
        FSteps.pop_back();
    }
    if (FSaved > static_cast<long>(FPosition)) FSaved = -1;
    FBytes += Step.Bytes();
    FSteps.push_back(std::move(Step));
    ++FPosition;
    size_t Drop = 0;
    size_t Bytes = FBytes;
    while (Drop + 1 < FSteps.size() && Bytes > MaxBytes)
        Bytes -= FSteps[Drop++].Bytes();
    if (Drop > 0) {
        FSteps.erase(FSteps.begin(), FSteps.begin() + static_cast<long>(Drop));
        FBytes = Bytes;
        FPosition -= Drop;
        FSaved = FSaved >= static_cast<long>(Drop) ? FSaved - static_cast<long>(Drop) : -1;
    }
}

bool TCommandStack::Apply(const TEditStep& Step, bool Forward) {
    if (static_cast<int32_t>(Scheme.size()) != (Forward ? Step.CountBefore : Step.CountAfter)) return false;
    const std::vector<TRecordAt>& DropList = Forward ? Step.Removed : Step.Added;
    const std::vector<TRecordAt>& PutList = Forward ? Step.Added : Step.Removed;
    // Everything is parsed before anything changes, so that a refused record leaves the scheme.
    std::string Error;
    TPlacedItems Put;
    Put.reserve(PutList.size());
    for (const TRecordAt& R : PutList) {
        auto Item = ItemFromRecord(R.Record, Error);
        if (!Item) return false;
        SetDataset(*Item, R.Dataset);
        Put.emplace_back(R.Index, std::move(Item));
    }
    TPlacedItems Replace;
    Replace.reserve(Step.Changed.size());
    for (const TChangedRecord& C : Step.Changed) {
        auto Item = ItemFromRecord(Forward ? C.New : C.Old, Error);
        if (!Item) return false;
        Replace.emplace_back(Forward ? C.After : C.Before, std::move(Item));
    }
    std::vector<int32_t> Drop;
    Drop.reserve(DropList.size());
    for (const TRecordAt& R : DropList)
        Drop.push_back(R.Index);
    std::vector<TItem*> Restored;
    for (auto& P : Put)
        Restored.push_back(P.second.get());
    for (auto& P : Replace)
        Restored.push_back(P.second.get());
    // The elements that keep state worked out from the dropped ones (a net knows its neurons)
    // and stay: the ancestors of the dropped elements that are neither dropped nor replaced.
    std::vector<TItem*> Keepers;
    {
        std::vector<char> Gone(Scheme.size(), 0);
        for (int32_t I : Drop)
            if (ItemAt(I)) Gone[static_cast<size_t>(I)] = 1;
        for (const auto& P : Replace)
            if (ItemAt(P.first)) Gone[static_cast<size_t>(P.first)] = 1;
        for (int32_t I : Drop)
            for (TItem* E = ItemAt(I); E;) {
                const int32_t Up = E->ParentItem;
                E = ItemAt(Up);
                if (!E || Gone[static_cast<size_t>(Up)] == 2) break;
                if (!Gone[static_cast<size_t>(Up)]) Keepers.push_back(E);
                Gone[static_cast<size_t>(Up)] = 2; // each chain walked once
            }
    }
    if (!RemoveAndInsertItems(Drop, std::move(Put))) return false;
    for (size_t K = 0; K < Replace.size(); ++K) {
        auto& [Index, Item] = Replace[K];
        TItem* Old = ItemAt(Index);
        if (!Old) return false;
        ForgetBusInHand(Old);
        const TChangedRecord& C = Step.Changed[K];
        if (C.DatasetChanged) {
            SetDataset(*Item, Forward ? C.NewDataset : C.OldDataset);
        } else {
            // The data that lives beside the record stays with the element.
            Old->MoveDataBesideTo(*Item);
        }
        Item->Fixed = Old->Fixed;
        Scheme[static_cast<size_t>(Index)] = std::move(Item);
    }
    DeselectAll();
    for (TItem* Item : Restored)
        Item->Selected = true;
    BuildLayers();
    // Every restored element and the ones it lies in work out again what they keep from the
    // scheme, and so do the ancestors of the dropped ones.
    std::unordered_set<const TItem*> Rebuilt;
    const auto RebuildUp = [&](TItem* E) {
        for (size_t Depth = 0; E && Depth <= Scheme.size() && Rebuilt.insert(E).second; ++Depth) {
            E->RebuildFromScheme();
            E = ItemAt(E->ParentItem);
        }
    };
    for (TItem* Item : Restored)
        RebuildUp(Item);
    for (TItem* Item : Keepers)
        RebuildUp(Item);
    // Records replaced wholesale: the compiled pass and the pin values start afresh.
    StructureChanged();
    PinValuesChanged();
    return true;
}

// After a step was applied, only the elements it put in place can have broken links (every
// element whose references it cut is among them); the whole check runs with VerifyTouched.
void TCommandStack::CheckApplied(const TEditStep& Step, bool Forward) {
    if (VerifyTouched) {
        Check();
        return;
    }
    std::vector<int32_t> At;
    for (const TRecordAt& R : Forward ? Step.Added : Step.Removed)
        At.push_back(R.Index);
    for (const TChangedRecord& C : Step.Changed)
        At.push_back(Forward ? C.After : C.Before);
    FLastCheck = CheckLinksAt(At);
#ifndef NDEBUG
    if (FLastCheck != "Ok") std::cerr << "Link invariant broken: " << FLastCheck << "\n";
#endif
}

bool TCommandStack::Undo() {
    if (FOpen) Commit();
    if (!CanUndo()) return false;
    if (!Apply(FSteps[FPosition - 1], false)) {
        Clear();
        return false;
    }
    CheckApplied(FSteps[FPosition - 1], false);
    --FPosition;
    SchemeChanged = !AtSavedPoint();
    Notify();
    return true;
}

bool TCommandStack::Redo() {
    if (FOpen) Commit();
    if (!CanRedo()) return false;
    if (!Apply(FSteps[FPosition], true)) {
        Clear();
        return false;
    }
    CheckApplied(FSteps[FPosition], true);
    ++FPosition;
    SchemeChanged = !AtSavedPoint();
    Notify();
    return true;
}

void TCommandStack::DropRedo() {
    if (FOpen || !CanRedo()) return;
    for (size_t I = FPosition; I < FSteps.size(); ++I)
        FBytes -= FSteps[I].Bytes();
    FSteps.erase(FSteps.begin() + static_cast<long>(FPosition), FSteps.end());
    if (FSaved > static_cast<long>(FPosition)) FSaved = -1;
    Notify();
}

std::string TCommandStack::UndoCaption() const {
    return CanUndo() ? FSteps[FPosition - 1].Caption : std::string();
}

std::string TCommandStack::RedoCaption() const {
    return CanRedo() ? FSteps[FPosition].Caption : std::string();
}

void TCommandStack::Clear() {
    Cancel();
    FSteps.clear();
    FPosition = 0;
    FSaved = 0;
    FBytes = 0;
    FLastCheck = "Ok";
    Notify();
}

// The history's own reports, as the edit's with no more said than that the element changes.
void TouchItem(int32_t Index) {
    TEdit::Report(Index, ekGeometry);
}

void TouchItem(const TItem* Item) {
    TEdit::Report(Item, ekGeometry);
}

void TouchLinked(int32_t Index) {
    TEdit::ReportLinked(Index, ekGeometry);
}

void TouchLinked(const TItem* Item) {
    TEdit::ReportLinked(Item, ekGeometry);
}

void TouchWithChildren(int32_t Index) {
    TEdit::ReportWithChildren(Index, ekGeometry);
}

void TCommandStack::MarkSaved() {
    FSaved = static_cast<long>(FPosition);
    Notify();
}

} // namespace kelvo
