// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/simulation/history.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/elements/subscheme.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/simulation/pass.h"
#include "support/translate.h"
#include "support/visible_text.h"

namespace kelvo {

THistory& History = detail::MainDocumentObject.History;

namespace {
bool Same(double A, double B) {
    return A == B || (std::isnan(A) && std::isnan(B));
}
bool IsLogic(double V) {
    return V == 0.0 || V == 1.0;
}
// A log entry: the track number, the top bit telling that a value follows.
constexpr uint32_t Valued = 0x80000000u, TrackMask = 0x7fffffffu;
// A track's state byte when it holds values other than 0 and 1, and before its first value (the
// plan's values are read by the pass loop that follows); below RealState, bit 0 is the last value
// and bit 1 the first.
constexpr uint8_t RealState = 4, NewState = 5;
// The log is sorted into the tracks in blocks of this many tracks, every pass of the log in turn:
// the block's stores stay in cache while all its changes are appended.
constexpr size_t FlushBlock = 4096;
constexpr uint32_t MaxBatch = 64;
// A pass is kept as bits when its changes would take more room as a list (a track number each),
// on schemes with enough tracks for that to matter.
constexpr size_t DenseFrom = 4096, DenseShare = 32, BlockPasses = 64;

// 64 tracks of a dense pass from their values V and state bytes S: Toggles gets the 0/1 tracks
// whose value flipped (their state bytes flipped with them), Rest those that need more than the
// state byte (other values, or not 0/1 tracks). N may be below 64 at the end.
void DenseTracksScalar(const double* V, uint8_t* S, size_t N, uint64_t& Toggles, uint64_t& Rest) {
    Toggles = Rest = 0;
    for (size_t J = 0; J < N; ++J) {
        const uint8_t B = S[J];
        const bool Flip = V[J] == static_cast<double>(1 - (B & 1));
        const bool Fine = B < 4 && (Flip || V[J] == static_cast<double>(B & 1));
        const bool Toggle = Flip && Fine;
        Toggles |= uint64_t{Toggle} << J;
        Rest |= uint64_t{!Fine} << J;
        S[J] = static_cast<uint8_t>(B ^ Toggle);
    }
}

void DenseTracks(const double* V, uint8_t* S, size_t N, uint64_t& Toggles, uint64_t& Rest) {
#if defined(__SSE2__)
    if (N == 64) {
        // Two values and sixteen state bytes at a time, as bit masks.
        const __m128d One = _mm_set1_pd(1.0), Zero = _mm_setzero_pd();
        uint64_t IsOne = 0, IsZero = 0, Last = 0, Logic = 0;
        for (unsigned J = 0; J < 64; J += 2) {
            const __m128d X = _mm_loadu_pd(V + J);
            IsOne |= static_cast<uint64_t>(_mm_movemask_pd(_mm_cmpeq_pd(X, One))) << J;
            IsZero |= static_cast<uint64_t>(_mm_movemask_pd(_mm_cmpeq_pd(X, Zero))) << J;
        }
        __m128i B[4];
        for (unsigned K = 0; K < 4; ++K) {
            B[K] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + 16 * K));
            const auto L = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(B[K], 7)));
            const auto G = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmplt_epi8(B[K], _mm_set1_epi8(4))));
            Last |= uint64_t{L} << (16 * K);
            Logic |= uint64_t{G} << (16 * K);
        }
        const uint64_t Fine = Logic & (IsOne | IsZero);
        Toggles = Fine & ((Last & IsZero) | (~Last & IsOne));
        Rest = ~Fine;
        const __m128i Select = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
        for (unsigned K = 0; K < 4; ++K) {
            const uint64_t M = (Toggles >> (16 * K)) & 0xFFFF;
            if (!M) continue;
            constexpr uint64_t Spread = 0x0101010101010101ull;
            __m128i X = _mm_set_epi64x(static_cast<int64_t>((M >> 8) * Spread),
                                       static_cast<int64_t>((M & 0xFF) * Spread));
            X = _mm_cmpeq_epi8(_mm_and_si128(X, Select), Select);
            B[K] = _mm_xor_si128(B[K], _mm_and_si128(X, _mm_set1_epi8(1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(S + 16 * K), B[K]);
        }
        return;
    }
#endif
    DenseTracksScalar(V, S, N, Toggles, Rest);
}

// Transposes a 64 by 64 bit matrix: bit C of row R becomes bit R of row C.
void Transpose64(uint64_t* A) {
    uint64_t M = 0x00000000FFFFFFFFull;
    for (unsigned J = 32; J != 0; J >>= 1, M ^= M << J)
        for (unsigned K = 0; K < 64; K = ((K | J) + 1) & ~J) {
            const uint64_t T = ((A[K] >> J) ^ A[K | J]) & M;
            A[K] ^= T << J;
            A[K | J] ^= T;
        }
}

template <class TVector> void Release(TVector& V) {
    TVector().swap(V);
}

// Slabs grow from 4 units by half and a third in turn (4, 6, 8, 12, 16, ...) up to 4096: a small
// scheme's history stays small.
constexpr uint32_t SlabSize(size_t K) {
    return K >= 20 ? 4096u : (K % 2 ? 6u : 4u) << (K / 2);
}

