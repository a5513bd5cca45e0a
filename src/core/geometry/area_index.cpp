// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry/area_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"

namespace kelvo {

namespace {

// Wires and buses answer within 3 units of their route, the pointer is rounded to whole units,
// and so are pin positions: a margin well past all of these.
constexpr double HitPad = 8;
// A slot spanning more cells than this goes to the list tested on every query.
constexpr int64_t MaxCellsPerSlot = 64;

bool Finite(double V) {
    return std::isfinite(V);
}

struct TAccum {
    double L = 0, T = 0, R = 0, B = 0;
    bool Any = false, Bad = false;
    void Add(double X, double Y) {
        if (!Finite(X) || !Finite(Y)) {
            Bad = true;
            return;
        }
        if (!Any) {
            L = R = X;
            T = B = Y;
            Any = true;
            return;
        }
        L = std::min(L, X), R = std::max(R, X);
        T = std::min(T, Y), B = std::max(B, Y);
    }
};

// Every point at which E may answer a hit test, before the margin: its bounds, and for a wire
// the line from its start to its target (a straight wire answers there whatever its segments
// say; a wire answers nowhere else), for every other element the body as the base hit test sees
// it and every pin.
TAccum HitPoints(TItem& E, TCanvas& Canvas, const TAreaBox& P) {
    TAccum A;
    A.Add(P.L, P.T);
    A.Add(P.R, P.B);
    if (auto* W = dynamic_cast<TConnector*>(&E)) {
        double X = 0, Y = 0;
        if (W->StartPoint(Canvas, X, Y)) A.Add(X, Y);
        if (W->TargetPoint(Canvas, X, Y)) A.Add(X, Y);
        return A;
    }
    const double X = E.XInScheme(), Y = E.YInScheme();
    A.Add(X, Y);
    A.Add(X + E.Width(Canvas), Y + E.Height(Canvas));
    for (size_t I = 0; I < E.Inputs.size(); ++I) {
        const int32_t N = static_cast<int32_t>(I);
        const double IX = Round(E.InputX(Canvas, N)), IY = Round(E.InputY(Canvas, N));
        A.Add(IX, IY);
        A.Add(IX + PinLength, IY);
    }
    for (size_t I = 0; I < E.Outputs.size(); ++I) {
        const int32_t N = static_cast<int32_t>(I);
        const double OX = Round(E.OutputX(Canvas, N)), OY = Round(E.OutputY(Canvas, N));
        A.Add(OX - PinLength, OY);
        A.Add(OX, OY);
    }
    return A;
}
} // namespace

void SchemeGeometryChanged() {
    ++CurrentDocument().GeometryVersion;
}

uint64_t SchemeGeometryVersion() {
    return CurrentDocument().GeometryVersion;
}

TAreaIndex& SchemeArea() {
    return CurrentDocument().Area;
}

TAreaIndex::TKey TAreaIndex::CurrentKey() {
    TKey K;
    K.Version = SchemeGeometryVersion();
    K.Items = Scheme.data();
    K.Count = Scheme.size();
    for (size_t L = 0; L < 4; ++L) {
        K.Layer[L] = Layers[L].data();
        K.LayerSize[L] = Layers[L].size();
    }
    return K;
}

bool TAreaIndex::UpToDate() const {
    if (!FValid) return false;
    const TKey K = CurrentKey();
    if (K.Version != FKey.Version || K.Items != FKey.Items || K.Count != FKey.Count) return false;
    for (size_t L = 0; L < 4; ++L)
        if (K.Layer[L] != FKey.Layer[L] || K.LayerSize[L] != FKey.LayerSize[L]) return false;
    return true;
}

bool TAreaIndex::SameAsFreshBuild(TCanvas& Canvas) const {
    if (!UpToDate() || &Canvas != FBuiltWith) return true;
    TAreaIndex Fresh;
    Fresh.Build(Canvas);
    const auto Same = [](const std::vector<TBox>& A, const std::vector<TBox>& B) {
        return A.size() == B.size() &&
               std::equal(A.begin(), A.end(), B.begin(), [](const TBox& X, const TBox& Y) {
                   return std::bit_cast<std::array<uint64_t, 4>>(X) ==
                          std::bit_cast<std::array<uint64_t, 4>>(Y);
               });
    };
    return Fresh.FSlotItem == FSlotItem && Fresh.FAlways == FAlways && Same(Fresh.FPaint, FPaint) &&
           Same(Fresh.FHit, FHit);
}

void TAreaIndex::CellRange(double Lo, double Hi, bool Vertical, int32_t& C0, int32_t& C1) const {
    const double Min = Vertical ? FMinY : FMinX, Size = Vertical ? FCH : FCW;
    const int32_t N = Vertical ? FGY : FGX;
    // Monotonic in the coordinate, clamped to the grid: boxes that meet fall in cells that meet.
    auto Cell = [&](double V) {
        const double C = std::floor((V - Min) / Size);
        if (!(C >= 0)) return 0;
        if (C >= N - 1) return N - 1;
        return static_cast<int32_t>(C);
    };
    C0 = Cell(Lo);
    C1 = Cell(Hi);
}

void TAreaIndex::Build(TCanvas& Canvas) {
    ++FBuilds;
    FBuiltWith = &Canvas;
    const TGeometryScope Geometry; // parents' offsets worked out once each
    FSlotItem.clear();
    FPaint.clear();
    FHit.clear();
    FAlways.clear();
    FBig.clear();
    size_t Slots = 0;
    for (const TItemsIndexes& Layer : Layers)
        Slots += Layer.size();
    FSlotItem.reserve(Slots);
    FPaint.reserve(Slots);
    FHit.reserve(Slots);
    FAlways.reserve(Slots);
    std::vector<uint8_t> Bad;
    Bad.reserve(Slots);

    FCentreX.clear();
    FCentreY.clear();
    for (const TItemsIndexes& Layer : Layers) {
        for (int32_t Index : Layer) {
            TItem* E = ItemAt(Index);
            FSlotItem.push_back(E ? Index : -1);
            if (!E) {
                FPaint.push_back({0, 0, 0, 0});
                FHit.push_back({0, 0, 0, 0});
                FAlways.push_back(0);
                Bad.push_back(2); // names nothing: never answers
                continue;
            }
            // An element's bounds are relative to its parent (wires and buses give theirs as they
            // are drawn): a nested element is placed by its parents' offset.
            double OX = 0, OY = 0;
            if (!dynamic_cast<TConnector*>(E) && !dynamic_cast<TBus*>(E))
                AncestorOffset(E->ParentItem, OX, OY);
            const TBox P{E->LeftPoint(Canvas) + OX, E->TopPoint(Canvas) + OY, E->RightPoint(Canvas) + OX,
                         E->BottomPoint(Canvas) + OY};
            FPaint.push_back(P);
            const TAccum A = HitPoints(*E, Canvas, P);
            const TBox H{A.L - HitPad, A.T - HitPad, A.R + HitPad, A.B + HitPad};
            FHit.push_back(H);
            const bool NotFinite = A.Bad || !Finite(H.L) || !Finite(H.R) || !Finite(H.T) || !Finite(H.B) ||
                                   !Finite(P.L) || !Finite(P.R) || !Finite(P.T) || !Finite(P.B);
            Bad.push_back(NotFinite ? 1 : 0);
            FAlways.push_back(NotFinite ? 1 : 0);
            if (NotFinite) continue;
            // A sample of the centres is enough for the grid's extent.
            if ((Slots <= 8192 || FSlotItem.size() % (Slots / 4096) == 0)) {
                FCentreX.push_back(H.L / 2 + H.R / 2);
                FCentreY.push_back(H.T / 2 + H.B / 2);
            }
        }
    }

    // The grid spans the middle 99 % of the (sampled) centres, so that a few far elements do not stretch
    // it: the rest fall in the edge cells (cells are clamped). About two slots per cell, the
    // sides in the proportion of the extent.
    auto Quantile = [](std::vector<double>& V, double Q) {
        auto It = V.begin() + static_cast<std::ptrdiff_t>(Q * static_cast<double>(V.size() - 1));
        std::nth_element(V.begin(), It, V.end());
        return *It;
    };
    double MinX = 0, MaxX = 1, MinY = 0, MaxY = 1;
    if (!FCentreX.empty()) {
        const double Lo = Slots > 200 ? 0.005 : 0, Hi = 1 - Lo;
        MinX = Quantile(FCentreX, Lo), MaxX = Quantile(FCentreX, Hi);
        MinY = Quantile(FCentreY, Lo), MaxY = Quantile(FCentreY, Hi);
    }
    const double ExtentX = std::max(MaxX - MinX, 1.0), ExtentY = std::max(MaxY - MinY, 1.0);
    const double CellsWanted = std::clamp(static_cast<double>(Slots) / 2.0, 1.0, 4.0e6);
    const double GX = std::clamp(std::sqrt(CellsWanted * ExtentX / ExtentY), 1.0, 4096.0);
    const double GY = std::clamp(CellsWanted / GX, 1.0, 4096.0);
    FGX = Finite(GX) ? static_cast<int32_t>(GX) : 1;
    FGY = Finite(GY) ? static_cast<int32_t>(GY) : 1;
    FMinX = MinX, FMinY = MinY;
    FCW = ExtentX / FGX;
    FCH = ExtentY / FGY;
    if (!Finite(FCW) || !Finite(FCH) || !(FCW > 0) || !(FCH > 0)) { // an extent past the range of doubles
        FGX = FGY = 1;
        FCW = FCH = 1;
    }

    const size_t Cells = static_cast<size_t>(FGX) * static_cast<size_t>(FGY);
    FCellStart.assign(Cells + 1, 0);
    std::vector<int32_t>& Range = FRange;
    Range.assign(4 * Slots, 0);
    for (size_t S = 0; S < Slots; ++S) {
        if (Bad[S] == 2) continue;
        if (Bad[S] == 1) {
            FBig.push_back(static_cast<uint32_t>(S));
            continue;
        }
        const TBox& H = FHit[S];
        int32_t* R = &Range[4 * S];
        CellRange(H.L, H.R, false, R[0], R[1]);
        CellRange(H.T, H.B, true, R[2], R[3]);
        const int64_t N = int64_t{R[1] - R[0] + 1} * (R[3] - R[2] + 1);
        if (N > MaxCellsPerSlot) {
            FBig.push_back(static_cast<uint32_t>(S));
            Bad[S] = 3;
            continue;
        }
        for (int32_t CY = R[2]; CY <= R[3]; ++CY)
            for (int32_t CX = R[0]; CX <= R[1]; ++CX)
                ++FCellStart[static_cast<size_t>(CY) * FGX + CX + 1];
    }
    for (size_t C = 0; C < Cells; ++C)
        FCellStart[C + 1] += FCellStart[C];
    FCells.resize(FCellStart[Cells]);
    std::vector<uint32_t> Fill(FCellStart.begin(), FCellStart.end() - 1);
    for (size_t S = 0; S < Slots; ++S) {
        if (Bad[S] != 0) continue;
        const int32_t* R = &Range[4 * S];
        for (int32_t CY = R[2]; CY <= R[3]; ++CY)
            for (int32_t CX = R[0]; CX <= R[1]; ++CX)
                FCells[Fill[static_cast<size_t>(CY) * FGX + CX]++] = static_cast<uint32_t>(S);
    }
    FSeen.assign(Slots, 0);
    FStamp = 0;
    FKey = CurrentKey();
    FValid = true;
}

// Collects into FFound, in slot order, the slots of the cells meeting [L, R] x [T, B] and the big
// ones that pass Test.
template <class TTest> void TAreaIndex::Gather(double L, double T, double R, double B, TTest&& Test) {
    FFound.clear();
    const size_t Slots = FSlotItem.size();
    int32_t X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    const bool Finite4 = Finite(L) && Finite(T) && Finite(R) && Finite(B);
    if (Finite4) {
        CellRange(std::min(L, R), std::max(L, R), false, X0, X1);
        CellRange(std::min(T, B), std::max(T, B), true, Y0, Y1);
    }
    const int64_t Area = int64_t{X1 - X0 + 1} * (Y1 - Y0 + 1);
    // A query covering much of the grid, or one of no finite place, tests every slot in order.
    if (!Finite4 || Area * 4 >= int64_t{FGX} * FGY) {
        for (size_t S = 0; S < Slots; ++S)
            if (FSlotItem[S] >= 0 && Test(S)) FFound.push_back(static_cast<uint32_t>(S));
        return;
    }
    if (++FStamp == 0) { // wrapped: forget old marks
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FStamp = 1;
    }
    for (int32_t CY = Y0; CY <= Y1; ++CY) {
        const size_t Row = static_cast<size_t>(CY) * FGX;
        for (uint32_t K = FCellStart[Row + X0]; K < FCellStart[Row + X1 + 1]; ++K) {
            const uint32_t S = FCells[K];
            if (FSeen[S] == FStamp) continue;
            FSeen[S] = FStamp;
            if (Test(S)) FFound.push_back(S);
        }
    }
    for (uint32_t S : FBig)
        if (Test(S)) FFound.push_back(S);
    std::sort(FFound.begin(), FFound.end());
}

const std::vector<int32_t>& TAreaIndex::Visible(TCanvas& Canvas, double Left, double Top, double Right,
                                                double Bottom) {
    Ensure(Canvas);
    Gather(Left, Top, Right, Bottom, [&](size_t S) {
        const TBox& P = FPaint[S];
        return !(P.R < Left || P.L > Right || P.B < Top || P.T > Bottom);
    });
    FResult.clear();
    FResultBox.clear();
    for (uint32_t S : FFound) {
        FResult.push_back(FSlotItem[S]);
        FResultBox.push_back(FPaint[S]);
    }
    return FResult;
}

const std::vector<int32_t>& TAreaIndex::NearPoint(TCanvas& Canvas, double X, double Y, double Tol) {
    Ensure(Canvas);
    if (!(Tol >= 0)) Tol = 0;
    const double L = X - Tol, R = X + Tol, T = Y - Tol, B = Y + Tol;
    const bool Anywhere = !Finite(L) || !Finite(R) || !Finite(T) || !Finite(B);
    Gather(L, T, R, B, [&](size_t S) {
        if (Anywhere || FAlways[S]) return true;
        const TBox& H = FHit[S];
        return H.L <= R && L <= H.R && H.T <= B && T <= H.B;
    });
    FResult.clear();
    for (size_t K = FFound.size(); K-- > 0;)
        FResult.push_back(FSlotItem[FFound[K]]);
    return FResult;
}

const std::vector<int32_t>& TAreaIndex::NearPixel(TCanvas& Canvas, int32_t PX, int32_t PY) {
    if (!(Scale > 0) || !Finite(Scale)) {
        const double NaN = std::numeric_limits<double>::quiet_NaN();
        return NearPoint(Canvas, NaN, NaN, 0);
    }
    // Two pixels past PinArea cover the rounding of positions to pixels.
    return NearPoint(Canvas, (static_cast<double>(PX) + SchemeDX) / Scale,
                     (static_cast<double>(PY) + SchemeDY) / Scale, (PinArea + 2) / Scale);
}

} // namespace kelvo
