// SPDX-License-Identifier: GPL-3.0-or-later
// The 4 x 4 keyboard: the number of the key held is output on 1, 2, 4, 8; 0 once released.
#pragma once

#include <array>

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t KeybWidth = 84, KeybHeight = 80;
// Width of the right strip kept for the output labels.
constexpr int32_t KeybPinNameWidth = 8;

class TKeyb : public TItem {
  public:
    explicit TKeyb(std::string TheName);
    std::string ItemType() const override { return "TKeyb"; }
    TVectorRole VectorRole() const override { return vrDigitInput; }
    TVectorInput VectorInputSettings() const override { return {static_cast<double>(Value), 0}; }
    void SetVectorInput(const TVectorInput& S) override { Value = static_cast<int32_t>(S.Value); }

    int32_t Value = 0;
    std::array<std::string, 16> KeyNames;
    bool MousePressed = false;

    void Draw(TCanvas& Canvas) override;
    void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    void MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    int32_t Width(TCanvas&) override { return KeybWidth; }
    int32_t Height(TCanvas&) override { return KeybHeight; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
    // Fills KeyNames from "n0#n1#..."; names past the last one given keep their values.
    int32_t GetKeyNamesFromString(std::string S);
};

} // namespace kelvo
