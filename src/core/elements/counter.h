// Four-bit counter of rising edges on "C", cleared while "R" is 1.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t CounterWidth = 50, CounterHeight = 80;

class TCounter : public TItem {
  public:
    explicit TCounter(std::string TheItemName);
    // Input C as seen in the previous pass: an edge is measured between passes.
    double PreviousCState = 0;
    int32_t Value = 0;

    std::string ItemType() const override { return "TCounter"; }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return CounterWidth; }
    int32_t Height(TCanvas&) override { return CounterHeight; }
    // Clears the count and the edge memory; the inputs are pulled again in the first pass.
    void StartProcess() override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
