// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation pass, list removal and memory on generated schemes.
//
// Google Benchmark calls a benchmark function more than once; a scheme rebuilt on the heap the
// previous build left behind lies scattered in memory and passes over it are several times
// slower. The pass benchmarks therefore build their scheme once per process (make bench runs
// each benchmark in a process of its own), as a scheme loaded from a file would be. The pass
// benchmarks count the wall clock: plan building runs in parts on several threads.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>

#include "core/elements/alu.h"
#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/generator.h"
#include "core/model/scheme.h"
#include "core/simulation/history.h"

using namespace kelvo;

namespace {

void Link(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    Scheme[From]->Outputs[FromOutp].ToItem = To;
    Scheme[From]->Outputs[FromOutp].ToInput = ToInp;
    Scheme[To]->Inputs[ToInp].FromItem = From;
    Scheme[To]->Inputs[ToInp].FromOutput = FromOutp;
}

void AddWire() {
    auto W = std::make_unique<TConnector>("");
    W->Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 0}, {stHorizontal, 10, 0}};
    AddItem(std::move(W));
}

// NOT gates joined by wires, alternately.
void AddGatesAndWires(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I) {
        if (I % 2)
            AddWire();
        else
            AddItem(std::make_unique<TNot>(""));
    }
}

// The source at the highest index: the whole chain is pulled from element 0.
void BuildChain(int32_t N) {
    AddGatesAndWires(N);
    for (int32_t I = N - 1; I > 0; --I)
        Link(I, 0, I - 1, 0);
}

// The source at index 0: every element finds its source already done.
void BuildForwardChain(int32_t N) {
    AddGatesAndWires(N);
    for (int32_t I = 1; I < N; ++I)
        Link(I - 1, 0, I, 0);
}

// The chain of BuildChain with its elements at random indices: element at chain position Q
// (source at N-1) is stored at index Perm[Q]. Elements are created in index order, as a load
// would create them.
void BuildRandomChain(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    std::vector<int32_t> Perm(N), Inv(N);
    std::iota(Perm.begin(), Perm.end(), 0);
    std::shuffle(Perm.begin(), Perm.end(), std::mt19937(12345));
    for (int32_t Q = 0; Q < N; ++Q)
        Inv[Perm[Q]] = Q;
    for (int32_t I = 0; I < N; ++I) {
        if (Inv[I] % 2)
            AddWire();
        else
            AddItem(std::make_unique<TNot>(""));
    }
    for (int32_t Q = N - 1; Q > 0; --Q)
        Link(Perm[Q], 0, Perm[Q - 1], 0);
}

// Two NOT gates drive two nets; every AND reads both through a wire of its own (three elements
// per AND, all of them reading one of two shared values).
void BuildSharedNets(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    AddItem(std::make_unique<TNot>(""));
    AddItem(std::make_unique<TNot>(""));
    Link(0, 0, 1, 0);
    while (static_cast<int32_t>(Scheme.size()) + 3 <= N) {
        const int32_t A = static_cast<int32_t>(Scheme.size());
        AddWire();
        AddWire();
        AddItem(std::make_unique<TAnd>(""));
        Scheme[A]->Inputs[0].FromItem = 0;
        Scheme[A]->Inputs[0].FromOutput = 0;
        Scheme[A + 1]->Inputs[0].FromItem = 1;
        Scheme[A + 1]->Inputs[0].FromOutput = 0;
        Link(A, 0, A + 2, 0);
        Link(A + 1, 0, A + 2, 1);
    }
}