// A new track's state: its first value is its last.
uint8_t StateOf(double V) {
    return IsLogic(V) ? static_cast<uint8_t>(V == 1.0 ? 3 : 0) : RealState;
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

void THistory::SetLength(uint32_t N) {
    FLength = N;
    if (N == 0) Clear();
}

void THistory::SetBatch(uint32_t Passes) {
    Flush();
    FBatch = std::min(Passes, MaxBatch);
}

void THistory::SetDenseFrom(size_t Tracks) {
    FDenseFrom = Tracks;
}

void THistory::ForgetTracks() {
    FFitVersion = 0;
    FBlocks.clear();
    FBlocks.shrink_to_fit();
    Release(FPending);
    Release(FSpareBits);
    Release(FSpareWords);
    FPlanPass = 0;
    Release(FChangedBits);
    FNow = 0;
    // The memory goes too (clear() would keep it).
    Release(FSerials);
    FFirst.assign(1, 0);
    FFirst.shrink_to_fit();
    Release(FTracks);
    Release(FState);
    Release(FStores);
    Release(FFreeStores);
    Release(FSlabs);
    Release(FSpareSlabs);
    FSlabFill = 0;
    Release(FFreeChunks);
    Release(FFreeBig);
    Release(FRuns);
    FLog.reset();
    FLogSize = FLogCapacity = FLogTouched = 0;
    Release(FLogValues);
}

void THistory::Clear() {
    SyncPinValues(); // the current values become pass 0
    ForgetTracks();
    if (FLength > 0) Sync(0);
}

void THistory::Reset() {
    ForgetTracks();
    FLength = DefaultHistoryLength;
    FBatch = 0;
    FDenseFrom = 0;
}

void THistory::Sync(uint32_t Since) {
    SyncPinValues();
    bool Fits = FSerials.size() == Scheme.size();
    for (size_t I = 0; Fits && I < Scheme.size(); ++I) {
        const TItem* E = Scheme[I].get();
        Fits = E && FSerials[I] == E->SerialId && FFirst[I + 1] - FFirst[I] == E->Outputs.size();
    }
    if (!Fits) SyncWith(Since, TFromElements{});
}

template <class TSource> bool THistory::SyncWith(uint32_t Since, const TSource& Source) {
    // The log names tracks by their numbers, which change here.
    Flush();
    FinishPending();
    FPlanPass = 0;
    const size_t N = Source.Items(), OldN = FSerials.size();
    if (OldN == 0 && FTracks.empty()) {
        FBlocks.clear();
        FirstTracks(Since, Source);
        return true;
    }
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
    TUnsetVector<uint64_t> Serials;
    TUnsetVector<uint32_t> First;
    TUnsetVector<TTrack> Tracks;
    TUnsetVector<uint8_t> States;
    Serials.reserve(N - P);
    First.reserve(N - P + 1);
    Tracks.reserve(Source.TracksFrom(P));
    States.reserve(Source.TracksFrom(P));
    std::vector<uint32_t> OldOf; // for the passes kept as bits
    OldOf.reserve(Source.TracksFrom(P));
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
                OldOf.push_back(From);
                Tracks.push_back(FTracks[From]);
                States.push_back(FState[From]);
                continue;
            }
            TTrack T{Since, NoStore};
            // The plan's values are read by the pass loop that follows; the elements' now.
            uint8_t State = NewState;
            if constexpr (TSource::Values) {
                const double V = Source.Value(I, K);
                State = StateOf(V);
                if (State == RealState) T.Store = NewStore(V);
            }
            OldOf.push_back(NoStore);
            Tracks.push_back(T);
            States.push_back(State);
        }
    }
    if (!FBlocks.empty()) RemapDense(OldFrom, OldOf);
    FreeStoresLeft(OldFrom, Taken);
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
    return false;
}

// The stores of the tracks from From on that were not taken are kept for tracks to come.
void THistory::FreeStoresLeft(uint32_t From, const std::vector<bool>& Taken) {
    for (size_t K = 0; K < Taken.size(); ++K) {
        const uint32_t S = FTracks[From + K].Store;
        if (Taken[K] || S == NoStore) continue;
        FreeChain(FStores[S]);
        FStores[S] = TStore{};
        FFreeStores.push_back(S);
    }
}

// Every element's tracks anew, in parts: a big scheme's first tracks are mostly fresh pages, and
// the values, in the plan's order, are read scattered.
template <class TSource> void THistory::FirstTracks(uint32_t Since, const TSource& Source) {
    const size_t N = Source.Items();
    const unsigned Parts = LoopParts(N);
    struct TPart {
        size_t Tracks = 0;
        std::vector<std::pair<uint32_t, double>> Real; // tracks of values other than 0 and 1
    };
    std::vector<TPart> Part(Parts);
    TUnsetVector<uint64_t> Serials(N);
    ForParts(N, Parts, [&](unsigned K, size_t Begin, size_t End) {
        size_t Tracks = 0;
        for (size_t I = Begin; I < End; ++I) {
            Serials[I] = Source.Serial(I);
            Tracks += Source.Count(I);
        }
        Part[K].Tracks = Tracks;
    });
    size_t Total = 0;
    for (TPart& P : Part)
        Total += std::exchange(P.Tracks, Total);
    TUnsetVector<uint32_t> First(N + 1);
    TUnsetVector<TTrack> Tracks(Total);
    TUnsetVector<uint8_t> States(Total);
    ForParts(N, Parts, [&](unsigned K, size_t Begin, size_t End) {
        auto T = static_cast<uint32_t>(Part[K].Tracks);
        for (size_t I = Begin; I < End; ++I) {
            First[I] = T;
            const uint32_t Count = Source.Count(I);
            for (uint32_t J = 0; J < Count; ++J, ++T) {
                const double V = Source.Value(I, J);
                const uint8_t State = StateOf(V);
                Tracks[T] = TTrack{Since, NoStore};
                States[T] = State;
                if (State == RealState) Part[K].Real.emplace_back(T, V);
            }
        }
    });
    First[N] = static_cast<uint32_t>(Total);
    for (const TPart& P : Part)
        for (const auto& [T, V] : P.Real)
            Tracks[T].Store = NewStore(V);
    FSerials.swap(Serials);
    FFirst.swap(First);
    FTracks.swap(Tracks);
    FState.swap(States);
}

uint32_t THistory::NewStore(double Base) {
    uint32_t N = 0;
    if (FFreeStores.empty()) {
        N = static_cast<uint32_t>(FStores.size());
        FStores.emplace_back();
    } else {
        N = FFreeStores.back();
        FFreeStores.pop_back();
    }
    FStores[N].Base = FStores[N].Last = Base;
    FStores[N].Logic = IsLogic(Base);
    return N;
}

uint32_t THistory::NewChunk(bool Big) {
    std::vector<uint32_t>& Free = Big ? FFreeBig : FFreeChunks;
    if (!Free.empty()) {
        const uint32_t C = Free.back();
        Free.pop_back();
        // The ones that follow are written soon after: their first lines are fetched now.
        if (Free.size() >= 4) __builtin_prefetch(Chunk(Free[Free.size() - 4]), 1);
        return C;
    }
    const uint32_t Units = Big ? 4 : 1;
    if (FSlabs.empty() || FSlabFill + Units > SlabSize(FSlabs.size() - 1)) {
        // What is left of the last slab serves small chunks later.
        for (; !FSlabs.empty() && FSlabFill < SlabSize(FSlabs.size() - 1); ++FSlabFill)
            FFreeChunks.push_back(static_cast<uint32_t>(FSlabs.size() - 1) << SlabBits | FSlabFill);
        // The slab number must leave the top bit free (2^19 slabs of 256 KiB).
        if (FSlabs.size() >= (BigChunk >> SlabBits) - 1) throw std::bad_alloc();
        const size_t Words = size_t{SlabSize(FSlabs.size())} * ChunkWords;
        if (FSlabs.size() < 20) {
            FSlabs.emplace_back(new uint32_t[Words]);
        } else {
            static_assert(SlabSize(20) == SlabSize(1000)); // from here on all slabs are alike
            if (FSpareSlabs.empty()) {
                // More at once as the history grows: one slab per thread.
                const unsigned Group = static_cast<unsigned>(std::clamp<size_t>(FSlabs.size() / 8, 1, 8));
                for (unsigned K = 0; K < Group; ++K)
                    FSpareSlabs.emplace_back(new uint32_t[Words]);
                ForParts(Group, Group, [&](unsigned, size_t Begin, size_t End) {
                    for (size_t K = Begin; K < End; ++K)
                        TouchPages(FSpareSlabs[K].get(), Words);
                });
            }
            FSlabs.push_back(std::move(FSpareSlabs.back()));
            FSpareSlabs.pop_back();
        }
        FSlabFill = 0;
    }
    const uint32_t C = static_cast<uint32_t>(FSlabs.size() - 1) << SlabBits | FSlabFill;
    FSlabFill += Units;
    return Big ? C | BigChunk : C;
}

