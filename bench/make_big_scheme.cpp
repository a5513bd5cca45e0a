// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a scheme file of N elements laid out on a grid, for measuring the editor on schemes far
// larger than anyone draws by hand:
//   chain  NOT gates joined by wires into one chain, row after row;
//   wide   NOT gates each fed back by a wire of its own: every value changes in every pass;
//   mixed  blocks of 13: a generator clocks a counter whose count an ALU adds; two of its
//          outputs go through a NOT and an AND; every link through a wire.
// The records are written here directly rather than through the core, so that a 10M-element
// file costs neither the memory of the scheme nor its save.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int64_t PerRow = 1000; // elements placed per row
constexpr int64_t CellW = 80, CellH = 70;

FILE* Out = nullptr;

void Place(int64_t Slot, int64_t& X, int64_t& Y) {
    X = (Slot % PerRow) * CellW;
    Y = (Slot / PerRow) * CellH;
}

// A wire from (From, FromOut) to (To, ToIn) whose route goes from (X0, Y0) to (X1, Y1).
void Wire(int64_t From, int FromOut, int64_t To, int ToIn, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
    const double Half = static_cast<double>(X1 - X0) / 2;
    std::fprintf(Out,
                 "Connector \"\": Inputs:(\"\", 0, %lld, %d); Outputs:(\"\", 0, %lld, %d); Type:0; Value:1; "
                 "ShowValue:0; Segments:(h, %g, 0), (v, 0, %lld), (h, %g, 0)\r\n",
                 static_cast<long long>(From), FromOut, static_cast<long long>(To), ToIn, Half,
                 static_cast<long long>(Y1 - Y0), Half);
}

void Not(int64_t Slot, int64_t InFrom, int InOut, int64_t OutTo, int OutIn) {
    int64_t X = 0, Y = 0;
    Place(Slot, X, Y);
    std::fprintf(Out, "Not \"\": x=%lld; y=%lld; Inputs:(\"\", 0, %lld, %d); Outputs:(\"\", 0, %lld, %d)\r\n",
                 static_cast<long long>(X), static_cast<long long>(Y), static_cast<long long>(InFrom), InOut,
                 static_cast<long long>(OutTo), OutIn);
}

// Gate at 2K, wire at 2K + 1 from it to the gate at 2K + 2; each gate and wire takes a grid cell
// of its own, so the wire is drawn between its gates.
int64_t Chain(int64_t N) {
    N -= N % 2;
    for (int64_t I = 0; I < N; I += 2) {
        Not(I, I == 0 ? -1 : I - 1, I == 0 ? -1 : 0, I + 1, 0);
        if (I + 1 >= N - 1) {
            // The last wire has nowhere to go.
            int64_t X = 0, Y = 0;
            Place(I + 1, X, Y);
            Wire(I, 0, -1, -1, X - 20, Y + 25, X + 20, Y + 25);
            continue;
        }
        int64_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        Place(I, X0, Y0);
        Place(I + 2, X1, Y1);
        Wire(I, 0, I + 2, 0, X0 + 40, Y0 + 25, X1, Y1 + 25);
    }
    return N;
}

int64_t Wide(int64_t N) {
    N -= N % 2;
    for (int64_t I = 0; I < N; I += 2) {
        Not(I, I + 1, 0, I + 1, 0);
        std::fprintf(
            Out,
            "Connector \"\": Inputs:(\"\", 0, %lld, 0); Outputs:(\"\", 0, %lld, 0); Type:0; Value:1; "
            "ShowValue:0; Segments:(h, 10, 0), (v, 0, 30), (h, -60, 0), (v, 0, -30), (h, 10, 0)\r\n",
            static_cast<long long>(I), static_cast<long long>(I));
    }
    return N;
}

struct TPin {
    int64_t Item;
    int Pin;
};

void Pins(const char* Name, const TPin* P, int Count, const char* const* Names) {
    std::fprintf(Out, "%s:", Name);
    for (int K = 0; K < Count; ++K)
        std::fprintf(Out, "%s(\"%s\", 0, %lld, %d)", K ? ", " : "", Names ? Names[K] : "",
                     static_cast<long long>(P[K].Item), P[K].Pin);
}

