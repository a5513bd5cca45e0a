// SPDX-License-Identifier: GPL-3.0-or-later
// The subscheme: a box whose inside is an ordinary scheme. Its elements are its children (to any
// depth); its pins are the inside's ports: every named on/off source inside is an input, every
// named lamp and voltmeter an output. The box itself computes nothing and keeps no links: an
// outer wire joins the port itself (a source's input pin, a lamp's output pin), drawn at the
// box's edge, so the pass sees the inside as the same circuit drawn flat.
#pragma once

#include <string>
#include <vector>

#include "core/model/item.h"
#include "core/model/subschemes.h"

namespace kelvo {

class TSubscheme : public TItem {
  public:
    explicit TSubscheme(std::string TheName);
    std::string ItemType() const override { return "TSubscheme"; }

    // The scheme file it was inserted from; empty for one made in place.
    std::string SourceFile;

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas& Canvas) override;
    int32_t Height(TCanvas& Canvas) override;
    double RightPoint(TCanvas& Canvas) override;
    double LeftPoint(TCanvas& Canvas) override;
    // The port pin under the mouse: its number among the box's inputs (outputs), or -1.
    int32_t MouseOnInput(TCanvas& Canvas, int32_t MX, int32_t MY) override;
    int32_t MouseOnOutput(TCanvas& Canvas, int32_t MX, int32_t MY) override;
    TProcessState Calculate() override { return psDone; }
    bool PullsInputs() const override { return false; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

    // Where pin N of the box's inputs (outputs) is, in scheme units.
    double PortInputX(TCanvas& Canvas) const;
    double PortOutputX(TCanvas& Canvas);
    double PortY(int32_t N) const;
};

} // namespace kelvo

namespace kelvo {
// Where a port's outer pin is drawn (on its box's edge), in scheme units; false for an element
// that is no port.
bool PortPinAt(const TItem& E, TCanvas& Canvas, double& X, double& Y);
} // namespace kelvo