void THistory::FreeChain(TStore& S) {
    for (uint32_t C = S.Head, N = 0; C != NoStore; C = N) {
        N = C == S.Tail ? NoStore : Chunk(C)[LinkWord(C)];
        FreeChunk(C);
    }
    S.Head = S.Tail = NoStore;
    S.TailFill = S.Count = 0;
    S.FoldAt = UINT32_MAX;
}

template <class TStart, class TF>
void THistory::ForEachEntry(const TStore& S, uint32_t After, TStart&& Start, TF&& F) const {
    uint32_t C = S.Head, I = 0, Left = S.Count;
    // Each change of a 0/1 signal toggles it: an odd number of changes flips Base.
    bool Odd = false, Seeking = true;
    double Value = S.Base;
    auto PassAt = [&](const uint32_t* W, uint32_t K) { return S.Logic ? W[K] : W[3 * K]; };
    auto ValueAt = [&](const uint32_t* W, uint32_t K) {
        double V = Odd ? 1.0 - S.Base : S.Base;
        if (!S.Logic) std::memcpy(&V, W + 1 + 3 * K, sizeof V);
        return V;
    };
    while (Left > 0) {
        const uint32_t* W = Chunk(C);
        const uint32_t PerChunk = Capacity(C, S.Logic);
        const uint32_t InChunk = std::min(PerChunk - I, Left);
        // A chunk wholly at or before After is passed over in one step.
        if (Seeking && PassAt(W, I + InChunk - 1) <= After) {
            Odd ^= (InChunk & 1) != 0;
            Value = ValueAt(W, I + InChunk - 1);
            Left -= InChunk;
            C = W[LinkWord(C)];
            I = 0;
            continue;
        }
        if (Seeking) {
            // The chunk holds After's value: its entries up to After are counted, not visited (a
            // first chunk may hold many before the window), found by halving.
            uint32_t K = I, Hi = I + InChunk - 1;
            while (K < Hi) {
                const uint32_t Mid = K + (Hi - K) / 2;
                if (PassAt(W, Mid) <= After)
                    K = Mid + 1;
                else
                    Hi = Mid;
            }
            if (K > I) {
                Odd ^= ((K - I) & 1) != 0;
                Value = ValueAt(W, K - 1);
                Left -= K - I;
                I = K;
            }
            Seeking = false;
            Start(Value);
        }
        for (; I < PerChunk && Left > 0; ++I, --Left) {
            Odd = !Odd;
            if (!F(PassAt(W, I), ValueAt(W, I))) return;
        }
        C = W[LinkWord(C)];
        I = 0;
    }
    if (Seeking) Start(Value);
}

void THistory::MakeReal(uint32_t Track, TStore& S) {
    // The 0/1 entries are rewritten with their values, in chunks of the other kind; those kept
    // as bits join them.
    std::vector<std::pair<uint32_t, double>> Entries;
    Entries.reserve(S.Count);
    if (HasDense()) {
        std::vector<uint32_t> Passes;
        double V = 0;
        LogicChanges(Track, V, Passes);
        ClearDense(Track);
        S.Base = V;
        for (const uint32_t Pass : Passes) {
            V = 1.0 - V;
            Entries.emplace_back(Pass, V);
        }
    } else {
        // Passes start at 1: every entry is after pass 0.
        ForEachEntry(
            S, 0, [](double) {},
            [&](uint32_t Pass, double V) {
                Entries.emplace_back(Pass, V);
                return true;
            });
    }
    FreeChain(S);
    S.Logic = false;
    for (const auto& [Pass, V] : Entries) {
        RoomAtTail(S);
        uint32_t* W = Chunk(S.Tail) + 3 * S.TailFill++;
        W[0] = Pass;
        std::memcpy(W + 1, &V, sizeof V);
        ++S.Count;
    }
}

void THistory::RoomAtTail(TStore& S) {
    if (S.Tail != NoStore && S.TailFill < Capacity(S.Tail, S.Logic)) return;
    const uint32_t C = NewChunk(S.Tail != NoStore);
    if (S.Tail == NoStore) {
        S.Head = C;
    } else {
        // The first chunk gets a successor: it may go once its last entry has left the window.
        if (S.Head == S.Tail) FoldWhenDue(S, LastPassOf(S.Tail, S.Logic));
        Chunk(S.Tail)[LinkWord(S.Tail)] = C;
    }
    S.Tail = C;
    S.TailFill = 0;
}

void THistory::Append(uint32_t Track, uint32_t Pass, const double* V, bool FoldNow) {
    TTrack& T = FTracks[Track];
    // A track without a store is a 0/1 one, its first value in its state byte.
    if (T.Store == NoStore) T.Store = NewStore(FirstValue(Track));
    TStore& S = FStores[T.Store];
    if (V && S.Logic && !IsLogic(*V)) MakeReal(Track, S);
    RoomAtTail(S);
    uint32_t* W = Chunk(S.Tail);
    if (S.Logic) {
        W[S.TailFill] = Pass;
    } else {
        W[3 * S.TailFill] = Pass;
        std::memcpy(W + 3 * S.TailFill + 1, V, sizeof *V);
    }
    ++S.TailFill;
    ++S.Count;
    // The first chunk goes once all its entries have left the window.
    if (FoldNow && FNow >= S.FoldAt) Fold(S);
}

uint32_t THistory::LastPassOf(uint32_t C, bool Logic) const {
    const uint32_t* W = Chunk(C);
    const uint32_t N = Capacity(C, Logic);
    return Logic ? W[N - 1] : W[3 * (N - 1)];
}

void THistory::FoldWhenDue(TStore& S, uint64_t HeadLast) {
    S.FoldAt = static_cast<uint32_t>(std::min<uint64_t>(HeadLast + FLength, UINT32_MAX));
}

