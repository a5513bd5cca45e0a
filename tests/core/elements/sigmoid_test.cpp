// SPDX-License-Identifier: GPL-3.0-or-later
// The fast sigmoid must give exactly the double of the extended-precision formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/elements/neuron.h"

using namespace kelvo;

namespace {

bool Same(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

// Arguments of every kind: uniform over the whole range, the usual range of sums, tiny
// magnitudes, arbitrary bit patterns, and the last doubles on both sides of the ±138 cut.
double Argument(std::mt19937_64& G, int Kind) {
    const uint64_t R = G();
    const double U = static_cast<double>(R >> 11) * 0x1p-53;
    switch (Kind) {
    case 0:
        return U * 300 - 150;
    case 1:
        return U * 20 - 10;
    case 2:
        return std::ldexp(U, -static_cast<int>(R % 64)) * ((R & 1) ? 1 : -1);
    case 3: {
        double X;
        std::memcpy(&X, &R, sizeof X);
        return std::isfinite(X) && std::fabs(X) < 200 ? X : U * 80 - 40;
    }
    default: {
        const double X = 138 - U * 1e-3;
        return (R & 1) ? X : -X;
    }
    }
}

} // namespace

// About ten million arguments in an optimised build (under a second), fewer in a debug build;
// bench_training's BM_SigmoidAgreement checks 2^27 more.
#ifdef NDEBUG
constexpr int Blocks = 2500;
#else
constexpr int Blocks = 300;
#endif

TEST(SigmoidTest, FastSigmoidIsTheExtendedFormulasDoubleEverywhere) {
    std::mt19937_64 G(20261224);
    constexpr size_t Block = 4096;
    std::vector<double> X(Block), Y(Block);
    size_t Checked = 0, Wrong = 0;
    for (int B = 0; B < Blocks; ++B) {
        for (size_t I = 0; I < Block; ++I)
            X[I] = Argument(G, static_cast<int>(I % 5));
        Sigmoids(X.data(), Y.data(), Block);
        // Every way of computing it, on a share of the blocks each.
        if (B % 4 == 1) SigmoidsBaseline(X.data(), Y.data(), Block);
        if (B % 4 == 2) SigmoidsAvx2(X.data(), Y.data(), Block);
        for (size_t I = 0; I < Block; ++I) {
            const double E = ExtendedSigmoid(X[I]);
            const bool Ok = Same(Sigmoid(X[I]), E) && Same(Y[I], E);
            if (!Ok && ++Wrong < 5) ADD_FAILURE() << std::hexfloat << X[I] << ": " << Y[I] << " != " << E;
            ++Checked;
        }
    }
    EXPECT_EQ(Wrong, 0u) << "of " << Checked;
}

TEST(SigmoidTest, TheCutAndSpecialValues) {
    struct Case {
        double X, Y;
    };
    const double Below138 = std::nextafter(138.0, 0.0);
    for (Case C : {Case{138, 1}, Case{-138, 0}, Case{1e300, 1}, Case{-1e300, 0}, Case{INFINITY, 1},
                   Case{-INFINITY, 0}, Case{0, 0.5}, Case{-0.0, 0.5},
                   Case{Below138, ExtendedSigmoid(Below138)}, Case{-Below138, ExtendedSigmoid(-Below138)}}) {
        EXPECT_TRUE(Same(Sigmoid(C.X), C.Y)) << C.X;
        for (auto* F : {&Sigmoids, &SigmoidsBaseline, &SigmoidsAvx2}) {
            double X4[5] = {C.X, C.X, C.X, C.X, C.X}, Y4[5];
            F(X4, Y4, 5); // four in one vector and one in the tail
            for (double Y : Y4)
                EXPECT_TRUE(Same(Y, C.Y)) << C.X;
        }
    }
    EXPECT_GT(Sigmoid(-Below138), 0.0);
    EXPECT_TRUE(std::isnan(Sigmoid(NAN)));
    // Every lane position and a tail shorter than a vector.
    std::vector<double> X{-137.9, -20, -1e-300, 0.3, 5, 37.5, 137.99, NAN, 2}, Y(X.size());
    for (auto* F : {&Sigmoids, &SigmoidsBaseline, &SigmoidsAvx2}) {
        F(X.data(), Y.data(), X.size());
        for (size_t I = 0; I < X.size(); ++I)
            EXPECT_TRUE(Same(Y[I], ExtendedSigmoid(X[I])) || (std::isnan(Y[I]) && std::isnan(X[I]))) << X[I];
    }
}
