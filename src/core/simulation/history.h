// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the simulation: every output pin's value over the last passes, kept as changes
// only, and the signals (named element pins) that the timing diagram and value change dumps show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/parallel.h"

namespace kelvo {

struct TCompiledOutputs;

constexpr uint32_t DefaultHistoryLength = 1000;

class THistory {
  public:
    // Passes kept (the settings file's "HistoryLength" in the editor); 0 records nothing.
    void SetLength(uint32_t N);
    uint32_t Length() const { return FLength; }
    // Forgets everything; the current output values become pass 0.
    void Clear();
    // After a pass: counts it and notes every output value that changed. Elements added since the
    // last pass start their history here; removed ones lose it.
    void Record();
    // The same from the compiled pass's own arrays (pass.h), without looking at the elements,
    // when the tracks fit the scheme (checked on the arrays after a structure change).
    void Record(const TCompiledOutputs& Outputs);
    // The last pass recorded (0 after Clear) and the first one still kept.
    uint32_t LastPass() const { return FNow; }
    uint32_t FirstPass() const { return FNow > FLength ? FNow - FLength : 0; }
    // Value of output Output of element Item (an index of the current Scheme, even right after an
    // edit) after pass Pass; false when it is not known (outside the kept passes, or the pin did
    // not exist then).
    bool ValueAt(int32_t Item, int32_t Output, uint32_t Pass, double& V);
    // The first pass from which the pin's value is known, or false when it has no history.
    bool KnownSince(int32_t Item, int32_t Output, uint32_t& Pass);
    // Calls F(pass, value) with the value at From (or at the first pass known, when later) and then
    // with every change up to To.
    void ForEachChange(int32_t Item, int32_t Output, uint32_t From, uint32_t To,
                       const std::function<void(uint32_t, double)>& F);
    // Bytes held, objects and heap.
    size_t MemoryBytes() const;
    // Clear and the default length (for tests).
    void Reset();
    // The most passes whose changes wait in the pass log before they are sorted into their
    // tracks; 0 (the default) chooses by the number of tracks. Queries see every pass either way.
    void SetBatch(uint32_t Passes);
    // The fewest tracks for which a pass that changed many of them is kept as a bit per track
    // rather than as a list of changes (0: the default; tests lower it).
    void SetDenseFrom(size_t Tracks);