void THistory::Fold(TStore& S) {
    // Only whole chunks go, the first once all its entries are older than the window: entries
    // before the window may stay in the first chunk (the queries pass over them), so that a fold
    // reads one line per chunk it frees and never walks entries one by one.
    const uint32_t Cutoff = FirstPass();
    while (S.Head != S.Tail) {
        const uint32_t* W = Chunk(S.Head);
        const uint32_t PerChunk = Capacity(S.Head, S.Logic);
        const uint32_t Last = LastPassOf(S.Head, S.Logic);
        if (Last > Cutoff) {
            FoldWhenDue(S, Last);
            return;
        }
        if (!S.Logic)
            std::memcpy(&S.Base, W + 1 + 3 * (PerChunk - 1), sizeof S.Base);
        else if (PerChunk & 1)
            S.Base = 1.0 - S.Base; // each change of a 0/1 track flips it
        S.Count -= PerChunk;
        const uint32_t Next = W[LinkWord(S.Head)];
        FreeChunk(S.Head);
        S.Head = Next;
        if (S.Head == S.Tail) break;
        // The next chunk's entries come one pass apart at least: unless that already puts its last
        // one before the window, it is read when it may be due (and fetched ahead then).
        const uint64_t Earliest = uint64_t{Last} + Capacity(S.Head, S.Logic);
        if (Earliest > Cutoff) {
            FoldWhenDue(S, Earliest);
            return;
        }
    }
    // One chunk left: it stays until it fills and another follows.
    S.FoldAt = UINT32_MAX;
}

void THistory::ReserveLog(size_t Count) {
    const size_t Need = FLogSize + Count;
    // Grown by half, never shrunk: a long run settles on the size its batches need.
    if (FLogCapacity < Need) {
        const size_t Capacity = std::max(Need, FLogCapacity + FLogCapacity / 2);
        std::unique_ptr<uint32_t[]> Log(new uint32_t[Capacity]);
        const uint32_t* From = FLog.get();
        uint32_t* To = Log.get();
        ForParts(FLogSize, LoopParts(FLogSize), [&](unsigned, size_t Begin, size_t End) {
            std::copy(From + Begin, From + End, To + Begin);
        });
        FLog = std::move(Log);
        FLogCapacity = Capacity;
        FLogTouched = FLogSize;
    }
    // Until the log has settled, the pass may write to fresh pages: they are touched first, on
    // several threads.
    if (FLogTouched < Need) {
        uint32_t* Fresh = FLog.get() + FLogTouched;
        const size_t N = Need - FLogTouched;
        ForParts(N, LoopParts(N),
                 [Fresh](unsigned, size_t Begin, size_t End) { TouchPages(Fresh + Begin, End - Begin); });
        FLogTouched = Need;
    }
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
    // Few changes for the tracks: each goes to its track directly.
    if (FLogSize < Tracks / 2) {
        for (size_t K = 0; K < R; ++K)
            for (uint32_t C = Cur[K]; C < FRuns[K].End; ++C) {
                const uint32_t E = Log[C];
                Append(E & TrackMask, FRuns[K].Pass, (E & Valued) ? &Values[ValCur[K]++] : nullptr);
            }
        FRuns.clear();
        FLogSize = 0;
        FLogValues.clear();
        return;
    }
    // Many: a block of tracks at a time, each 0/1 track of the block with a pointer into its last
    // chunk, so that most changes are one store; the stores are settled once per block. Two
    // blocks ahead the stores are fetched, one block ahead the lines their changes go to.
    struct TCursor {
        uint32_t* At;   // where the track's next change goes
        uint32_t* Stop; // the end of its last chunk
    };
    std::vector<TCursor> Cursors(FlushBlock);
    // Many tracks get their first change here (the first batch of a run): their stores are made
    // without the array growing step by step.
    if (FStores.capacity() < Tracks) FStores.reserve(Tracks);
    auto FetchStores = [&](size_t From) {
        for (size_t T = From; T < std::min(From + FlushBlock, Tracks); ++T)
            if (FTracks[T].Store != NoStore) __builtin_prefetch(&FStores[FTracks[T].Store]);
    };
    auto FetchChunks = [&](size_t From) {
        for (size_t T = From; T < std::min(From + FlushBlock, Tracks); ++T) {
            const uint32_t S = FTracks[T].Store;
            if (S == NoStore || FStores[S].Tail == NoStore) continue;
            // The line the next change goes to, and the one after it for the changes that follow.
            uint32_t* At = Chunk(FStores[S].Tail) + FStores[S].TailFill;
            __builtin_prefetch(At, 1);
            __builtin_prefetch(At + 15, 1);
        }
    };
    auto Load = [&](size_t T, TCursor& U) {
        const uint32_t S = FTracks[T].Store;
        U.At = U.Stop = nullptr;
        if (S == NoStore) return;
        const TStore& St = FStores[S];
        if (!St.Logic || St.Tail == NoStore) return;
        U.At = Chunk(St.Tail) + St.TailFill;
        U.Stop = Chunk(St.Tail) + Capacity(St.Tail, true);
    };
    auto Settle = [&](size_t T, TCursor& U) {
        if (!U.At) return;
        TStore& St = FStores[FTracks[T].Store];
        const uint32_t Fill = static_cast<uint32_t>(U.At - Chunk(St.Tail));
        St.Count += Fill - St.TailFill;
        St.TailFill = Fill;
    };
    FetchStores(0);
    FetchStores(FlushBlock);
    FetchChunks(0);
    for (size_t B = 0; B < Tracks; B += FlushBlock) {
        const size_t End = std::min(B + FlushBlock, Tracks);
        FetchStores(End + FlushBlock);
        FetchChunks(End);
        // First chunks that have left the window go now; their last lines (link and last entry)
        // are fetched a few tracks ahead, the stores before them (those fetched two blocks ahead
        // may have left the nearer caches).
        for (size_t T = B; T < End; ++T) {
            if (T + 128 < Tracks && FTracks[T + 128].Store != NoStore)
                __builtin_prefetch(&FStores[FTracks[T + 128].Store]);
            if (T + 64 < Tracks) {
                const uint32_t S = FTracks[T + 64].Store;
                if (S != NoStore && FNow >= FStores[S].FoldAt) {
                    const uint32_t H = FStores[S].Head;
                    __builtin_prefetch(Chunk(H) + LinkWord(H));
                }
            }
            const uint32_t S = FTracks[T].Store;
            if (S != NoStore && FNow >= FStores[S].FoldAt) Fold(FStores[S]);
            Load(T, Cursors[T - B]);
        }
        for (size_t K = 0; K < R; ++K) {
            uint32_t C = Cur[K];
            const uint32_t RunEnd = FRuns[K].End, Pass = FRuns[K].Pass;
            for (; C < RunEnd; ++C) {
                const uint32_t E = Log[C];
                const size_t T = E & TrackMask;
                if (T >= End) break;
                TCursor& U = Cursors[T - B];
                if (!(E & Valued) && U.At != U.Stop) {
                    *U.At++ = Pass;
                    continue;
                }
                // A new chunk, a first change or a value: the whole append.
                Settle(T, U);
                Append(static_cast<uint32_t>(T), Pass, (E & Valued) ? &Values[ValCur[K]++] : nullptr, false);
                Load(T, U);
            }
            Cur[K] = C;
        }
        for (size_t T = B; T < End; ++T)
            Settle(T, Cursors[T - B]);
    }
    FRuns.clear();
    FLogSize = 0;
    FLogValues.clear();
}

