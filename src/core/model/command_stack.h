// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: every user action is one step that holds only what the action changed.
//
// An action is bracketed by Begin and Commit. The edit operations report each element they are
// about to change (Touch, before its first change; RemoveAndInsertItems for removals and
// insertions); the stack keeps that element's record as it was. Commit compares only those
// elements and keeps the records of the elements that were removed, added or changed (before and
// after), numbered so that a step can be applied in either direction with one pass that removes
// and inserts elements and renumbers the rest. With VerifyTouched, Begin also takes every record
// and Commit compares the whole scheme: an element changed without being reported is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

class TItem;

// A net's training data, which lives in memory beside its record.
class TTrainingDataset;
using TDatasetCopy = std::shared_ptr<const TTrainingDataset>;

struct TRecordAt {
    int32_t Index = -1;
    std::string Record;
    // The training data of a net removed or added, when it had any.
    TDatasetCopy Dataset;
};

// An element present before and after the action whose record changed: its index and record
// before (numbered as before), and after (numbered as after).
struct TChangedRecord {
    int32_t Before = -1, After = -1;
    std::string Old, New;
    // A net whose training data changed too (a rebuild clears it): both sides. Otherwise the
    // element that replaces it on undo or redo takes over the data of the one it replaces.
    bool DatasetChanged = false;
    TDatasetCopy OldDataset, NewDataset;
};

struct TEditStep {
    std::string Caption;
    int32_t CountBefore = 0, CountAfter = 0;
    // Ascending indices before the action, records numbered as before.
    std::vector<TRecordAt> Removed;
    // Ascending indices after the action, records numbered as after.
    std::vector<TRecordAt> Added;
    std::vector<TChangedRecord> Changed;

    bool Empty() const { return Removed.empty() && Added.empty() && Changed.empty(); }
    // Memory the step holds, in bytes.
    size_t Bytes() const;
};

// "удаление 12 элементов" and the like, from what the step holds.
std::string DescribeStep(const TEditStep& Step);
// "элемента" or "N элементов" as the genitive after a noun of action.
std::string ElementsText(size_t N);

class TCommandStack {
  public:
    // Starts an action; answers false (and keeps the first start) when one is already open.
    bool Begin();
    bool IsOpen() const { return FOpen; }
    // Ends the open action: a step when the scheme changed, named Caption (or described from its
    // content when Caption is empty). Answers whether a step was added.
    bool Commit(const std::string& Caption = "");
    // Forgets the open action without a step.
    void Cancel();

    // The edit path's report: element Index is about to change (pins, position, route, properties,
    // its record replaced). Its state before the action is kept at the first report.
    void Touch(int32_t Index);
    // The same for an element known by address (found by a scan, once per action).
    void Touch(const TItem* Item);
    // Called by RemoveAndInsertItems before it changes anything: Map gives every present
    // element's new index (-1 removed), NewSize the scheme's size after.
    void BeforeRemoveAndInsert(const std::vector<int32_t>& Map, size_t NewSize);
    // Whether Item was reported in the open action.
    bool Touched(const TItem* Item) const;
    // Elements reported in the open action.
    size_t TouchedCount() const { return FTouched.size(); }
    // Also compare the whole scheme at Commit (see above); on in a debug build.
#ifdef NDEBUG
    bool VerifyTouched = false;
#else
    bool VerifyTouched = true;
#endif
    // The whole-scheme comparison of the last verified commit: "Ok" or the unreported change.
    const std::string& LastTouchCheck() const {
        return FLastTouchCheck;
    }

    bool CanUndo() const {
        return FPosition > 0;
    }
    bool CanRedo() const {
        return FPosition < FSteps.size();
    }
    std::string UndoCaption() const;
    std::string RedoCaption() const;
    // Apply the step before (after) the current point; an open action is committed first.
    // Answer false when there is none or it does not fit the scheme (the history is then cleared).
    bool Undo();
    bool Redo();
    // Forgets the steps after the current point (an action that was refused and undone).
    void DropRedo();

    // Forgets every step; the scheme as it is counts as saved.
    void Clear();
    // The scheme as it is has just been saved.
    void MarkSaved();
    bool AtSavedPoint() const {
        return FSaved == static_cast<long>(FPosition);
    }

    size_t Size() const {
        return FSteps.size();
    }
    size_t Position() const {
        return FPosition;
    }
    const TEditStep& Step(size_t I) const {
        return FSteps.at(I);
    }
    size_t Bytes() const {
        return FBytes;
    }
    // The oldest steps go when the history holds more than this.
    size_t MaxBytes = size_t(256) << 20;
    // The link check after the last commit, undo or redo: "Ok" or the fault.
    const std::string& LastLinkCheck() const {
        return FLastCheck;
    }
    // Called whenever the steps or the current point change (the editor updates its commands).
    std::function<void()> OnChange;

  private:
    bool Apply(const TEditStep& Step, bool Forward);
    void Notify() {
        if (OnChange) OnChange();
    }
    void Check();
    void CheckApplied(const TEditStep& Step, bool Forward);
    void Push(TEditStep Step);
    TEditStep FullStep(const std::vector<uint64_t>& Ids, std::vector<std::string> Before,
                       const std::unordered_map<uint64_t, TDatasetCopy>& Datasets);
    TEditStep TouchedStep();
    // Before index of present element Cur, -1 for one added in the open action.
    int32_t CurToBefore(size_t Cur) const;
    std::string RecordAsBefore(TItem& Item);

    // An element reported in the open action: its index before the action and now, its record
    // and training data before (numbered as before), and whether it has been removed.
    struct TTouched {
        int32_t Before = -1, Current = -1;
        bool Gone = false;
        std::string Record;
        TDatasetCopy Dataset;
    };

    bool FOpen = false;
    std::unordered_map<uint64_t, TTouched> FTouched;
    // Elements with serial numbers from here were made during the open action.
    uint64_t FFirstNew = 0;
    size_t FCountBefore = 0;
    // Set once elements were removed or inserted before others in the open action: then the
    // numbering before and now differ, and these map one to the other (-1 where none).
    bool FRenumbered = false;
    std::vector<int32_t> FCurToBefore, FBeforeToCur;
    std::string FLastTouchCheck = "Ok";
    std::vector<uint64_t> FIds;
    std::vector<std::string> FRecords;
    // The training data of every net with some, by SerialId, at Begin.
    std::unordered_map<uint64_t, TDatasetCopy> FDatasets;
    std::vector<TEditStep> FSteps;
    size_t FPosition = 0;
    // Position of the saved state; -1 when its step is gone.
    long FSaved = 0;
    size_t FBytes = 0;
    std::string FLastCheck = "Ok";
};

// The main document's undo stack (document.h), the editor's.
extern TCommandStack& CommandStack;

} // namespace kelvo
