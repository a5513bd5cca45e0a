// SPDX-License-Identifier: GPL-3.0-or-later
// The element base class, its pins, and the view and editor state shared by all elements.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/area_index.h"
#include "core/seams/canvas.h"

namespace kelvo {

class TTrainingDataset;
struct TSegment;

struct TInput {
    std::string Name;
    int32_t FromItem = -1;
    int32_t FromOutput = -1;
    double Value = 0;
};

struct TOutput {
    std::string Name;
    int32_t ToItem = -1;
    int32_t ToInput = -1;
    double Value = 0;
};

using TItemsIndexes = std::vector<int32_t>;

enum TProcessState : int32_t { psNone = 0, psProcessing = 1, psDone = 2, psError = 3 };

// The state every element of a document reads as until it is given one of its own in the current
// epoch, and that epoch. Clearing all states, or marking all done after a compiled pass, is one
// step. Each document has its own (document.h); this points to the current document's.
struct TProcessEpoch {
    uint32_t Epoch = 1;
    TProcessState StateOfEpoch = psNone;
};
namespace detail {
extern constinit thread_local TProcessEpoch* CurrentProcessEpoch;
}
// Gives every element of the scheme the state S at once.
void SetAllProcessStates(TProcessState S);

// An element's state in a pass: reads and assigns like a TProcessState.
class TProcessStateField {
  public:
    operator TProcessState() const {
        const TProcessEpoch& E = *detail::CurrentProcessEpoch;
        return Epoch == E.Epoch ? State : E.StateOfEpoch;
    }
    TProcessStateField& operator=(TProcessState S) {
        State = S;
        Epoch = detail::CurrentProcessEpoch->Epoch;
        return *this;
    }
    TProcessStateField& operator=(const TProcessStateField& F) {
        return *this = static_cast<TProcessState>(F);
    }

  private:
    TProcessState State = psNone;
    uint32_t Epoch = 0;
};
// What an element is to a table of test vectors (test_vectors.h): an input set from a cell (a
// level: 0 is off, any other value on at that level; a digit 0..15), an output compared with one (a
// logic level, a real, a digit, a count), or neither.
enum TVectorRole : int32_t {
    vrNone,
    vrLevelInput,
    vrDigitInput,
    vrLogicOutput,
    vrRealOutput,
    vrDigitOutput,
    vrCountOutput
};
// An input element's settings that a row of test vectors sets: the level or digit, and for a
// level whether it is on.
struct TVectorInput {
    double Value = 0;
    int32_t Position = 0;
};
enum TDisconnectResult : int32_t { drDisconnected = 0, drDeleted = 1, drNone = 2 };
enum TConnectAllToBus : int32_t { caUnknown = 0, caDontConnect = 1 };
enum TMouseProcessed : int32_t { mProcessed = 0, mNotProcessed = 1 };

constexpr int32_t PinLength = 10;
constexpr int32_t PinArea = 3;
constexpr double Logical1Top = 1;
constexpr double Logical1Bottom = 0.50000000001;
constexpr double MinKZ = 0.0001;
constexpr int32_t ItemBrushColor = clWhite;
constexpr int32_t DebugLevel = 10;
constexpr const char* LogFileName = "kelvo.log";
// The element debug log is written only when the program log's LogLevel is at least this.
constexpr int32_t ElementLogMinLogLevel = 3;
// Size at which the element debug log is moved to LogFileName + ".1" (replacing the older one).
extern int64_t ElementLogMaxSize;

// Drawing layers.
constexpr int32_t LTItems = 0;
constexpr int32_t LTConnectors = 1;
constexpr int32_t LTNodes = 2;
constexpr int32_t LTText = 3;

// View and editor state, grouped; the names below refer to the fields. ResetEditorState
// (editor_state.h) puts every one back to these initial values.
struct TViewState {
    double Scale = 1.0;
    int32_t SchemeDX = 0, SchemeDY = 0;
};
// The element and part, input or output the mouse last picked.
struct TPickState {
    int32_t SelectedItem = 0, SelectedPart = 0, SelectedInp = 0, SelectedOutp = 0;
};
extern TViewState ViewState;
extern TPickState PickState;

extern double& Scale;
extern int32_t &SchemeDX, &SchemeDY;
extern int32_t &SelectedItem, &SelectedPart, &SelectedInp, &SelectedOutp;

class TItem {
  public:
    explicit TItem(std::string TheName);
    virtual ~TItem();
    TItem(const TItem&) = delete;
    TItem& operator=(const TItem&) = delete;

    // What a pass reads comes first, so that it shares one cache line with the vtable pointer.
    TProcessStateField ProcessState;
    std::vector<TInput> Inputs;
    std::vector<TOutput> Outputs;
    std::string ItemName;
    double TheX = 0;
    double TheY = 0;
    int32_t ParentItem = -1;
    bool Selected = false;
    // A part of a task the student may wire to but not move, edit or delete (task.h); kept in
    // the task's record, not in the element's own.
    bool Fixed = false;
    TConnectAllToBus ConnectAllInputsToBus = caUnknown;
    TConnectAllToBus ConnectAllOutputsToBus = caUnknown;
    // Unique for the program's run: tells an element that stayed from one created in its place or in
    // its memory (undo and the pass history follow elements by it).
    const uint64_t SerialId;