  private:
    static constexpr uint32_t NoStore = UINT32_MAX;
    static constexpr uint32_t ChunkWords = 16;
    // Chunks come from slabs of up to 4096 units of 64 bytes (the first slabs smaller); a chunk is
    // named by its slab and first unit, the top bit telling a big one (four units) from a small one.
    static constexpr uint32_t SlabBits = 12, SlabMask = (1u << SlabBits) - 1, BigChunk = 0x80000000u;
    // Entries a chunk holds: a pass each while the values are 0/1, else a pass and a value.
    static uint32_t Capacity(uint32_t C, bool Logic) {
        return (C & BigChunk) ? (Logic ? 63 : 21) : (Logic ? 15 : 5);
    }
    // A pin's history: a small trivially copyable record per output; the changes are in a store
    // made at the first one (or at once for a pin whose values are not all 0 and 1). Until then
    // the pin's first value is in its state byte.
    struct TTrack {
        // No defaults: a fresh history's tracks are filled in parts, each page by the thread
        // that writes it.
        uint32_t Since; // the first pass with a value
        uint32_t Store; // NoStore for none
    };
    // The changes of a track: a chain of chunks, the last word of each linking the next one; the
    // first chunk small (64 bytes), the others big (256 bytes), so that a short track takes little
    // and a long one is walked in few steps.
    struct TStore {
        double Base = 0;              // the value before the stored changes (older ones are folded in)
        double Last = 0;              // the last value seen, for the tracks that are not 0/1
        uint32_t Head = NoStore;      // the first chunk
        uint32_t Tail = NoStore;      // the last chunk
        uint32_t TailFill = 0;        // entries in the last chunk
        uint32_t Count = 0;           // entries not folded
        uint32_t FoldAt = UINT32_MAX; // the pass from which the first chunk is older than the window
        bool Logic = true;            // every value 0 or 1: values are implied, each change toggles
    };
    // The changes of one pass in the log: entries up to End (values up to ValEnd).
    struct TRun {
        uint32_t Pass = 0;
        uint32_t End = 0;
        uint32_t ValEnd = 0;
    };
    // Calls Start with the value at pass After, then F(pass, value) for every later change, oldest
    // first, until F answers false.
    template <class TStart, class TF>
    void ForEachEntry(const TStore& S, uint32_t After, TStart&& Start, TF&& F) const;
    // The link to the next chunk is a chunk's last word: it is written when the chunk fills, and
    // read with the last entry when the chunk is folded.
    static uint32_t LinkWord(uint32_t C) { return (C & BigChunk) ? 4 * ChunkWords - 1 : ChunkWords - 1; }
    uint32_t* Chunk(uint32_t C) const {
        return FSlabs[(C & ~BigChunk) >> SlabBits].get() + (C & SlabMask) * ChunkWords;
    }
    uint32_t NewChunk(bool Big);
    void FreeChunk(uint32_t C) { (C & BigChunk ? FFreeBig : FFreeChunks).push_back(C); }
    void FreeChain(TStore& S);
    void MakeReal(uint32_t Track, TStore& S);
    void Fold(TStore& S);
    // The pass of a full chunk's last entry; FoldAt from the first chunk's.
    uint32_t LastPassOf(uint32_t C, bool Logic) const;
    void FoldWhenDue(TStore& S, uint64_t HeadLast);
    // Matches the tracks to the elements; new pins start their history at pass Since.
    // True when every track is new and already holds the source's current value.
    template <class TSource> bool SyncWith(uint32_t Since, const TSource& Source);
    template <class TSource> void FirstTracks(uint32_t Since, const TSource& Source);
    void Sync(uint32_t Since);
    void RecordFromElements();
    // Room in the log for one more pass of Count tracks; ends the pass's run.
    void ReserveLog(size_t Count);
    void EndRun();
    // Sorts the logged changes into their tracks.
    void Flush();
    void Append(uint32_t Track, uint32_t Pass, const double* V, bool FoldNow = true);
    // Makes room for one more change at the end of S's chain of chunks.
    void RoomAtTail(TStore& S);
    uint32_t NewStore(double Base);
    // The first value of a track without a store (a 0/1 one), from its state byte.
    double FirstValue(size_t Track) const { return (FState[Track] >> 1) & 1; }
    double BaseOf(const TTrack& T) const { return FirstValue(static_cast<size_t>(&T - FTracks.data())); }
    // What the pass loop does for a track that is not 0/1 or not yet seen.
    uint32_t* ObserveOther(uint32_t T, double V, uint32_t* Log);
    void ForgetTracks(); // everything but the length
    // Passes where many 0/1 tracks changed are kept as bits: a bitmap per pass over the tracks
    // (pending) until a block of 64 passes is gathered, then transposed into a word per track,
    // bit K telling a change at pass First + K. The tracks' stores hold the other passes' changes;
    // a query merges the two. A block whose passes have all left the window folds into the bases.
    struct TBlock {
        uint32_t First = 0, Last = 0; // Last: the block's last pass
        TUnsetVector<uint64_t> Words; // per track
    };
    struct TPending {
        uint32_t Pass = 0;
        std::vector<uint64_t> Bits; // per track
    };
    bool HasDense() const { return !FBlocks.empty() || !FPending.empty(); }
    bool WantsDense(size_t Changes, size_t Count) const;
    bool RecordDenseIfMany(const TCompiledOutputs& Outputs, uint32_t*& Log);
    void GatherChanged(const TCompiledOutputs& Outputs);
    void FinishPending();
    void FreeStoresLeft(uint32_t From, const std::vector<bool>& Taken);
    std::vector<uint64_t> NewPending(size_t Count);
    void RecordScan(const TCompiledOutputs& Outputs, uint32_t*& Log);
    void LogScanned(const double* Values, const uint32_t* Slots, const std::vector<uint64_t>& Bits,
                    const std::vector<uint32_t>& Other, uint32_t*& Log);
    void RecordDense(const double* Values, const uint32_t* Slots, size_t Count, uint32_t*& Log);
    template <bool Contiguous>
    void RecordDenseScan(const double* Values, const uint32_t* Slots, size_t Count, uint32_t*& Log);
    void FinishBlock();
    void DropOldDense();
    void FlipBase(size_t Track);
    // Calls F(pass) for every change of Track kept as bits, oldest first.
    template <class TF> void ForEachDense(size_t Track, TF&& F) const;
    // Whether an odd number of the changes kept as bits came at or before Pass.
    bool DenseParity(size_t Track, uint32_t Pass) const;
    // Every change of a 0/1 track, from its store and its bits, oldest first; Base gets the value
    // before them.
    void LogicChanges(size_t Track, double& Base, std::vector<uint32_t>& Passes) const;
    void ClearDense(size_t Track);
    // After the tracks from From on were renumbered: OldOf[T - From] was track T's number
    // (NoStore for a new one).
    void RemapDense(uint32_t From, const std::vector<uint32_t>& OldOf);
    std::deque<TBlock> FBlocks;
    std::vector<TPending> FPending;
    std::vector<std::vector<uint64_t>> FSpareBits;
    TUnsetVector<uint64_t> FSpareWords;
    size_t FDenseFrom = 0;
    // The structure version and element array at which the tracks last fitted every element.
    uint64_t FFitVersion = 0;
    const void* FFitData = nullptr;
    bool FScattered = false;  // the plan's values far from the tracks' order (fetched ahead)
    bool FContiguous = false; // the plan's values in the tracks' order, one after another
    // The compiled pass recorded last (0: none, or the tracks have changed since): the next one
    // may then be recorded from its list of changed outputs alone, put in order through a bit
    // per track.
    uint64_t FPlanPass = 0;
    std::vector<uint64_t> FChangedBits;
    // The track of a pin of the current scheme (following an edit first), nullptr when none.
    const TTrack* Track(int32_t Item, int32_t Output);

