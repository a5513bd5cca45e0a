// Four-bit arithmetic-logic unit: F = A op B with overflow flag P and sign flag M.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t ALUWidth = 70, ALUHeight = 180;

// The ALU's computation on plain values, shared with the compiled pass. ALUResult takes the
// twelve inputs A0..A3, B0..B3, S0..S3 and answers false for a division by zero; ALUOutputs
// writes F0..F3, P, M (Out[0..5]), each only where bit K of Linked says output K feeds something.
bool ALUResult(const double* In, int32_t& F);
void ALUOutputs(int32_t F, double* Out, uint32_t Linked);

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

} // namespace kelvo
