// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo, the memory of a step, and copying and pasting fragments, on generated schemes.
#include <benchmark/benchmark.h>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/model/command_stack.h"
#include "core/model/editor_state.h"
#include "core/model/fragment.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"

using namespace kelvo;

namespace {

TNullCanvas Canvas;

void Link(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    Scheme[From]->Outputs[FromOutp].ToItem = To;
    Scheme[From]->Outputs[FromOutp].ToInput = ToInp;
    Scheme[To]->Inputs[ToInp].FromItem = From;
    Scheme[To]->Inputs[ToInp].FromOutput = FromOutp;
}

// NOT gates joined by wires into one chain, N elements in all, then two free gates.
void BuildChain(int32_t N) {
    ResetEditorState();
    Scheme.reserve(static_cast<size_t>(N) + 3);
    for (int32_t I = 0; I < N; ++I) {
        if (I % 2) {
            auto W = std::make_unique<TConnector>("");
            W->Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 0}, {stHorizontal, 10, 0}};
            AddItem(std::move(W));
        } else {
            auto G = std::make_unique<TNot>("");
            G->SetX(I * 30);
            AddItem(std::move(G));
        }
    }
    for (int32_t I = 1; I + 1 < N; I += 2) {
        Link(I - 1, 0, I, 0);
        Link(I, 0, I + 1, 0);
    }
    for (int K = 0; K < 2; ++K) {
        auto G = std::make_unique<TNot>("");
        G->SetY(200);
        AddItem(std::move(G));
    }
    BuildLayers();
    // What the editor does: the history looks only at the elements an edit reports.
    CommandStack.VerifyTouched = false;
}

// A wire drawn between the two free gates at the end: one step.
void WireStep() {
    const int32_t N = static_cast<int32_t>(Scheme.size());
    CommandStack.Begin();
    Connect2Items(Canvas, N - 2, 0, N - 1, 0);
    CommandStack.Commit();
}

// Element 2 (a gate near the start) deleted with its two wires: every index above shifts.
void DeleteStep() {
    CommandStack.Begin();
    for (int32_t I : {1, 2, 3})
        AddToDeleteList(I);
    DeleteAllWhatInDeleteList(Canvas);
    CommandStack.Commit();
}

void UndoRedo(benchmark::State& State, void (*Step)()) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    Step();
    for (auto _ : State) {
        if (!CommandStack.Undo() || !CommandStack.Redo()) State.SkipWithError("history lost");
    }
    // Each iteration is one undo and one redo.
    State.counters["s_per_undo_or_redo"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UndoRedoWire(benchmark::State& State) {
    UndoRedo(State, WireStep);
}
BENCHMARK(BM_UndoRedoWire)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UndoRedoDeleteNearStart(benchmark::State& State) {
    UndoRedo(State, DeleteStep);
}
BENCHMARK(BM_UndoRedoDeleteNearStart)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a user waits for when an action ends: the history's look at the whole scheme (Begin takes
// every record, Commit compares).
void BM_BeginCommitWire(benchmark::State& State) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    for (auto _ : State) {
        WireStep();
        State.PauseTiming();
        CommandStack.Undo();
        CommandStack.Clear();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_BeginCommitWire)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same for a removal near the start, which shifts every index above it (the removal itself
// included: its compaction is a pass over the scheme).
void BM_BeginCommitDeleteNearStart(benchmark::State& State) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    for (auto _ : State) {
        DeleteStep();
        State.PauseTiming();
        CommandStack.Undo();
        CommandStack.Clear();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_BeginCommitDeleteNearStart)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StepBytes(benchmark::State& State, void (*Step)()) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    for (auto _ : State) {
        Step();
        State.PauseTiming();
        State.counters["bytes_per_step"] =
            static_cast<double>(CommandStack.Step(CommandStack.Size() - 1).Bytes());
        CommandStack.Undo();
        CommandStack.Clear();
        State.ResumeTiming();
    }
}

void BM_StepBytesWire(benchmark::State& State) {
    BM_StepBytes(State, WireStep);
}
BENCHMARK(BM_StepBytesWire)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StepBytesDeleteNearStart(benchmark::State& State) {
    BM_StepBytes(State, DeleteStep);
}
BENCHMARK(BM_StepBytesDeleteNearStart)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CopyFragment(benchmark::State& State) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    for (auto& E : Scheme)
        E->Selected = true;
    size_t Bytes = 0;
    for (auto _ : State)
        Bytes = CopySelectedFragment(Canvas).size();
    State.counters["fragment_bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_CopyFragment)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PasteFragment(benchmark::State& State) {
    BuildChain(static_cast<int32_t>(State.range(0)));
    for (auto& E : Scheme)
        E->Selected = true;
    const std::string Text = CopySelectedFragment(Canvas);
    const size_t Size = Scheme.size();
    for (auto _ : State) {
        if (PasteFragment(Text, 20, 20) != "Ok") State.SkipWithError("paste refused");
        State.PauseTiming();
        Scheme.resize(Size);
        BuildLayers();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFragment)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
