// SPDX-License-Identifier: GPL-3.0-or-later
// The lamp: a circle lit in its colour at logical 1, or showing its text in that colour.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t LampR = 20;

class TLamp : public TItem {
  public:
    explicit TLamp(std::string TheName);
    std::string ItemType() const override { return "TLamp"; }

    int32_t Color = clRed;
    std::string Text;
    int32_t FontSize = 10;

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return 2 * LampR; }
    int32_t Height(TCanvas&) override { return 2 * LampR; }
    TProcessState Calculate() override { return psDone; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
