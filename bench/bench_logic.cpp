// SPDX-License-Identifier: GPL-3.0-or-later
// Truth tables: tabulating a scheme (every row, with the memory check), minimising its outputs,
// and building a circuit from a table.
#include <benchmark/benchmark.h>

#include <random>

#include "core/logic/minimise.h"
#include "core/logic/synthesis.h"
#include "core/logic/truth_table.h"
#include "core/model/editor_state.h"
#include "core/model/scheme.h"
#include "core/seams/canvas.h"

using namespace kelvo;

namespace {

std::vector<std::string> Names(int32_t N) {
    std::vector<std::string> L;
    for (int32_t I = 0; I < N; ++I)
        L.push_back("X" + std::to_string(I));
    return L;
}

// Two outputs, each a sum of N random products of three literals: a scheme of the size a course
// exercise has, whatever N.
TTruthTable SomeTable(int32_t N, uint32_t Seed) {
    std::mt19937 Rng(Seed);
    TTruthTable T = TTruthTable::Make(Names(N), {"F", "G"});
    for (TBoolFunction& F : T.Outputs) {
        std::vector<TCube> Terms;
        for (int32_t K = 0; K < N; ++K) {
            TCube C;
            while (LiteralCount(C) < 3) {
                const uint32_t Bit = 1u << (Rng() % static_cast<uint32_t>(N));
                C.Care |= Bit;
                if (Rng() % 2) C.Value |= Bit;
            }
            C.Value &= C.Care;
            Terms.push_back(C);
        }
        for (uint32_t R = 0; R < T.Rows(); ++R)
            for (const TCube& C : Terms)
                if (CubeHas(C, R)) F.Values[R] = lvOne;
    }
    return T;
}

// A random function, a quarter of its rows 1 and a tenth don't-care: many prime implicants.
std::vector<uint8_t> RandomValues(int32_t N, uint32_t Seed) {
    std::mt19937 Rng(Seed);
    std::vector<uint8_t> V(size_t(1) << N);
    for (uint8_t& C : V)
        C = static_cast<uint8_t>(Rng() % 10 == 0 ? 2u : Rng() % 4 == 0);
    return V;
}

void BM_TabulateScheme(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    ResetEditorState();
    TNullCanvas Canvas;
    TSynthesisResult R;
    SynthesiseCircuit(Canvas, SomeTable(N, 1), gsAndOr, 20, 40, R);
    const TTableCandidates C = FindTableCandidates();
    State.counters["elements"] = static_cast<double>(Scheme.size());
    TTabulateOptions Options;
    Options.CheckMemory = State.range(1) != 0;
    for (auto _ : State) {
        TTruthTable T;
        benchmark::DoNotOptimize(TabulateScheme(C.Inputs, C.Outputs, Options, T));
    }
    ResetEditorState();
}
// The second argument: with the memory check (every row entered again from each neighbour).
BENCHMARK(BM_TabulateScheme)
    ->Args({10, 1})
    ->Args({12, 1})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);

// The scheme's own outputs (sums of products, so their forms are what a student minimises).
void BM_MinimiseTable(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    const TTruthTable T = SomeTable(N, 2);
    for (auto _ : State)
        for (const TBoolFunction& F : T.Outputs) {
            benchmark::DoNotOptimize(MinimiseSop(F.Values, T.Inputs));
            benchmark::DoNotOptimize(MinimisePos(F.Values, T.Inputs));
        }
}
BENCHMARK(BM_MinimiseTable)->Arg(10)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

// A random function: the hard case for the exact cover.
void BM_MinimiseRandom(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    const std::vector<uint8_t> V = RandomValues(N, 3);
    bool Exact = true;
    for (auto _ : State) {
        const TMinimalForm F = MinimiseSop(V, Names(N));
        Exact = F.Exact;
        benchmark::DoNotOptimize(F);
    }
    State.counters["exact"] = Exact;
}
BENCHMARK(BM_MinimiseRandom)->Arg(8)->Arg(10)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_SynthesiseCircuit(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    const TTruthTable T = SomeTable(N, 4);
    TNullCanvas Canvas;
    for (auto _ : State) {
        ResetEditorState();
        TSynthesisResult R;
        benchmark::DoNotOptimize(SynthesiseCircuit(Canvas, T, gsNand, 20, 40, R));
        State.counters["elements"] = static_cast<double>(Scheme.size());
    }
    ResetEditorState();
}
BENCHMARK(BM_SynthesiseCircuit)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