    // The class name, e.g. "TNot".
    virtual std::string ItemType() const = 0;
    // The drawing layer the element belongs to.
    virtual int32_t Layer() const { return LTItems; }

    virtual void Draw(TCanvas& Canvas) = 0;
    virtual int32_t MouseOnPart(TCanvas& Canvas, int32_t MX, int32_t MY);
    virtual int32_t MouseOnInput(TCanvas& Canvas, int32_t MX, int32_t MY);
    virtual int32_t MouseOnOutput(TCanvas& Canvas, int32_t MX, int32_t MY);
    virtual void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY);
    virtual void MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY);
    virtual TMouseProcessed MouseMove(TCanvas& Canvas, int32_t Part, double MX, double MY);
    virtual int32_t Width(TCanvas& Canvas) = 0;
    virtual int32_t Height(TCanvas& Canvas) = 0;
    virtual void AddInput(const std::string& TheName);
    virtual void AddOutput(const std::string& TheName);
    virtual TDisconnectResult DisconnectInput(TCanvas& Canvas, int32_t InpNum);
    virtual TDisconnectResult DisconnectOutput(int32_t OutpNum);
    virtual void DisconnectInputsConnectedTo(TCanvas& Canvas, int32_t ItemNum);
    virtual void DisconnectOutputsConnectedTo(int32_t ItemNum);
    virtual bool DeleteInput(TCanvas& Canvas, int32_t InpNum);
    virtual bool DeleteOutput(int32_t OutpNum);
    virtual double InputX(TCanvas& Canvas, int32_t N);
    virtual double InputY(TCanvas& Canvas, int32_t N);
    virtual double OutputX(TCanvas& Canvas, int32_t N);
    virtual double OutputY(TCanvas& Canvas, int32_t N);
    virtual double GetX() const { return TheX; }
    virtual double GetY() const { return TheY; }
    virtual void MoveBy(TCanvas& Canvas, int32_t Part, double DX, double DY);
    virtual double LeftPoint(TCanvas& Canvas);
    virtual double RightPoint(TCanvas& Canvas);
    virtual double TopPoint(TCanvas& Canvas);
    virtual double BottomPoint(TCanvas& Canvas);
    virtual void StartProcess();
    // Dragging the end run of a wire that leaves output Output (enters input Input) of this
    // element: an element that owns a movable point there (a bus) moves it by D along itself
    // and answers true; every other element answers false and the wire reshapes its route.
    virtual bool MoveOutputPointBy(int32_t /*Output*/, double /*D*/) { return false; }
    virtual bool MoveInputPointBy(int32_t /*Input*/, double /*D*/) { return false; }
    // The element this one feeds (TargetMoved) or is fed by (SourceMoved) moved by DX, DY: an
    // element whose route ends there (a wire) follows it; every other element stays.
    virtual void TargetMoved(double /*DX*/, double /*DY*/) {}
    virtual void SourceMoved(double /*DX*/, double /*DY*/) {}

    // One element's share of a pass: the state check, psProcessing, pulling the inputs (their
    // sources first), Calculate, psDone. Runs on an explicit work stack, not the call stack.
    TProcessState Process();
    // The element's own computation once its inputs hold their values: answers psDone, or
    // psError for an inconsistency it detects.
    virtual TProcessState Calculate() = 0;
    // An element keeping state worked out from other elements (a net: its neurons by layer)
    // works it out again; called after a load, a paste, undo and redo.
    virtual void RebuildFromScheme() {}
    // Elements that keep indices of other elements besides their pins and parent renumber them
    // here when elements are removed: NewIndex answers an index's new value, -1 for a removed one.
    virtual void RenumberIndices(const std::function<int32_t(int32_t)>& NewIndex) { (void)NewIndex; }
    // The element's part in a table of test vectors; an input's settings and their setting; an
    // output's value as the table compares it (a lamp's level 0 or 1, a voltmeter's reading, the
    // digit shown, the count).
    virtual TVectorRole VectorRole() const { return vrNone; }
    virtual TVectorInput VectorInputSettings() const { return {}; }
    virtual void SetVectorInput(const TVectorInput& /*Settings*/) {}
    virtual double VectorOutput() const { return 0; }
    // State a pass changes inside the element besides its pins (a generator's time, a counter's
    // count and clock), appended to S: a row of test vectors waits until a pass changes nothing.
    virtual void AppendPassState(std::vector<double>& /*S*/) const {}
    // Data the element keeps in memory beside its record (a net's training data), which the undo
    // history keeps with the record: whether the kind keeps any, a copy sharing its arrays (nullptr
    // when there is none), setting it from one (nullptr clears it), handing it to the element
    // that takes this one's place, and whether it equals D (none and empty alike).
    virtual bool KeepsDataBeside() const { return false; }
    virtual std::shared_ptr<const TTrainingDataset> CopyDataBeside() const { return nullptr; }
    virtual void SetDataBeside(const std::shared_ptr<const TTrainingDataset>& /*D*/) {}
    virtual void MoveDataBesideTo(TItem& /*Other*/) {}
    virtual bool SameDataBeside(const TTrainingDataset* /*D*/) const { return true; }
    // Whether the element is removed with an element its pins are linked to, when that one is
    // deleted as selected (a wire hanging on it); nodes and other elements stay.
    virtual bool RemovedWithLinkedElement() const { return false; }
    // What mouse editing asks of a kind (wires, buses, nodes and neurons answer otherwise):
    // routed along segments (a wire, a bus), whose rules a wire it feeds follows;
    virtual bool IsRouted() const { return false; }
    // segment Part of that route, nullptr when none;
    virtual const TSegment* SegmentAt(int32_t /*Part*/) const { return nullptr; }
    // starts or joins wires when the mouse is released on it (nodes, wires, buses), which a
    // release that ends a drag does not;
    virtual bool WiresOnRelease() const { return IsRouted(); }
    // gives every new wire an output of its own (a neuron) rather than one wire an output, so it
    // never fans out through a node; OutputForNewWire makes that output and answers it.
    virtual bool OutputPerWire() const { return false; }
    virtual int32_t OutputForNewWire() { return -1; }
    // lets a wire drawn from one of its outputs end at another element's output (a node): the
    // output becomes an input (ConvertOutputToInput answers its index, -1 when it cannot);
    virtual bool TurnsOutputsIntoInputs() const { return false; }
    virtual int32_t ConvertOutputToInput(TCanvas& /*Canvas*/, int32_t /*OutputNum*/) { return -1; }
    // carries wires on lines of its own (a bus): a wire in hand drawn from it that ends at an
    // input is made by it (FeedInputFromLine: "Ok" or a message for the user, Joined telling
    // whether a wire was made), one that ends at an output goes in on the line made for it.
    virtual bool CarriesLines() const { return false; }
    virtual std::string FeedInputFromLine(TCanvas& /*Canvas*/, int32_t /*ItemNum*/, bool* /*Joined*/) {
        return "Ok";
    }
    // False while the element computes without reading its inputs (their sources are then not
    // pulled through it either); Calculate is still called.
    virtual bool PullsInputs() const { return true; }

    // Writes AsString and a line end; answers true.
    virtual bool Save(std::ostream& F);
    virtual std::string AsString();
    virtual std::string GetFromString(std::string& S);
    virtual std::string InputToStr(int32_t I);
    virtual std::string OutputToStr(int32_t I);

    void SetX(double NewX) {
        TheX = NewX;
        SchemeGeometryChanged();
    }
    void SetY(double NewY) {
        TheY = NewY;
        SchemeGeometryChanged();
    }
    int32_t InputWithName(const std::string& InpName) const;
    void DrawInputs(TCanvas& Canvas);
    void DrawOutputs(TCanvas& Canvas);
    // The element's name in a small black font, centred on CX with its top at Top (pixels of the
    // view); nothing when the name is empty. Outputs drawn side by side can so be told apart.
    void DrawNameLabel(TCanvas& Canvas, int64_t CX, int64_t Top);
    // The font size (at scale 1) of the name a kind draws centred under its body (DrawNameLabel
    // and the like), 0 for a kind that draws none: the bounds take the name in.
    virtual int32_t NameLabelFontSize() const { return 0; }
    int32_t IncapsulatingLevel() const;
    double XInScheme() const;
    double YInScheme() const;
    int32_t CountRealX() const;
    int32_t CountRealY() const;
    int32_t CountRealWidth(TCanvas& Canvas);
    int32_t CountRealHeight(TCanvas& Canvas);
    int32_t NotConnectedInputsNum() const;
    TItemsIndexes PrevItems();
    TItemsIndexes NextItems();
    // Pulls every input value, processing unprocessed sources first; psDone or psError.
    TProcessState GetInputValues();
    std::string InputsToStr();
    std::string OutputsToStr();
    std::string GetInputsFromString(std::string_view S);
    std::string GetOutputsFromString(std::string_view S);
};

// The serial number the next element made gets (they only grow).
extern std::atomic<uint64_t> NextSerialId;

void AddIndexes(TItemsIndexes& A1, TItemsIndexes& A2);
int32_t Power(int32_t A, int32_t N);
// Element debug log: appends a dated line to LogFileName in the current directory when the program
// log's level asks for it (ElementLogMinLogLevel); at most about twice ElementLogMaxSize on disk.
void WriteToLog(int32_t Level, const std::string& S);

// Bounds-checked access to the scheme and to pins: nullptr when an index names nothing.
TItem* ItemAt(int32_t Index);
TInput* InputAt(TItem* Item, int32_t N);
TOutput* OutputAt(TItem* Item, int32_t N);

} // namespace kelvo