void THistory::Record() {
    if (FLength == 0) return;
    ++FNow;
    DropOldDense();
    RecordFromElements();
}

namespace {
// Compares a 0/1 track's value with its last and logs a change: the state byte answers without
// reading anything else. False when the track needs more (ObserveOther). Branches rather than
// arithmetic on the log's end: a log address that waits on the value would hold up the loads
// of the tracks after it.
[[gnu::always_inline]] inline bool ObserveLogic(uint32_t T, double V, uint8_t* State, uint32_t*& Log) {
    const uint8_t S = State[T];
    if (S >= RealState) return false;
    const uint8_t Last = S & 1;
    if (V == static_cast<double>(Last)) return true;
    if (V != static_cast<double>(1 - Last)) return false;
    State[T] = S ^ 1;
    *Log++ = T;
    return true;
}
// The same for a track the pass listed, which changes about as often as not: no branch on the
// change itself (the log's end moves by it), and the log is written behind the list it is read
// from.
[[gnu::always_inline]] inline bool ObserveListed(uint32_t T, double V, uint8_t* State, uint32_t*& Log) {
    const uint8_t S = State[T];
    if (S >= RealState) return false;
    const uint8_t Last = S & 1;
    const bool Flip = V == static_cast<double>(1 - Last);
    if (!Flip && V != static_cast<double>(Last)) return false;
    State[T] = static_cast<uint8_t>(S ^ static_cast<uint8_t>(Flip));
    *Log = T;
    Log += Flip;
    return true;
}
} // namespace

uint32_t* THistory::ObserveOther(uint32_t T, double V, uint32_t* Log) {
    TTrack& Tr = FTracks[T];
    uint8_t& S = FState[T];
    if (S == NewState) {
        S = StateOf(V);
        if (S == RealState) Tr.Store = NewStore(V);
        return Log;
    }
    if (S == RealState) {
        if (Same(V, FStores[Tr.Store].Last)) return Log;
    } else {
        // A 0/1 track meets another value: from now on its values are kept.
        if (Tr.Store == NoStore) Tr.Store = NewStore(FirstValue(T));
        S = RealState;
    }
    FStores[Tr.Store].Last = V;
    *Log++ = T | Valued;
    FLogValues.push_back(V);
    return Log;
}

