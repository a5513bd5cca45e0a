// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/scheme.h"

#include <algorithm>
#include <limits>

#include "core/geometry/area_index.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/edit.h"
#include "core/model/scheme_edit.h"
#include "core/model/subschemes.h"
#include "core/records/record_text.h"
#include "core/simulation/history.h"
#include "core/simulation/pass.h"

namespace kelvo {

int32_t ItemIndex(const TItem* Item) {
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I].get() == Item) return static_cast<int32_t>(I);
    return -1;
}

double RightPoint(TCanvas& Canvas) {
    TGeometryScope Geometry;
    double R = 0;
    for (auto& Item : Scheme)
        R = std::max(R, Item->RightPoint(Canvas));
    return R;
}

double BottomPoint(TCanvas& Canvas) {
    TGeometryScope Geometry;
    double B = 0;
    for (auto& Item : Scheme)
        B = std::max(B, Item->BottomPoint(Canvas));
    return B;
}

void DrawScheme(TCanvas& Canvas) {
    SyncPinValues();
    TGeometryScope Geometry;
    for (const TItemsIndexes& Layer : Layers)
        for (int32_t Index : Layer)
            if (TItem* E = ItemAt(Index); E && ShownInView(*E)) E->Draw(Canvas);
}

void DeselectAll() {
    for (auto& Item : Scheme)
        Item->Selected = false;
}

void SelectItemsInSelection(TCanvas& Canvas) {
    const int32_t SL = Round(Selection.Left()), ST = Round(Selection.Top());
    const int32_t SR = Round(Selection.Right()), SB = Round(Selection.Bottom());
    TGeometryScope Geometry; // selection flags change, positions do not
    const bool Inside = ShownSubscheme() >= 0;
    for (auto& Item : Scheme) {
        if (!ShownInView(*Item)) continue;
        // Inside an opened subscheme positions are relative to its box; the band is not.
        // Wires give their bounds as drawn.
        const bool Relative = Inside && Item->Layer() != LTConnectors;
        const double OX = Relative ? Item->XInScheme() - Item->GetX() : 0;
        const double OY = Relative ? Item->YInScheme() - Item->GetY() : 0;
        int32_t L = Round(Item->LeftPoint(Canvas) + OX), T = Round(Item->TopPoint(Canvas) + OY);
        int32_t R = Round(Item->RightPoint(Canvas) + OX), B = Round(Item->BottomPoint(Canvas) + OY);
        if (T == B) B = T + 1;
        if (L == R) R = L + 1;
        if (std::max(SL, L) < std::min(SR, R) && std::max(ST, T) < std::min(SB, B)) Item->Selected = true;
    }
    SelectedPart = -1;
}

void BuildLayers() {
    SchemeGeometryChanged();
    for (auto& L : Layers)
        L.clear();
    for (size_t I = 0; I < Scheme.size(); ++I) {
        int32_t L = Scheme[I]->Layer();
        Layers[(L >= 0 && L < 4) ? L : LTItems].push_back(static_cast<int32_t>(I));
    }
}

int32_t AddItem(std::unique_ptr<TItem> Item) {
    SchemeGeometryChanged();
    int32_t L = Item->Layer();
    Scheme.push_back(std::move(Item));
    StructureChanged();
    int32_t Index = static_cast<int32_t>(Scheme.size() - 1);
    Layers[(L >= 0 && L < 4) ? L : LTItems].push_back(Index);
    return Index;
}

// ---- removal ----------------------------------------------------------------------------

void DeleteScheme() {
    SchemeGeometryChanged();
    StructureChanged();
    for (auto& Item : Scheme) {
        Item->Inputs.clear();
        Item->Outputs.clear();
    }
    Scheme.clear();
    CurrentDocument().Task = {};
    NewBus = nullptr;
    for (auto& L : Layers)
        L.clear();
}

