// The history of the simulation: every output pin's value over the last passes, kept as changes
// only, and the signals (named element pins) that the timing diagram and value change dumps show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

  private:
    struct TTrack {
        uint32_t Since = 0;    // the first pass with a value
        uint32_t BasePass = 0; // the pass at which Base held
        uint32_t Head = 0;     // entries of Passes before Head are folded into Base
        bool Logic = true;     // every value 0 or 1: values are implied, each change toggles
        uint32_t FoldAt = 0;   // the pass from which old entries are folded next, in a batch
        double Base = 0;
        std::vector<uint32_t> Passes; // passes of the changes, ascending
        std::vector<double> Values;   // the values of the changes, only when not Logic
        double EntryValue(size_t I) const;
    };
    struct TItemTracks {
        uint64_t Serial = 0;
        uint32_t First = 0;
        uint32_t Count = 0;
    };
    // Matches the tracks to the elements; new pins start their history at pass Since.
    void Sync(uint32_t Since);
    void RecordFromElements();
    // The structure version and element array at which the tracks last fitted every element.
    uint64_t FFitVersion = 0;
    const void* FFitData = nullptr;
    void Append(TTrack& T, double V);
    // The track of a pin of the current scheme (following an edit first), nullptr when none.
    const TTrack* Track(int32_t Item, int32_t Output);

    uint32_t FLength = DefaultHistoryLength;
    uint32_t FNow = 0;
    std::vector<TItemTracks> FItems;
    std::vector<TTrack> FTracks;
    // The last value of every track, apart from the tracks: the loop over the pins reads only these.
    std::vector<double> FLast;
};

extern THistory History;

// The calls the simulation makes: StartProcess starts a new history, ProcessItems records its pass.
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
