// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/wire_operations.h"

#include <memory>
#include <vector>

#include "core/elements/connector.h"
#include "core/elements/node.h"
#include "core/elements/subscheme.h"
#include "core/geometry/area_index.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/simulation/pass.h"

namespace kelvo {

namespace {
// The level a wire from From to To lies on: the deeper of its ends' levels, where a subscheme's
// port is joined from the level around its box.
int32_t WireLevel(const TItem& From, const TItem& To) {
    const int32_t PF = OuterLevelOf(From, false), PT = OuterLevelOf(To, true);
    auto Depth = [](int32_t P) { return P < 0 ? 0 : Scheme[P]->IncapsulatingLevel() + 1; };
    return Depth(PF) < Depth(PT) ? PT : PF;
}
// A wire drawn between elements inside a subscheme lies inside it too; elsewhere a drawn wire
// stays on the top level, as it always has.
void PlaceDrawnWire(TConnector& W, int32_t From, int32_t To) {
    const TItem *F = ItemAt(From), *T = ItemAt(To);
    if (F && T && (SubschemeOf(*F) >= 0 || SubschemeOf(*T) >= 0)) W.ParentItem = WireLevel(*F, *T);
}
} // namespace

int32_t ConnectOutputToInput(TCanvas& Canvas, TWireInHand Hand, int32_t I, int32_t Input) {
    std::unique_ptr<TConnector>& NewWire = Hand.Wire;
    if (!NewWire || NewWire->Inputs.empty()) return -1;
    const TInput Drawn = NewWire->Inputs[0];
    TOutput* Source = OutputAt(ItemAt(Drawn.FromItem), Drawn.FromOutput);
    TInput* Target = InputAt(ItemAt(I), Input);
    if (!Source || !Target) return -1;

    auto Owned = std::make_unique<TConnector>("");
    TConnector& W = *Owned;
    const int32_t Index = AddItem(std::move(Owned));
    W.Inputs[0] = Drawn;
    LinkPins(Drawn.FromItem, Drawn.FromOutput, Index, 0);
    LinkPins(Index, 0, I, Input);
    PlaceDrawnWire(W, Drawn.FromItem, I);
    W.Segments = NewWire->Segments;
    W.ConnectorType = DefaultConnectorType;
    W.CorrectEnd(Canvas);
    StructureChanged();
    NewWire.reset();
    return Index;
}

int32_t ConnectInputToOutput(TCanvas& Canvas, TWireInHand Hand, int32_t I, int32_t Output) {
    std::unique_ptr<TConnector>& NewWire = Hand.Wire;
    if (!NewWire || NewWire->Outputs.empty()) return -1;
    const TOutput Drawn = NewWire->Outputs[0];
    TInput* Target = InputAt(ItemAt(Drawn.ToItem), Drawn.ToInput);
    TOutput* Source = OutputAt(ItemAt(I), Output);
    if (!Source || !Target) return -1;

    auto Owned = std::make_unique<TConnector>("");
    TConnector& W = *Owned;
    const int32_t Index = AddItem(std::move(Owned));
    W.Outputs[0] = Drawn;
    LinkPins(Index, 0, Drawn.ToItem, Drawn.ToInput);
    LinkPins(I, Output, Index, 0);
    PlaceDrawnWire(W, I, Drawn.ToItem);
    // The route was drawn from the input; turned about, it leaves from the output.
    W.Segments = NewWire->Segments;
    W.FlipSegments();
    W.CorrectEnd(Canvas);
    StructureChanged();
    NewWire.reset();
    return Index;
}

int32_t ConnectOutputToInput(TCanvas& Canvas, int32_t I) {
    return ConnectOutputToInput(Canvas, EditorWire(), I, SelectedInp);
}

int32_t ConnectInputToOutput(TCanvas& Canvas, int32_t I) {
    return ConnectInputToOutput(Canvas, EditorWire(), I, SelectedOutp);
}

int32_t Connect2Items(TCanvas& Canvas, int32_t FromItem, int32_t FromOutput, int32_t ToItem,
                      int32_t ToInput) {
    TItem* From = ItemAt(FromItem);
    TItem* To = ItemAt(ToItem);
    TOutput* Source = OutputAt(From, FromOutput);
    TInput* Target = InputAt(To, ToInput);
    if (!Source || !Target) return -1;

    auto Owned = std::make_unique<TConnector>("");
    TConnector& W = *Owned;
    const int32_t Index = AddItem(std::move(Owned));
    LinkPins(FromItem, FromOutput, Index, 0);
    // Routed while only the source is linked, so that the route runs from the source pin to the
    // target pin (with the target linked first it would run from the target to itself).
    W.RouteToPoint(Canvas, To->InputX(Canvas, ToInput), To->InputY(Canvas, ToInput));
    LinkPins(Index, 0, ToItem, ToInput);
    W.CorrectEnd(Canvas);
    W.ParentItem = WireLevel(*From, *To);
    StructureChanged();
    return Index;
}

TNode* InsertFanOutNode(TCanvas& Canvas, int32_t I, int32_t O) {
    TItem* E = ItemAt(I);
    TOutput* Out = OutputAt(E, O);
    // On the level shown only; a subscheme's output is its port's, on the level around the box.
    if (!Out || OuterLevelOf(*E, false) != ShownSubscheme()) return nullptr;
    const int32_t WI = Out->ToItem;
    auto* W = dynamic_cast<TConnector*>(ItemAt(WI));
    if (!W || W->Inputs.empty()) return nullptr;
    // The output fans out already: more wires leave the node it feeds.
    if (auto* Fed = dynamic_cast<TNode*>(W->Outputs.empty() ? nullptr : ItemAt(W->Outputs[0].ToItem)))
        return Fed;
    constexpr double Gap = 10; // from the pin's end to the node's centre
    const double OX = E->OutputX(Canvas, O), OY = E->OutputY(Canvas, O);
    TEdit::ReportLinked(I, ekLinks);
    TEdit::ReportLinked(WI, ekLinks);
    auto Owned = std::make_unique<TNode>("");
    TNode* N = Owned.get();
    N->TheX = OX + Gap - NodeR;
    N->TheY = OY - NodeR;
    PlaceOnShownLevel(*N);
    const int32_t NI = AddItem(std::move(Owned));
    N->AddOutput("");
    Out->ToItem = Out->ToInput = -1;
    LinkPins(NI, 0, WI, 0);
    W->MoveBeginBy(N->OutputX(Canvas, 0) - OX, N->OutputY(Canvas, 0) - OY);
    N->AddInput("");
    Connect2Items(Canvas, I, O, NI, 0);
    StructureChanged();
    SchemeGeometryChanged();
    return N;
}

bool TakeUpWireEnd(TCanvas& Canvas, int32_t I, int32_t Inp) {
    TInput* In = InputAt(ItemAt(I), Inp);
    if (!In || NewConnector) return false;
    const int32_t WI = In->FromItem;
    auto* W = dynamic_cast<TConnector*>(ItemAt(WI));
    if (!W || W->Inputs.empty() || W->Outputs.empty()) return false;
    const TInput Source = W->Inputs[0];
    TItem* S = ItemAt(Source.FromItem);
    TOutput* Out = OutputAt(S, Source.FromOutput);
    // A wire fed by a wire or a bus follows the rules of those.
    if (!Out || S->IsRouted()) return false;
    const std::vector<TSegment> Route = W->Segments;
    TEdit::ReportLinked(WI, ekLinks);
    Out->ToItem = Out->ToInput = -1;
    In->FromItem = In->FromOutput = -1;
    In->Value = 0;
    W->Inputs[0].FromItem = W->Inputs[0].FromOutput = -1;
    W->Outputs[0].ToItem = W->Outputs[0].ToInput = -1;
    StructureChanged();
    DeleteItem(Canvas, WI);
    BuildLayers();
    ConnectFrom = FromOutput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0].FromItem = Source.FromItem > WI ? Source.FromItem - 1 : Source.FromItem;
    NewConnector->Inputs[0].FromOutput = Source.FromOutput;
    NewConnector->Segments = Route;
    return true;
}

} // namespace kelvo
