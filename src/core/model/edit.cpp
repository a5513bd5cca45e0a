// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/edit.h"

#include <iostream>
#include <utility>

#include "core/elements/connector.h"
#include "core/elements/subscheme.h"
#include "core/model/command_stack.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/simulation/pass.h"

namespace kelvo {

namespace {
// What a change of each kind invalidates.
constexpr unsigned ReachesPlan = ekLinks | ekStructure | ekProperties;
constexpr unsigned ReachesArea = ekLinks | ekStructure | ekGeometry | ekProperties;
} // namespace

TEdit::TEdit(std::string Caption, TUndo Undo)
    : FDocument(CurrentDocument()), FOuter(FDocument.OpenEdit), FCaption(std::move(Caption)) {
    FDocument.OpenEdit = this;
    // An action opened another way (an older path that begins the stack itself) keeps its step.
    if (!FOuter && Undo == Step) FOwnsStep = FDocument.Commands.Begin();
    SyncPinValues();
}

TEdit::~TEdit() {
    if (FOpen) Commit();
}

void TEdit::Touch(int32_t Index, unsigned How) {
    // Every report counts as a geometry change, as the history's own reports do.
    FHow |= How | ekGeometry;
    if (How & ekLinks)
        ReportLinked(Index, How);
    else
        Report(Index, How);
}

void TEdit::TouchWithChildren(int32_t Index, unsigned How) {
    FHow |= How | ekGeometry;
    ReportWithChildren(Index, How);
}

void TEdit::MoveBy(TCanvas& Canvas, int32_t Index, double DX, double DY) {
    TItem* E = ItemAt(Index);
    if (!E) return;
    Touch(Index, ekGeometry);
    E->MoveBy(Canvas, -1, DX, DY);
}

void TEdit::SetPosition(int32_t Index, double X, double Y) {
    TItem* E = ItemAt(Index);
    if (!E) return;
    Touch(Index, ekGeometry);
    E->TheX = X;
    E->TheY = Y;
}

void TEdit::SetRoute(int32_t Wire, std::vector<TSegment> Segments) {
    auto* W = dynamic_cast<TConnector*>(ItemAt(Wire));
    if (!W) return;
    Touch(Wire, ekGeometry);
    W->Segments = std::move(Segments);
}

bool TEdit::Link(int32_t From, int32_t FromOutput, int32_t To, int32_t ToInput) {
    FHow |= ekLinks;
    return LinkPins(From, FromOutput, To, ToInput);
}

void TEdit::SetCoefficient(int32_t Wire, double K) {
    auto* W = dynamic_cast<TConnector*>(ItemAt(Wire));
    if (!W) return;
    Touch(Wire, ekProperties);
    W->Value = K;
}

std::string TEdit::ReplaceFromRecord(int32_t Index, const std::string& Record) {
    if (!ItemAt(Index)) return "No element " + std::to_string(Index);
    std::string Error;
    std::unique_ptr<TItem> Item = ItemFromRecord(Record, Error);
    if (!Item) return Error;
    Touch(Index, ekStructure);
    ForgetBusInHand(Scheme[static_cast<size_t>(Index)].get());
    Item->Fixed = Scheme[static_cast<size_t>(Index)]->Fixed;
    Scheme[static_cast<size_t>(Index)] = std::move(Item);
    BuildLayers();
    BuildAllNeuronsLayers();
    return "Ok";
}

void TEdit::SetOutputValue(int32_t Index, int32_t Output, double Value) {
    TOutput* O = OutputAt(ItemAt(Index), Output);
    if (!O) return;
    Touch(Index, ekValues);
    O->Value = Value;
}

void TEdit::Note(unsigned How) {
    if (TEdit* E = CurrentDocument().OpenEdit) E->FHow |= How;
}

void TEdit::Report(const TItem* Item, unsigned How) {
    SyncPinValues();
    Note(How);
    CurrentDocument().Commands.Touch(Item);
}

void TEdit::Report(int32_t Index, unsigned How) {
    SyncPinValues();
    Note(How);
    CurrentDocument().Commands.Touch(Index);
}

namespace {
// The elements the pins of Item are joined to.
void TouchJoined(TCommandStack& Stack, const TItem& Item) {
    for (const TInput& In : Item.Inputs)
        Stack.Touch(In.FromItem);
    for (const TOutput& Out : Item.Outputs)
        Stack.Touch(Out.ToItem);
}
} // namespace

void TEdit::ReportLinked(const TItem* Item, unsigned How) {
    SyncPinValues();
    Note(How);
    TCommandStack& Stack = CurrentDocument().Commands;
    if (!Stack.IsOpen() || !Item) return;
    Stack.Touch(Item);
    TouchJoined(Stack, *Item);
}

void TEdit::ReportLinked(int32_t Index, unsigned How) {
    SyncPinValues();
    Note(How);
    TCommandStack& Stack = CurrentDocument().Commands;
    if (!Stack.IsOpen()) return;
    const TItem* Item = ItemAt(Index);
    if (!Item) return;
    Stack.Touch(Index);
    TouchJoined(Stack, *Item);
}

void TEdit::ReportWithChildren(int32_t Index, unsigned How) {
    SyncPinValues();
    Note(How);
    TCommandStack& Stack = CurrentDocument().Commands;
    if (!Stack.IsOpen() || !ItemAt(Index)) return;
    Stack.Touch(Index);
    for (size_t I = 0; I < Scheme.size(); ++I) {
        // Parent chains are short and loop-free after a load; the bound stops a broken one.
        int32_t P = Scheme[I]->ParentItem;
        for (size_t Depth = 0; P >= 0 && P != Index && Depth < Scheme.size(); ++Depth) {
            const TItem* Up = ItemAt(P);
            P = Up ? Up->ParentItem : -1;
        }
        if (P == Index) Stack.Touch(static_cast<int32_t>(I));
    }
}

void TEdit::MarkChanged() {
    CurrentDocument().Changed = true;
}

bool TEdit::Commit(const std::string& Caption) {
    const size_t Steps = FDocument.Commands.Size(), At = FDocument.Commands.Position();
    Finish(true, Caption);
    return FDocument.Commands.Size() != Steps || FDocument.Commands.Position() != At;
}

void TEdit::Cancel() {
    Finish(false, "");
}

void TEdit::Invalidate() const {
    if (FHow & ReachesPlan) StructureChanged();
    if (FHow & ReachesArea) SchemeGeometryChanged();
}

void TEdit::Finish(bool Keep, const std::string& Caption) {
    if (!FOpen) return;
    FOpen = false;
    FDocument.OpenEdit = FOuter;
    if (FOuter) {
        FOuter->FHow |= FHow;
        return;
    }
    TUseDocument Use(FDocument);
    SubschemePortsChanged(); // a name or a position may make or move a port
    if (FHow & ekValues) PinValuesChanged();
    TCommandStack& Stack = FDocument.Commands;
    if (!FOwnsStep) {
        Invalidate();
        // A change outside the history (a source switched during a run) leaves the file changed.
        if (FHow & (ReachesArea | ekValues) & ~ekGeometry) FDocument.Changed = true;
        return;
    }
    const size_t Steps = Stack.Size(), At = Stack.Position();
    bool Landed = false;
    if (Keep) {
        Landed = Stack.Commit(Caption);
    } else {
        Stack.Cancel();
        Landed = true; // the records put back are derived again
    }
    // An edit that changed no record (a click that only selected) keeps the plan and the area
    // index: on a big scheme rebuilding them costs seconds.
    if (Landed) Invalidate();
    if (Stack.Size() != Steps || Stack.Position() != At) FDocument.Changed = !Stack.AtSavedPoint();
    if (Stack.VerifyTouched) {
        TNullCanvas None;
        FDocument.LastEditCheck = CheckDerivedState(FCanvas ? *FCanvas : None);
        if (FDocument.LastEditCheck != "Ok")
            std::cerr << "kelvo: after an edit: " << FDocument.LastEditCheck << "\n";
    }
}

std::string CheckDerivedState(TCanvas& Canvas) {
    if (std::string R = CheckPlanStructure(); R != "Ok") return "the compiled pass: " + R;
    if (!SchemeArea().SameAsFreshBuild(Canvas)) return "the area index differs from a fresh build";
    return "Ok";
}

} // namespace kelvo
