// SPDX-License-Identifier: GPL-3.0-or-later
// The rubber-band rectangle, in scheme units.
#pragma once

#include "core/seams/canvas.h"

namespace kelvo {

class TSelection {
  public:
    TSelection() { Clear(); }
    double P1X = -1, P1Y = -1, P2X = -1, P2Y = -1;

    void Clear();
    double Left() const { return P1X < P2X ? P1X : P2X; }
    double Top() const { return P1Y < P2Y ? P1Y : P2Y; }
    double Right() const { return P1X > P2X ? P1X : P2X; }
    double Bottom() const { return P1Y > P2Y ? P1Y : P2Y; }
    // X, Y in pixels of the view.
    void SetStart(int32_t X, int32_t Y);
    void SetEnd(int32_t X, int32_t Y);
    bool Empty() const { return P1X == P2X && P1Y == P2Y; }
    void Draw(TCanvas& Canvas) const;
};

} // namespace kelvo
