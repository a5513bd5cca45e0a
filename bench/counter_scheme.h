// SPDX-License-Identifier: GPL-3.0-or-later
// A generated scheme of counter blocks for benchmarks: each block is the examples' counter (a
// generator, a counter, a seven-segment indicator and five wires), blocks laid out in a grid.
#pragma once

#include <cstdint>
#include <memory>

#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/generator.h"
#include "core/elements/indicator7.h"
#include "core/model/scheme.h"

namespace kelvo::bench {

inline void LinkPins(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    Scheme[From]->Outputs[FromOutp].ToItem = To;
    Scheme[From]->Outputs[FromOutp].ToInput = ToInp;
    Scheme[To]->Inputs[ToInp].FromItem = From;
    Scheme[To]->Inputs[ToInp].FromOutput = FromOutp;
}

inline void WireUp(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp, double DY) {
    auto W = std::make_unique<TConnector>("");
    W->Segments = {{stHorizontal, 25, 0}, {stVertical, 0, DY}, {stHorizontal, 25, 0}};
    const int32_t I = AddItem(std::move(W));
    LinkPins(From, FromOutp, I, 0);
    LinkPins(I, 0, To, ToInp);
}

// About Count elements (whole blocks of eight); generator frequencies vary from block to block.
inline void BuildCounterScheme(int64_t Count) {
    DeleteScheme();
    constexpr int32_t Columns = 100;
    for (int64_t B = 0; B * 8 + 8 <= Count; ++B) {
        const double X = static_cast<double>(B % Columns) * 320, Y = static_cast<double>(B / Columns) * 100;
        auto G = std::make_unique<TGenerator>("clk" + std::to_string(B));
        G->Freq = 0.5 + static_cast<double>(B % 5);
        G->SetX(X);
        G->SetY(Y + 10);
        const int32_t Gen = AddItem(std::move(G));
        auto C = std::make_unique<TCounter>("cnt" + std::to_string(B));
        C->SetX(X + 100);
        C->SetY(Y);
        const int32_t Cnt = AddItem(std::move(C));
        auto D = std::make_unique<TIndicator7>("");
        D->SetX(X + 220);
        D->SetY(Y + 10);
        const int32_t Ind = AddItem(std::move(D));
        WireUp(Gen, 0, Cnt, 0, -8);
        for (int32_t K = 0; K < 4; ++K)
            WireUp(Cnt, K, Ind, K, 4 - 6 * K);
    }
}

} // namespace kelvo::bench
