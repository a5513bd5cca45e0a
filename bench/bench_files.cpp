// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of generated scheme files: gates, nodes and wires with three segments.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/node.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"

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
    State.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(fs::file_size(P)) *
                                                        static_cast<double>(State.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
    State.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(Count) * static_cast<double>(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DeleteScheme();
    fs::remove(P);
}

// ---- a tight reference: what reading and writing this text costs at the least ---------------
//
// It knows only the kinds BuildScheme makes and keeps them in flat arrays (names in one arena),
// reads the file in one piece and writes it with one buffer and fsync; its round trip is
// byte-identical, which the benchmarks check. The loader and saver are measured against it.

struct TRefPin {
    uint32_t Name, NameLength;
    double Value;
    int32_t Item, Pin;
};
struct TRefSegment {
    char Kind;
    double DX, DY;
};
struct TRefElement {
    uint8_t Kind; // 0 Not, 1 And, 2 Node, 3 Connector
    uint32_t Name, NameLength;
    double X = 0, Y = 0, Value = 0;
    int32_t Flag = 0, Type = 0, ShowValue = 0;
    uint32_t In, NIn, Out, NOut, Seg, NSeg;
};
struct TRefScheme {
    std::string Names;
    std::vector<TRefElement> Elements;
    std::vector<TRefPin> Pins;
    std::vector<TRefSegment> Segments;
};

constexpr std::string_view RefKinds[] = {"Not", "And", "Node", "Connector"};

struct TRefReader {
    const char* P;
    const char* End;
    bool Ok = true;
    void Expect(std::string_view T) {
        if (static_cast<size_t>(End - P) < T.size() || std::memcmp(P, T.data(), T.size()) != 0)
            Ok = false;
        else
            P += T.size();
    }
    uint32_t Quoted(std::string& Arena, uint32_t& Length) {
        Expect("\"");
        const char* Q = static_cast<const char*>(std::memchr(P, '"', static_cast<size_t>(End - P)));
        if (!Q) return Ok = false, 0;
        const auto At = static_cast<uint32_t>(Arena.size());
        Arena.append(P, Q);
        Length = static_cast<uint32_t>(Q - P);
        P = Q + 1;
        return At;
    }
    template <class T> T Number() {
        T V{};
        const auto R = std::from_chars(P, End, V);
        if (R.ec != std::errc()) Ok = false;
        P = R.ptr;
        return V;
    }
    void Pins(TRefScheme& S, uint32_t& First, uint32_t& Count) {
        First = static_cast<uint32_t>(S.Pins.size());
        while (Ok && P < End && *P == '(') {
            ++P;
            TRefPin Pin{};
            Pin.Name = Quoted(S.Names, Pin.NameLength);
            Expect(", ");
            Pin.Value = Number<double>();
            Expect(", ");
            Pin.Item = Number<int32_t>();
            Expect(", ");
            Pin.Pin = Number<int32_t>();
            Expect(")");
            S.Pins.push_back(Pin);
            if (P < End && *P == ',') P += 2;
        }
        Count = static_cast<uint32_t>(S.Pins.size()) - First;
    }
};

bool LoadReference(const std::string& FileName, TRefScheme& S) {
    const int Fd = ::open(FileName.c_str(), O_RDONLY);
    if (Fd < 0) return false;
    std::string Text(static_cast<size_t>(fs::file_size(FileName)), '\0');
    const bool Read = ::read(Fd, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
    ::close(Fd);
    if (!Read) return false;
    TRefReader R{Text.data(), Text.data() + Text.size()};
    R.Expect("Kelvo\r\n2.0\r\n");
    const auto Count = R.Number<size_t>();
    R.Expect("\r\n");
    S.Elements.clear();
    S.Pins.clear();
    S.Segments.clear();
    S.Names.clear();
    S.Elements.reserve(Count);
    while (R.Ok && R.P < R.End) {
        TRefElement E{};
        const char* Space = static_cast<const char*>(std::memchr(R.P, ' ', static_cast<size_t>(R.End - R.P)));
        if (!Space) return false;
        const std::string_view Keyword(R.P, static_cast<size_t>(Space - R.P));
        E.Kind = 4;
        for (uint8_t K = 0; K < 4; ++K)
            if (Keyword == RefKinds[K]) E.Kind = K;
        if (E.Kind == 4) return false;
        R.P = Space + 1;
        E.Name = R.Quoted(S.Names, E.NameLength);
        R.Expect(": ");
        if (E.Kind != 3) {
            R.Expect("x=");
            E.X = R.Number<double>();
            R.Expect("; y=");
            E.Y = R.Number<double>();
            R.Expect("; ");
            if (E.Kind == 1) {
                R.Expect("inversion=");
                E.Flag = R.Number<int32_t>();
                R.Expect("; ");
            }
        }
        R.Expect("Inputs:");
        R.Pins(S, E.In, E.NIn);
        R.Expect("; Outputs:");
        R.Pins(S, E.Out, E.NOut);
        if (E.Kind == 3) {
            R.Expect("; Type:");
            E.Type = R.Number<int32_t>();
            R.Expect("; Value:");
            E.Value = R.Number<double>();
            R.Expect("; ShowValue:");
            E.ShowValue = R.Number<int32_t>();
            R.Expect("; Segments:");
            E.Seg = static_cast<uint32_t>(S.Segments.size());
            while (R.Ok && R.P < R.End && *R.P == '(') {
                TRefSegment G{R.P[1], 0, 0};
                R.P += 2;
                R.Expect(", ");
                G.DX = R.Number<double>();
                R.Expect(", ");
                G.DY = R.Number<double>();
                R.Expect(")");
                S.Segments.push_back(G);
                if (R.P < R.End && *R.P == ',') R.P += 2;
            }
            E.NSeg = static_cast<uint32_t>(S.Segments.size()) - E.Seg;
        }
        R.Expect("\r\n");
        S.Elements.push_back(E);
    }
    return R.Ok && S.Elements.size() == Count;
}

struct TRefWriter {
    std::string Out;
    void Text(std::string_view T) { Out.append(T); }
    template <class T> void Number(T V) {
        char Buf[32];
        const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
        Out.append(Buf, R.ptr);
    }
    void Pins(const TRefScheme& S, uint32_t First, uint32_t Count) {
        for (uint32_t I = First; I < First + Count; ++I) {
            const TRefPin& P = S.Pins[I];
            if (I > First) Text(", ");
            Text("(\"");
            Out.append(S.Names, P.Name, P.NameLength);
            Text("\", ");
            Number(P.Value);
            Text(", ");
            Number(P.Item);
            Text(", ");
            Number(P.Pin);
            Text(")");
        }
    }
};

bool SaveReference(const std::string& FileName, const TRefScheme& S) {
    TRefWriter W;
    W.Out.reserve(S.Elements.size() * 128);
    W.Text("Kelvo\r\n2.0\r\n");
    W.Number(S.Elements.size());
    W.Text("\r\n");
    for (const TRefElement& E : S.Elements) {
        W.Text(RefKinds[E.Kind]);
        W.Text(" \"");
        W.Out.append(S.Names, E.Name, E.NameLength);
        W.Text("\": ");
        if (E.Kind != 3) {
            W.Text("x=");
            W.Number(E.X);
            W.Text("; y=");
            W.Number(E.Y);
            W.Text("; ");
            if (E.Kind == 1) {
                W.Text("inversion=");
                W.Number(E.Flag);
                W.Text("; ");
            }
        }
        W.Text("Inputs:");
        W.Pins(S, E.In, E.NIn);
        W.Text("; Outputs:");
        W.Pins(S, E.Out, E.NOut);
        if (E.Kind == 3) {
            W.Text("; Type:");
            W.Number(E.Type);
            W.Text("; Value:");
            W.Number(E.Value);
            W.Text("; ShowValue:");
            W.Number(E.ShowValue);
            W.Text("; Segments:");
            for (uint32_t I = E.Seg; I < E.Seg + E.NSeg; ++I) {
                if (I > E.Seg) W.Text(", ");
                W.Text("(");
                W.Out.push_back(S.Segments[I].Kind);
                W.Text(", ");
                W.Number(S.Segments[I].DX);
                W.Text(", ");
                W.Number(S.Segments[I].DY);
                W.Text(")");
            }
        }
        W.Text("\r\n");
    }
    const int Fd = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Fd < 0) return false;
    const bool Ok =
        ::write(Fd, W.Out.data(), W.Out.size()) == static_cast<ssize_t>(W.Out.size()) && ::fsync(Fd) == 0;
    return ::close(Fd) == 0 && Ok;
}

std::string FileText(const fs::path& P) {
    std::ifstream F(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(F), {});
}

// The file the loader reads, made once per size.
fs::path SavedFile(int64_t Count) {
    const fs::path P = FileFor(Count);
    if (!fs::exists(P)) {
        BuildScheme(Count);
        WriteSchemeFile(P.string());
        DeleteScheme();
    }
    return P;
}

void BM_LoadReference(benchmark::State& State) {
    const int64_t Count = State.range(0);
    const fs::path P = SavedFile(Count);
    TRefScheme S;
    for (auto _ : State)
        if (!LoadReference(P.string(), S)) State.SkipWithError("reference parse failed");
    State.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(Count) * static_cast<double>(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    State.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(fs::file_size(P)) *
                                                        static_cast<double>(State.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void BM_SaveReference(benchmark::State& State) {
    const int64_t Count = State.range(0);
    const fs::path P = SavedFile(Count);
    TRefScheme S;
    if (!LoadReference(P.string(), S)) State.SkipWithError("reference parse failed");
    const fs::path Out = fs::temp_directory_path() / ("kelvo_bench_ref_" + std::to_string(Count) + ".kvo");
    for (auto _ : State)
        if (!SaveReference(Out.string(), S)) State.SkipWithError("reference write failed");
    if (FileText(Out) != FileText(P)) State.SkipWithError("the reference round trip differs");
    fs::remove(Out);
    State.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(Count) * static_cast<double>(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_SaveScheme)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadScheme)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadReference)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveReference)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
