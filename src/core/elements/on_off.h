// SPDX-License-Identifier: GPL-3.0-or-later
// The on/off source: 0 when off, a chosen level when on; a press while simulating flips it.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t OnOffWidth = 40, OnOffHeight = 40;

class TOnOff : public TItem {
  public:
    explicit TOnOff(std::string TheName);
    std::string ItemType() const override { return "TOnOff"; }

    double Value = 1;
    int32_t Position = 0;

    void Draw(TCanvas& Canvas) override;
    void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    int32_t Width(TCanvas&) override { return OnOffWidth; }
    int32_t Height(TCanvas&) override { return OnOffHeight; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
