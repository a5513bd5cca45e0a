// SPDX-License-Identifier: GPL-3.0-or-later
// The voltmeter: a box that prints the number on its input.
#pragma once

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t VoltmeterWidth = 130, VoltmeterHeight = 30;

class TVoltmeter : public TItem {
  public:
    TVoltmeter();
    // The keyword table creates every element from a name; the voltmeter takes none.
    explicit TVoltmeter(const std::string&) : TVoltmeter() {}
    std::string ItemType() const override { return "TVoltmeter"; }
    int32_t NameLabelFontSize() const override { return 8; }
    TVectorRole VectorRole() const override { return vrRealOutput; }
    double VectorOutput() const override { return Inputs.empty() ? 0.0 : Inputs[0].Value; }

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return VoltmeterWidth; }
    int32_t Height(TCanvas&) override { return VoltmeterHeight; }
    // As a port of a subscheme it passes its input on through an output pin on the box's edge.
    double OutputX(TCanvas& Canvas, int32_t N) override;
    double OutputY(TCanvas& Canvas, int32_t N) override;
    int32_t MouseOnOutput(TCanvas&, int32_t, int32_t) override { return -1; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
