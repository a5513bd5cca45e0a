// SPDX-License-Identifier: GPL-3.0-or-later
// Hit tests and painting of the editor's scheme view on a large generated scheme, on the
// offscreen platform: a grid of NOT gates, each feeding the next through a wire.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <memory>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/geometry/area_index.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"

using namespace kelvo;

namespace {

constexpr int32_t Pitch = 80; // scheme units between gates
constexpr int32_t ViewW = 1000, ViewH = 800;

// N elements: half gates on a square grid, half wires joining each gate to its right neighbour.
void BuildGrid(int32_t N) {
    DeleteScheme();
    const int32_t Gates = N / 2;
    const auto Side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(Gates))));
    Scheme.reserve(static_cast<size_t>(N));
    for (int32_t I = 0; I < Gates; ++I) {
        auto G = std::make_unique<TNot>("");
        G->SetX(20 + (I % Side) * Pitch);
        G->SetY(20 + (I / Side) * Pitch);
        AddItem(std::move(G));
    }
    for (int32_t I = 0; I + 1 < Gates && static_cast<int32_t>(Scheme.size()) < N; ++I) {
        auto W = std::make_unique<TConnector>("");
        W->Segments = {{stHorizontal, 20, 0}, {stVertical, 0, 0}, {stHorizontal, 20, 0}};
        const int32_t Wire = AddItem(std::move(W));
        Scheme[I]->Outputs[0].ToItem = Wire;
        Scheme[I]->Outputs[0].ToInput = 0;
        Scheme[Wire]->Inputs[0].FromItem = I;
        Scheme[Wire]->Inputs[0].FromOutput = 0;
        Scheme[Wire]->Outputs[0].ToItem = I + 1;
        Scheme[Wire]->Outputs[0].ToInput = 0;
        Scheme[I + 1]->Inputs[0].FromItem = Wire;
        Scheme[I + 1]->Inputs[0].FromOutput = 0;
    }
    BuildLayers();
}

struct TView {
    TMainForm Form;
    TView() {
        Form.resize(ViewW + 100, ViewH + 100);
        Form.show();
        QApplication::processEvents();
    }
};

std::unique_ptr<TView> TheView;
TView& View() {
    if (!TheView) TheView = std::make_unique<TView>();
    return *TheView;
}

void Paint(benchmark::State& State, double TheScale) {
    TView& V = View();
    BuildGrid(100000);
    Scale = TheScale;
    SchemeDX = SchemeDY = 0;
    QImage Image(ViewW, ViewH, QImage::Format_ARGB32_Premultiplied);
    size_t Drawn = 0;
    for (auto _ : State) {
        // What a change of the scheme repaints: the view without its scroll bars.
        V.Form.SchemePanel->render(&Image, QPoint(), V.Form.SchemePanel->SchemeRect());
        Drawn = V.Form.SchemePanel->LastPainted().size();
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["drawn"] = static_cast<double>(Drawn);
    Scale = 1;
}

// The whole scheme in view: every element drawn.
void BM_Paint100kAllInView(benchmark::State& State) {
    Paint(State, 0.03);
}
BENCHMARK(BM_Paint100kAllInView)->Unit(benchmark::kMillisecond);

// Zoomed out just far enough that every element keeps its full drawing: about 11,000 drawn.
void BM_Paint100kFullDetail(benchmark::State& State) {
    Paint(State, 0.15);
}
BENCHMARK(BM_Paint100kFullDetail)->Unit(benchmark::kMillisecond);

// Zoomed in on a corner: about a hundred elements drawn.
void BM_Paint100kZoomed(benchmark::State& State) {
    Paint(State, 1.5);
}
BENCHMARK(BM_Paint100kZoomed)->Unit(benchmark::kMillisecond);

// The press hit test over a gate in the middle of the scheme, and over empty space.
void HitTest(benchmark::State& State, bool OnGate) {
    TView& V = View();
    BuildGrid(100000);
    Scale = 1;
    SchemeDX = SchemeDY = 0;
    const int32_t Mid = 50000 / 2;
    TItem& G = *Scheme[Mid];
    V.Form.MousePressedX = static_cast<int32_t>(G.GetX()) + (OnGate ? 20 : -30);
    V.Form.MousePressedY = static_cast<int32_t>(G.GetY()) + (OnGate ? 20 : -30);
    int32_t Found = -1;
    for (auto _ : State) {
        SelectedItem = -1;
        V.Form.CheckItemsUnderMouse();
        Found = SelectedItem;
        benchmark::DoNotOptimize(Found);
    }
    if ((Found == Mid) != OnGate) State.SkipWithError("wrong element under the mouse");
}
void BM_HitTest100kOnGate(benchmark::State& State) {
    HitTest(State, true);
}
BENCHMARK(BM_HitTest100kOnGate)->Unit(benchmark::kMicrosecond);
void BM_HitTest100kEmpty(benchmark::State& State) {
    HitTest(State, false);
}
BENCHMARK(BM_HitTest100kEmpty)->Unit(benchmark::kMicrosecond);

// A full rebuild of the index, as after any edit: bounds and pins of every element asked anew.
void BM_IndexRebuild100k(benchmark::State& State) {
    TView& V = View();
    BuildGrid(100000);
    size_t Near = 0;
    for (auto _ : State) {
        SchemeGeometryChanged();
        Near = SchemeArea().NearPixel(V.Form.ViewCanvas(), 100, 100).size();
        benchmark::DoNotOptimize(Near);
    }
}
BENCHMARK(BM_IndexRebuild100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheView.reset(); // the window goes before the application
    DeleteScheme();
    return 0;
}
