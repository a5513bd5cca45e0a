// SPDX-License-Identifier: GPL-3.0-or-later
// The voltmeter: a box that prints the number on its input.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t VoltmeterWidth = 130, VoltmeterHeight = 30;

class TVoltmeter : public TItem {
  public:
    TVoltmeter();
    // The keyword table creates every element from a name; the voltmeter takes none.
    explicit TVoltmeter(const std::string&) : TVoltmeter() {}
    std::string ItemType() const override { return "TVoltmeter"; }

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return VoltmeterWidth; }
    int32_t Height(TCanvas&) override { return VoltmeterHeight; }
    TProcessState Calculate() override { return psDone; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
