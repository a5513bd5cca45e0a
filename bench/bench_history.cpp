// SPDX-License-Identifier: GPL-3.0-or-later
// The pass history on a 100 000-element scheme of counters: memory per element after 1000 passes,
// the time a pass takes with and without recording, and the queries a timing diagram makes.
#include <benchmark/benchmark.h>

#include <random>

#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "core/seams/canvas.h"
#include "core/simulation/history.h"
#include "counter_scheme.h"

using namespace kelvo;

namespace {

void RunPasses(int N) {
    for (int I = 0; I < N; ++I) {
        ClearProcessedFlags();
        ProcessItems();
    }
}

// Memory of the history once it holds 1000 passes (and, with the longer run, once older passes
// are being dropped); the time is per pass.
void BM_HistoryOfCounters(benchmark::State& State) {
    const int64_t Passes = State.range(0);
    bench::BuildCounterScheme(100000);
    History.SetLength(1000);
    size_t Bytes = 0;
    for (auto _ : State) {
        StartProcess();
        RunPasses(static_cast<int>(Passes));
        Bytes = History.MemoryBytes();
    }
    State.counters["bytes_per_element"] = static_cast<double>(Bytes) / static_cast<double>(Scheme.size());
    State.counters["ns_per_pass"] =
        benchmark::Counter(static_cast<double>(State.iterations() * Passes) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    History.Reset();
    DeleteScheme();
}
BENCHMARK(BM_HistoryOfCounters)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same passes with the history off: what recording costs.
void BM_PassesWithoutHistory(benchmark::State& State) {
    bench::BuildCounterScheme(100000);
    History.SetLength(0);
    for (auto _ : State) {
        StartProcess();
        RunPasses(1000);
    }
    State.counters["ns_per_pass"] =
        benchmark::Counter(static_cast<double>(State.iterations() * 1000) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    History.Reset();
    DeleteScheme();
}
BENCHMARK(BM_PassesWithoutHistory)->Unit(benchmark::kMillisecond)->Iterations(1);

// After 1000 passes: the value of a random pin at a random pass of the window (the diagram's cursor),
// and every change of a random pin over the whole window (a diagram line).
void QueryAfterRun(benchmark::State& State, bool Changes) {
    bench::BuildCounterScheme(100000);
    History.SetLength(1000);
    StartProcess();
    RunPasses(1000);
    std::mt19937 Rng(7);
    std::vector<int32_t> Pins;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (!Scheme[I]->Outputs.empty()) Pins.push_back(static_cast<int32_t>(I));
    double Sum = 0;
    for (auto _ : State) {
        const int32_t I = Pins[Rng() % Pins.size()];
        if (Changes) {
            History.ForEachChange(I, 0, History.FirstPass(), History.LastPass(),
                                  [&](uint32_t, double V) { Sum += V; });
        } else {
            double V = 0;
            History.ValueAt(I, 0, History.FirstPass() + static_cast<uint32_t>(Rng() % 1000), V);
            Sum += V;
        }
    }
    benchmark::DoNotOptimize(Sum);
    History.Reset();
    DeleteScheme();
}

void BM_HistoryValueAt(benchmark::State& State) {
    QueryAfterRun(State, false);
}
BENCHMARK(BM_HistoryValueAt);

void BM_HistoryChangesOfASignal(benchmark::State& State) {
    QueryAfterRun(State, true);
}
BENCHMARK(BM_HistoryChangesOfASignal);

// An edit in the middle of a big scheme whose outputs all toggle, once the history holds a
// full window of such passes: the edit and the pass after it, which matches the tracks to the
// elements again. The same with the history off, for what the history adds.
void EditAfterToggling(benchmark::State& State, bool WithHistory) {
    const auto N = static_cast<int32_t>(State.range(0));
    DeleteScheme();
    for (int32_t I = 0; I < N; ++I) {
        const int32_t K = AddItem(std::make_unique<TNot>(""));
        bench::LinkPins(K, 0, K, 0);
    }
    History.SetLength(WithHistory ? 1000 : 0);
    StartProcess();
    for (int I = 0; I < 1000; ++I)
        ProcessItemsDeferred();
    TNullCanvas Canvas;
    for (auto _ : State) {
        DeleteItem(Canvas, static_cast<int32_t>(Scheme.size() / 2));
        benchmark::DoNotOptimize(ProcessItemsDeferred());
    }
    History.Reset();
    DeleteScheme();
}

void BM_EditAfterTogglingRun(benchmark::State& State) {
    EditAfterToggling(State, true);
}
BENCHMARK(BM_EditAfterTogglingRun)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditAfterTogglingRunWithoutHistory(benchmark::State& State) {
    EditAfterToggling(State, false);
}
BENCHMARK(BM_EditAfterTogglingRunWithoutHistory)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
