// SPDX-License-Identifier: GPL-3.0-or-later
// The sigmoid 1 / (e^-X + 1) as the neuron and the training compute it: the double nearest to the
// value the formula gives in extended precision. Evaluating that formula with expl costs about
// 50 ns; here the value is evaluated in double-double arithmetic (about 2^-62 relative error) and
// rounded, and only when it lies so close to the midpoint between two doubles that the rounding
// of the extended formula could differ is the extended formula evaluated itself.
#include "core/elements/sigmoid_kernel.h"

namespace kelvo {

// sigmoid_fma.cpp
void SigmoidsAvx2Fma(const double* X, double* Y, size_t N);

namespace {

[[gnu::target("avx2")]] void Sigmoids4(const double* X, double* Y, size_t N) {
    SigmoidsKernel<4>(X, Y, N);
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
const bool HasFma = HasAvx2 && __builtin_cpu_supports("fma");

} // namespace

void SigmoidsBaseline(const double* X, double* Y, size_t N) {
    SigmoidsKernel<2>(X, Y, N);
}

void SigmoidsAvx2(const double* X, double* Y, size_t N) {
    if (HasAvx2)
        Sigmoids4(X, Y, N);
    else
        SigmoidsBaseline(X, Y, N);
}

double ExtendedSigmoid(double X) {
    if (X >= 138) return 1.0;
    if (X <= -138) return 0.0;
    const long double E = std::exp(-static_cast<long double>(X));
    return static_cast<double>(1.0L / (E + 1.0L));
}

double Sigmoid(double X) {
    TLanes<1>::I Hard;
    const TLanes<1>::D Y = FastSigmoid<1>(TLanes<1>::D{X}, Hard);
    return Hard[0] ? ExtendedSigmoid(X) : Y[0];
}

void Sigmoids(const double* X, double* Y, size_t N) {
    if (HasFma)
        SigmoidsAvx2Fma(X, Y, N);
    else if (HasAvx2)
        Sigmoids4(X, Y, N);
    else
        SigmoidsBaseline(X, Y, N);
}

} // namespace kelvo