void DeleteItem(TCanvas& Canvas, int32_t Sel) {
    if (!ItemAt(Sel)) return;
    SchemeGeometryChanged();
    StructureChanged();
    // The elements joined to Sel are the ones that disconnect from it.
    TEdit::ReportLinked(Sel, ekStructure);
    for (size_t I = 0; I < Scheme.size(); ++I) {
        if (static_cast<int32_t>(I) == Sel) continue;
        TItem& Other = *Scheme[I];
        Other.DisconnectOutputsConnectedTo(Sel);
        Other.DisconnectInputsConnectedTo(Canvas, Sel);
        if (Other.ParentItem == Sel) {
            TEdit::Report(static_cast<int32_t>(I), ekStructure);
            Other.ParentItem = -1;
            DeleteList.push_back(static_cast<int32_t>(I));
        }
    }
    // Every index above Sel shifts down by one; a reference left to Sel itself is cut.
    RemoveAndInsertItems({Sel}, {});
    StructureChanged();
}

bool InDeleteList(int32_t Sel) {
    return std::find(DeleteList.begin(), DeleteList.end(), Sel) != DeleteList.end();
}

bool AddToDeleteList(int32_t Sel) {
    DeleteList.push_back(Sel);
    return true;
}

namespace {
// A subscheme's pins are its ports': the wires on them go with the box.
void ListPortWiresForDeletion(int32_t Box) {
    const TSubschemePorts& P = PortsOf(Box);
    for (int32_t I : P.Inputs)
        for (const TInput& In : Scheme[I]->Inputs)
            if (const TItem* W = ItemAt(In.FromItem); W && W->RemovedWithLinkedElement())
                AddToDeleteList(In.FromItem);
    for (int32_t I : P.Outputs)
        for (const TOutput& Out : Scheme[I]->Outputs)
            if (const TItem* W = ItemAt(Out.ToItem); W && W->RemovedWithLinkedElement())
                AddToDeleteList(Out.ToItem);
}
} // namespace

void ListSelectionForDeletion() {
    for (size_t I = 0; I < Scheme.size(); ++I) {
        TItem* E = Scheme[I].get();
        if (!E || !E->Selected) continue;
        AddToDeleteList(static_cast<int32_t>(I));
        for (const TInput& In : E->Inputs)
            if (const TItem* W = ItemAt(In.FromItem); W && W->RemovedWithLinkedElement())
                AddToDeleteList(In.FromItem);
        for (const TOutput& Out : E->Outputs)
            if (const TItem* W = ItemAt(Out.ToItem); W && W->RemovedWithLinkedElement())
                AddToDeleteList(Out.ToItem);
        ListPortWiresForDeletion(static_cast<int32_t>(I));
    }
}

