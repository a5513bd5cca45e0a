// SPDX-License-Identifier: GPL-3.0-or-later
// Route segments, shared by wires and buses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

enum TSegmentType : int32_t { stVertical = 0, stHorizontal = 1 };
enum TConnectorType : int32_t { ctSegmented = 0, ctLinear = 1 };

struct TSegment {
    TSegmentType SegType = stHorizontal;
    double DX = 0;
    double DY = 0;
    bool operator==(const TSegment&) const = default;
};

// Index of the first (last) segment of type T in a route, -1 when there is none.
inline int32_t FirstSegmentOf(const std::vector<TSegment>& Route, TSegmentType T) {
    for (size_t I = 0; I < Route.size(); ++I)
        if (Route[I].SegType == T) return static_cast<int32_t>(I);
    return -1;
}

inline int32_t LastSegmentOf(const std::vector<TSegment>& Route, TSegmentType T) {
    for (size_t I = Route.size(); I-- > 0;)
        if (Route[I].SegType == T) return static_cast<int32_t>(I);
    return -1;
}

} // namespace kelvo
