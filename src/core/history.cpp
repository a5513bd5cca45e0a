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
// A log entry: the track number, the top bit telling that a value follows.
constexpr uint32_t Valued = 0x80000000u, TrackMask = 0x7fffffffu;
// A track's state byte when it holds values other than 0 and 1, and before its first value.
constexpr uint8_t RealState = 2, NewState = 3;
// The log is sorted into the tracks in blocks of this many tracks, every pass of the log in turn:
// the block's stores stay in cache while all its changes are appended.
constexpr size_t FlushBlock = 2048;
constexpr uint32_t MaxBatch = 64;

template <class T> void Release(std::vector<T>& V) {
    std::vector<T>().swap(V);
}

uint8_t StateOf(double V) {
    return IsLogic(V) ? static_cast<uint8_t>(V == 1.0) : RealState;
}

// The elements as the tracks see them.
struct TFromElements {
    static constexpr bool Values = true;
    size_t Items() const { return Scheme.size(); }
    uint64_t Serial(size_t I) const { return Scheme[I] ? Scheme[I]->SerialId : 0; }
    uint32_t Count(size_t I) const {
        return Scheme[I] ? static_cast<uint32_t>(Scheme[I]->Outputs.size()) : 0;
    }
    double Value(size_t I, uint32_t K) const { return Scheme[I]->Outputs[K].Value; }
    size_t TracksFrom(size_t I) const { return Scheme.size() - I; }
};

// The compiled pass's arrays, the same view.
struct TFromPlan {
    static constexpr bool Values = false;
    const TCompiledOutputs& O;
    size_t Items() const { return O.Items; }
    uint64_t Serial(size_t I) const { return O.Serials[I]; }
    uint32_t Count(size_t I) const { return O.FirstOutput[I + 1] - O.FirstOutput[I]; }
    double Value(size_t I, uint32_t K) const { return O.Values[O.Slots[O.FirstOutput[I] + K]]; }
    size_t TracksFrom(size_t I) const { return O.FirstOutput[O.Items] - O.FirstOutput[I]; }
};
} // namespace

double THistory::EntryValue(const TTrack& T, const TStore& S, size_t I) {
    if (!S.Logic) return S.Values[I];
    // Each change of a 0/1 signal toggles it: an odd number of changes since Base flips Base.
    return ((I - S.Head + 1) & 1) ? 1.0 - T.Base : T.Base;
}

void THistory::SetLength(uint32_t N) {
    FLength = N;
    if (N == 0) Clear();
}

void THistory::SetBatch(uint32_t Passes) {
    Flush();
    FBatch = std::min(Passes, MaxBatch);
}

void THistory::ForgetTracks() {
    FFitVersion = 0;
    FNow = 0;
    // The memory goes too (clear() would keep it).
    Release(FSerials);
    FFirst.assign(1, 0);
    FFirst.shrink_to_fit();
    Release(FTracks);
    Release(FState);
    Release(FStores);
    Release(FFreeStores);
    Release(FRuns);
    FLog.reset();
    FLogSize = FLogCapacity = 0;
    Release(FLogValues);
}

void THistory::Clear() {
    ForgetTracks();
    if (FLength > 0) Sync(0);
}

void THistory::Reset() {
    ForgetTracks();
    FLength = DefaultHistoryLength;
    FBatch = 0;
}

void THistory::Sync(uint32_t Since) {
    bool Fits = FSerials.size() == Scheme.size();
    for (size_t I = 0; Fits && I < Scheme.size(); ++I) {
        const TItem* E = Scheme[I].get();
        Fits = E && FSerials[I] == E->SerialId && FFirst[I + 1] - FFirst[I] == E->Outputs.size();
    }
    if (!Fits) SyncWith(Since, TFromElements{});
}

