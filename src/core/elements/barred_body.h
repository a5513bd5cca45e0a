// SPDX-License-Identifier: GPL-3.0-or-later
// The body shared by the counter and the ALU.
#pragma once

#include "core/model/item.h"

namespace kelvo {

// A white rectangle with a vertical bar BarInset units in from either side, the caption at
// CaptionX units from the left, then the pins; red when selected.
void DrawBarredBody(TItem& Item, TCanvas& Canvas, int32_t BarInset, int32_t CaptionX, const char* Caption);

} // namespace kelvo
