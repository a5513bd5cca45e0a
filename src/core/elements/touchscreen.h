// SPDX-License-Identifier: GPL-3.0-or-later
// A grid of cells drawn on with the mouse while the simulation runs; one output per cell.
#pragma once

#include <vector>

#include "core/model/item.h"

namespace kelvo {

enum TPixelMode : int32_t { pmAdd = 0, pmErase = 1 };

constexpr int32_t ToolbarHeight = 18;
constexpr int32_t TouchScreenWidth = 200, TouchScreenHeight = 218;

// The most cells on a side that the size dialog offers. The grid is 200 units wide and high, so
// more would make cells thinner than one unit, and a side without limit lets a typo ask for
// billions of outputs. Files may still hold larger grids; their size is bounded by the record.
constexpr int32_t MaxTouchScreenSide = 200;

class TTouchScreen : public TItem {
  public:
    // Placed with an empty name; the keyword table passes one too.
    explicit TTouchScreen(std::string TheItemName = "");
    int32_t Rows = 0;
    int32_t Cols = 0;
    // Data[R][C], 0 or 1; output R * Cols + C carries it.
    std::vector<std::vector<int32_t>> Data;
    TPixelMode PixelMode = pmAdd;
    // The tool buttons as last drawn, in scheme units from the body's left edge.
    double AddButtonX = 0, AddButtonWidth = 0;
    double EraseButtonX = 0, EraseButtonWidth = 0;
    double ClearButtonX = 0, ClearButtonWidth = 0;
    bool MousePressed = false;

    std::string ItemType() const override { return "TTouchScreen"; }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return TouchScreenWidth; }
    int32_t Height(TCanvas&) override { return TouchScreenHeight; }
    void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    void MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    TMouseProcessed MouseMove(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

    // A blank grid of TheRows x TheCols cells (counts below 1 give none) and one new
    // output per cell, appended to the outputs already there.
    void Build(int32_t TheCols, int32_t TheRows);
    void Clear();

  private:
    // Sets the cell under (MX, MY) to the value of the tool mode; false when the point
    // is not over a cell.
    bool PaintCell(double MX, double MY);
};

} // namespace kelvo