template <class TSource> void THistory::SyncWith(uint32_t Since, const TSource& Source) {
    // The log names tracks by their numbers, which change here.
    Flush();
    const size_t N = Source.Items(), OldN = FSerials.size();
    auto OldCount = [&](size_t J) { return FFirst[J + 1] - FFirst[J]; };
    // Elements before P keep their index and pins, and their tracks stay where they are; those
    // after the last difference keep their order; the ones between are matched by serial.
    size_t P = 0;
    while (P < N && P < OldN && FSerials[P] == Source.Serial(P) && OldCount(P) == Source.Count(P))
        ++P;
    size_t Q = 0;
    while (Q < N - P && Q < OldN - P && FSerials[OldN - 1 - Q] == Source.Serial(N - 1 - Q))
        ++Q;
    std::unordered_map<uint64_t, size_t> Old;
    for (size_t J = P; J < OldN - Q; ++J)
        Old.emplace(FSerials[J], J);
    const uint32_t OldFrom = FFirst[P];
    std::vector<bool> Taken(FTracks.size() - OldFrom, false);
    std::vector<uint64_t> Serials;
    std::vector<uint32_t> First;
    std::vector<TTrack> Tracks;
    std::vector<uint8_t> States;
    Serials.reserve(N - P);
    First.reserve(N - P + 1);
    Tracks.reserve(Source.TracksFrom(P));
    States.reserve(Source.TracksFrom(P));
    for (size_t I = P; I < N; ++I) {
        const uint64_t Serial = Source.Serial(I);
        const uint32_t Count = Source.Count(I);
        size_t J = SIZE_MAX;
        if (I >= N - Q) {
            J = I - N + OldN;
        } else if (!Old.empty()) {
            const auto It = Old.find(Serial);
            if (It != Old.end()) J = It->second;
        }
        Serials.push_back(Serial);
        First.push_back(OldFrom + static_cast<uint32_t>(Tracks.size()));
        for (uint32_t K = 0; K < Count; ++K) {
            if (J != SIZE_MAX && K < OldCount(J)) {
                const uint32_t From = FFirst[J] + K;
                Taken[From - OldFrom] = true;
                Tracks.push_back(FTracks[From]);
                States.push_back(FState[From]);
                continue;
            }
            TTrack T;
            T.Since = Since;
            // The plan's values are read by the pass loop that follows; the elements' now.
            uint8_t State = NewState;
            if constexpr (TSource::Values) {
                T.Base = Source.Value(I, K);
                State = StateOf(T.Base);
                if (State == RealState) {
                    T.Store = NewStore(T);
                    FStores[T.Store].Last = T.Base;
                }
            }
            Tracks.push_back(T);
            States.push_back(State);
        }
    }
    // The stores of the tracks that went are kept for tracks to come.
    for (size_t K = 0; K < Taken.size(); ++K) {
        const uint32_t S = FTracks[OldFrom + K].Store;
        if (Taken[K] || S == NoStore) continue;
        Release(FStores[S].Passes);
        Release(FStores[S].Values);
        FStores[S].Head = FStores[S].FoldAt = 0;
        FFreeStores.push_back(S);
    }
    First.push_back(OldFrom + static_cast<uint32_t>(Tracks.size()));
    // Only what follows the unchanged start is replaced.
    auto Replace = [](auto& Into, size_t Keep, auto& From) {
        if (Keep == 0) {
            Into.swap(From);
            return;
        }
        Into.resize(Keep);
        Into.insert(Into.end(), From.begin(), From.end());
    };
    Replace(FSerials, P, Serials);
    Replace(FFirst, P, First);
    Replace(FTracks, OldFrom, Tracks);
    Replace(FState, OldFrom, States);
}

uint32_t THistory::NewStore(const TTrack& T) {
    uint32_t N = 0;
    if (FFreeStores.empty()) {
        N = static_cast<uint32_t>(FStores.size());
        FStores.emplace_back();
    } else {
        N = FFreeStores.back();
        FFreeStores.pop_back();
    }
    FStores[N].Logic = IsLogic(T.Base);
    return N;
}

void THistory::Append(TTrack& T, uint32_t Pass, const double* V) {
    if (T.Store == NoStore) T.Store = NewStore(T);
    TStore& S = FStores[T.Store];
    if (V && S.Logic && !IsLogic(*V)) {
        S.Values.resize(S.Passes.size());
        for (size_t I = S.Head; I < S.Passes.size(); ++I)
            S.Values[I] = EntryValue(T, S, I);
        S.Logic = false;
    }
    Push(S.Passes, Pass);
    if (!S.Logic) Push(S.Values, *V);
    // Entries that left the window are folded in batches, an eighth of the window late, so that an
    // append rarely reads the far end of the track.
    if (FNow < S.FoldAt) return;
    const uint32_t Cutoff = FirstPass();
    while (S.Head < S.Passes.size() && S.Passes[S.Head] <= Cutoff) {
        T.Base = EntryValue(T, S, S.Head);
        ++S.Head;
    }
    if (S.Head >= CompactAt && 4 * S.Head >= S.Passes.size()) {
        S.Passes.erase(S.Passes.begin(), S.Passes.begin() + S.Head);
        if (!S.Logic) S.Values.erase(S.Values.begin(), S.Values.begin() + S.Head);
        S.Head = 0;
    }
    const uint64_t Next = uint64_t{S.Passes[S.Head]} + FLength + FLength / 8;
    S.FoldAt = static_cast<uint32_t>(std::min<uint64_t>(Next, UINT32_MAX));
}

