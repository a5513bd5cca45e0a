// SPDX-License-Identifier: GPL-3.0-or-later
// Four-bit arithmetic-logic unit: F = A op B with overflow flag P and sign flag M.
#pragma once

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t ALUWidth = 70, ALUHeight = 180;

// The ALU's computation on plain values, shared with the compiled pass. ALUResult takes the
// twelve inputs A0..A3, B0..B3, S0..S3 and answers false for a division by zero; ALUOutputs
// writes F0..F3, P, M (Out[0..5]), each only where bit K of Linked says output K feeds something.
// Inline: the compiled pass runs them for every ALU.
inline bool ALUResult(const double* In, int32_t& F);
inline void ALUOutputs(int32_t F, double* Out, uint32_t Linked);

class TALU : public TItem {
  public:
    explicit TALU(std::string TheItemName);

    std::string ItemType() const override { return "TALU"; }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return ALUWidth; }
    int32_t Height(TCanvas&) override { return ALUHeight; }
    // Operation codes 0..3: A + B, A - B, A * B, A div B; any other code gives 0.
    // Division by zero answers psError, which stops the run.
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

inline bool ALUResult(const double* In, int32_t& F) {
    auto Number = [In](size_t First) {
        int32_t N = 0;
        for (size_t I = 0; I < 4; ++I)
            if (In[First + I] >= Logical1Bottom) N += 1 << I;
        return N;
    };
    const int32_t A = Number(0), B = Number(4), S = Number(8);
    switch (S) {
    case 0:
        F = A + B;
        break;
    case 1:
        F = A - B;
        break;
    case 2:
        F = A * B;
        break;
    case 3:
        if (B == 0) return false; // an arithmetic fault of the scheme, not of the program
        F = A / B;
        break;
    default:
        F = 0;
    }
    return true;
}

inline void ALUOutputs(int32_t F, double* Out, uint32_t Linked) {
    if (Linked & 16) Out[4] = F > 15 ? 1 : 0;
    if (Linked & 32) {
        Out[5] = F < 0 ? 1 : 0;
        if (F < 0) F = -F;
    }
    for (size_t I = 0; I < 4; ++I) {
        const int32_t Bit = F % 2; // takes the sign of F, so a negative F never gives a 1
        F /= 2;
        if (Linked & (1u << I)) Out[I] = Bit == 1 ? 1 : 0;
    }
}

} // namespace kelvo
