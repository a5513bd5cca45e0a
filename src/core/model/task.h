// SPDX-License-Identifier: GPL-3.0-or-later
// A task a teacher hands out inside a scheme file: its text, the public test rows the student may
// run, and the elements the student may wire to but not move, edit or delete (TItem::Fixed).
// The file holds it as one record of its own after the elements; a scheme without a task writes
// no such record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class TItem;

struct TTask {
    // What the student is asked to build; may hold line breaks.
    std::string Text;
    // A test-vector table (comma-separated text) the student may run; empty when none.
    std::string PublicRows;
    // Whether the scheme was saved or loaded as a task (a task with no text stays one).
    bool Present = false;
};

constexpr const char* TaskKeyword = "Task";

// Whether the current document holds a task: one was set or loaded, or an element fixed.
bool HasTask();
// The indices of the current scheme's fixed elements, ascending.
std::vector<int32_t> FixedElements();
// The task's record line ("Task ..." without a line end); empty when the document holds none.
std::string TaskRecord();
// Reads the rest of a task record (after the keyword and its space) into the current document,
// marking the elements it names fixed; the elements must all be loaded. Answers "Ok" or an error.
std::string ParseTaskRecord(const std::string& Rest);

// Marks (or unmarks) the elements at Indices fixed, fixing making the scheme a task; answers how
// many changed.
int32_t SetFixed(const std::vector<int32_t>& Indices, bool Fixed);
// The named inputs and outputs of test vectors (sources, switches, keyboards, lamps, voltmeters,
// indicators, counters): what a task fixes when the teacher marked nothing.
std::vector<int32_t> NamedInputsAndOutputs();

// What a fixed element must keep: its kind, name and pins (count and names), one line.
std::string FixedSignature(TItem& Item);
// The signatures of every fixed element of the current scheme.
std::vector<std::string> FixedSignatures();
// Whether every signature of Wanted has its own element in the current scheme with that
// signature: "Ok", or the missing ones named ("missing Lamp \"S\" ...").
std::string CheckFixedPresent(const std::vector<std::string>& Wanted);

// The fixed elements' state before an edit, to tell afterwards whether the edit touched them
// beyond their links (wires joined or taken off are allowed).
struct TFixedSnapshot {
    std::vector<int32_t> Indices;
    std::vector<uint64_t> Serials;
    std::vector<std::string> States;
    bool Empty() const { return Indices.empty(); }
};
TFixedSnapshot TakeFixedSnapshot();
// Empty when every fixed element of the snapshot is still there as it was apart from its links;
// else a sentence for the user naming the first one moved, changed or deleted.
std::string FixedChange(const TFixedSnapshot& Before);
// After the scheme was put back as it was at the snapshot (the edit undone): marks the same
// elements fixed again (elements put back from their records come without the mark).
void RestoreFixedMarks(const TFixedSnapshot& Before);
// The sentence refusing Verb ("удалить", "переместить", "изменить", "вырезать") for the
// elements at Indices when one of them is fixed; empty when none is.
std::string FixedRefusal(const std::vector<int32_t>& Indices, const std::string& Verb);

// The task text with its escapes undone / made: a record is one line.
std::string EscapeTaskText(const std::string& S);
bool UnescapeTaskText(const std::string& S, std::string& Out);

} // namespace kelvo