// One block of 13 at B: generator B, counter B+1, ALU B+2, NOT B+3, AND B+4, wires B+5..B+12.
void MixedBlock(int64_t B, int64_t Block) {
    // A block takes five cells of a row and three rows.
    const int64_t X = (Block % (PerRow / 5)) * CellW * 5;
    const int64_t Y = (Block / (PerRow / 5)) * CellH * 3;
    const int64_t G = B, C = B + 1, A = B + 2, N = B + 3, D = B + 4, W = B + 5;
    std::fprintf(Out, "Generator \"\": x=%lld; y=%lld; Freq=%lld; Outputs:(\"\", 0, %lld, 0)\r\n",
                 static_cast<long long>(X), static_cast<long long>(Y), static_cast<long long>(1 + Block % 4),
                 static_cast<long long>(W));
    std::fprintf(Out, "Counter \"\": x=%lld; y=%lld; ", static_cast<long long>(X + 80),
                 static_cast<long long>(Y));
    const TPin CIn[] = {{W, 0}, {-1, -1}};
    const char* const CInN[] = {"C", "R"};
    Pins("Inputs", CIn, 2, CInN);
    std::fprintf(Out, "; ");
    const TPin COut[] = {{W + 1, 0}, {W + 2, 0}, {W + 3, 0}, {W + 4, 0}};
    const char* const COutN[] = {"1", "2", "4", "8"};
    Pins("Outputs", COut, 4, COutN);
    std::fprintf(Out, "\r\nALU \"\": x=%lld; y=%lld; ", static_cast<long long>(X + 160),
                 static_cast<long long>(Y));
    TPin AIn[12];
    for (int K = 0; K < 12; ++K)
        AIn[K] = K < 4 ? TPin{W + 1 + K, 0} : TPin{-1, -1};
    const char* const AInN[] = {"A0", "A1", "A2", "A3", "B0", "B1", "B2", "B3", "S0", "S1", "S2", "S3"};
    Pins("Inputs", AIn, 12, AInN);
    std::fprintf(Out, "; ");
    const TPin AOut[] = {{W + 5, 0}, {W + 7, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    const char* const AOutN[] = {"F0", "F1", "F2", "F3", "P", "M"};
    Pins("Outputs", AOut, 6, AOutN);
    std::fprintf(Out,
                 "\r\nNot \"\": x=%lld; y=%lld; Inputs:(\"\", 0, %lld, 0); Outputs:(\"\", 0, %lld, 0)\r\n",
                 static_cast<long long>(X + 260), static_cast<long long>(Y), static_cast<long long>(W + 5),
                 static_cast<long long>(W + 6));
    std::fprintf(Out,
                 "And \"\": x=%lld; y=%lld; inversion=0; Inputs:(\"\", 0, %lld, 0), (\"\", 0, %lld, 0); "
                 "Outputs:(\"\", 0, -1, -1)\r\n",
                 static_cast<long long>(X + 340), static_cast<long long>(Y + 40),
                 static_cast<long long>(W + 6), static_cast<long long>(W + 7));
    Wire(G, 0, C, 0, X + 40, Y + 25, X + 80, Y + 25);
    for (int K = 0; K < 4; ++K)
        Wire(C, K, A, K, X + 130, Y + 10 + 10 * K, X + 160, Y + 10 + 10 * K);
    Wire(A, 0, N, 0, X + 230, Y + 10, X + 260, Y + 25);
    Wire(N, 0, D, 0, X + 300, Y + 25, X + 340, Y + 55);
    Wire(A, 1, D, 1, X + 230, Y + 20, X + 340, Y + 65);
}

int64_t Mixed(int64_t N) {
    N -= N % 13;
    for (int64_t B = 0; B < N; B += 13)
        MixedBlock(B, B / 13);
    return N;
}

int64_t Count(const std::string& Kind, int64_t N) {
    if (Kind == "chain") return N - N % 2;
    if (Kind == "wide") return N - N % 2;
    return N - N % 13;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_big_scheme chain|wide|mixed N FILE\n");
        return 2;
    }
    const std::string Kind = argv[1];
    const int64_t N = std::atoll(argv[2]);
    if ((Kind != "chain" && Kind != "wide" && Kind != "mixed") || N < 13 || N > 2000000000) {
        std::fprintf(stderr, "make_big_scheme: a kind of chain, wide or mixed and N from 13 on\n");
        return 2;
    }
    Out = std::fopen(argv[3], "wb");
    if (!Out) {
        std::perror(argv[3]);
        return 1;
    }
    static char Buffer[1 << 20];
    std::setvbuf(Out, Buffer, _IOFBF, sizeof Buffer);
    std::fprintf(Out, "Kelvo\r\n2.0\r\n%lld\r\n", static_cast<long long>(Count(Kind, N)));
    if (Kind == "chain")
        Chain(N);
    else if (Kind == "wide")
        Wide(N);
    else
        Mixed(N);
    if (std::fclose(Out) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
