// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a Karnaugh map: rows and columns in Gray-code order, one map for up to four
// inputs, two or four maps side by side for five or six (the first inputs choose the map).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/logic/formula.h"

namespace kelvo {

constexpr int32_t KarnaughMaxInputs = 6;

struct TKarnaughMap {
    int32_t Inputs = 0;
    int32_t MapBits = 0, RowBits = 0, ColBits = 0;
    // Names of the inputs choosing the map, the row and the column.
    std::string MapVars, RowVars, ColVars;
    // The value of the map's, row's or column's inputs at each position, in Gray order.
    std::vector<uint32_t> MapCodes, RowCodes, ColCodes;
    // "A=0", "AB=01" for each map; the codes as "00", "01", "11", "10".
    std::vector<std::string> MapLabels, RowLabels, ColLabels;

    int32_t Maps() const { return static_cast<int32_t>(MapCodes.size()); }
    int32_t Rows() const { return static_cast<int32_t>(RowCodes.size()); }
    int32_t Cols() const { return static_cast<int32_t>(ColCodes.size()); }
    // The truth table's row shown in the cell.
    uint32_t TableRow(int32_t Map, int32_t Row, int32_t Col) const;
};

// Answers false for more than KarnaughMaxInputs inputs.
bool KarnaughLayout(const std::vector<std::string>& Names, TKarnaughMap& Map);

// A rectangle of cells of one map (a group split by the map's edges gives several).
struct TKarnaughRect {
    int32_t Map, Row, Col, Rows, Cols;
};
// The rectangles covering the cells of a product (for a sum of a product of sums, pass
// ZerosOfSum(C): the cells where the sum is 0).
std::vector<TKarnaughRect> GroupRects(const TKarnaughMap& Map, const TCube& Product);
TCube ZerosOfSum(const TCube& Sum);

} // namespace kelvo