void THistory::ReserveLog(size_t Count) {
    // Grown by half, never shrunk: a long run settles on the size its batches need.
    if (FLogCapacity >= FLogSize + Count) return;
    const size_t Capacity = std::max(FLogSize + Count, FLogCapacity + FLogCapacity / 2);
    std::unique_ptr<uint32_t[]> Log(new uint32_t[Capacity]);
    std::copy(FLog.get(), FLog.get() + FLogSize, Log.get());
    FLog = std::move(Log);
    FLogCapacity = Capacity;
}

void THistory::EndRun() {
    if (FLogSize > (FRuns.empty() ? 0 : FRuns.back().End))
        FRuns.push_back({FNow, static_cast<uint32_t>(FLogSize), static_cast<uint32_t>(FLogValues.size())});
    // A small scheme's tracks stay in cache: its changes go to them at once. A big one's are
    // gathered for a few passes, so that each track's store is fetched once for all of them.
    const size_t Tracks = FTracks.size();
    const uint32_t Batch =
        FBatch ? FBatch : static_cast<uint32_t>(std::min<size_t>(MaxBatch, 1 + Tracks / 4096));
    if (FRuns.size() >= Batch || FLogSize > 8 * Tracks + 64) Flush();
}

void THistory::Flush() {
    if (FRuns.empty()) return;
    const size_t R = FRuns.size();
    std::vector<uint32_t> Cur(R), ValCur(R);
    for (size_t K = 1; K < R; ++K) {
        Cur[K] = FRuns[K - 1].End;
        ValCur[K] = FRuns[K - 1].ValEnd;
    }
    const uint32_t* Log = FLog.get();
    const double* Values = FLogValues.data();
    const size_t Tracks = FTracks.size();
    // The ends of the next block's change lists are fetched while this block is appended.
    auto Prefetch = [&](size_t From) {
        const size_t To = std::min(From + FlushBlock, Tracks);
        for (size_t T = From; T < To; ++T) {
            const uint32_t S = FTracks[T].Store;
            if (S == NoStore) continue;
            const TStore& St = FStores[S];
            __builtin_prefetch(St.Passes.data() + St.Passes.size(), 1);
            if (!St.Logic) __builtin_prefetch(St.Values.data() + St.Values.size(), 1);
        }
    };
    Prefetch(0);
    for (size_t B = 0; B < Tracks; B += FlushBlock) {
        const size_t End = std::min(B + FlushBlock, Tracks);
        if (R > 1) Prefetch(End);
        for (size_t K = 0; K < R; ++K) {
            uint32_t C = Cur[K];
            const uint32_t RunEnd = FRuns[K].End, Pass = FRuns[K].Pass;
            for (; C < RunEnd && (Log[C] & TrackMask) < End; ++C) {
                const uint32_t E = Log[C];
                TTrack& T = FTracks[E & TrackMask];
                Append(T, Pass, (E & Valued) ? &Values[ValCur[K]++] : nullptr);
            }
            Cur[K] = C;
        }
    }
    FRuns.clear();
    FLogSize = 0;
    FLogValues.clear();
}

void THistory::Record() {
    if (FLength == 0) return;
    ++FNow;
    RecordFromElements();
}

namespace {
// Compares a 0/1 track's value with its last and logs a change: the state byte answers without
// reading anything else. False when the track needs more (ObserveOther).
[[gnu::always_inline]] inline bool ObserveLogic(uint32_t T, double V, uint8_t* State, uint32_t*& Log) {
    const uint8_t S = State[T];
    if (S >= RealState) return false;
    if (V == static_cast<double>(S)) return true;
    if (V != static_cast<double>(1 - S)) return false;
    State[T] = static_cast<uint8_t>(1 - S);
    *Log++ = T;
    return true;
}
} // namespace

void THistory::ObserveOther(uint32_t T, double V, uint32_t*& Log) {
    TTrack& Tr = FTracks[T];
    uint8_t& S = FState[T];
    if (S == NewState) {
        Tr.Base = V;
        S = StateOf(V);
        if (S == RealState) {
            Tr.Store = NewStore(Tr);
            FStores[Tr.Store].Last = V;
        }
        return;
    }
    if (S == RealState) {
        if (Same(V, FStores[Tr.Store].Last)) return;
    } else {
        // A 0/1 track meets another value: from now on its values are kept.
        if (Tr.Store == NoStore) Tr.Store = NewStore(Tr);
        S = RealState;
    }
    FStores[Tr.Store].Last = V;
    *Log++ = T | Valued;
    FLogValues.push_back(V);
}

