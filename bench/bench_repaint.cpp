// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the scheme view: a 100 000-element scheme (gates joined by wires) zoomed out so that
// all of it is in view, repainted in full; and a burst of mouse moves, which must cost one paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"

using namespace kelvo;

namespace {

TMainForm* Form = nullptr;

// Rows of NOT gates, each feeding the next in its row through a wire: N elements in all.
void BuildGrid(int32_t N) {
    DeleteScheme();
    Scheme.reserve(static_cast<size_t>(N));
    constexpr int32_t PerRow = 250;
    TCanvas& C = Form->ViewCanvas();
    int32_t Previous = -1;
    for (int32_t I = 0; static_cast<int32_t>(Scheme.size()) + 1 < N; ++I) {
        auto G = std::make_unique<TNot>("");
        G->TheX = (I % PerRow) * 80;
        G->TheY = (I / PerRow) * 70;
        const int32_t Gate = AddItem(std::move(G));
        if (Previous >= 0 && I % PerRow != 0) Connect2Items(C, Previous, 0, Gate, 0);
        Previous = Gate;
    }
    while (static_cast<int32_t>(Scheme.size()) < N)
        AddItem(std::make_unique<TNot>(""));
    BuildLayers();
}

void BM_RepaintWholeSchemeInView(benchmark::State& State) {
    if (Scheme.size() != 100000) {
        BuildGrid(100000);
        Form->ZoomFitActionExecute();
    }
    for (auto _ : State)
        Form->SchemePanel->RepaintScheme();
    State.counters["painted"] = static_cast<double>(Form->SchemePanel->LastPainted().size());
    State.counters["scale"] = Scale;
}
BENCHMARK(BM_RepaintWholeSchemeInView)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fifty mouse moves over the view, then the event loop: the moves are painted together.
void BM_MouseMoveBurst(benchmark::State& State) {
    if (Scheme.size() != 100000) {
        BuildGrid(100000);
        Form->ZoomFitActionExecute();
    }
    int64_t Paints = 0;
    struct TCounter : QObject {
        int64_t* N;
        explicit TCounter(int64_t* AN) : N(AN) {}
        bool eventFilter(QObject*, QEvent* E) override {
            if (E->type() == QEvent::Paint) ++*N;
            return false;
        }
    } Counter(&Paints);
    Form->SchemePanel->installEventFilter(&Counter);
    for (auto _ : State) {
        for (int I = 0; I < 50; ++I) {
            const QPointF P(300 + I, 300);
            QMouseEvent E(QEvent::MouseMove, P, Form->SchemePanel->mapToGlobal(P), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(Form->SchemePanel, &E);
        }
        QApplication::processEvents();
    }
    Form->SchemePanel->removeEventFilter(&Counter);
    State.counters["paints_per_burst"] =
        static_cast<double>(Paints) / static_cast<double>(State.iterations());
}
BENCHMARK(BM_MouseMoveBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    TMainForm F;
    Form = &F;
    F.resize(1600, 1000);
    F.show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Form = nullptr;
    DeleteScheme();
    return 0;
}
