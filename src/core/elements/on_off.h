// SPDX-License-Identifier: GPL-3.0-or-later
// The on/off source: 0 when off, a chosen level when on; a press while simulating flips it.
#pragma once

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t OnOffWidth = 40, OnOffHeight = 40;

class TOnOff : public TItem {
  public:
    explicit TOnOff(std::string TheName);
    std::string ItemType() const override { return "TOnOff"; }
    int32_t NameLabelFontSize() const override { return 10; }
    TVectorRole VectorRole() const override { return vrLevelInput; }
    TVectorInput VectorInputSettings() const override { return {Value, Position}; }
    void SetVectorInput(const TVectorInput& S) override {
        Value = S.Value;
        Position = S.Position;
    }

    double Value = 1;
    int32_t Position = 0;

    void Draw(TCanvas& Canvas) override;
    void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    int32_t Width(TCanvas&) override { return OnOffWidth; }
    int32_t Height(TCanvas&) override { return OnOffHeight; }
    // As a port of a subscheme its input pin lies on the box's edge, where outer wires join it.
    double InputX(TCanvas& Canvas, int32_t N) override;
    double InputY(TCanvas& Canvas, int32_t N) override;
    int32_t MouseOnInput(TCanvas&, int32_t, int32_t) override { return -1; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