void THistory::Record(const TCompiledOutputs& Outputs) {
    if (FLength == 0) return;
    ++FNow;
    const size_t Count = Outputs.Count;
    if (Outputs.Items != Scheme.size()) {
        RecordFromElements();
        return;
    }
    if (FFitVersion != StructureVersion() || FFitData != Scheme.data()) {
        // The structure changed: the tracks still fit when every element has its serial and its
        // number of outputs, which the plan gathered.
        const size_t Items = Outputs.Items;
        const bool Fits = FSerials.size() == Items && Count == FTracks.size() &&
                          std::equal(FSerials.begin(), FSerials.end(), Outputs.Serials) &&
                          std::equal(FFirst.begin(), FFirst.end(), Outputs.FirstOutput);
        // Otherwise the tracks follow the elements, as the plan names them.
        if (!Fits) SyncWith(FNow, TFromPlan{Outputs});
        FFitVersion = StructureVersion();
        FFitData = Scheme.data();
    }
    if (Count != FTracks.size()) {
        RecordFromElements();
        return;
    }
    ReserveLog(Count);
    const double* Values = Outputs.Values;
    const uint32_t* Slots = Outputs.Slots;
    uint8_t* State = FState.data();
    uint32_t* Log = FLog.get() + FLogSize;
    for (size_t T = 0; T < Count; ++T) {
        const double V = Values[Slots[T]];
        if (!ObserveLogic(static_cast<uint32_t>(T), V, State, Log))
            ObserveOther(static_cast<uint32_t>(T), V, Log);
    }
    FLogSize = static_cast<size_t>(Log - FLog.get());
    EndRun();
}

void THistory::RecordFromElements() {
    Sync(FNow);
    ReserveLog(FTracks.size());
    uint8_t* State = FState.data();
    uint32_t* Log = FLog.get() + FLogSize;
    for (size_t I = 0; I < FSerials.size(); ++I) {
        if (FFirst[I + 1] == FFirst[I]) continue;
        const TOutput* Out = Scheme[I]->Outputs.data();
        for (uint32_t T = FFirst[I]; T < FFirst[I + 1]; ++T) {
            const double V = Out[T - FFirst[I]].Value;
            if (!ObserveLogic(T, V, State, Log)) ObserveOther(T, V, Log);
        }
    }
    FLogSize = static_cast<size_t>(Log - FLog.get());
    EndRun();
    // Every element has been matched: until the structure changes, a pass's values may be
    // recorded without looking at the elements.
    FFitVersion = StructureVersion();
    FFitData = Scheme.data();
}

const THistory::TTrack* THistory::Track(int32_t Item, int32_t Output) {
    const TItem* E = ItemAt(Item);
    if (!E || FLength == 0) return nullptr;
    const size_t I = static_cast<size_t>(Item);
    // Elements added since the last pass have values from the next one on.
    if (!(I < FSerials.size() && FSerials[I] == E->SerialId &&
          FFirst[I + 1] - FFirst[I] == E->Outputs.size()))
        Sync(FNow + 1);
    Flush();
    if (Output < 0 || static_cast<uint32_t>(Output) >= FFirst[I + 1] - FFirst[I]) return nullptr;
    return &FTracks[FFirst[I] + static_cast<uint32_t>(Output)];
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
    V = T->Base;
    if (T->Store == NoStore) return true;
    const TStore& S = FStores[T->Store];
    const auto Begin = S.Passes.begin() + S.Head;
    const auto After = std::upper_bound(Begin, S.Passes.end(), Pass);
    if (After != Begin) V = EntryValue(*T, S, static_cast<size_t>(After - S.Passes.begin()) - 1);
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
    if (T->Store == NoStore) return;
    const TStore& S = FStores[T->Store];
    const auto Begin = S.Passes.begin() + S.Head;
    for (auto It = std::upper_bound(Begin, S.Passes.end(), From); It != S.Passes.end() && *It <= To; ++It)
        F(*It, EntryValue(*T, S, static_cast<size_t>(It - S.Passes.begin())));
}

size_t THistory::MemoryBytes() const {
    size_t B = sizeof(*this) + FSerials.capacity() * sizeof(uint64_t) + FFirst.capacity() * sizeof(uint32_t) +
               FTracks.capacity() * sizeof(TTrack) + FState.capacity() + FStores.capacity() * sizeof(TStore) +
               FFreeStores.capacity() * sizeof(uint32_t) + FLogCapacity * sizeof(uint32_t) +
               FLogValues.capacity() * sizeof(double) + FRuns.capacity() * sizeof(TRun);
    for (const TStore& S : FStores)
        B += S.Passes.capacity() * sizeof(uint32_t) + S.Values.capacity() * sizeof(double);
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