void THistory::Record(const TCompiledOutputs& Outputs) {
    if (FLength == 0) return;
    ++FNow;
    DropOldDense();
    const size_t Count = Outputs.Count;
    if (Outputs.Items != Scheme.size()) {
        RecordFromElements();
        return;
    }
    bool Refitted = false, Seen = false;
    if (FFitVersion != StructureVersion() || FFitData != Scheme.data()) {
        Refitted = true;
        // The structure changed: the tracks still fit when every element has its serial and its
        // number of outputs, which the plan gathered.
        const size_t Items = Outputs.Items;
        size_t Far = 0, Next = 0; // Next: outputs that follow the one before them at once
        for (size_t T = 1; T < Count; ++T) {
            const uint32_t Step = Outputs.Slots[T] - Outputs.Slots[T - 1];
            Far += Step + 8 > 24; // not within 8 back or 16 on
            Next += Step == 1;
        }
        FScattered = Far > Count / 4;
        FContiguous = Count > 0 && Next == Count - 1;
        const bool Fits = FSerials.size() == Items && Count == FTracks.size() &&
                          std::equal(FSerials.begin(), FSerials.end(), Outputs.Serials) &&
                          std::equal(FFirst.begin(), FFirst.end(), Outputs.FirstOutput);
        // Otherwise the tracks follow the elements, as the plan names them.
        Seen = !Fits && SyncWith(FNow, TFromPlan{Outputs});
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
    const bool Listed = Outputs.Changed && !Refitted && FPlanPass != 0 && Outputs.Pass == FPlanPass + 1;
    FPlanPass = Outputs.Pass;
    if (Seen) { // every track took its value from this pass: nothing changed
        EndRun();
        return;
    }
    if (Listed && RecordDenseIfMany(Outputs, Log)) {
        FLogSize = static_cast<size_t>(Log - FLog.get());
        EndRun();
        return;
    }
    if (Listed) {
        GatherChanged(Outputs);
        uint64_t* Bits = FChangedBits.data();
        // First the listed tracks in order, written where their changes go in the log; then their
        // values, fetched a few tracks ahead, the changes kept in place.
        uint32_t* ListedAt = Log;
        for (size_t W = 0; W < FChangedBits.size(); ++W) {
            uint64_t B = Bits[W];
            if (!B) continue;
            Bits[W] = 0;
            for (; B; B &= B - 1)
                *ListedAt++ = static_cast<uint32_t>(W * 64 + static_cast<size_t>(std::countr_zero(B)));
        }
        const size_t N = static_cast<size_t>(ListedAt - Log);
        const uint32_t* List = Log;
        constexpr size_t Ahead = 64;
        for (size_t K = 0; K < N; ++K) {
            if (K + 2 * Ahead < N) __builtin_prefetch(&Slots[List[K + 2 * Ahead]]);
            if (K + Ahead < N) {
                __builtin_prefetch(&Values[Slots[List[K + Ahead]]]);
                __builtin_prefetch(&State[List[K + Ahead]], 1);
            }
            const uint32_t T = List[K];
            const double V = Values[Slots[T]];
            if (!ObserveListed(T, V, State, Log)) Log = ObserveOther(T, V, Log);
        }
        FLogSize = static_cast<size_t>(Log - FLog.get());
        EndRun();
        return;
    }
    if (Count >= (FDenseFrom ? FDenseFrom : DenseFrom)) {
        // Every track compared, 64 at a time; kept as bits when many changed.
        RecordScan(Outputs, Log);
        FLogSize = static_cast<size_t>(Log - FLog.get());
        EndRun();
        return;
    }
    // The plan's values lie in its own order; when that is far from the tracks' order, those a
    // few tracks on are fetched ahead.
    auto Loop = [&](auto Scattered) {
        constexpr size_t Ahead = 48;
        for (size_t T = 0; T < Count; ++T) {
            if constexpr (Scattered) {
                if (T + Ahead < Count) __builtin_prefetch(&Values[Slots[T + Ahead]]);
            }
            const double V = Values[Slots[T]];
            if (!ObserveLogic(static_cast<uint32_t>(T), V, State, Log))
                Log = ObserveOther(static_cast<uint32_t>(T), V, Log);
        }
    };
    if (FScattered)
        Loop(std::true_type{});
    else
        Loop(std::false_type{});
    FLogSize = static_cast<size_t>(Log - FLog.get());
    EndRun();
}

// Only the outputs the pass changed can differ from what the tracks hold; the log wants them in
// track order, which a bit per track gives.
void THistory::GatherChanged(const TCompiledOutputs& Outputs) {
    const size_t Count = Outputs.Count;
    FChangedBits.resize((Count + 63) / 64);
    uint64_t* Bits = FChangedBits.data();
    const uint32_t* Changed = Outputs.Changed;
    // Neighbours come together (an element's outputs): their bits are gathered in a register,
    // not read back from memory one after another.
    size_t Word = 0;
    uint64_t Gathered = 0;
    for (size_t C = 0; C < Outputs.ChangedCount; ++C) {
        const uint32_t T = Changed[C];
        if (T >= Count) continue;
        if ((T >> 6) != Word) {
            Bits[Word] |= Gathered;
            Word = T >> 6;
            Gathered = 0;
        }
        Gathered |= uint64_t{1} << (T & 63);
    }
    if (!FChangedBits.empty()) Bits[Word] |= Gathered;
}

// ---- passes kept as bits -----------------------------------------------------------------

void THistory::RecordScan(const TCompiledOutputs& Outputs, uint32_t*& Log) {
    if (FContiguous)
        RecordDenseScan<true>(Outputs.Values, Outputs.Slots, Outputs.Count, Log);
    else
        RecordDenseScan<false>(Outputs.Values, Outputs.Slots, Outputs.Count, Log);
}

void THistory::FinishPending() {
    if (!FPending.empty()) FinishBlock();
}

// A listed pass of many changes kept as bits; false when it has too few.
bool THistory::RecordDenseIfMany(const TCompiledOutputs& Outputs, uint32_t*& Log) {
    const size_t Count = Outputs.Count;
    if (!WantsDense(Outputs.ChangedCount, Count)) return false;
    if (2 * Outputs.ChangedCount >= Count) {
        // Most outputs changed: every track is looked at, in order, as cheap as the list.
        RecordScan(Outputs, Log);
        return true;
    }
    GatherChanged(Outputs);
    RecordDense(Outputs.Values, Outputs.Slots, Count, Log);
    return true;
}

bool THistory::WantsDense(size_t Changes, size_t Count) const {
    return Count >= (FDenseFrom ? FDenseFrom : DenseFrom) && Changes * DenseShare >= Count;
}

// The listed tracks' bits are in FChangedBits: each 0/1 track that toggled keeps its bit, the
// others go to the log as usual. The words are split among threads; tracks that need more than
// their state byte are gathered per part and logged afterwards in order.
std::vector<uint64_t> THistory::NewPending(size_t Count) {
    if (!FPending.empty() && FNow - FPending.front().Pass >= BlockPasses) FinishBlock();
    std::vector<uint64_t> Bits;
    if (!FSpareBits.empty()) {
        Bits.swap(FSpareBits.back());
        FSpareBits.pop_back();
    }
    Bits.resize((Count + 63) / 64);
    return Bits;
}

// The listed tracks' bits are in FChangedBits: each 0/1 track that toggled keeps its bit, the
// others go to the log as usual. One thread: the values were just written by the pass, and
// reading them on others would cost the next pass its cache lines.
void THistory::RecordDense(const double* Values, const uint32_t* Slots, size_t Count, uint32_t*& Log) {
    std::vector<uint64_t> Bits = NewPending(Count);
    std::fill(Bits.begin(), Bits.end(), 0); // a spare bitmap holds an older pass
    uint64_t* Changed = FChangedBits.data();
    uint8_t* State = FState.data();
    // The listed tracks in order, in the log's free room (it has room for every track); then
    // their values, fetched a few tracks ahead as the list is read.
    uint32_t* List = Log;
    size_t N = 0;
    for (size_t W = 0; W < Bits.size(); ++W) {
        for (uint64_t B = Changed[W]; B; B &= B - 1)
            List[N++] = static_cast<uint32_t>(W * 64 + static_cast<size_t>(std::countr_zero(B)));
        Changed[W] = 0;
    }
    std::vector<uint32_t> Other;
    constexpr size_t Ahead = 64;
    for (size_t K = 0; K < N; ++K) {
        if (K + 2 * Ahead < N) __builtin_prefetch(&Slots[List[K + 2 * Ahead]]);
        if (K + Ahead < N) {
            __builtin_prefetch(&Values[Slots[List[K + Ahead]]]);
            __builtin_prefetch(&State[List[K + Ahead]], 1);
        }
        const uint32_t T = List[K];
        const double V = Values[Slots[T]];
        const uint8_t S = State[T];
        const bool Flip = V == static_cast<double>(1 - (S & 1));
        if (S < RealState && (Flip || V == static_cast<double>(S & 1))) {
            State[T] = static_cast<uint8_t>(S ^ Flip);
            Bits[T / 64] |= uint64_t{Flip} << (T % 64);
        } else {
            Other.push_back(T);
        }
    }
    for (const uint32_t T : Other)
        Log = ObserveOther(T, Values[Slots[T]], Log);
    FPending.push_back({FNow, std::move(Bits)});
}

// The same over every track, without the list: when most tracks changed, reading them all in
// order costs less than putting the list in order.
template <bool Contiguous>
void THistory::RecordDenseScan(const double* Values, const uint32_t* Slots, size_t Count, uint32_t*& Log) {
    std::vector<uint64_t> Bits = NewPending(Count);
    uint8_t* State = FState.data();
    const double* At = Values + Slots[0];
    std::vector<uint32_t> Other;
    double Gathered[64];
    for (size_t W = 0; W < Bits.size(); ++W) {
        const size_t Begin = W * 64, N = std::min<size_t>(64, Count - Begin);
        const double* V = At + Begin;
        if constexpr (!Contiguous) {
            for (size_t J = 0; J < N; ++J) {
                if (Begin + J + 48 < Count) __builtin_prefetch(&Values[Slots[Begin + J + 48]]);
                Gathered[J] = Values[Slots[Begin + J]];
            }
            V = Gathered;
        }
        uint64_t Rest = 0;
        DenseTracks(V, State + Begin, N, Bits[W], Rest);
        if (N < 64) Rest &= (uint64_t{1} << N) - 1;
        for (; Rest; Rest &= Rest - 1)
            Other.push_back(static_cast<uint32_t>(Begin + static_cast<size_t>(std::countr_zero(Rest))));
    }
    size_t Toggles = 0;
    for (const uint64_t B : Bits)
        Toggles += static_cast<size_t>(std::popcount(B));
    if (WantsDense(Toggles, Count)) {
        for (const uint32_t T : Other)
            Log = ObserveOther(T, Values[Slots[T]], Log);
        FPending.push_back({FNow, std::move(Bits)});
        return;
    }
    LogScanned(Values, Slots, Bits, Other, Log);
    FSpareBits.push_back(std::move(Bits));
}

// A scanned pass that changed few tracks after all: its changes go to the log, in track order
// with the tracks that needed more.
void THistory::LogScanned(const double* Values, const uint32_t* Slots, const std::vector<uint64_t>& Bits,
                          const std::vector<uint32_t>& Other, uint32_t*& Log) {
    size_t K = 0;
    for (size_t W = 0; W < Bits.size(); ++W)
        for (uint64_t B = Bits[W]; B; B &= B - 1) {
            const auto T = static_cast<uint32_t>(W * 64 + static_cast<size_t>(std::countr_zero(B)));
            for (; K < Other.size() && Other[K] < T; ++K)
                Log = ObserveOther(Other[K], Values[Slots[Other[K]]], Log);
            *Log++ = T;
        }
    for (; K < Other.size(); ++K)
        Log = ObserveOther(Other[K], Values[Slots[Other[K]]], Log);
}

// The pending bitmaps become a block: 64 tracks at a time, their words of every pass transposed.
void THistory::FinishBlock() {
    TBlock B;
    B.First = FPending.front().Pass;
    B.Last = FPending.back().Pass;
    const size_t N = FTracks.size();
    B.Words.swap(FSpareWords);
    B.Words.resize(N);
    const size_t Groups = (N + 63) / 64;
    ForParts(Groups, LoopParts(N), [&](unsigned, size_t Begin, size_t End) {
        for (size_t G = Begin; G < End; ++G) {
            uint64_t M[64] = {};
            for (const TPending& P : FPending)
                if (G < P.Bits.size()) M[P.Pass - B.First] = P.Bits[G];
            Transpose64(M);
            const size_t Rows = std::min<size_t>(64, N - G * 64);
            std::copy(M, M + Rows, B.Words.begin() + static_cast<std::ptrdiff_t>(G * 64));
        }
    });
    for (TPending& P : FPending)
        FSpareBits.push_back(std::move(P.Bits));
    FPending.clear();
    FBlocks.push_back(std::move(B));
}

void THistory::FlipBase(size_t Track) {
    const uint32_t S = FTracks[Track].Store;
    if (S == NoStore)
        FState[Track] ^= 2; // the first value
    else
        FStores[S].Base = 1.0 - FStores[S].Base;
}

// Changes that have left the window fold into the bases: each 0/1 change toggles.
void THistory::DropOldDense() {
    const uint32_t Cutoff = FirstPass();
    const size_t N = FTracks.size();
    while (!FBlocks.empty() && FBlocks.front().Last <= Cutoff) {
        TBlock& B = FBlocks.front();
        for (size_t T = 0; T < std::min(N, B.Words.size()); ++T)
            if (std::popcount(B.Words[T]) & 1) FlipBase(T);
        FSpareWords.swap(B.Words);
        FBlocks.pop_front();
    }
    size_t Gone = 0;
    for (; Gone < FPending.size() && FPending[Gone].Pass <= Cutoff; ++Gone) {
        const std::vector<uint64_t>& Bits = FPending[Gone].Bits;
        for (size_t W = 0; W < Bits.size(); ++W)
            for (uint64_t B = Bits[W]; B; B &= B - 1) {
                const size_t T = W * 64 + static_cast<size_t>(std::countr_zero(B));
                if (T < N) FlipBase(T);
            }
        FSpareBits.push_back(std::move(FPending[Gone].Bits));
    }
    FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(Gone));
}

