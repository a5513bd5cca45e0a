// SPDX-License-Identifier: GPL-3.0-or-later
// A junction: a small disc that copies the value on its inputs to all of its outputs. Its pins
// appear as wires are attached to it and vanish with them.
#pragma once

#include "core/model/item.h"
#include "core/model/scheme.h"

namespace kelvo {

constexpr int32_t NodeR = 5;

// A node's rule on plain values, shared by its Calculate and the compiled pass: its N >= 1
// inputs In(J) must not lie more than MinKZ below the first (a short: false), and every output
// carries the first.
template <class TIn> inline bool NodeValue(size_t N, TIn In, double& Y) {
    const double V = In(0);
    for (size_t J = 1; J < N; ++J)
        if (V - In(J) > MinKZ) return false;
    Y = V;
    return true;
}

class TNode : public TItem {
  public:
    explicit TNode(std::string TheItemName);

    std::string ItemType() const override { return "TNode"; }
    int32_t Layer() const override { return LTNodes; }
    bool WiresOnRelease() const override { return true; }

    void Draw(TCanvas& Canvas) override;
    // Starts or finishes the editor's wire on the node (JoinWire with EditorWire()).
    void MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    // With no wire in hand, starts one from a new output; else finishes the wire in hand on a
    // new pin of the matching kind.
    void JoinWire(TCanvas& Canvas, TWireInHand W);
    int32_t Width(TCanvas&) override { return 2 * NodeR; }
    int32_t Height(TCanvas&) override { return 2 * NodeR; }
    TDisconnectResult DisconnectInput(TCanvas& Canvas, int32_t InpNum) override;
    TDisconnectResult DisconnectOutput(int32_t OutpNum) override;
    void DisconnectInputsConnectedTo(TCanvas& Canvas, int32_t ItemNum) override;
    void DisconnectOutputsConnectedTo(int32_t ItemNum) override;
    double InputX(TCanvas& Canvas, int32_t N) override;
    double OutputX(TCanvas& Canvas, int32_t N) override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

    // Brings the far ends of the wires leaving the node back onto their target pins.
    void CorrectOutputs(TCanvas& Canvas);
    // Turns output OutputNum into a new last input; answers its index, -1 for no such output.
    int32_t ConvertOutputToInput(TCanvas& Canvas, int32_t OutputNum) override;
    bool TurnsOutputsIntoInputs() const override { return true; }

  private:
    // Removes output OutpNum; the wires on the outputs that move keep their far ends in place.
    bool RemoveOutputKeepingWires(int32_t OutpNum);
};

} // namespace kelvo
