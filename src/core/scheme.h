// The global scheme: every element in index order, the drawing layers, the editor mode,
// removal with renumbering, selection, and the simulation pass.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "geometry_cache.h"
#include "item.h"
#include "segment.h"
#include "selection.h"

namespace kelvo {

class TConnector;
class TBus;

using TScheme = std::vector<std::unique_ptr<TItem>>;

enum TMode : int32_t { Design = 0, Simulate = 1 };
enum TConnectFrom : int32_t { FromInput = 0, FromOutput = 1 };

extern TScheme Scheme;
extern std::array<TItemsIndexes, 4> Layers;

// The editing state; the names below refer to its fields.
struct TEditorState {
    TMode Mode = Design;
    TConnectFrom ConnectFrom = FromOutput;
    // The wire being drawn with the mouse; not in Scheme.
    std::unique_ptr<TConnector> NewConnector;
    // The bus being drawn with the mouse, an element of Scheme (not owned here); nullptr when
    // none. Removing the bus from the scheme clears it.
    TBus* NewBus = nullptr;
    TConnectorType DefaultConnectorType = ctSegmented;
    TItemsIndexes DeleteList;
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
// The editor's wire: NewConnector and ConnectFrom.
inline TWireInHand EditorWire() {
    return {EditorState.NewConnector, EditorState.ConnectFrom};
}

extern TMode& Mode;
extern TConnectFrom& ConnectFrom;
extern std::unique_ptr<TConnector>& NewConnector;
extern TBus*& NewBus;
extern TConnectorType& DefaultConnectorType;
extern TItemsIndexes& DeleteList;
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
