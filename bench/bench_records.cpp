// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing one record of about 1 MiB of every kind: every parser must read its text forward once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/model/scheme.h"

using namespace kelvo;

namespace {

constexpr size_t RecordSize = 1 << 20;

// The record text after the keyword of an element of kind K grown to about RecordSize: many
// pins (and segments for a wire); a kind whose record does not grow with pins gets a long name.
std::string BigRecord(const TItemKind& K) {
    auto E = K.Create();
    std::string R = E->AsString();
    for (int Round = 0; R.size() < RecordSize && Round < 400; ++Round) {
        for (int I = 0; I < 500; ++I) {
            E->AddInput("in" + std::to_string(I));
            E->AddOutput("out" + std::to_string(I));
        }
        if (auto* W = dynamic_cast<TConnector*>(E.get()))
            for (int I = 0; I < 500; ++I)
                W->AppendSegment(I % 2 ? stVertical : stHorizontal, 10, 10);
        std::string Grown = E->AsString();
        if (Grown.size() <= R.size()) break;
        R = std::move(Grown);
    }
    if (R.size() < RecordSize) {
        E->ItemName = std::string(RecordSize, 'n');
        R = E->AsString();
    }
    return R.substr(std::strlen(K.Keyword) + 1);
}

void BM_ParseRecord(benchmark::State& State, const TItemKind* K) {
    const std::string Record = BigRecord(*K);
    bool Ok = true;
    for (auto _ : State) {
        State.PauseTiming();
        std::string S = Record;
        auto E = K->Create();
        State.ResumeTiming();
        Ok = E->GetFromString(S) == "Ok" && Ok;
        State.PauseTiming();
        E.reset();
        State.ResumeTiming();
    }
    State.counters["KiB"] = static_cast<double>(Record.size()) / 1024;
    State.counters["ok"] = Ok;
    DeleteScheme();
}

const bool Registered = [] {
    for (const TItemKind& K : Keywords())
        benchmark::RegisterBenchmark(("BM_ParseRecord/" + std::string(K.Keyword)).c_str(), BM_ParseRecord, &K)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
