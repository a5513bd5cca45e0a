// SPDX-License-Identifier: GPL-3.0-or-later
// Training epochs on plain arrays and the data table's file round trip.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/model/scheme.h"
#include "core/seams/canvas.h"
#include "core/training/training.h"

using namespace kelvo;

namespace {

// A built net with Rows records of a noisy two-input function; answers its index.
int32_t NetWithData(const TNeuralNetConfiguration& Config, int32_t Rows) {
    DeleteScheme();
    TNullCanvas C;
    const int32_t I = AddItem(std::make_unique<TNeuralNet>());
    auto& Net = static_cast<TNeuralNet&>(*Scheme[I]);
    Net.Build(C, I, Config);
    std::mt19937 Gen(7);
    std::uniform_real_distribution<double> U(0, 1);
    for (int32_t R = 0; R < Rows; ++R) {
        TTrainingRecord Rec;
        for (int32_t K = 0; K < Config[0]; ++K)
            Rec.Inputs.push_back(U(Gen));
        Rec.TransformedInputs.assign(Rec.Inputs.size(), 0);
        const bool V = Rec.Inputs[0] + (Rec.Inputs.size() > 1 ? Rec.Inputs[1] : 0) > 1;
        for (int32_t K = 0; K < Config[2]; ++K)
            Rec.Outputs.push_back(K == 0 ? V : !V);
        Net.TrainingDataset.push_back(std::move(Rec));
    }
    return I;
}

// One epoch per iteration over 1000 training rows, mini-batches of 10.
void BM_Epoch(benchmark::State& State, TNeuralNetConfiguration Config) {
    const int32_t Net = NetWithData(Config, 1000);
    TrainingRows = 1000;
    TTraining T;
    std::mt19937_64 Gen(1);
    T.Random = [&] { return std::uniform_real_distribution<double>(0, 1)(Gen); };
    T.Prepare(Net);
    std::string R;
    T.TakeNetData();
    T.Fit_Transform_X();
    T.CreateNeuronsValues(T.Biases, ftRandom, 0);
    T.CreateWeights(T.Weights, ftRandom, 0);
    T.CreateNeuronsValues(T.NeuronsSums, ftValue, 0);
    T.CreateNeuronsValues(T.NeuronsResults, ftValue, 0);
    T.CreateNeuronsValues(T.Tri_B, ftValue, 0);
    T.CreateWeights(T.Tri_W, ftValue, 0);
    T.CreateNeuronsValues(T.Delta, ftValue, 0);
    T.Epochs = 1;
    T.MiniBatchSize = 10;
    for (auto _ : State) {
        R = T.SGD();
        benchmark::DoNotOptimize(T.Costs.data());
    }
    State.counters["row"] = benchmark::Counter(1000.0 * static_cast<double>(State.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DeleteScheme();
}
BENCHMARK_CAPTURE(BM_Epoch, net_2_3_1, TNeuralNetConfiguration{2, 3, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Epoch, net_16_32_4, TNeuralNetConfiguration{16, 32, 4})->Unit(benchmark::kMicrosecond);

// The digits data set (64 pixels, one-hot digit) in a built net of the given configuration; with
// Side 28 each 8×8 image is scaled to 28×28 by nearest neighbour. Answers the net's index.
int32_t DigitsNet(const TNeuralNetConfiguration& Config, int32_t Side) {
    DeleteScheme();
    TNullCanvas C;
    const int32_t I = AddItem(std::make_unique<TNeuralNet>());
    auto& Net = static_cast<TNeuralNet&>(*Scheme[I]);
    Net.Build(C, I, Config);
    std::ifstream F(KELVO_EXAMPLES "/digits.data.csv", std::ios::binary);
    std::ostringstream Text;
    Text << F.rdbuf();
    for (const auto& Fields : ParseCsv(Text.str())) {
        TTrainingRecord Rec;
        std::vector<double> Pixels;
        for (size_t J = 0; J < 64; ++J)
            Pixels.push_back(std::stod(Fields.at(J)));
        for (int32_t Y = 0; Y < Side; ++Y)
            for (int32_t X = 0; X < Side; ++X)
                Rec.Inputs.push_back(Pixels[(Y * 8 / Side) * 8 + X * 8 / Side]);
        for (size_t J = 0; J < 10; ++J)
            Rec.Outputs.push_back(std::stod(Fields.at(Fields.size() - 20 + 2 * J + 1)));
        Rec.TransformedInputs.assign(Rec.Inputs.size(), 0);
        Net.TrainingDataset.push_back(std::move(Rec));
    }
    return I;
}

// A whole run as the window's Start makes it: mini-batch 10, rate 0.25, 1500 training rows of
// 1797, the algorithm's own start values; reports the epochs per second and the last cost.
// PyTorch 1.13 (float64, one thread, bench/torch_digits.py) needs 0.40 s for the 30 epochs of
// 64-32-10 and 0.32 s for the 3 epochs of 784-100-10 on the machine where this ran in 22.7 ms
// and 61 ms (the per-row implementation before: 222 ms and 292 ms).
void BM_Digits(benchmark::State& State, TNeuralNetConfiguration Config, int32_t Side, int32_t Epochs,
               bool Avx2 = true) {
    TrainingMayUseAvx2 = Avx2;
    const int32_t Net = DigitsNet(Config, Side);
    TTraining T;
    T.Prepare(Net);
    for (auto _ : State) {
        TrainingRows = 1500;
        T.Random = SeededRandom(1);
        const std::string R = T.StartTraining(0.25, Epochs, 10);
        if (R != "Ok") State.SkipWithError(R.c_str());
        benchmark::DoNotOptimize(T.Costs.data());
    }
    State.counters["epochs/s"] = benchmark::Counter(
        static_cast<double>(Epochs) * static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["last_cost"] = T.Costs.empty() ? 0 : T.Costs.back();
    TrainingMayUseAvx2 = true;
    DeleteScheme();
}
BENCHMARK_CAPTURE(BM_Digits, net_64_32_10_30_epochs, TNeuralNetConfiguration{64, 32, 10}, 8, 30)
    ->Unit(benchmark::kMillisecond);
// The same on the baseline instruction set (a processor without AVX2; the sigmoid still picks).
BENCHMARK_CAPTURE(BM_Digits, net_64_32_10_30_epochs_baseline, TNeuralNetConfiguration{64, 32, 10}, 8, 30,
                  false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Digits, net_784_100_10_3_epochs, TNeuralNetConfiguration{784, 100, 10}, 28, 3)
    ->Unit(benchmark::kMillisecond);

// Not a speed figure: the proof that the fast sigmoid gives the extended formula's double, over
// 2^27 arguments of the kinds the unit test uses (the whole range, the usual range of sums, tiny
// and arbitrary values, the last doubles before ±138). Fails on the first mismatch.
void BM_SigmoidAgreement(benchmark::State& State) {
    std::mt19937_64 G(987654321);
    constexpr size_t Block = 4096;
    std::vector<double> X(Block), Y(Block);
    uint64_t Checked = 0;
    for (auto _ : State) {
        for (uint64_t B = 0; B < (uint64_t{1} << 27) / Block; ++B) {
            for (size_t I = 0; I < Block; ++I) {
                const uint64_t R = G();
                const double U = static_cast<double>(R >> 11) * 0x1p-53;
                switch (I % 5) {
                case 0:
                    X[I] = U * 300 - 150;
                    break;
                case 1:
                    X[I] = U * 20 - 10;
                    break;
                case 2:
                    X[I] = std::ldexp(U, -static_cast<int>(R % 64)) * ((R & 1) ? 1 : -1);
                    break;
                case 3: {
                    double V;
                    std::memcpy(&V, &R, sizeof V);
                    X[I] = std::isfinite(V) && std::fabs(V) < 200 ? V : U * 80 - 40;
                    break;
                }
                default:
                    X[I] = (R & 1) ? 138 - U * 1e-3 : U * 1e-3 - 138;
                }
            }
            Sigmoids(X.data(), Y.data(), Block);
            for (size_t I = 0; I < Block; ++I) {
                const double E = ExtendedSigmoid(X[I]);
                if (std::memcmp(&E, &Y[I], sizeof E) != 0 || Sigmoid(X[I]) != E) {
                    State.SkipWithError("the fast sigmoid differs from the extended formula");
                    return;
                }
            }
            Checked += Block;
        }
    }
    State.counters["arguments"] = static_cast<double>(Checked);
}
BENCHMARK(BM_SigmoidAgreement)->Iterations(1)->Unit(benchmark::kSecond);

// Sigmoids of a layer's sums, per value.
void BM_Sigmoids(benchmark::State& State) {
    std::mt19937_64 G(5);
    std::vector<double> X(4096), Y(4096);
    for (double& V : X)
        V = static_cast<double>(G() >> 11) * 0x1p-53 * 20 - 10;
    for (auto _ : State) {
        Sigmoids(X.data(), Y.data(), X.size());
        benchmark::DoNotOptimize(Y.data());
    }
    State.counters["value"] = benchmark::Counter(4096.0 * static_cast<double>(State.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Sigmoids);

// Saving the table of 10 000 records and loading it back into the data set.
void BM_DataFileRoundTrip(benchmark::State& State) {
    const int32_t Net = NetWithData({2, 3, 1}, 10000);
    TTraining T;
    T.Prepare(Net);
    T.FormShow();
    const std::string File = "bench_training.csv";
    std::string R;
    for (auto _ : State) {
        T.SaveData(File, R);
        T.LoadData(File, R);
        if (R != "Ok") State.SkipWithError(R.c_str());
    }
    State.counters["record"] = benchmark::Counter(10000.0 * static_cast<double>(State.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::remove(File.c_str());
    DeleteScheme();
}
BENCHMARK(BM_DataFileRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
