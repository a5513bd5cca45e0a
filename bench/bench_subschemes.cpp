// SPDX-License-Identifier: GPL-3.0-or-later
// Subschemes against the same circuit flat: the shipped four-bit adder (full adders of half-adder
// subschemes), instanced 10,000 times side by side, and the same scheme with every subscheme taken
// apart. A steady pass (nothing changes, as in a run waiting for a click) and a load of each.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/elements/subscheme.h"
#include "core/elements/subscheme_edit.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/simulation/pass.h"

using namespace kelvo;

namespace {

constexpr int32_t Instances = 10000;

bool LoadText(const std::string& Text) {
    std::istringstream F(Text);
    return LoadSchemeFromStream(F) == "Ok";
}

// The adder, taken apart to the last subscheme when Flat.
std::string OneAdder(bool Flat) {
    TNullCanvas C;
    if (LoadScheme(KELVO_EXAMPLES "/adder4.kvo") != "Ok") return "";
    BuildLayers();
    for (bool Found = Flat; Found;) {
        Found = false;
        for (size_t I = 0; I < Scheme.size() && !Found; ++I)
            if (dynamic_cast<TSubscheme*>(Scheme[I].get()))
                Found = UnmakeSubscheme(C, static_cast<int32_t>(I));
    }
    std::ostringstream F;
    WriteScheme(F);
    return F.str();
}

// Instances copies of the adder side by side as one file: each copy's references moved on by the
// copy's first index.
std::string Instanced(bool Flat) {
    if (!LoadText(OneAdder(Flat))) return "";
    const int32_t N = static_cast<int32_t>(Scheme.size());
    std::string Out = "Kelvo\r\n2.0\r\n" + std::to_string(static_cast<int64_t>(N) * Instances) + "\r\n";
    for (int32_t K = 0; K < Instances; ++K) {
        const int32_t Base = K * N;
        for (auto& E : Scheme) {
            RenumberReferences(*E, [Base](int32_t V) { return V + Base; });
            if (E->ParentItem < 0) E->TheY += 1000.0 * K;
            Out += E->AsString() + "\r\n";
            RenumberReferences(*E, [Base](int32_t V) { return V - Base; });
            if (E->ParentItem < 0) E->TheY -= 1000.0 * K;
        }
    }
    return Out;
}

const std::string& Text(bool Flat) {
    static const std::string Sub = Instanced(false), Plain = Instanced(true);
    return Flat ? Plain : Sub;
}

void SteadyPass(benchmark::State& State) {
    const bool Flat = State.range(0) != 0;
    if (!LoadText(Text(Flat))) return State.SkipWithError("load failed");
    StartProcess();
    for (int P = 0; P < 20; ++P)
        ProcessItemsDeferred();
    for (auto _ : State)
        benchmark::DoNotOptimize(ProcessItemsDeferred());
    State.SetLabel(Flat ? "flat" : "subschemes");
    State.counters["elements"] = static_cast<double>(Scheme.size());
}

void Load(benchmark::State& State) {
    const bool Flat = State.range(0) != 0;
    const std::string& T = Text(Flat);
    for (auto _ : State)
        if (!LoadText(T)) return State.SkipWithError("load failed");
    State.SetLabel(Flat ? "flat" : "subschemes");
    State.counters["elements"] = static_cast<double>(Scheme.size());
}

} // namespace

BENCHMARK(SteadyPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
