// SPDX-License-Identifier: GPL-3.0-or-later
// The one way to change elements: a scoped edit of the current document. It is told what it
// touches and how; its commit makes the undo step, invalidates what depends on the change (the
// compiled pass, the area index, the pass's reading of pin values) and sets the changed flag from
// the undo stack's saved point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/segment.h"
#include "core/model/document.h"
#include "core/seams/canvas.h"

namespace kelvo {

class TItem;

// How an edit changes an element; a commit invalidates only what depends on these.
enum TEditKind : uint8_t {
    // Pins added or removed, links made or cut: the pass's order and the routes.
    ekLinks = 1,
    // Elements added, removed or replaced: everything.
    ekStructure = 2,
    // Position, route or size: the area index.
    ekGeometry = 4,
    // A parameter, a name, a text: how the element computes and what it paints.
    ekProperties = 8,
    // Pin values written outside a pass (a source switched while running): the next pass rereads.
    ekValues = 16,
    // State only the element itself reads (a source's position, a net's training data), or an
    // element kept before its own handler runs, whose routines report what they change: nothing
    // to invalidate.
    ekState = 32,
};

class TEdit {
  public:
    // Whether the edit becomes an undo step (design), or only changes the scheme (a source
    // switched during a run).
    enum TUndo { Step, NoStep };
    // Opens the edit on the current document. Inside another open edit of the same document it
    // joins that one: the outer commit makes the step.
    explicit TEdit(std::string Caption = "", TUndo Undo = Step);
    // Commits unless committed or cancelled.
    ~TEdit();
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;

    // Element Index (and, for ekLinks, every element its pins name) is about to change as How
    // says (TEditKind bits). The undo step keeps its state before.
    void Touch(int32_t Index, unsigned How);
    // Element Index and the elements inside it (a net's neurons, sockets and wires).
    void TouchWithChildren(int32_t Index, unsigned How);
    // Notes a change made by a routine that reported its elements itself (AddItem, removal, the
    // pin routines): only the invalidation.
    void Changed(unsigned How) { FHow |= How; }

    // The common edits.
    void MoveBy(TCanvas& Canvas, int32_t Index, double DX, double DY);
    void SetPosition(int32_t Index, double X, double Y);
    // Replaces a wire's route.
    void SetRoute(int32_t Wire, std::vector<TSegment> Segments);
    // Joins output FromOutput of From to input ToInput of To (both ends at once).
    bool Link(int32_t From, int32_t FromOutput, int32_t To, int32_t ToInput);
    // A wire's coefficient (a neural net's weight).
    void SetCoefficient(int32_t Wire, double K);
    // Parses Record (the element's record text, of the current version) into the element at
    // Index, links and all; answers "Ok" or the parser's message with nothing changed.
    std::string ReplaceFromRecord(int32_t Index, const std::string& Record);
    // A value written to an output pin outside a pass.
    void SetOutputValue(int32_t Index, int32_t Output, double Value);

    // Ends the edit: the undo step (Caption, or described from its content), the invalidation of
    // what the changes reach, the changed flag. Answers whether an undo step was added.
    bool Commit(const std::string& Caption);
    bool Commit() { return Commit(FCaption); }
    // Ends the edit without a step; what was changed stays changed and invalidated.
    void Cancel();
    bool IsOpen() const { return FOpen; }
    // The canvas the editor measures with: the check after the commit compares the area index
    // with a fresh build on it.
    void CheckWith(TCanvas& Canvas) { FCanvas = &Canvas; }
    // TEditKind bits noted so far (the joined edits' included).
    unsigned Changes() const { return FHow; }

    // Element code that changes an element in place (its pins, route or state; the elements' and
    // the editor's mouse handlers) reports it first: the element of the current document is about
    // to change as How says (TEditKind bits). The report goes to the open edit and keeps the
    // element's state before in the open action of the history.
    static void Report(const TItem* Item, unsigned How);
    static void Report(int32_t Index, unsigned How);
    // The element and every element its pins are joined to: a pin change reaches both ends.
    static void ReportLinked(const TItem* Item, unsigned How);
    static void ReportLinked(int32_t Index, unsigned How);
    // The element and every element whose parent chain leads to it (a net's inner elements).
    static void ReportWithChildren(int32_t Index, unsigned How);
    // A change the history need not keep (it is outside any step, or reported otherwise): the
    // open edit of the current document, if any, notes How.
    static void Note(unsigned How);
    // What the file keeps changed outside an undo step's own account (a source switched during a
    // run, a drag): the scheme differs from its file from now on, shown at once.
    static void MarkChanged();

  private:
    void Finish(bool Keep, const std::string& Caption);
    void Invalidate() const;

    TDocument& FDocument;
    TEdit* FOuter;
    TCanvas* FCanvas = nullptr;
    std::string FCaption;
    unsigned FHow = 0;
    bool FOpen = true;
    bool FOwnsStep = false;
};

// The debug check after every commit (a debug build and the tests): the plan fits the scheme as
// a fresh build would, and the area index, when up to date, equals a fresh build with Canvas.
// Answers "Ok" or what differs.
std::string CheckDerivedState(TCanvas& Canvas);

} // namespace kelvo
