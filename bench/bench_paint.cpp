// SPDX-License-Identifier: GPL-3.0-or-later
// Painting schemes that are legal but deep: a long parent chain (each element nested in the one
// before it), a parent cycle that slipped past the loader, and a long chain of wires each fed by
// the wire before it. A paint must stay linear in the number of elements.
#include <benchmark/benchmark.h>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/model/scheme.h"

using namespace kelvo;

namespace {

void BuildParentChain(int32_t N, bool Cycle) {
    DeleteScheme();
    Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I) {
        const int32_t E = AddItem(std::make_unique<TNot>(""));
        Scheme[E]->TheX = 1;
        Scheme[E]->TheY = 1;
        Scheme[E]->ParentItem = I - 1;
    }
    if (Cycle) Scheme[0]->ParentItem = N - 1;
}

void BuildWireChain(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N + 1);
    AddItem(std::make_unique<TNot>(""));
    for (int32_t I = 1; I <= N; ++I) {
        auto W = std::make_unique<TConnector>("");
        W->Segments = {{stHorizontal, 1, 0}, {stVertical, 0, 1}};
        const int32_t E = AddItem(std::move(W));
        Scheme[E]->Inputs[0] = {"", I - 1, 0, 0};
        Scheme[I - 1]->Outputs[0] = {"", E, 0, 0};
    }
}

void Paint(benchmark::State& State) {
    TNullCanvas C;
    for (auto _ : State)
        DrawScheme(C);
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Scheme.size()));
}

void BM_PaintParentChain(benchmark::State& State) {
    BuildParentChain(static_cast<int32_t>(State.range(0)), false);
    Paint(State);
}
BENCHMARK(BM_PaintParentChain)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_PaintParentCycle(benchmark::State& State) {
    BuildParentChain(static_cast<int32_t>(State.range(0)), true);
    Paint(State);
}
BENCHMARK(BM_PaintParentCycle)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PaintWireChain(benchmark::State& State) {
    BuildWireChain(static_cast<int32_t>(State.range(0)));
    Paint(State);
}
BENCHMARK(BM_PaintWireChain)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
