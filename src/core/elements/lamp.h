// SPDX-License-Identifier: GPL-3.0-or-later
// The lamp: a circle lit in its colour at logical 1, or showing its text in that colour.
#pragma once

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t LampR = 20;

class TLamp : public TItem {
  public:
    explicit TLamp(std::string TheName);
    std::string ItemType() const override { return "TLamp"; }
    int32_t NameLabelFontSize() const override { return 8; }
    TVectorRole VectorRole() const override { return vrLogicOutput; }
    double VectorOutput() const override {
        return Inputs.empty() || Inputs[0].Value < Logical1Bottom ? 0.0 : 1.0;
    }

    int32_t Color = clRed;
    std::string Text;
    int32_t FontSize = 10;

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return 2 * LampR; }
    int32_t Height(TCanvas&) override { return 2 * LampR; }
    // As a port of a subscheme it passes its input on through an output pin on the box's edge.
    double OutputX(TCanvas& Canvas, int32_t N) override;
    double OutputY(TCanvas& Canvas, int32_t N) override;
    int32_t MouseOnOutput(TCanvas&, int32_t, int32_t) override { return -1; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
