// The simulation pass, list removal and memory on generated schemes.
//
// Google Benchmark calls a benchmark function more than once; a scheme rebuilt on the heap the
// previous build left behind lies scattered in memory and passes over it are several times
// slower. The pass benchmarks therefore build their scheme once per process (make bench runs
// each benchmark in a process of its own), as a scheme loaded from a file would be.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/scheme.h"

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

void BuildWide(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I)
        AddItem(std::make_unique<TNot>(""));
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
    State.counters["bytes_per_element"] = (After - Before) * 1024.0 / N;
    DeleteScheme();
}
BENCHMARK(BM_MemoryPerElement)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void PassOver(benchmark::State& State, void (*Build)(int32_t)) {
    Prepare(Build, static_cast<int32_t>(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(ProcessItems());
    PerElement(State);
}

void BM_PassChain(benchmark::State& State) {
    PassOver(State, BuildChain);
}
BENCHMARK(BM_PassChain)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PassForwardChain(benchmark::State& State) {
    PassOver(State, BuildForwardChain);
}
BENCHMARK(BM_PassForwardChain)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PassWide(benchmark::State& State) {
    PassOver(State, BuildWide);
}
BENCHMARK(BM_PassWide)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
