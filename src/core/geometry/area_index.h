// SPDX-License-Identifier: GPL-3.0-or-later
// An index of the elements' bounds over a uniform grid, so that hit tests and painting cost what
// lies near the pointer or in view rather than the whole scheme.
#pragma once

#include <cstdint>
#include <vector>

#include "core/seams/canvas.h"

namespace kelvo {

// Counts the changes that may move, resize, add or remove an element or change the layers.
// The core's mutation operations call it; so does the editor before handling any input that may
// edit. Code that changes positions, segments or sizes some other way calls it too.
void SchemeGeometryChanged();
uint64_t SchemeGeometryVersion();

// How far beyond the area to repaint (scheme units) the view asks for the elements to draw:
// whatever an element paints outside its bounds (pins, a name under it) must lie within it.
constexpr double PaintMargin = 30;

// Left, top, right and bottom in scheme units.
struct TAreaBox {
    double L, T, R, B;
};

class TAreaIndex {
  public:
    // Exactly the elements the full walk over the layers draws for the area (scheme units, the
    // bounds LeftPoint..BottomPoint tested as `R < Left || L > Right || B < Top || T > Bottom`
    // to skip), in drawing order: layer by layer, each layer in its own order.
    const std::vector<int32_t>& Visible(TCanvas& Canvas, double Left, double Top, double Right,
                                        double Bottom);
    // The bounds of each element the last Visible answered, in the same order.
    const std::vector<TAreaBox>& VisibleBoxes() const { return FResultBox; }
    // Every element that may answer MouseOnPart, MouseOnInput or MouseOnOutput at (X, Y) in
    // scheme units, Tol being the pointer's pixel tolerance in scheme units; in the order the
    // user sees them: text, nodes, wires, items, within a layer the one drawn last first.
    // Elements of no place (bounds not finite) are always among them.
    const std::vector<int32_t>& NearPoint(TCanvas& Canvas, double X, double Y, double Tol);
    // NearPoint for the pixel (PX, PY) of the view at the current Scale and scroll, with the
    // pointer tolerance of the editor's hit tests (pins answer within PinArea pixels). At a
    // scale of no use every element is answered.
    const std::vector<int32_t>& NearPixel(TCanvas& Canvas, int32_t PX, int32_t PY);
    // Rebuilt when the geometry version, the element array or the layers differ from the build.
    bool UpToDate() const;
    // When up to date and last built with Canvas: whether a fresh build gives the same bounds in
    // the same order (the check after every edit); true otherwise (a stale index is rebuilt by the
    // next query; another canvas may measure texts otherwise).
    bool SameAsFreshBuild(TCanvas& Canvas) const;
    // The grid as it stands, for drawing a scheme far out by cells instead of by elements: cell
    // (CX, CY) spans [MinX + CX * CW, ...) x [MinY + CY * CH, ...), the edge cells also hold
    // whatever lies beyond them; its slots are Cells[CellStart[C] .. CellStart[C + 1]), C = CY *
    // GX + CX, a slot naming element SlotItem[S] with bounds Paint[S]; Big slots are in no cell.
    struct TGrid {
        double MinX, MinY, CW, CH;
        int32_t GX, GY;
        const uint32_t *CellStart, *Cells, *Big;
        size_t BigCount;
        const int32_t* SlotItem;
        const TAreaBox* Paint;
    };
    TGrid Grid(TCanvas& Canvas) {
        Ensure(Canvas);
        return {FMinX,
                FMinY,
                FCW,
                FCH,
                FGX,
                FGY,
                FCellStart.data(),
                FCells.data(),
                FBig.data(),
                FBig.size(),
                FSlotItem.data(),
                FPaint.data()};
    }
    // How many times the index was rebuilt (for tests).
    uint64_t Builds() const { return FBuilds; }

  private:
    using TBox = TAreaBox;
    struct TKey {
        uint64_t Version = 0;
        const void* Items = nullptr;
        size_t Count = 0;
        const void* Layer[4] = {};
        size_t LayerSize[4] = {};
    };
    static TKey CurrentKey();
    void Build(TCanvas& Canvas);
    void Ensure(TCanvas& Canvas) {
        if (!UpToDate()) Build(Canvas);
    }
    void CellRange(double Lo, double Hi, bool Vertical, int32_t& C0, int32_t& C1) const;
    template <class TTest> void Gather(double L, double T, double R, double B, TTest&& Test);

    bool FValid = false;
    TKey FKey;
    // Compared, never followed.
    const TCanvas* FBuiltWith = nullptr;
    uint64_t FBuilds = 0;
    // One slot per layer entry, in drawing order.
    std::vector<int32_t> FSlotItem;
    std::vector<TBox> FPaint;     // the bounds as the element answers them
    std::vector<TBox> FHit;       // ordered, padded box of every point that may hit the element
    std::vector<uint8_t> FAlways; // of no finite place: asked on every hit test
    // Grid: GX x GY cells over [MinX, MinX + GX * CW] x [MinY, MinY + GY * CH]; slots of each cell
    // in FCells[FCellStart[C] .. FCellStart[C + 1]).
    double FMinX = 0, FMinY = 0, FCW = 1, FCH = 1;
    int32_t FGX = 1, FGY = 1;
    std::vector<uint32_t> FCellStart;
    std::vector<uint32_t> FCells;
    // Slots too big for the grid or of no finite place: tested on every query.
    std::vector<uint32_t> FBig;
    std::vector<uint32_t> FSeen;
    uint32_t FStamp = 0;
    std::vector<uint32_t> FFound;
    // Of the build, kept for their memory.
    std::vector<double> FCentreX, FCentreY;
    std::vector<int32_t> FRange;
    std::vector<int32_t> FResult;
    std::vector<TAreaBox> FResultBox;
};

// The index of the global scheme.
TAreaIndex& SchemeArea();

} // namespace kelvo
