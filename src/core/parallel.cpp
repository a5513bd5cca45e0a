#include "parallel.h"

namespace kelvo {

namespace {
constexpr unsigned DefaultMaxParts = 8;
constexpr size_t DefaultMinPerPart = 32768; // below that a thread costs more than it saves
unsigned MaxParts = 0;                      // 0: as many as the machine has threads, up to the default
size_t MinPerPart = DefaultMinPerPart;
} // namespace

unsigned LoopParts(size_t N) {
    const size_t Most =
        MaxParts ? MaxParts : std::min(DefaultMaxParts, std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<unsigned>(std::max<size_t>(1, std::min(Most, N / MinPerPart)));
}

void SetLoopParts(unsigned Max, size_t Min) {
    MaxParts = Max;
    MinPerPart = Min ? Min : DefaultMinPerPart;
}

} // namespace kelvo
