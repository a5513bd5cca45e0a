// SPDX-License-Identifier: GPL-3.0-or-later
// Export of a 100 000-element scheme of counters to SVG (and PDF) through the editor's drawing.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdlib>

#include "core/model/scheme.h"
#include "counter_scheme.h"
#include "gui/export_image.h"

using namespace kelvo;

namespace {

void ExportTo(benchmark::State& State, const QString& Suffix) {
    bench::BuildCounterScheme(State.range(0));
    const QString File = QString("/tmp/kelvo_bench_export.") + Suffix;
    for (auto _ : State) {
        const QString R = ExportSchemeImage(File, false);
        if (R != "Ok") State.SkipWithError(R.toStdString().c_str());
    }
    State.counters["elements"] = static_cast<double>(Scheme.size());
    State.counters["file_MB"] = static_cast<double>(QFile(File).size()) / 1e6;
    State.counters["us_per_element"] =
        benchmark::Counter(static_cast<double>(State.iterations() * Scheme.size()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    QFile::remove(File);
    DeleteScheme();
}

void BM_ExportSvg(benchmark::State& State) {
    ExportTo(State, "svg");
}
BENCHMARK(BM_ExportSvg)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportPdf(benchmark::State& State) {
    ExportTo(State, "pdf");
}
BENCHMARK(BM_ExportPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