template <class TF> void THistory::ForEachDense(size_t Track, TF&& F) const {
    for (const TBlock& B : FBlocks) {
        if (Track >= B.Words.size()) continue;
        for (uint64_t W = B.Words[Track]; W; W &= W - 1)
            F(B.First + static_cast<uint32_t>(std::countr_zero(W)));
    }
    for (const TPending& P : FPending)
        if (Track / 64 < P.Bits.size() && ((P.Bits[Track / 64] >> (Track % 64)) & 1)) F(P.Pass);
}

bool THistory::DenseParity(size_t Track, uint32_t Pass) const {
    unsigned Odd = 0;
    for (const TBlock& B : FBlocks) {
        if (Track >= B.Words.size() || Pass < B.First) continue;
        const uint32_t Up = Pass - B.First;
        const uint64_t Mask = Up >= 63 ? ~uint64_t{0} : (uint64_t{2} << Up) - 1;
        Odd ^= static_cast<unsigned>(std::popcount(B.Words[Track] & Mask)) & 1;
    }
    for (const TPending& P : FPending)
        if (P.Pass <= Pass && Track / 64 < P.Bits.size())
            Odd ^= static_cast<unsigned>(P.Bits[Track / 64] >> (Track % 64)) & 1;
    return Odd != 0;
}

void THistory::LogicChanges(size_t Track, double& Base, std::vector<uint32_t>& Passes) const {
    const uint32_t S = FTracks[Track].Store;
    if (S == NoStore) {
        Base = FirstValue(Track);
    } else {
        Base = FStores[S].Base;
        // Passes start at 1: every entry is after pass 0.
        ForEachEntry(
            FStores[S], 0, [](double) {},
            [&](uint32_t Pass, double) {
                Passes.push_back(Pass);
                return true;
            });
    }
    const auto Mid = static_cast<std::ptrdiff_t>(Passes.size());
    ForEachDense(Track, [&](uint32_t Pass) { Passes.push_back(Pass); });
    std::inplace_merge(Passes.begin(), Passes.begin() + Mid, Passes.end());
}

void THistory::ClearDense(size_t Track) {
    for (TBlock& B : FBlocks)
        if (Track < B.Words.size()) B.Words[Track] = 0;
    for (TPending& P : FPending)
        if (Track / 64 < P.Bits.size()) P.Bits[Track / 64] &= ~(uint64_t{1} << (Track % 64));
}

namespace {
// Tracks that keep their order through a structure change: Count of them from To on (counted
// from the first renumbered track) were the tracks from Old on (NoStore: new ones).
struct TSpan {
    size_t To, Count;
    uint32_t Old;
};

void RemapInPlace(TUnsetVector<uint64_t>& Words, size_t From, size_t Count, const std::vector<TSpan>& Spans) {
    const size_t Old = Words.size();
    Words.resize(std::max(Old, From + Count), 0);
    for (const TSpan& R : Spans) {
        const auto To = Words.begin() + static_cast<std::ptrdiff_t>(From + R.To);
        if (R.Old == UINT32_MAX || R.Old + R.Count > Old)
            std::fill(To, To + static_cast<std::ptrdiff_t>(R.Count), 0);
        else if (R.Old != From + R.To)
            std::copy_n(Words.begin() + R.Old, R.Count, To); // forward: the source lies after
    }
    Words.resize(From + Count);
}
} // namespace

