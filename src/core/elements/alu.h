// Four-bit arithmetic-logic unit: F = A op B with overflow flag P and sign flag M.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t ALUWidth = 70, ALUHeight = 180;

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
