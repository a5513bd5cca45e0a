// SPDX-License-Identifier: GPL-3.0-or-later
// Seven-segment indicator showing the hexadecimal digit on its inputs "1", "2", "4", "8".
#pragma once

#include <array>
#include <cstdint>

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t Indicator7Width = 40, Indicator7Height = 50;

// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left),
// f (upper left), g (middle) of the digits 0 .. F; 1 lights the segment.
extern const std::array<std::array<uint8_t, 7>, 16> IndSegments;

class TIndicator7 : public TItem {
  public:
    explicit TIndicator7(std::string TheItemName);
    // Colour of lit segments; clGreen at creation.
    int32_t Color = 0x008000;

    std::string ItemType() const override { return "TIndicator7"; }
    int32_t NameLabelFontSize() const override { return 8; }
    TVectorRole VectorRole() const override { return vrDigitOutput; }
    // The digit shown: inputs 0..3 as its bits.
    double VectorOutput() const override {
        int32_t D = 0;
        for (size_t I = 0; I < Inputs.size() && I < 4; ++I)
            if (Inputs[I].Value >= Logical1Bottom) D |= 1 << I;
        return D;
    }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return Indicator7Width; }
    int32_t Height(TCanvas&) override { return Indicator7Height; }
    TProcessState Calculate() override { return psDone; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

    // The digit the inputs form: input k weighs 2^k. A record may give more than four
    // inputs; only the low four bits are shown, as there is no segment pattern above F.
    int32_t Digit() const;
};

} // namespace kelvo