// Blocks of 13: a generator clocks a counter, whose count is added by an ALU; two of the sums
// go through a NOT and an AND. Every link goes through a wire.
void BuildMixed(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    auto Wire = [](int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
        AddWire();
        const int32_t W = static_cast<int32_t>(Scheme.size()) - 1;
        Link(From, FromOutp, W, 0);
        Link(W, 0, To, ToInp);
    };
    int32_t Block = 0;
    while (static_cast<int32_t>(Scheme.size()) + 13 <= N) {
        auto G = std::make_unique<TGenerator>("");
        G->Freq = 1 + Block % 4;
        const int32_t Gen = AddItem(std::move(G));
        const int32_t Cnt = AddItem(std::make_unique<TCounter>(""));
        const int32_t Alu = AddItem(std::make_unique<TALU>(""));
        const int32_t Not = AddItem(std::make_unique<TNot>(""));
        const int32_t And = AddItem(std::make_unique<TAnd>(""));
        Wire(Gen, 0, Cnt, 0);
        for (int32_t K = 0; K < 4; ++K)
            Wire(Cnt, K, Alu, K);
        Wire(Alu, 0, Not, 0);
        Wire(Not, 0, And, 0);
        Wire(Alu, 1, And, 1);
        ++Block;
    }
    StartProcess();
}

void BuildWide(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I)
        AddItem(std::make_unique<TNot>(""));
}

// NOT gates each fed by its own output: every value changes in every pass.
void BuildToggles(int32_t N) {
    BuildWide(N);
    for (int32_t I = 0; I < N; ++I)
        Link(I, 0, I, 0);
}

// Builds the scheme unless this process already has it.
void Prepare(void (*Build)(int32_t), int32_t N) {
    static void (*Built)(int32_t) = nullptr;
    static int32_t BuiltSize = -1;
    if (Built == Build && BuiltSize == N) return;
    Build(N);
    Built = Build;
    BuiltSize = N;
}