void THistory::RemapDense(uint32_t From, const std::vector<uint32_t>& OldOf) {
    // The tracks keep their order in long runs (all those after the edit, shifted): each run is
    // one copy per block.
    std::vector<TSpan> Spans;
    for (size_t K = 0; K < OldOf.size();) {
        const uint32_t Old = OldOf[K];
        size_t N = 1;
        while (K + N < OldOf.size() && (Old == NoStore ? OldOf[K + N] == NoStore : OldOf[K + N] == Old + N))
            ++N;
        Spans.push_back({K, N, Old});
        K += N;
    }
    // When no kept track moved toward the end (a removal, additions at the end), each block is
    // rewritten in place, front to back: no span then overwrites what a later one reads.
    const bool InPlace = std::all_of(
        Spans.begin(), Spans.end(), [&](const TSpan& R) { return R.Old == NoStore || R.Old >= From + R.To; });
    if (InPlace) {
        for (TBlock& B : FBlocks)
            RemapInPlace(B.Words, From, OldOf.size(), Spans);
        return;
    }
    TUnsetVector<uint64_t> Tail(OldOf.size());
    for (TBlock& B : FBlocks) {
        for (const TSpan& R : Spans) {
            const auto To = Tail.begin() + static_cast<std::ptrdiff_t>(R.To);
            if (R.Old == NoStore || R.Old + R.Count > B.Words.size())
                std::fill(To, To + static_cast<std::ptrdiff_t>(R.Count), 0);
            else
                std::copy_n(B.Words.begin() + R.Old, R.Count, To);
        }
        B.Words.resize(std::min<size_t>(From, B.Words.size()));
        B.Words.resize(From, 0);
        B.Words.insert(B.Words.end(), Tail.begin(), Tail.end());
    }
}

void THistory::RecordFromElements() {
    FPlanPass = 0;
    Sync(FNow);
    ReserveLog(FTracks.size());
    uint8_t* State = FState.data();
    uint32_t* Log = FLog.get() + FLogSize;
    for (size_t I = 0; I < FSerials.size(); ++I) {
        if (FFirst[I + 1] == FFirst[I]) continue;
        const TOutput* Out = Scheme[I]->Outputs.data();
        for (uint32_t T = FFirst[I]; T < FFirst[I + 1]; ++T) {
            const double V = Out[T - FFirst[I]].Value;
            if (!ObserveLogic(T, V, State, Log)) Log = ObserveOther(T, V, Log);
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
    if (T->Store == NoStore)
        V = BaseOf(*T);
    else
        ForEachEntry(
            FStores[T->Store], Pass, [&](double At) { V = At; }, [](uint32_t, double) { return false; });
    if (HasDense() && DenseParity(static_cast<size_t>(T - FTracks.data()), Pass)) V = 1.0 - V;
    return true;
}

void THistory::ForEachChange(int32_t Item, int32_t Output, uint32_t From, uint32_t To,
                             const std::function<void(uint32_t, double)>& F) {
    const TTrack* T = Track(Item, Output);
    if (!T) return;
    From = std::max({From, FirstPass(), T->Since});
    To = std::min(To, FNow);
    if (From > To) return;
    if (HasDense() && (T->Store == NoStore || FStores[T->Store].Logic)) {
        std::vector<uint32_t> Passes;
        double V = 0;
        LogicChanges(static_cast<size_t>(T - FTracks.data()), V, Passes);
        size_t K = 0;
        for (; K < Passes.size() && Passes[K] <= From; ++K)
            V = 1.0 - V;
        F(From, V);
        for (; K < Passes.size() && Passes[K] <= To; ++K) {
            V = 1.0 - V;
            F(Passes[K], V);
        }
        return;
    }
    if (T->Store == NoStore) {
        F(From, BaseOf(*T));
        return;
    }
    // One walk: the value at From, then the changes after it.
    ForEachEntry(
        FStores[T->Store], From, [&](double At) { F(From, At); },
        [&](uint32_t P, double V) {
            if (P > To) return false;
            F(P, V);
            return true;
        });
}

size_t THistory::MemoryBytes() const {
    size_t B = sizeof(*this) + FSerials.capacity() * sizeof(uint64_t) + FFirst.capacity() * sizeof(uint32_t) +
               FTracks.capacity() * sizeof(TTrack) + FState.capacity() + FStores.capacity() * sizeof(TStore) +
               FFreeStores.capacity() * sizeof(uint32_t) + FLogCapacity * sizeof(uint32_t) +
               FLogValues.capacity() * sizeof(double) + FRuns.capacity() * sizeof(TRun) +
               FSlabs.capacity() * sizeof(FSlabs[0]) +
               (FFreeChunks.capacity() + FFreeBig.capacity()) * sizeof(uint32_t);
    for (size_t K = 0; K < FSlabs.size(); ++K)
        B += size_t{SlabSize(K)} * ChunkWords * sizeof(uint32_t);
    B += FSpareSlabs.size() * size_t{SlabSize(20)} * ChunkWords * sizeof(uint32_t);
    for (const TBlock& K : FBlocks)
        B += K.Words.capacity() * sizeof(uint64_t);
    for (const TPending& K : FPending)
        B += K.Bits.capacity() * sizeof(uint64_t);
    for (const std::vector<uint64_t>& K : FSpareBits)
        B += K.capacity() * sizeof(uint64_t);
    return B + FSpareWords.capacity() * sizeof(uint64_t);
}

void StartHistory() {
    CurrentDocument().History.Clear();
}

void RecordPassInHistory() {
    TCompiledOutputs Outputs;
    if (CompiledPassOutputs(Outputs))
        CurrentDocument().History.Record(Outputs);
    else
        CurrentDocument().History.Record();
}

// ---- signals ----------------------------------------------------------------------------

namespace {
std::string ElementLabel(const TItem& E, int32_t Index) {
    if (!E.ItemName.empty()) return SubschemeOf(E) < 0 ? E.ItemName : SignalPath(E);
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
            if (Scheme[I] && NamedByPath(*Scheme[I], Name)) {
                std::vector<TSignal> S = ElementSignals(static_cast<int32_t>(I));
                Signals.insert(Signals.end(), S.begin(), S.end());
                Found = true;
            }
        if (!Found) return Translate("History", "В схеме нет элемента с именем «") + VisibleText(Name) + "»";
    }
    return "Ok";
}

bool SignalValueAt(const TSignal& S, uint32_t Pass, double& V) {
    if (S.Item < 0) {
        V = 0;
        return Pass >= CurrentDocument().History.FirstPass() && Pass <= CurrentDocument().History.LastPass();
    }
    return CurrentDocument().History.ValueAt(S.Item, S.Output, Pass, V);
}

void ForEachSignalChange(const TSignal& S, uint32_t From, uint32_t To,
                         const std::function<void(uint32_t, double)>& F) {
    if (S.Item >= 0) return CurrentDocument().History.ForEachChange(S.Item, S.Output, From, To, F);
    From = std::max(From, CurrentDocument().History.FirstPass());
    if (From <= std::min(To, CurrentDocument().History.LastPass())) F(From, 0.0);
}

} // namespace kelvo
