// Load and save of generated scheme files: gates, nodes and wires with three segments.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/node.h"
#include "core/scheme.h"
#include "core/scheme_file.h"

using namespace kelvo;

namespace {

namespace fs = std::filesystem;

void Connect(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    Scheme[From]->Outputs[FromOutp].ToItem = To;
    Scheme[From]->Outputs[FromOutp].ToInput = ToInp;
    Scheme[To]->Inputs[ToInp].FromItem = From;
    Scheme[To]->Inputs[ToInp].FromOutput = FromOutp;
}

// A wire with three segments from (From, output 0) to (To, input ToInp).
void AddWire(int32_t From, int32_t To, int32_t ToInp) {
    auto W = std::make_unique<TConnector>("");
    W->Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 10}, {stHorizontal, 10, 0}};
    int32_t I = AddItem(std::move(W));
    Connect(From, 0, I, 0);
    Connect(I, 0, To, ToInp);
}

// Groups of NOT -> wire -> node -> wire -> AND, each AND feeding the next group's NOT by a wire.
void BuildScheme(int64_t Count) {
    DeleteScheme();
    int32_t PrevAnd = -1;
    while (static_cast<int64_t>(Scheme.size()) + 6 <= Count) {
        const double X = static_cast<double>(Scheme.size());
        auto N = std::make_unique<TNot>("n");
        N->SetX(X);
        N->SetY(20.5);
        int32_t Not = AddItem(std::move(N));
        if (PrevAnd >= 0) AddWire(PrevAnd, Not, 0); // wire is added after the NOT; fine for links
        auto Nd = std::make_unique<TNode>("");
        Nd->SetX(X + 50);
        Nd->SetY(30);
        if (Nd->Inputs.empty()) Nd->AddInput("");
        if (Nd->Outputs.empty()) Nd->AddOutput("");
        int32_t Node = AddItem(std::move(Nd));
        AddWire(Not, Node, 0);
        auto A = std::make_unique<TAnd>("a");
        A->SetX(X + 100);
        A->SetY(30);
        int32_t And = AddItem(std::move(A));
        AddWire(Node, And, 0);
        PrevAnd = And;
    }
    while (static_cast<int64_t>(Scheme.size()) < Count)
        AddItem(std::make_unique<TNot>("pad"));
}

fs::path FileFor(int64_t Count) {
    return fs::temp_directory_path() / ("kelvo_bench_" + std::to_string(Count) + ".kvo");
}

// Resident memory in bytes.
double ResidentBytes() {
    long Pages = 0, Resident = 0;
    if (FILE* F = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
        std::fclose(F);
    }
    return static_cast<double>(Resident) * 4096.0;
}

void BM_SaveScheme(benchmark::State& State) {
    const int64_t Count = State.range(0);
    BuildScheme(Count);
    const fs::path P = FileFor(Count);
    for (auto _ : State)
        if (const std::string R = WriteSchemeFile(P.string()); R != "Ok") State.SkipWithError(R.c_str());
    State.counters["bytes_per_element"] = static_cast<double>(fs::file_size(P)) / static_cast<double>(Count);
    State.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(Count) * static_cast<double>(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DeleteScheme();
}

void BM_LoadScheme(benchmark::State& State) {
    const int64_t Count = State.range(0);
    const fs::path P = FileFor(Count);
    if (!fs::exists(P)) {
        BuildScheme(Count);
        WriteSchemeFile(P.string());
    }
    DeleteScheme();
    malloc_trim(0);
    double Memory = 0;
    for (auto _ : State) {
        State.PauseTiming();
        DeleteScheme();
        malloc_trim(0);
        const double Before = ResidentBytes();
        State.ResumeTiming();
        std::string R = LoadScheme(P.string());
        if (R != "Ok") State.SkipWithError(R.c_str());
        State.PauseTiming();
        Memory = ResidentBytes() - Before;
        State.ResumeTiming();
    }
    if (Scheme.size() != static_cast<size_t>(Count)) State.SkipWithError("wrong element count");
    State.counters["resident_bytes_per_element"] = Memory / static_cast<double>(Count);
    State.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(Count) * static_cast<double>(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DeleteScheme();
    fs::remove(P);
}

} // namespace

BENCHMARK(BM_SaveScheme)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadScheme)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
