#include "history.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "pass.h"
#include "scheme.h"

namespace kelvo {

THistory History;

namespace {
bool Same(double A, double B) {
    return A == B || (std::isnan(A) && std::isnan(B));
}
bool IsLogic(double V) {
    return V == 0.0 || V == 1.0;
}
// Folded entries are dropped from the front of a track once they are this many and a quarter of it.
constexpr uint32_t CompactAt = 16;
// Grows by a quarter rather than the library's doubling: the history is most of the memory a long
// run holds.
template <class T> void Push(std::vector<T>& V, T X) {
    if (V.size() == V.capacity()) V.reserve(V.capacity() + V.capacity() / 4 + 8);
    V.push_back(X);
}
} // namespace

double THistory::TTrack::EntryValue(size_t I) const {
    if (!Logic) return Values[I];
    // Each change of a 0/1 signal toggles it: an odd number of changes since Base flips Base.
    return ((I - Head + 1) & 1) ? 1.0 - Base : Base;
}

void THistory::SetLength(uint32_t N) {
    FLength = N;
    if (N == 0) Clear();
}

void THistory::Clear() {
    FFitVersion = 0;
    FNow = 0;
    FItems.clear();
    FTracks.clear();
    FLast.clear();
    if (FLength > 0) Sync(0);
}

void THistory::Reset() {
    FFitVersion = 0;
    FLength = DefaultHistoryLength;
    FNow = 0;
    FItems.clear();
    FTracks.clear();
    FLast.clear();
}

void THistory::Sync(uint32_t Since) {
    bool Fits = FItems.size() == Scheme.size();
    for (size_t I = 0; Fits && I < Scheme.size(); ++I) {
        const TItem* E = Scheme[I].get();
        Fits = E && FItems[I].Serial == E->SerialId && FItems[I].Count == E->Outputs.size();
    }
    if (Fits) return;

    // Elements were added, removed or changed their pins: the tracks follow their elements.
    std::unordered_map<uint64_t, size_t> Old;
    for (size_t I = 0; I < FItems.size(); ++I)
        Old.emplace(FItems[I].Serial, I);
    std::vector<TItemTracks> Items;
    std::vector<TTrack> Tracks;
    std::vector<double> Lasts;
    Items.reserve(Scheme.size());
    // Most elements have one output or none: the arrays rarely grow more than once.
    Tracks.reserve(std::max(FTracks.size(), Scheme.size()));
    Lasts.reserve(std::max(FTracks.size(), Scheme.size()));
    for (const auto& E : Scheme) {
        TItemTracks IT;
        IT.Serial = E ? E->SerialId : 0;
        IT.First = static_cast<uint32_t>(Tracks.size());
        IT.Count = E ? static_cast<uint32_t>(E->Outputs.size()) : 0;
        const auto Was = E ? Old.find(E->SerialId) : Old.end();
        for (uint32_t K = 0; K < IT.Count; ++K) {
            if (Was != Old.end() && K < FItems[Was->second].Count) {
                Tracks.push_back(std::move(FTracks[FItems[Was->second].First + K]));
                Lasts.push_back(FLast[FItems[Was->second].First + K]);
                continue;
            }
            TTrack T;
            T.Since = T.BasePass = Since;
            T.Base = E->Outputs[K].Value;
            T.Logic = IsLogic(T.Base);
            Lasts.push_back(T.Base);
            Tracks.push_back(std::move(T));
        }
        Items.push_back(IT);
    }
    FItems = std::move(Items);
    FTracks = std::move(Tracks);
    FLast = std::move(Lasts);
}

void THistory::Append(TTrack& T, double V) {
    if (T.Logic && !IsLogic(V)) {
        T.Values.resize(T.Passes.size());
        for (size_t I = T.Head; I < T.Passes.size(); ++I)
            T.Values[I] = T.EntryValue(I);
        T.Logic = false;
    }
    Push(T.Passes, FNow);
    if (!T.Logic) Push(T.Values, V);
    // Entries that left the window are folded in batches, an eighth of the window late, so that an
    // append rarely reads the far end of the track.
    if (FNow < T.FoldAt) return;
    const uint32_t Cutoff = FirstPass();
    while (T.Head < T.Passes.size() && T.Passes[T.Head] <= Cutoff) {
        T.Base = T.EntryValue(T.Head);
        T.BasePass = T.Passes[T.Head];
        ++T.Head;
    }
    if (T.Head >= CompactAt && 4 * T.Head >= T.Passes.size()) {
        T.Passes.erase(T.Passes.begin(), T.Passes.begin() + T.Head);
        if (!T.Logic) T.Values.erase(T.Values.begin(), T.Values.begin() + T.Head);
        T.Head = 0;
    }
    const uint64_t Next = uint64_t{T.Passes[T.Head]} + FLength + FLength / 8;
    T.FoldAt = static_cast<uint32_t>(std::min<uint64_t>(Next, UINT32_MAX));
}

void THistory::Record() {
    if (FLength == 0) return;
    ++FNow;
    RecordFromElements();
}

void THistory::Record(const TCompiledOutputs& Outputs) {
    if (FLength == 0) return;
    ++FNow;
    const size_t Count = Outputs.Count;
    if (FFitVersion != StructureVersion() || FFitData != Scheme.data()) {
        // The structure changed: the tracks still fit when every element has its serial and its
        // number of outputs, which the plan gathered.
        bool Fits = FItems.size() == Scheme.size() && Outputs.Items == Scheme.size() && Count == FLast.size();
        for (size_t I = 0; Fits && I < Outputs.Items; ++I)
            Fits = FItems[I].Serial == Outputs.Serials[I] && FItems[I].First == Outputs.FirstOutput[I] &&
                   FItems[I].Count == Outputs.FirstOutput[I + 1] - Outputs.FirstOutput[I];
        // Otherwise the tracks follow the elements first; the values are then read from the
        // arrays all the same.
        if (!Fits) Sync(FNow);
        FFitVersion = StructureVersion();
        FFitData = Scheme.data();
    }
    if (Count != FLast.size()) {
        RecordFromElements();
        return;
    }
    const double* Values = Outputs.Values;
    const uint32_t* Slots = Outputs.Slots;
    // The changes are found first and appended in batches, each track fetched a few ahead: an
    // append waits on its track and then on the end of its list of passes.
    double* Last = FLast.data();
    constexpr size_t Batch = 256, Ahead = 8;
    uint32_t Changed[Batch];
    for (size_t T = 0; T < Count;) {
        size_t NC = 0;
        for (; T < Count && NC < Batch; ++T) {
            const double V = Values[Slots[T]];
            if (Same(V, Last[T])) continue;
            Last[T] = V;
            Changed[NC++] = static_cast<uint32_t>(T);
        }
        for (size_t C = 0; C < NC && C < Ahead; ++C)
            __builtin_prefetch(&FTracks[Changed[C]]);
        for (size_t C = 0; C < NC; ++C) {
            if (C + Ahead < NC) __builtin_prefetch(&FTracks[Changed[C + Ahead]]);
            if (C + Ahead / 2 < NC) {
                const TTrack& A = FTracks[Changed[C + Ahead / 2]];
                __builtin_prefetch(A.Passes.data() + A.Passes.size(), 1);
                if (!A.Logic) __builtin_prefetch(A.Values.data() + A.Values.size(), 1);
            }
            Append(FTracks[Changed[C]], Last[Changed[C]]);
        }
    }
}

void THistory::RecordFromElements() {
    if (FItems.size() != Scheme.size()) Sync(FNow);
    for (size_t I = 0; I < FItems.size(); ++I) {
        const TItem* E0 = Scheme[I].get();
        // One look at each element both checks that the tracks still fit it and records it.
        if (!E0 || FItems[I].Serial != E0->SerialId || FItems[I].Count != E0->Outputs.size()) Sync(FNow);
        if (FItems[I].Count == 0) continue;
        const TOutput* Out = E0->Outputs.data();
        const uint32_t First = FItems[I].First;
        double* Last = FLast.data() + First;
        for (uint32_t K = 0; K < FItems[I].Count; ++K) {
            const double V = Out[K].Value;
            if (Same(V, Last[K])) continue;
            Last[K] = V;
            Append(FTracks[First + K], V);
        }
    }
    // Every element has been matched: until the structure changes, a pass's values may be
    // recorded without looking at the elements.
    FFitVersion = StructureVersion();
    FFitData = Scheme.data();
}

const THistory::TTrack* THistory::Track(int32_t Item, int32_t Output) {
    const TItem* E = ItemAt(Item);
    if (!E || FLength == 0) return nullptr;
    auto Fits = [&] {
        return static_cast<size_t>(Item) < FItems.size() &&
               FItems[static_cast<size_t>(Item)].Serial == E->SerialId &&
               FItems[static_cast<size_t>(Item)].Count == E->Outputs.size();
    };
    // Elements added since the last pass have values from the next one on.
    if (!Fits()) Sync(FNow + 1);
    const TItemTracks& IT = FItems[static_cast<size_t>(Item)];
    if (Output < 0 || static_cast<uint32_t>(Output) >= IT.Count) return nullptr;
    return &FTracks[IT.First + static_cast<uint32_t>(Output)];
}

bool THistory::KnownSince(int32_t Item, int32_t Output, uint32_t& Pass) {
    const TTrack* T = Track(Item, Output);
    if (!T) return false;
    Pass = std::max(T->Since, FirstPass());
    return true;
}

bool THistory::ValueAt(int32_t Item, int32_t Output, uint32_t Pass, double& V) {
    const TTrack* T = Track(Item, Output);
    if (!T || Pass > FNow || Pass < FirstPass() || Pass < T->Since) return false;
    const auto Begin = T->Passes.begin() + T->Head;
    const auto After = std::upper_bound(Begin, T->Passes.end(), Pass);
    V = After == Begin ? T->Base : T->EntryValue(static_cast<size_t>(After - T->Passes.begin()) - 1);
    return true;
}

void THistory::ForEachChange(int32_t Item, int32_t Output, uint32_t From, uint32_t To,
                             const std::function<void(uint32_t, double)>& F) {
    const TTrack* T = Track(Item, Output);
    if (!T) return;
    From = std::max({From, FirstPass(), T->Since});
    To = std::min(To, FNow);
    if (From > To) return;
    double V = 0;
    ValueAt(Item, Output, From, V);
    F(From, V);
    const auto Begin = T->Passes.begin() + T->Head;
    for (auto It = std::upper_bound(Begin, T->Passes.end(), From); It != T->Passes.end() && *It <= To; ++It)
        F(*It, T->EntryValue(static_cast<size_t>(It - T->Passes.begin())));
}

size_t THistory::MemoryBytes() const {
    size_t B = sizeof(*this) + FItems.capacity() * sizeof(TItemTracks) + FTracks.capacity() * sizeof(TTrack) +
               FLast.capacity() * sizeof(double);
    for (const TTrack& T : FTracks)
        B += T.Passes.capacity() * sizeof(uint32_t) + T.Values.capacity() * sizeof(double);
    return B;
}

void StartHistory() {
    History.Clear();
}

void RecordPassInHistory() {
    TCompiledOutputs Outputs;
    if (CompiledPassOutputs(Outputs))
        History.Record(Outputs);
    else
        History.Record();
}

// ---- signals ----------------------------------------------------------------------------

namespace {
std::string ElementLabel(const TItem& E, int32_t Index) {
    if (!E.ItemName.empty()) return E.ItemName;
    std::string Kind = E.ItemType();
    if (!Kind.empty() && Kind[0] == 'T') Kind.erase(0, 1);
    return Kind + "#" + std::to_string(Index);
}
} // namespace

std::vector<TSignal> ElementSignals(int32_t Item) {
    std::vector<TSignal> Signals;
    const TItem* E = ItemAt(Item);
    if (!E) return Signals;
    const bool FromOutputs = !E->Outputs.empty();
    const size_t N = FromOutputs ? E->Outputs.size() : E->Inputs.size();
    for (size_t K = 0; K < N; ++K) {
        TSignal S;
        S.Element = ElementLabel(*E, Item);
        S.Owner = Item;
        if (N > 1) {
            const std::string& PinName = FromOutputs ? E->Outputs[K].Name : E->Inputs[K].Name;
            S.Pin = PinName.empty() ? (FromOutputs ? "out" : "in") + std::to_string(K) : PinName;
        }
        S.Name = S.Pin.empty() ? S.Element : S.Element + "." + S.Pin;
        if (FromOutputs) {
            S.Item = Item;
            S.Output = static_cast<int32_t>(K);
        } else {
            S.Item = E->Inputs[K].FromItem;
            S.Output = E->Inputs[K].FromOutput;
        }
        Signals.push_back(S);
    }
    return Signals;
}

std::vector<TSignal> NamedSignals() {
    std::vector<TSignal> All;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I] && !Scheme[I]->ItemName.empty()) {
            std::vector<TSignal> S = ElementSignals(static_cast<int32_t>(I));
            All.insert(All.end(), S.begin(), S.end());
        }
    return All;
}

