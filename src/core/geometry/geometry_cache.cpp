// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry/geometry_cache.h"

#include <memory>
#include <vector>

#include "core/elements/connector.h"
#include "core/model/scheme.h"

namespace kelvo {

namespace {

enum TEntry : uint8_t { eUnknown, eOnWalk, eKnown, eNone };

// The entries of 4096 elements, made when one of them is first asked for: a scope that reads a
// few elements (a paint of what is in view, a hit test) costs what it reads, not the scheme's size.
constexpr int32_t PageBits = 12;
constexpr int32_t PageSize = 1 << PageBits;
struct TPage {
    uint8_t Ancestor[PageSize], End[PageSize];
    double AncestorX[PageSize], AncestorY[PageSize], EndX[PageSize], EndY[PageSize];
};

struct TCache {
    int32_t Depth = 0;
    size_t Count = 0; // elements when the scope began
    std::vector<std::unique_ptr<TPage>> Pages;
    // Scratch lists of the two walks; separate, since a wire's chain start asks for the offset of
    // the element feeding it in the middle of its own walk.
    std::vector<int32_t> AncestorWalk, EndWalk;
};

// One per thread: a thread works out the geometry of its own current document.
thread_local TCache Cache;

bool Cached(int32_t Index) {
    return Cache.Depth > 0 && Index >= 0 && static_cast<size_t>(Index) < Cache.Count &&
           Cache.Count == Scheme.size();
}

// Index must be Cached. Every entry starts eUnknown (0) at 0, 0.
TPage& PageOf(int32_t Index) {
    std::unique_ptr<TPage>& P = Cache.Pages[static_cast<size_t>(Index) >> PageBits];
    if (!P) P = std::make_unique<TPage>();
    return *P;
}
uint8_t& AncestorState(int32_t I) {
    return PageOf(I).Ancestor[I & (PageSize - 1)];
}
uint8_t& EndState(int32_t I) {
    return PageOf(I).End[I & (PageSize - 1)];
}
double& AncestorXOf(int32_t I) {
    return PageOf(I).AncestorX[I & (PageSize - 1)];
}
double& AncestorYOf(int32_t I) {
    return PageOf(I).AncestorY[I & (PageSize - 1)];
}
double& EndXOf(int32_t I) {
    return PageOf(I).EndX[I & (PageSize - 1)];
}
double& EndYOf(int32_t I) {
    return PageOf(I).EndY[I & (PageSize - 1)];
}

// The source of input 0 of wire W when it is a wire too, else nullptr.
TConnector* SourceWire(TConnector& W) {
    TInput* In = InputAt(&W, 0);
    return In ? dynamic_cast<TConnector*>(ItemAt(In->FromItem)) : nullptr;
}

// Where the first wire of a chain starts: the output pin of the element feeding it.
bool ChainStart(TCanvas& Canvas, TConnector& First, double& X, double& Y) {
    TInput* In = InputAt(&First, 0);
    TItem* Src = In ? ItemAt(In->FromItem) : nullptr;
    if (!Src || !OutputAt(Src, In->FromOutput)) return false;
    X = Src->OutputX(Canvas, In->FromOutput);
    Y = Src->OutputY(Canvas, In->FromOutput);
    return true;
}

// Adds the segments one by one, as the wire's own drawing does, so that both agree exactly.
void AddRoute(const TConnector& W, double& X, double& Y) {
    for (const TSegment& S : W.Segments) {
        X += S.DX;
        Y += S.DY;
    }
}

// Where wire Q's route ends (X, Y), or that it has no start (not Ok).
void NoteEnd(int32_t Q, bool Ok, double X, double Y) {
    if (Ok) {
        EndXOf(Q) = X;
        EndYOf(Q) = Y;
    }
    EndState(Q) = Ok ? eKnown : eNone;
}

} // namespace

TGeometryScope::TGeometryScope() {
    if (Cache.Depth++ > 0) return;
    Cache.Count = Scheme.size();
    Cache.Pages.clear();
    Cache.Pages.resize((Cache.Count + PageSize - 1) >> PageBits);
}

TGeometryScope::~TGeometryScope() {
    if (--Cache.Depth > 0) return;
    // Released: a scope over a huge scheme must not keep its memory for the rest of the run.
    Cache = TCache{};
}

void AncestorOffset(int32_t Parent, double& X, double& Y) {
    X = Y = 0;
    if (!ItemAt(Parent)) return;
    if (!Cached(Parent)) {
        // Summed from the top down, as the cached walk below does, so that both agree exactly.
        std::vector<TItem*> Chain;
        for (TItem* P = ItemAt(Parent); P && Chain.size() <= Scheme.size(); P = ItemAt(P->ParentItem))
            Chain.push_back(P);
        for (size_t I = Chain.size(); I-- > 0;) {
            X = Chain[I]->GetX() + X;
            Y = Chain[I]->GetY() + Y;
        }
        return;
    }
    std::vector<int32_t>& Walk = Cache.AncestorWalk;
    Walk.clear();
    int32_t P = Parent;
    while (ItemAt(P) && AncestorState(P) == eUnknown) {
        AncestorState(P) = eOnWalk;
        Walk.push_back(P);
        P = Scheme[P]->ParentItem;
    }
    // Above the walk: nothing, an element already known, or one on this walk (a cycle, cut here).
    double BX = 0, BY = 0;
    if (ItemAt(P) && AncestorState(P) == eKnown) BX = AncestorXOf(P), BY = AncestorYOf(P);
    for (size_t I = Walk.size(); I-- > 0;) {
        const int32_t Q = Walk[I];
        BX = Scheme[Q]->GetX() + BX;
        BY = Scheme[Q]->GetY() + BY;
        AncestorXOf(Q) = BX;
        AncestorYOf(Q) = BY;
        AncestorState(Q) = eKnown;
    }
    X = AncestorXOf(Parent);
    Y = AncestorYOf(Parent);
}

bool WireRouteEnd(TCanvas& Canvas, int32_t Wire, double& X, double& Y) {
    auto* W = dynamic_cast<TConnector*>(ItemAt(Wire));
    if (!W) return false;
    // The chain back from Wire to its first wire is walked without the call stack: it may be
    // very long.
    std::vector<int32_t>& Walk = Cache.EndWalk;
    const bool UseCache = Cached(Wire);
    if (UseCache) {
        Walk.clear();
        int32_t Cur = Wire;
        bool Known = false, Ok = false;
        double BX = 0, BY = 0;
        while (true) {
            auto* C = dynamic_cast<TConnector*>(ItemAt(Cur));
            const uint8_t State = EndState(Cur);
            if (State == eKnown || State == eNone) {
                Known = true;
                Ok = State == eKnown;
                BX = EndXOf(Cur), BY = EndYOf(Cur);
                break;
            }
            if (State == eOnWalk) break; // a ring of wires: no start anywhere on it
            EndState(Cur) = eOnWalk;
            Walk.push_back(Cur);
            TConnector* Src = SourceWire(*C);
            if (!Src) {
                Ok = ChainStart(Canvas, *C, BX, BY);
                Known = true; // the first wire's own route is added below
                break;
            }
            Cur = C->Inputs[0].FromItem;
        }
        // Walk holds Wire and the wires before it, back to the first one or to one already
        // known; (BX, BY) is where the last of them starts.
        Ok = Known && Ok;
        for (size_t I = Walk.size(); I-- > 0;) {
            const int32_t Q = Walk[I];
            if (Ok) AddRoute(static_cast<TConnector&>(*Scheme[Q]), BX, BY);
            NoteEnd(Q, Ok, BX, BY);
        }
        if (EndState(Wire) != eKnown) return false;
        X = EndXOf(Wire);
        Y = EndYOf(Wire);
        return true;
    }
    TConnector* C = W;
    for (size_t Steps = 0; TConnector* Src = SourceWire(*C); C = Src)
        if (++Steps > Scheme.size()) return false; // a ring of wires
    std::vector<TConnector*> Chain;                // Wire back to the first wire
    for (TConnector* Cur = W;; Cur = SourceWire(*Cur)) {
        Chain.push_back(Cur);
        if (Cur == C) break;
    }
    if (!ChainStart(Canvas, *C, X, Y)) return false;
    for (size_t I = Chain.size(); I-- > 0;)
        AddRoute(*Chain[I], X, Y);
    return true;
}

} // namespace kelvo
