// Route segments, shared by wires and buses.
#pragma once

#include <cstdint>

namespace kelvo {

enum TSegmentType : int32_t { stVertical = 0, stHorizontal = 1 };
enum TConnectorType : int32_t { ctSegmented = 0, ctLinear = 1 };

struct TSegment {
    TSegmentType SegType = stHorizontal;
    double DX = 0;
    double DY = 0;
    bool operator==(const TSegment&) const = default;
};

} // namespace kelvo
