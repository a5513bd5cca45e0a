// SPDX-License-Identifier: GPL-3.0-or-later
#include "wire_operations.h"

#include <memory>

#include "elements/connector.h"
#include "elements/subscheme.h"
#include "scheme.h"
#include "scheme_edit.h"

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

} // namespace kelvo
