// SPDX-License-Identifier: GPL-3.0-or-later
// The fast sigmoid's arithmetic, included by sigmoid.cpp and by sigmoid_fma.cpp (compiled for
// AVX2 with fused multiply-adds). Everything here has internal linkage, so the two compilations
// never mix.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __FMA__
#include <immintrin.h>
#endif

#include "core/elements/neuron.h"

// The vector helpers are always inlined, so their argument passing never crosses a boundary.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kelvo {
namespace {

// 2^(J/64) as the sum of two doubles.
constexpr double Exp2Hi[64] = {
    0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0,
    0x1.0b5586cf9890fp+0, 0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0,
    0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0, 0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0,
    0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0, 0x1.2d285a6e4030bp+0,
    0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0,
    0x1.4bfdad5362a27p+0, 0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0,
    0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0, 0x1.6247eb03a5585p+0, 0x1.6623882552225p+0,
    0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0, 0x1.75feb564267c9p+0,
    0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0,
    0x1.9c49182a3f090p+0, 0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0,
    0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0, 0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0,
    0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0, 0x1.d072d4a07897cp+0,
    0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0,
};
constexpr double Exp2Lo[64] = {
    0x0.0p+0,
    -0x1.19083535b085dp-56,
    0x1.d73e2a475b465p-55,
    0x1.186be4bb284ffp-57,
    0x1.8a62e4adc610bp-54,
    0x1.03a1727c57b53p-59,
    -0x1.6c51039449b3ap-54,
    -0x1.32fbf9af1369ep-54,
    -0x1.19041b9d78a76p-55,
    0x1.e5b4c7b4968e4p-55,
    0x1.e016e00a2643cp-54,
    0x1.dc775814a8495p-55,
    0x1.9b07eb6c70573p-54,
    0x1.2bd339940e9d9p-55,
    0x1.612e8afad1255p-55,
    0x1.0024754db41d5p-54,
    0x1.6f46ad23182e4p-55,
    0x1.32721843659a6p-54,
    -0x1.63aeabf42eae2p-54,
    -0x1.5e436d661f5e3p-56,
    0x1.ada0911f09ebcp-55,
    -0x1.ef3691c309278p-58,
    0x1.89b7a04ef80d0p-59,
    0x1.3c1a3b69062f0p-56,
    0x1.d4397afec42e2p-56,
    -0x1.4b309d25957e3p-54,
    -0x1.07abe1db13cadp-55,
    0x1.9bb2c011d93adp-54,
    0x1.6324c054647adp-54,
    0x1.ba6f93080e65ep-54,
    -0x1.383c17e40b497p-54,
    -0x1.bb60987591c34p-54,
    -0x1.bdd3413b26456p-54,
    -0x1.bbe3a683c88abp-57,
    -0x1.16e4786887a99p-55,
    -0x1.0245957316dd3p-54,
    -0x1.41577ee04992fp-55,
    0x1.05d02ba15797ep-56,
    -0x1.d4c1dd41532d8p-54,
    -0x1.fc6f89bd4f6bap-54,
    0x1.6e9f156864b27p-54,
    0x1.5cc13a2e3976cp-55,
    -0x1.75fc781b57ebcp-57,
    -0x1.d185b7c1b85d1p-54,
    0x1.c7c46b071f2bep-56,
    -0x1.359495d1cd533p-54,
    -0x1.d2f6edb8d41e1p-54,
    0x1.0fac90ef7fd31p-54,
    0x1.7a1cd345dcc81p-54,
    -0x1.2805e3084d708p-57,
    -0x1.5584f7e54ac3bp-56,
    0x1.23dd07a2d9e84p-55,
    0x1.11065895048ddp-55,
    0x1.2884dff483cadp-54,
    0x1.503cbd1e949dbp-56,
    -0x1.cbc3743797a9cp-54,
    0x1.2ed02d75b3707p-55,
    0x1.c2300696db532p-54,
    -0x1.1a5cd4f184b5cp-54,
    0x1.39e8980a9cc8fp-55,
    -0x1.e9c23179c2893p-54,
    0x1.dc7f486a4b6b0p-54,
    0x1.9d3e12dd8a18bp-54,
    0x1.74853f3a5931ep-55,
};

// ln 2 / 64 = C1 + C2, with C1 of 39 bits so that K·C1 is exact for |K| < 2^14.
constexpr double C1 = 0x1.62e42fefa4000p-7;
constexpr double C2 = -0x1.8432a1b0e2634p-49;
constexpr double InvC = 0x1.71547652b82fep+6; // 64 / ln 2

#define KELVO_INLINE [[gnu::always_inline]] inline

// W doubles processed side by side (1: plain scalars through the same code).
template <int W> struct TLanes {
    using D [[gnu::vector_size(8 * W)]] = double;
    using I [[gnu::vector_size(8 * W)]] = int64_t;
};

template <typename V> KELVO_INLINE void TwoSum(V A, V B, V& S, V& E) {
    S = A + B;
    const V BB = S - A;
    E = (A - (S - BB)) + (B - BB);
}

// Only for |A| >= |B|.
template <typename V> KELVO_INLINE void FastTwoSum(V A, V B, V& S, V& E) {
    S = A + B;
    E = B - (S - A);
}

// A·B = P + E exactly: by a fused multiply-add where the file is compiled for one, else by
// Dekker's splitting. Both give the exact error, so the choice never changes a result.
template <typename V> KELVO_INLINE void TwoProd(V A, V B, V& P, V& E) {
    P = A * B;
#ifdef __FMA__
    if constexpr (sizeof(V) == 32) {
        E = _mm256_fmadd_pd(A, B, -P);
        return;
    }
#endif
    const V CA = 134217729.0 * A, CB = 134217729.0 * B; // 2^27 + 1
    const V AH = CA - (CA - A), AL = A - AH, BH = CB - (CB - B), BL = B - BH;
    E = ((AH * BH - P) + AH * BL + AL * BH) + AL * BL;
}

// The sigmoid of each lane of X with |X| < 138; Hard is all ones in lanes where the rounding is
// too close to call or X is outside that range or NaN (their answer is then meaningless).
template <int W>
KELVO_INLINE typename TLanes<W>::D FastSigmoid(typename TLanes<W>::D X, typename TLanes<W>::I& Hard) {
    using V = typename TLanes<W>::D;
    using VI = typename TLanes<W>::I;
    const VI InRange = (X < 138) & (X > -138);
    // e^T with T = -X: T = (64·M + J)·ln 2 / 64 + R, |R| <= ln 2 / 128.
    const V T = InRange ? -X : V{} * 0;
    constexpr double Shifter = 0x1.8p52;
    const V KS = T * InvC + Shifter;
    const VI K = (VI)KS - (VI)(V{} + Shifter); // T·64/ln 2 to the nearest whole number
    const V KD = KS - Shifter;
    const V R0 = T - KD * C1; // exact
    V RH, RL;
    TwoSum<V>(R0, -KD * C2, RH, RL);
    // e^R - 1 = RH + RL + RH·RL + RH²/2 + RH³/6 + ... (the terms left out are below 2^-70).
    const V P =
        RH * RH *
        (0.5 + RH * (1.0 / 6 + RH * (1.0 / 24 + RH * (1.0 / 120 + RH * (1.0 / 720 + RH * (1.0 / 5040))))));
    V EH, EL;
    FastTwoSum<V>(V{} + 1.0, RH, EH, EL);
    EL += RL + RL * RH + P;
    // Times 2^(J/64) and 2^M.
    const VI J = K & 63;
    V TH, TL;
    for (int L = 0; L < W; ++L) {
        TH[L] = Exp2Hi[J[L]];
        TL[L] = Exp2Lo[J[L]];
    }
    V PH, PE;
    TwoProd<V>(TH, EH, PH, PE);
    const V PL = PE + TH * EL + TL * EH;
    V ZH, ZL;
    FastTwoSum<V>(PH, PL, ZH, ZL);
    const V Scale = (V)((((K - J) >> 6) + 1023) << 52);
    ZH *= Scale;
    ZL *= Scale;
    // 1 / (1 + e^T).
    V DH, DL;
    TwoSum<V>(V{} + 1.0, ZH, DH, DL);
    DL += ZL;
    const V YH = 1.0 / DH;
    V QH, QE;
    TwoProd<V>(YH, DH, QH, QE);
    const V YL = YH * (((1.0 - QH) - QE) - YH * DL);
    // Round YH + YL; near the midpoint to a neighbour the extended formula decides.
    const V Y = YH + YL;
    const V Rest = YL - (Y - YH);
    const VI B = (VI)Y;
    const V Up = (V)(B + 1) - Y, Down = Y - (V)(B - 1);
    const V Half = (Rest >= 0 ? Up : Down) / 2;
    const VI NoSign = VI{} + 0x7FFFFFFFFFFFFFFF;
    const V Gap = (V)((VI)((V)((VI)Rest & NoSign) - Half) & NoSign);
    Hard = ~InRange | (Gap < Y * 0x1p-60);
    return Y;
}

template <int W> KELVO_INLINE void SigmoidsKernel(const double* X, double* Y, size_t N) {
    using V = typename TLanes<W>::D;
    using VI = typename TLanes<W>::I;
    size_t S = 0;
    for (; S + W <= N; S += W) {
        V XV;
        std::memcpy(&XV, X + S, sizeof XV);
        VI Hard;
        const V YV = FastSigmoid<W>(XV, Hard);
        std::memcpy(Y + S, &YV, sizeof YV);
        for (int L = 0; L < W; ++L)
            if (Hard[L]) Y[S + L] = ExtendedSigmoid(X[S + L]);
    }
    for (; S < N; ++S)
        Y[S] = Sigmoid(X[S]);
}

} // namespace
} // namespace kelvo
