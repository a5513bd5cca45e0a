// SPDX-License-Identifier: GPL-3.0-or-later
// The rotary switch (16 positions, 0 to F) and its 4-bit number on outputs 1, 2, 4, 8.
#pragma once

#include "core/model/item.h"
#include "core/records/record_text.h"

namespace kelvo {

constexpr int32_t SwitchWidth = 84, SwitchHeight = 80;
// Width of the right strip kept for the output labels.
constexpr int32_t SwitchPinNameWidth = 4;

// "A" .. "F" for 10 .. 15, otherwise N in decimal.

// Outputs 1, 2, 4, 8 carry bits 0..3 of Value; an unconnected output keeps its old value.
void OutputBits(TItem& Item, int32_t Value);

class TSwitch : public TItem {
  public:
    explicit TSwitch(std::string TheName);
    std::string ItemType() const override { return "TSwitch"; }
    TVectorRole VectorRole() const override { return vrDigitInput; }
    TVectorInput VectorInputSettings() const override { return {static_cast<double>(Value), 0}; }
    void SetVectorInput(const TVectorInput& S) override { Value = static_cast<int32_t>(S.Value); }

    int32_t Value = 0;

    void Draw(TCanvas& Canvas) override;
    void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    int32_t Width(TCanvas&) override { return SwitchWidth; }
    int32_t Height(TCanvas&) override { return SwitchHeight; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