std::string FindSignals(const std::vector<std::string>& Names, std::vector<TSignal>& Signals) {
    Signals.clear();
    if (Names.empty()) {
        Signals = NamedSignals();
        return "Ok";
    }
    for (const std::string& Name : Names) {
        bool Found = false;
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I] && Scheme[I]->ItemName == Name) {
                std::vector<TSignal> S = ElementSignals(static_cast<int32_t>(I));
                Signals.insert(Signals.end(), S.begin(), S.end());
                Found = true;
            }
        if (!Found) return "В схеме нет элемента с именем «" + Name + "»";
    }
    return "Ok";
}

bool SignalValueAt(const TSignal& S, uint32_t Pass, double& V) {
    if (S.Item < 0) {
        V = 0;
        return Pass >= History.FirstPass() && Pass <= History.LastPass();
    }
    return History.ValueAt(S.Item, S.Output, Pass, V);
}

void ForEachSignalChange(const TSignal& S, uint32_t From, uint32_t To,
                         const std::function<void(uint32_t, double)>& F) {
    if (S.Item >= 0) return History.ForEachChange(S.Item, S.Output, From, To, F);
    From = std::max(From, History.FirstPass());
    if (From <= std::min(To, History.LastPass())) F(From, 0.0);
}

} // namespace kelvo