void PerElement(benchmark::State& State) {
    State.counters["s_per_element"] =
        benchmark::Counter(static_cast<double>(State.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

long PeakRssKb() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_maxrss;
}

// Peak memory growth per element of a gate-and-wire scheme.
void BM_MemoryPerElement(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    long Before = PeakRssKb();
    for (auto _ : State)
        BuildChain(N);
    long After = PeakRssKb();
    State.counters["bytes_per_element"] = static_cast<double>(After - Before) * 1024.0 / N;
    DeleteScheme();
}
BENCHMARK(BM_MemoryPerElement)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The editor's pass while running: the pin values of simple elements stay in the plan until
// something reads them (AtOnce: every element gets its values at the end of each pass). The
// history fills its window during the first passes it keeps; Warm passes run untimed first.
void PassOver(benchmark::State& State, void (*Build)(int32_t), bool AtOnce = false, int Warm = 1) {
    Prepare(Build, static_cast<int32_t>(State.range(0)));
    auto Pass = AtOnce ? ProcessItems : ProcessItemsDeferred;
    for (int I = 0; I < Warm; ++I) // the steady pass: whatever the first pass prepares is prepared
        Pass();
    for (auto _ : State)
        benchmark::DoNotOptimize(Pass());
    PerElement(State);
}

void BM_PassChain(benchmark::State& State) {
    PassOver(State, BuildChain);
}
BENCHMARK(BM_PassChain)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassForwardChain(benchmark::State& State) {
    PassOver(State, BuildForwardChain);
}
BENCHMARK(BM_PassForwardChain)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassRandomChain(benchmark::State& State) {
    PassOver(State, BuildRandomChain);
}
BENCHMARK(BM_PassRandomChain)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassWide(benchmark::State& State) {
    PassOver(State, BuildWide);
}
BENCHMARK(BM_PassWide)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassSharedNets(benchmark::State& State) {
    PassOver(State, BuildSharedNets);
}
BENCHMARK(BM_PassSharedNets)->Arg(3000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassMixed(benchmark::State& State) {
    PassOver(State, BuildMixed);
}
BENCHMARK(BM_PassMixed)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Once the history holds its whole window (1000 passes), its memory is reused.
void BM_PassMixedWindowFull(benchmark::State& State) {
    PassOver(State, BuildMixed, false, 1200);
}
BENCHMARK(BM_PassMixedWindowFull)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the history costs where it costs most: every output changes in every pass. The same
// passes with the history off, for the ratio.
void BM_PassToggles(benchmark::State& State) {
    PassOver(State, BuildToggles);
}
BENCHMARK(BM_PassToggles)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassTogglesWithoutHistory(benchmark::State& State) {
    History.SetLength(0);
    PassOver(State, BuildToggles);
    History.Reset();
}
BENCHMARK(BM_PassTogglesWithoutHistory)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassMixedAtOnce(benchmark::State& State) {
    PassOver(State, BuildMixed, true);
}
BENCHMARK(BM_PassMixedAtOnce)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first pass over a freshly built scheme, as after a load: whatever a pass prepares from
// the links is built here.
void FirstPass(benchmark::State& State, void (*Build)(int32_t)) {
    Prepare(Build, static_cast<int32_t>(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(ProcessItemsDeferred());
    PerElement(State);
}

void BM_FirstPassChain(benchmark::State& State) {
    FirstPass(State, BuildChain);
}
BENCHMARK(BM_FirstPassChain)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstPassRandomChain(benchmark::State& State) {
    FirstPass(State, BuildRandomChain);
}
BENCHMARK(BM_FirstPassRandomChain)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstPassMixed(benchmark::State& State) {
    FirstPass(State, BuildMixed);
}
BENCHMARK(BM_FirstPassMixed)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first pass over the chain with the process's heap already mapped: what the pass costs
// where fresh memory is cheap. A fresh page costs about 2 us on a virtual machine (the host
// backs it too), which is most of the first pass there; glibc is told to keep freed memory, and
// a block as large as the pass will need is touched and freed before it.
void BM_FirstPassChainMappedHeap(benchmark::State& State) {
#ifdef __GLIBC__
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Prepare(BuildChain, static_cast<int32_t>(State.range(0)));
    const size_t Bytes = static_cast<size_t>(State.range(0)) * 400;
    auto* Block = static_cast<char*>(std::malloc(Bytes));
    std::memset(Block, 1, Bytes);
    benchmark::DoNotOptimize(Block);
    std::free(Block);
    FirstPass(State, BuildChain);
#else
    State.SkipWithError("needs glibc");
#endif
}
BENCHMARK(BM_FirstPassChainMappedHeap)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A pass right after an edit: the middle element's input is cut and joined again in turn.
void AfterEdit(benchmark::State& State, void (*Build)(int32_t)) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    Prepare(Build, N);
    TNullCanvas C;
    ProcessItems();
    TItem& Mid = *Scheme[N / 2];
    const int32_t From = Mid.Inputs[0].FromItem, FromOutput = Mid.Inputs[0].FromOutput;
    bool Cut = false;
    for (auto _ : State) {
        if (Cut) {
            Mid.Inputs[0].FromItem = From;
            Mid.Inputs[0].FromOutput = FromOutput;
            StructureChanged(); // what the editor's connect operations do
        } else {
            Mid.DisconnectInput(C, 0);
        }
        Cut = !Cut;
        benchmark::DoNotOptimize(ProcessItemsDeferred());
    }
    PerElement(State);
}

void BM_PassAfterEditChain(benchmark::State& State) {
    AfterEdit(State, BuildChain);
}
BENCHMARK(BM_PassAfterEditChain)->Arg(1000000)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassAfterEditRandomChain(benchmark::State& State) {
    AfterEdit(State, BuildRandomChain);
}
BENCHMARK(BM_PassAfterEditRandomChain)
    ->Arg(1000000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Walking every element and its input block once, reading only: the floor under a pass.
void BM_TouchOnly(benchmark::State& State) {
    Prepare(BuildWide, static_cast<int32_t>(State.range(0)));
    for (auto _ : State) {
        int64_t Sum = 0;
        for (auto& Item : Scheme)
            Sum += Item->ProcessState + Item->Inputs[0].FromItem;
        benchmark::DoNotOptimize(Sum);
    }
    PerElement(State);
}
BENCHMARK(BM_TouchOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every second element of a gate-and-wire chain of 100 000 goes.
void BM_DeleteHalf(benchmark::State& State) {
    TNullCanvas C;
    const int32_t N = static_cast<int32_t>(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        BuildChain(N);
        DeleteList.clear();
        for (int32_t I = 0; I < N; I += 2)
            DeleteList.push_back(I);
        State.ResumeTiming();
        DeleteAllWhatInDeleteList(C);
        benchmark::DoNotOptimize(Scheme.size());
    }
    DeleteScheme();
}
BENCHMARK(BM_DeleteHalf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
