// SPDX-License-Identifier: GPL-3.0-or-later
// Test elements that drive and take logic values, for the indicator, counter and ALU tests.
#pragma once

#include <string>

#include "core/model/item.h"
#include "core/model/scheme.h"
#include "test_helpers.h"

namespace kelvo::test {

// N outputs whose values the test sets; computes nothing.
class TBitSource : public TItem {
  public:
    explicit TBitSource(int N) : TItem("") {
        for (int I = 0; I < N; ++I)
            AddOutput("");
    }
    std::string ItemType() const override { return "TBitSource"; }
    void Draw(TCanvas&) override {}
    int32_t Width(TCanvas&) override { return 10; }
    int32_t Height(TCanvas&) override { return 10; }
    TProcessState Calculate() override { return psDone; }
    // Output I := bit I of Bits.
    void SetBits(int Bits) {
        for (size_t I = 0; I < Outputs.size(); ++I)
            Outputs[I].Value = (Bits >> I) & 1;
    }
};

// Appends a source with N outputs linked to inputs First .. First + N - 1 of element To.
inline TBitSource& Drive(int32_t To, int First, int N) {
    auto Owned = std::make_unique<TBitSource>(N);
    TBitSource& Src = *Owned;
    int32_t S = AddItem(std::move(Owned));
    for (int I = 0; I < N; ++I)
        Link(S, I, To, First + I);
    return Src;
}

// Appends a sink whose inputs take outputs First .. First + N - 1 of element From,
// so that those outputs count as connected.
inline void Sink(int32_t From, int First, int N) {
    int32_t S = AddItem(std::make_unique<TTestInverter>(N, 0));
    for (int I = 0; I < N; ++I)
        Link(From, First + I, S, I);
}

} // namespace kelvo::test
