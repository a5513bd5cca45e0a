// SPDX-License-Identifier: GPL-3.0-or-later
// The global scheme: every element in index order, the drawing layers, the editor mode,
// removal with renumbering, selection, and the simulation pass.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/geometry/geometry_cache.h"
#include "core/geometry/segment.h"
#include "core/model/document.h"
#include "core/model/item.h"
#include "core/model/selection.h"

namespace kelvo {

class TConnector;
class TBus;

enum TMode : int32_t { Design = 0, Simulate = 1 };

// The editing state; the names below refer to its fields. What belongs to the scheme being edited
// (the wire and bus in hand, the delete list) is in its document (document.h).
struct TEditorState {
    TMode Mode = Design;
    TConnectorType DefaultConnectorType = ctSegmented;
    TSelection Selection;
};
extern TEditorState EditorState;

// The wire being drawn, as element code that starts, continues or finishes it is handed it by the
// mouse-editing code (element code reads no editor state of its own): the wire (nullptr while
// none is drawn) and the end it was started from.
struct TWireInHand {
    std::unique_ptr<TConnector>& Wire;
    TConnectFrom& From;
};
// The editor's wire: NewConnector and ConnectFrom of the current document.
inline TWireInHand EditorWire() {
    TDocument& D = CurrentDocument();
    return {D.NewConnector, D.ConnectFrom};
}

extern TMode& Mode;
extern TConnectorType& DefaultConnectorType;
extern TSelection& Selection;
// Clears NewBus when it is Item (an element leaving the scheme).
void ForgetBusInHand(const TItem* Item);

int32_t ItemIndex(const TItem* Item);
double RightPoint(TCanvas& Canvas);
// Draws every element, layer by layer in drawing order (what the view paints, without its
// culling); changes nothing.
void DrawScheme(TCanvas& Canvas);
double BottomPoint(TCanvas& Canvas);

void DeselectAll();
void SelectItemsInSelection(TCanvas& Canvas);

void BuildLayers();

void DeleteScheme();
void DeleteItem(TCanvas& Canvas, int32_t Sel);
bool InDeleteList(int32_t Sel);
bool AddToDeleteList(int32_t Sel);
// Lists the selected elements for deletion, with the wires hanging on their pins; nodes and
// other elements on their pins stay.
void ListSelectionForDeletion();
void DeleteAllWhatInDeleteList(TCanvas& Canvas);

// Every change to what fixes a pass's order of calculation calls this: the element array, an
// element's pins or links, a parameter that decides how an element is computed (a wire's
// coefficient, a neuron ignoring its inputs). The next pass compiles its plan afresh. The core's
// own edit routines call it; code that writes links or pins directly must call it too (a debug
// build stops at the next pass when it was forgotten).
void StructureChanged();
uint64_t StructureVersion();
// Pin values written outside a pass (StartProcess, a test): the next pass rereads them all.
// Whoever writes them calls SyncPinValues() (pass.h) first, as the edits and reports do.
void PinValuesChanged();

void ClearProcessedFlags();
void StartProcess();
// One pass, recorded in the history; every element holds its pin values afterwards.
TProcessState ProcessItems();
// The same pass, leaving the simple elements' pin values in the compiled plan until something
// reads them (SyncPinValues in pass.h): the editor's run and the runner use it.
TProcessState ProcessItemsDeferred();

// Appends an element and puts its index on its layer; answers the index.
int32_t AddItem(std::unique_ptr<TItem> Item);

} // namespace kelvo
