// SPDX-License-Identifier: GPL-3.0-or-later
// What watching a training run costs: digits 64-32-10 (examples/digits.kvo with its data, 1500
// training and 297 test rows, mini-batches of 10, rate 0.25) trained for 10 or 60 epochs (60 as
// tools/make_net_examples.sh trains it) or 600, plain; with the test
// rows' cost after each epoch; and watched live as the editor watches it (the test cost, the
// scheme's net painted with the run's weights in a view-sized picture, the decision map worked
// out again), each look spaced by the training itself. Run on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/elements/neural_net.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/training/net_values.h"
#include "core/training/training.h"
#include "core/training/weights_view.h"
#include "gui/decision_map.h"
#include "gui/export_image.h"

using namespace kelvo;

namespace {

enum TWatch { wPlain, wTestCost, wLive };

void BM_DigitsRun(benchmark::State& State, TWatch Watch) {
    const std::string Dir = KELVO_EXAMPLES;
    if (LoadScheme(Dir + "/digits.kvo") != "Ok") return State.SkipWithError("digits.kvo did not load");
    int32_t Net = -1;
    for (size_t I = 0; I < Scheme.size() && Net < 0; ++I)
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) Net = static_cast<int32_t>(I);
    TTraining T;
    T.Prepare(Net);
    T.FormShow();
    std::string R;
    T.LoadData(Dir + "/digits.data.csv", R);
    if (R != "Ok") return State.SkipWithError(R.c_str());
    auto& N = static_cast<TNeuralNet&>(*Scheme[Net]);
    TDecisionMapForm Map;
    Map.ShowNet(ReadNetValues(N.NeuronsLayers, &N), N.TrainingDataset, 1500);
    Map.show();
    QImage View(1000, 800, QImage::Format_RGB32);
    TNetValues Live = ReadNetValues(N.NeuronsLayers);
    int64_t Looks = 0;
    if (Watch != wPlain) T.OnTestCost = [](int32_t, double C) { benchmark::DoNotOptimize(C); };
    if (Watch == wLive) {
        WeightsView.Show = true;
        T.OnLiveValues = [&] {
            ++Looks;
            FoldTrainingValues(Live, T.Weights, T.Biases, T.RunMeans, T.RunDevs);
            SetLiveWeights(Live);
            View.fill(Qt::white);
            QPainter P(&View);
            PaintScheme(P, 1.0, false, QRect(0, 0, 1000, 800), 0);
            Map.Live(Live);
        };
    }
    for (auto _ : State) {
        TrainingRows = 1500;
        T.Random = SeededRandom(1);
        R = T.StartTraining(0.25, static_cast<int32_t>(State.range(0)), 10);
        if (R != "Ok") return State.SkipWithError(R.c_str());
    }
    State.counters["looks"] =
        benchmark::Counter(static_cast<double>(Looks), benchmark::Counter::kAvgIterations);
    ClearLiveWeights();
    WeightsView = TWeightsView{};
    DeleteScheme();
}
BENCHMARK_CAPTURE(BM_DigitsRun, plain, wPlain)
    ->Arg(10)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DigitsRun, test_cost, wTestCost)
    ->Arg(10)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DigitsRun, live, wLive)
    ->Arg(10)
    ->Arg(60)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
