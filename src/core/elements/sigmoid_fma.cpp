// SPDX-License-Identifier: GPL-3.0-or-later
// The fast sigmoid compiled for AVX2 with fused multiply-adds (the file alone has -mavx2 -mfma;
// sigmoid.cpp calls it only where the processor has both). The only fused operations are the
// explicit ones of the exact products; -ffp-contract=off keeps every other expression as written.
#include "core/elements/sigmoid_kernel.h"

namespace kelvo {

void SigmoidsAvx2Fma(const double* X, double* Y, size_t N) {
    SigmoidsKernel<4>(X, Y, N);
}

} // namespace kelvo
