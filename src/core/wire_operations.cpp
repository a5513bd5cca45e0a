#include "wire_operations.h"

#include <memory>

#include "elements/connector.h"
#include "scheme.h"
#include "scheme_edit.h"

namespace kelvo {

int32_t ConnectOutputToInput(TCanvas& Canvas, int32_t I) {
    if (!NewConnector || NewConnector->Inputs.empty()) return -1;
    const TInput Drawn = NewConnector->Inputs[0];
    TOutput* Source = OutputAt(ItemAt(Drawn.FromItem), Drawn.FromOutput);
    TInput* Target = InputAt(ItemAt(I), SelectedInp);
    if (!Source || !Target) return -1;

    auto Owned = std::make_unique<TConnector>("");
    TConnector& W = *Owned;
    const int32_t Index = AddItem(std::move(Owned));
    W.Inputs[0] = Drawn;
    LinkPins(Drawn.FromItem, Drawn.FromOutput, Index, 0);
    LinkPins(Index, 0, I, SelectedInp);
    W.Segments = NewConnector->Segments;
    W.ConnectorType = DefaultConnectorType;
    W.CorrectEnd(Canvas);
    NewConnector.reset();
    StructureChanged();
    return Index;
}

int32_t ConnectInputToOutput(TCanvas& Canvas, int32_t I) {
    if (!NewConnector || NewConnector->Outputs.empty()) return -1;
    const TOutput Drawn = NewConnector->Outputs[0];
    TInput* Target = InputAt(ItemAt(Drawn.ToItem), Drawn.ToInput);
    TOutput* Source = OutputAt(ItemAt(I), SelectedOutp);
    if (!Source || !Target) return -1;

    auto Owned = std::make_unique<TConnector>("");
    TConnector& W = *Owned;
    const int32_t Index = AddItem(std::move(Owned));
    W.Outputs[0] = Drawn;
    LinkPins(Index, 0, Drawn.ToItem, Drawn.ToInput);
    LinkPins(I, SelectedOutp, Index, 0);
    // The route was drawn from the input; turned about, it leaves from the output.
    W.Segments = NewConnector->Segments;
    W.FlipSegments();
    W.CorrectEnd(Canvas);
    NewConnector.reset();
    StructureChanged();
    return Index;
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
    W.ParentItem = From->IncapsulatingLevel() < To->IncapsulatingLevel() ? To->ParentItem : From->ParentItem;
    StructureChanged();
    return Index;
}

} // namespace kelvo
