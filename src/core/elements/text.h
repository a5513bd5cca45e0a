// SPDX-License-Identifier: GPL-3.0-or-later
// A free text label on the scheme, drawn over everything else; no pins.
#pragma once

#include "core/model/item.h"

namespace kelvo {

class TText : public TItem {
  public:
    explicit TText(std::string TheItemName);
    std::string Value = "Текст";
    int32_t FontSize = 10;
    int32_t Color = clBlack;

    std::string ItemType() const override { return "TText"; }
    int32_t Layer() const override { return LTText; }
    void Draw(TCanvas& Canvas) override;
    // The text measured in the label's own font size at zoom 1, so the body is in scheme
    // units whatever font the canvas was left with.
    int32_t Width(TCanvas& Canvas) override;
    int32_t Height(TCanvas& Canvas) override;
    double InputX(TCanvas&, int32_t) override { return GetX(); }
    double OutputX(TCanvas&, int32_t) override { return GetX(); }
    TProcessState Calculate() override { return psDone; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
