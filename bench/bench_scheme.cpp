// The simulation pass, list removal and memory on generated schemes.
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

int32_t AddWire() {
    auto W = std::make_unique<TConnector>("");
    W->Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 0}, {stHorizontal, 10, 0}};
    return AddItem(std::move(W));
}

// NOT gates joined by wires, N elements in all, the source at the highest index so that the
// whole chain is pulled through the work stack from element 0.
void BuildChain(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I) {
        if (I % 2)
            AddWire();
        else
            AddItem(std::make_unique<TNot>(""));
    }
    for (int32_t I = N - 1; I > 0; --I) Link(I, 0, I - 1, 0);
}

void BuildWide(int32_t N) {
    DeleteScheme();
    Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I) AddItem(std::make_unique<TNot>(""));
}

long PeakRssKb() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_maxrss;
}

// Peak memory growth per element of a gate-and-wire scheme (run first, on a fresh process).
void BM_MemoryPerElement(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    long Before = PeakRssKb();
    for (auto _ : State) BuildChain(N);
    long After = PeakRssKb();
    State.counters["bytes_per_element"] = (After - Before) * 1024.0 / N;
    DeleteScheme();
}
BENCHMARK(BM_MemoryPerElement)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PassChain(benchmark::State& State) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(ProcessItems());
    State.counters["s_per_element"] = benchmark::Counter(
        static_cast<double>(State.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DeleteScheme();
}
BENCHMARK(BM_PassChain)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PassWide(benchmark::State& State) {
    BuildWide(static_cast<int32_t>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(ProcessItems());
    State.counters["s_per_element"] = benchmark::Counter(
        static_cast<double>(State.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DeleteScheme();
}
BENCHMARK(BM_PassWide)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every second element of a gate-and-wire chain of 100 000 goes.
void BM_DeleteHalf(benchmark::State& State) {
    TNullCanvas C;
    const int32_t N = static_cast<int32_t>(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        BuildChain(N);
        DeleteList.clear();
        for (int32_t I = 0; I < N; I += 2) DeleteList.push_back(I);
        State.ResumeTiming();
        DeleteAllWhatInDeleteList(C);
        benchmark::DoNotOptimize(Scheme.size());
    }
    DeleteScheme();
}
BENCHMARK(BM_DeleteHalf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
namespace {
// The same chain in source-first index order: no work stack depth at all.
void BM_PassForwardChain(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    kelvo::DeleteScheme();
    kelvo::Scheme.reserve(N);
    for (int32_t I = 0; I < N; ++I) {
        if (I % 2)
            AddWire();
        else
            kelvo::AddItem(std::make_unique<kelvo::TNot>(""));
    }
    for (int32_t I = 1; I < N; ++I) Link(I - 1, 0, I, 0);
    for (auto _ : State) benchmark::DoNotOptimize(kelvo::ProcessItems());
    State.counters["s_per_element"] = benchmark::Counter(
        static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    kelvo::DeleteScheme();
}
BENCHMARK(BM_PassForwardChain)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
