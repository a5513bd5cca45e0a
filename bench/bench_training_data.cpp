// SPDX-License-Identifier: GPL-3.0-or-later
// What a large training data file costs: the time to load, save and train an epoch on it, and the
// memory the table and the data set take (every allocation of the program is counted).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "core/elements/neural_net.h"
#include "core/model/scheme.h"
#include "core/seams/canvas.h"
#include "core/training/training.h"

namespace {
std::atomic<size_t> LiveBytes{0}, PeakBytes{0};

void Count(void* P) {
    const size_t Now = LiveBytes += malloc_usable_size(P);
    size_t Peak = PeakBytes.load();
    while (Now > Peak && !PeakBytes.compare_exchange_weak(Peak, Now)) {
    }
}

void* Allocate(size_t N) {
    void* P = std::malloc(N ? N : 1);
    if (!P) throw std::bad_alloc();
    Count(P);
    return P;
}

void Release(void* P) noexcept {
    if (!P) return;
    LiveBytes -= malloc_usable_size(P);
    std::free(P);
}
} // namespace

void* operator new(size_t N) {
    return Allocate(N);
}
void* operator new[](size_t N) {
    return Allocate(N);
}
void operator delete(void* P) noexcept {
    Release(P);
}
void operator delete[](void* P) noexcept {
    Release(P);
}
void operator delete(void* P, size_t) noexcept {
    Release(P);
}
void operator delete[](void* P, size_t) noexcept {
    Release(P);
}

using namespace kelvo;

namespace {

// XOR rows for a 2-3-1 net as the window saves them ("0,1,,,,,1"): 11 bytes a row.
std::string XorFile(size_t Rows) {
    const std::string Name = "/tmp/kelvo_bench_xor_" + std::to_string(Rows) + ".csv";
    std::ofstream F(Name, std::ios::binary);
    std::mt19937 G(1);
    for (size_t R = 0; R < Rows; ++R) {
        const unsigned A = G() % 2, B = G() % 2;
        F << A << ',' << B << ",,,,," << (A ^ B) << "\r\n";
    }
    return Name;
}

int32_t XorNet() {
    DeleteScheme();
    TNullCanvas C;
    const int32_t I = AddItem(std::make_unique<TNeuralNet>());
    static_cast<TNeuralNet&>(*Scheme[I]).Build(C, I, {2, 3, 1});
    return I;
}

// The training window of a fresh XOR net with File loaded into its table.
void LoadXorTable(TTraining& T, const std::string& File, benchmark::State& State) {
    T.Prepare(XorNet());
    T.FormShow();
    std::string R;
    T.LoadData(File, R);
    if (R != "Ok") State.SkipWithError(R.c_str());
}

size_t FileBytes(const std::string& Name) {
    std::ifstream F(Name, std::ios::binary | std::ios::ate);
    return static_cast<size_t>(F.tellg());
}

// Loading the file into the window's table and the net's data set. kept_bytes: what stays
// allocated after the load; peak_bytes: the most allocated while it ran; both per row and per byte
// of file as well.
void BM_LoadLargeCsv(benchmark::State& State) {
    const auto Rows = static_cast<size_t>(State.range(0));
    const std::string File = XorFile(Rows);
    size_t Kept = 0, Peak = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const int32_t Net = XorNet();
        {
            TTraining T;
            T.Prepare(Net);
            T.FormShow();
            std::string R;
            const size_t Before = LiveBytes;
            PeakBytes = Before;
            State.ResumeTiming();
            T.LoadData(File, R);
            State.PauseTiming();
            if (R != "Ok") State.SkipWithError(R.c_str());
            Kept = LiveBytes - Before;
            Peak = PeakBytes - Before;
        }
        DeleteScheme();
        State.ResumeTiming();
    }
    const double Bytes = static_cast<double>(FileBytes(File));
    State.counters["kept_MB"] = static_cast<double>(Kept) / 1e6;
    State.counters["peak_MB"] = static_cast<double>(Peak) / 1e6;
    State.counters["kept_per_row"] = static_cast<double>(Kept) / static_cast<double>(Rows);
    State.counters["kept_per_file_byte"] = static_cast<double>(Kept) / Bytes;
    State.counters["peak_per_file_byte"] = static_cast<double>(Peak) / Bytes;
    State.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(State.iterations()) * Bytes));
    std::remove(File.c_str());
}
BENCHMARK(BM_LoadLargeCsv)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Saving the loaded table again (the same bytes); peak_MB is what the save allocates on top.
void BM_SaveLargeCsv(benchmark::State& State) {
    const auto Rows = static_cast<size_t>(State.range(0));
    const std::string File = XorFile(Rows), Out = File + ".out";
    TTraining T;
    LoadXorTable(T, File, State);
    std::string R;
    size_t Peak = 0;
    for (auto _ : State) {
        const size_t Before = LiveBytes;
        PeakBytes = Before;
        T.SaveData(Out, R);
        Peak = PeakBytes - Before;
    }
    State.counters["peak_MB"] = static_cast<double>(Peak) / 1e6;
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * FileBytes(File)));
    std::remove(File.c_str());
    std::remove(Out.c_str());
    DeleteScheme();
}
BENCHMARK(BM_SaveLargeCsv)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A whole run of one epoch (mini-batch 10) on the loaded rows; peak_MB is what the run allocates
// on top of the loaded table and data set.
void BM_TrainLargeCsv(benchmark::State& State) {
    const auto Rows = static_cast<size_t>(State.range(0));
    const std::string File = XorFile(Rows);
    TTraining T;
    LoadXorTable(T, File, State);
    std::string R;
    size_t Peak = 0;
    for (auto _ : State) {
        TrainingRows = static_cast<int32_t>(Rows) - 1000;
        T.Random = SeededRandom(1);
        const size_t Before = LiveBytes;
        PeakBytes = Before;
        R = T.StartTraining(0.25, 1, 10);
        Peak = PeakBytes - Before;
        if (R != "Ok") State.SkipWithError(R.c_str());
    }
    State.counters["peak_MB"] = static_cast<double>(Peak) / 1e6;
    std::remove(File.c_str());
    DeleteScheme();
}
BENCHMARK(BM_TrainLargeCsv)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
