// SPDX-License-Identifier: GPL-3.0-or-later
// A narrow bar of pass-through pins: input n feeds output n. The input and output side of a
// composite element such as the neural net.
#pragma once

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t SocketThickness = 10;

// A socket's rule on plain values, shared by its Calculate and the compiled pass: output J of
// N gets input J (Out(J, In(J))); inputs past the outputs feed nothing.
template <class TIn, class TOut> inline void SocketStep(size_t N, TIn In, TOut Out) {
    for (size_t J = 0; J < N; ++J)
        Out(J, In(J));
}

class TSocket : public TItem {
  public:
    explicit TSocket(std::string TheName = "");
    std::string ItemType() const override { return "TSocket"; }

    double PinsDistance = 10;

    // PinsCount pairs of an input and an output, all without names.
    void Build(int32_t PinsCount);

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return SocketThickness; }
    int32_t Height(TCanvas& Canvas) override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

} // namespace kelvo
