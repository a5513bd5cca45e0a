// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logic/synthesis.h"

#include <algorithm>
#include <memory>

#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "support/translate.h"

namespace kelvo {

bool GateSetFromText(const std::string& S, TGateSet& G) {
    if (S == "and-or") return G = gsAndOr, true;
    if (S == "nand") return G = gsNand, true;
    if (S == "nor") return G = gsNor, true;
    return false;
}

namespace {

constexpr double SourcePitch = 100; // between inputs: a source, and its NOT below its line
constexpr double GatePitch = 64;    // between gates of a column
constexpr double RailStep = 16;     // between the nodes of neighbouring rails
constexpr double ColumnStep = 120;  // between the gate columns

// A signal: an output pin and the inputs it feeds.
struct TNet {
    int32_t Item = -1, Output = 0;
    std::vector<std::pair<int32_t, int32_t>> Targets;
    double NodeX = 0; // where its node stands when it feeds several inputs
};

struct TBuilder {
    TCanvas& Canvas;
    std::vector<TNet> Signals;
    int32_t Gates = 0;

    int32_t Place(std::unique_ptr<TItem> E, double X, double Y) {
        E->SetX(X);
        E->SetY(Y);
        return AddItem(std::move(E));
    }
    int32_t Signal(int32_t Item, double NodeX) {
        Signals.push_back({Item, 0, {}, NodeX});
        return static_cast<int32_t>(Signals.size() - 1);
    }
    void Feed(int32_t Sig, int32_t Item, int32_t Input) {
        Signals[static_cast<size_t>(Sig)].Targets.push_back({Item, Input});
    }
    // A gate of K inputs; Inverted: a NAND (NOR), the gate with its inversion. Answers the gate
    // and the signal of its output.
    std::pair<int32_t, int32_t> Gate(bool IsAnd, bool Inverted, size_t K, double X, double Y, double NodeX) {
        ++Gates;
        std::unique_ptr<TTwoInputGate> G;
        if (IsAnd)
            G = std::make_unique<TAnd>("");
        else
            G = std::make_unique<TOr>("");
        G->Inversion = Inverted;
        while (G->Inputs.size() < K)
            G->AddInput("");
        while (G->Inputs.size() > K)
            G->Inputs.pop_back();
        const int32_t Gi = Place(std::move(G), X, Y);
        return {Gi, Signal(Gi, NodeX)};
    }
    // A negation: a NOT, or in a NAND (NOR) circuit a NAND (NOR) of one input.
    int32_t Negation(TGateSet Set, double X, double Y) {
        if (Set != gsAndOr) return Gate(Set == gsNand, true, 1, X, Y, 0).first;
        ++Gates;
        return Place(std::make_unique<TNot>(""), X, Y);
    }
    void Wire() {
        for (TNet& S : Signals) {
            if (S.Targets.size() == 1) {
                Connect2Items(Canvas, S.Item, S.Output, S.Targets[0].first, S.Targets[0].second);
                continue;
            }
            if (S.Targets.empty()) continue;
            TItem* From = ItemAt(S.Item);
            auto Node = std::make_unique<TNode>("");
            Node->AddInput("");
            for (size_t I = 0; I < S.Targets.size(); ++I)
                Node->AddOutput("");
            const double Y = From->OutputY(Canvas, S.Output) - NodeR;
            const int32_t N = Place(std::move(Node), S.NodeX, Y);
            Connect2Items(Canvas, S.Item, S.Output, N, 0);
            for (size_t I = 0; I < S.Targets.size(); ++I)
                Connect2Items(Canvas, N, static_cast<int32_t>(I), S.Targets[I].first, S.Targets[I].second);
        }
    }
};

} // namespace

std::string SynthesiseCircuit(TCanvas& Canvas, const TTruthTable& Table, TGateSet Gates, double X, double Y,
                              TSynthesisResult& Result) {
    Result = TSynthesisResult();
    const size_t N = Table.Inputs.size();
    if (N > 16)
        return Translate("Synthesis", "Слишком много входов для построения схемы: ") + std::to_string(N) +
               Translate("Synthesis", " (не больше 16)");
    if (Table.Outputs.empty()) return Translate("Synthesis", "В таблице нет ни одного выхода");
    const bool Pos = Gates == gsNor;
    for (const TBoolFunction& F : Table.Outputs)
        Result.Forms.push_back(Pos ? MinimisePos(F.Values, Table.Inputs)
                                   : MinimiseSop(F.Values, Table.Inputs));

    // Which negations are needed. A one-literal term of a NAND
    // (NOR) circuit uses the opposite rail, since a NAND of one input is its negation.
    std::vector<char> UseNeg(N, 0);
    for (const TMinimalForm& F : Result.Forms)
        for (const TCube& T : F.Terms)
            for (size_t I = 0; I < N; ++I) {
                const uint32_t Bit = 1u << (N - 1 - I);
                if (!(T.Care & Bit)) continue;
                bool Positive = (T.Value & Bit) != 0;
                if (Gates != gsAndOr && LiteralCount(T) == 1) Positive = !Positive;
                if (!Positive) UseNeg[I] = 1;
            }

    TBuilder B{Canvas, {}, 0};
    Result.First = static_cast<int32_t>(Scheme.size());
    const double NotX = X + 90 + RailStep * static_cast<double>(N);
    const double NegRailX = NotX + 70;
    const double Level1X = NegRailX + RailStep * static_cast<double>(N) + 60;
    const double Level2X = Level1X + ColumnStep;
    const double LampX = Level2X + ColumnStep;

    std::vector<int32_t> PosSig(N, -1), NegSig(N, -1);
    for (size_t I = 0; I < N; ++I) {
        const double SY = Y + SourcePitch * static_cast<double>(I);
        const int32_t S = B.Place(std::make_unique<TOnOff>(Table.Inputs[I]), X, SY);
        PosSig[I] = B.Signal(S, X + 60 + RailStep * static_cast<double>(I));
        if (UseNeg[I]) {
            // Below the source's line, so that the line passes over it.
            const int32_t G = B.Negation(Gates, NotX, SY + 30);
            B.Feed(PosSig[I], G, 0);
            NegSig[I] = B.Signal(G, NegRailX + RailStep * static_cast<double>(I));
        }
    }

    double TermY = Y;
    double OutY = Y;
    for (size_t O = 0; O < Table.Outputs.size(); ++O) {
        const TMinimalForm& F = Result.Forms[O];
        // Level one: a gate per term of two or more literals; other terms feed level two directly.
        std::vector<int32_t> Level1;
        const double FirstTermY = TermY;
        bool Constant = false;
        for (const TCube& T : F.Terms) {
            const int32_t L = LiteralCount(T);
            if (L == 0) {
                Constant = true; // a product 1 (a sum 0): the whole output is constant
                break;
            }
            const auto Rail = [&](size_t I, bool Positive) { return Positive ? PosSig[I] : NegSig[I]; };
            if (L == 1) {
                for (size_t I = 0; I < N; ++I) {
                    const uint32_t Bit = 1u << (N - 1 - I);
                    if (!(T.Care & Bit)) continue;
                    const bool Positive = ((T.Value & Bit) != 0) != (Gates != gsAndOr);
                    Level1.push_back(Rail(I, Positive));
                }
                continue;
            }
            const auto [G, Out] =
                B.Gate(Gates != gsNor, Gates != gsAndOr, static_cast<size_t>(L), Level1X, TermY, 0);
            TermY += GatePitch;
            int32_t Pin = 0;
            for (size_t I = 0; I < N; ++I) {
                const uint32_t Bit = 1u << (N - 1 - I);
                if (T.Care & Bit) B.Feed(Rail(I, (T.Value & Bit) != 0), G, Pin++);
            }
            Level1.push_back(Out);
        }
        const double Middle = TermY > FirstTermY ? (FirstTermY + TermY - GatePitch) / 2 : TermY;
        const double GY = std::max(OutY, Middle);
        OutY = GY + GatePitch;
        TermY = std::max(TermY, OutY);
        const int32_t Lamp = B.Place(std::make_unique<TLamp>(Table.Outputs[O].Name), LampX, GY + 5);
        // Constant 1: a negation with its input left open; constant 0: the lamp's input left open.
        const bool One = Pos ? (!Constant && F.Terms.empty()) : Constant;
        if (One) {
            const int32_t G = B.Negation(Gates, Level2X, GY);
            B.Feed(B.Signal(G, 0), Lamp, 0);
            continue;
        }
        if (Constant || Level1.empty()) continue;
        if (Level1.size() == 1 && Gates == gsAndOr) {
            B.Feed(Level1[0], Lamp, 0);
            continue;
        }
        const auto [G, Out] = B.Gate(Gates == gsNand, Gates != gsAndOr, Level1.size(), Level2X, GY, 0);
        for (size_t I = 0; I < Level1.size(); ++I)
            B.Feed(Level1[I], G, static_cast<int32_t>(I));
        B.Feed(Out, Lamp, 0);
    }
    // A rail feeding several inputs gets a node; level-one outputs feed one input each.
    for (TNet& S : B.Signals)
        if (S.NodeX == 0) S.NodeX = ItemAt(S.Item)->OutputX(Canvas, 0) + 20;
    B.Wire();
    Result.Last = static_cast<int32_t>(Scheme.size()) - 1;
    Result.Gates = B.Gates;
    BuildLayers();
    return "Ok";
}

} // namespace kelvo