// Removes the whole list in one sweep with the result of removing the entries one by one
// (DeleteItem per entry, children appended as their parent goes): the same disconnect calls
// reach every element in the same per-element order, and every index is renumbered once.
// An entry naming an element already removed, or nothing at all, is skipped rather than
// removing whatever element has moved into its place.
namespace {
// One sweep over the list. Elements may put further elements on the list while they hear of
// the removals (a bus drops the wires of a removed line's taps); those are left on the list,
// renumbered, for the next sweep.
void SweepDeleteList(TCanvas& Canvas) {
    StructureChanged();
    // The current document's elements, looked up once for the sweep's loops.
    TScheme& Items = Scheme;
    const size_t N = Items.size();
    const size_t Listed = DeleteList.size();
    constexpr size_t Kept = std::numeric_limits<size_t>::max();
    std::vector<size_t> Order(N, Kept); // position in the removal sequence
    std::vector<int32_t> Sequence;

    // Children by parent, in index order, to append each parent's children as it goes.
    std::vector<int32_t> ChildStart(N + 1, 0), Children;
    for (size_t I = 0; I < N; ++I)
        if (ItemAt(Items[I]->ParentItem) && Items[I]->ParentItem != static_cast<int32_t>(I))
            ++ChildStart[Items[I]->ParentItem + 1];
    for (size_t I = 0; I < N; ++I)
        ChildStart[I + 1] += ChildStart[I];
    Children.resize(ChildStart[N]);
    {
        std::vector<int32_t> Fill(ChildStart.begin(), ChildStart.end() - 1);
        for (size_t I = 0; I < N; ++I)
            if (ItemAt(Items[I]->ParentItem) && Items[I]->ParentItem != static_cast<int32_t>(I))
                Children[Fill[Items[I]->ParentItem]++] = static_cast<int32_t>(I);
    }
    std::vector<int32_t> Queue(DeleteList.begin(), DeleteList.end());
    for (size_t P = 0; P < Queue.size(); ++P) {
        int32_t D = Queue[P];
        if (D < 0 || static_cast<size_t>(D) >= N || Order[D] != Kept) continue;
        Order[D] = Sequence.size();
        Sequence.push_back(D);
        for (int32_t C = ChildStart[D]; C < ChildStart[D + 1]; ++C)
            if (Order[Children[C]] == Kept) Queue.push_back(Children[C]);
    }
    if (Sequence.empty()) {
        DeleteList.clear();
        BuildLayers();
        return;
    }

    // Every element hears of the removals that come before its own, in removal order.
    std::vector<int32_t> Linked;
    for (size_t I = 0; I < N; ++I) {
        TItem& Item = *Items[I];
        Linked.clear();
        auto Consider = [&](int32_t Far) {
            if (Far >= 0 && static_cast<size_t>(Far) < N && Order[Far] < Order[I]) Linked.push_back(Far);
        };
        for (const TOutput& Out : Item.Outputs)
            Consider(Out.ToItem);
        for (const TInput& In : Item.Inputs)
            Consider(In.FromItem);
        std::sort(Linked.begin(), Linked.end(), [&](int32_t A, int32_t B) { return Order[A] < Order[B]; });
        Linked.erase(std::unique(Linked.begin(), Linked.end()), Linked.end());
        // Reported by index here, so that the element code's own reports find it at once.
        if (!Linked.empty()) TEdit::Report(static_cast<int32_t>(I), ekLinks);
        for (int32_t D : Linked) {
            Item.DisconnectOutputsConnectedTo(D);
            Item.DisconnectInputsConnectedTo(Canvas, D);
        }
        if (Item.ParentItem >= 0 && static_cast<size_t>(Item.ParentItem) < N &&
            Order[Item.ParentItem] < Order[I]) {
            TEdit::Report(static_cast<int32_t>(I), ekStructure);
            Item.ParentItem = -1;
        }
    }

    // New index of a listed V: V less the number of removed elements below it, -1 for a removed one.
    std::vector<int32_t> RemovedBelow(N + 1, 0);
    for (size_t I = 0; I < N; ++I)
        RemovedBelow[I + 1] = RemovedBelow[I] + (Order[I] != Kept);
    const auto NewIndex = [&](int32_t V) {
        if (V < 0 || static_cast<size_t>(V) >= N || Order[V] != Kept) return -1;
        return V - RemovedBelow[V];
    };
    TItemsIndexes Added;
    for (size_t K = Listed; K < DeleteList.size(); ++K)
        if (const int32_t V = NewIndex(DeleteList[K]);
            V >= 0 && std::find(Added.begin(), Added.end(), V) == Added.end())
            Added.push_back(V);
    // Every reference renumbered once and the array compacted, by the one low-level removal.
    std::sort(Sequence.begin(), Sequence.end());
    RemoveAndInsertItems(Sequence, {});
    StructureChanged();
    DeleteList = std::move(Added);
    BuildLayers();
}
} // namespace

void DeleteAllWhatInDeleteList(TCanvas& Canvas) {
    do
        SweepDeleteList(Canvas);
    while (!DeleteList.empty());
}

// ---- simulation -------------------------------------------------------------------------

void ClearProcessedFlags() {
    SetAllProcessStates(psNone);
}

void StartProcess() {
    SyncPinValues();
    for (auto& Item : Scheme)
        Item->StartProcess();
    StartHistory();
    PinValuesChanged();
}

TProcessState ProcessItems() {
    const TProcessState R = PassOverScheme(TPinWrite::AtOnce);
    RecordPassInHistory();
    return R;
}

TProcessState ProcessItemsDeferred() {
    const TProcessState R = PassOverScheme(TPinWrite::Deferred);
    RecordPassInHistory();
    return R;
}

} // namespace kelvo