    uint32_t FLength = DefaultHistoryLength;
    uint32_t FNow = 0;
    uint32_t FBatch = 0;
    // Per element: its serial and its first track (FFirst has one more entry, the track count).
    TUnsetVector<uint64_t> FSerials;
    TUnsetVector<uint32_t> FFirst = TUnsetVector<uint32_t>(1, 0);
    TUnsetVector<TTrack> FTracks;
    // Per track, all the pass's loop reads for a 0/1 track: its last value (bit 0) and, before it
    // has a store, its first (bit 1); 4 when the track holds other values (its store holds the
    // last one); 5 for a track not seen yet.
    TUnsetVector<uint8_t> FState;
    std::vector<TStore> FStores;
    std::vector<uint32_t> FFreeStores;
    std::vector<std::unique_ptr<uint32_t[]>> FSlabs;
    uint32_t FSlabFill = 0; // chunks used of the last slab
    // Slabs of the largest size made ahead, their pages touched on several threads: a long
    // history takes a fresh slab every few passes, and a fresh page costs more than its writes.
    std::vector<std::unique_ptr<uint32_t[]>> FSpareSlabs;
    std::vector<uint32_t> FFreeChunks, FFreeBig;
    // The pass log: track numbers in ascending order per pass (the top bit set when a value
    // follows in FLogValues), sorted into the tracks every few passes. Sizes are the vectors'
    // used parts; the vectors only grow.
    std::unique_ptr<uint32_t[]> FLog; // uninitialised: only the used part is ever read
    size_t FLogSize = 0, FLogCapacity = 0;
    size_t FLogTouched = 0; // entries of the log's memory written at least once
    std::vector<double> FLogValues;
    std::vector<TRun> FRuns;
};

// The main document's history (document.h), the one the editor shows.
extern THistory& History;

// The calls the simulation makes, on the current document's history: StartProcess starts a new
// history, ProcessItems records its pass.
void StartHistory();
void RecordPassInHistory();

// One line of the timing diagram or of a value change dump: an output pin. Elements without outputs
// (lamps, voltmeters, indicators) show the outputs that feed their inputs.
struct TSignal {
    std::string Name;    // "S", or "cnt.1" for one pin of several
    std::string Element; // the element's name (or kind and index when it has none)
    std::string Pin;     // the pin's name when the element has several signals, else empty
    int32_t Owner = -1;  // the element shown
    int32_t Item = -1;   // the element and output whose values are shown; -1: unconnected, 0
    int32_t Output = -1;
};

std::vector<TSignal> ElementSignals(int32_t Item);
// The signals of every named element that has pins.
std::vector<TSignal> NamedSignals();
// The signals of the elements named in Names (every named element when Names is empty); answers
// "Ok" or the name that was not found.
std::string FindSignals(const std::vector<std::string>& Names, std::vector<TSignal>& Signals);
bool SignalValueAt(const TSignal& S, uint32_t Pass, double& V);
void ForEachSignalChange(const TSignal& S, uint32_t From, uint32_t To,
                         const std::function<void(uint32_t, double)>& F);

} // namespace kelvo
