// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/elements/generator.h"
#include "core/elements/item_factory.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class GeneratorTest : public CoreTest {
  protected:
    TGenerator* Add(double Freq) {
        auto G = std::make_unique<TGenerator>("");
        G->Freq = Freq;
        TGenerator* P = G.get();
        AddItem(std::move(G));
        return P;
    }
    // The output after each of N passes, as a string of digits.
    static std::string Run(TGenerator* G, int N) {
        std::string R;
        for (int I = 0; I < N; ++I) {
            ClearProcessedFlags();
            EXPECT_EQ(ProcessItems(), psDone);
            R += G->Outputs[0].Value == 1 ? '1' : (G->Outputs[0].Value == 0 ? '0' : '?');
        }
        return R;
    }
};

struct TWaveCase {
    double Freq;
    std::string Wave;
};

} // namespace

TEST_F(GeneratorTest, WaveOverPassesFollowsFrequency) {
    const TWaveCase Cases[] = {
        {5, "0101010101"},
        // The tenth sum of 0.1 stays just below 1: the period is eleven passes.
        {1, "00000111111"
            "00000111111"
            "0"},
        {0.5, "0000000000"
              "1111111111"
              "0000000000"},
        {10, "11111"},
        {-1, "11111"},
        {2.5, "00111"
              "00111"},
    };
    for (const TWaveCase& C : Cases) {
        ResetGlobals();
        TGenerator* G = Add(C.Freq);
        StartProcess();
        EXPECT_EQ(Run(G, static_cast<int>(C.Wave.size())), C.Wave) << "Freq " << C.Freq;
    }
}

// The step as the rule states it, in extended precision throughout.
static double PlainStep(double& T, double Freq) {
    T = static_cast<double>(static_cast<long double>(T) + 0.1L);
    const long double Period = 1.0L / static_cast<long double>(Freq);
    const double V = (2.0L * T - Period < 1e-7L) ? 0 : 1;
    if (T >= Period) T = 0;
    return V;
}

// The step decides its tests on the double time against two points found once per frequency;
// it must agree with the rule at every pass, for frequencies of every size and sign, at times
// that fall just beside those points, and when the frequency changes during a run.
TEST_F(GeneratorTest, StepAgreesWithThePlainRule) {
    std::vector<double> Freqs = {1,
                                 2,
                                 3,
                                 4,
                                 5,
                                 7,
                                 10,
                                 2.5,
                                 0.5,
                                 0.3,
                                 0.7,
                                 1e-3,
                                 1e6,
                                 -1,
                                 -2.5,
                                 1e-300,
                                 1e300,
                                 5e-324,
                                 -5e-324,
                                 1.0 / 3,
                                 10.0 / 3,
                                 0.1,
                                 0.2,
                                 9.999999,
                                 4.0000001,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 Random(7);
    std::uniform_real_distribution<double> Log(-3, 2);
    for (int I = 0; I < 300; ++I)
        Freqs.push_back(std::pow(10.0, Log(Random)));
    for (double Freq : Freqs) {
        TGenerator G("");
        G.Freq = Freq;
        double T = 0;
        for (int Pass = 0; Pass < 400; ++Pass) {
            if (Pass == 200) { // a time just beside the point where the output turns to 1
                const long double P = 1.0L / static_cast<long double>(Freq);
                T = std::nextafter(static_cast<double>((P + 1e-7L) / 2 - 0.1L), 0.0);
                G.T = T;
            }
            const double Want = PlainStep(T, Freq);
            double Out = -1;
            ASSERT_TRUE(GeneratorStep(G, Out));
            ASSERT_EQ(Out, Want) << "Freq " << Freq << " pass " << Pass;
            ASSERT_EQ(std::bit_cast<uint64_t>(G.T), std::bit_cast<uint64_t>(T)) << "Freq " << Freq;
        }
    }
    // Times a few steps of a double either side of both points (where the time moves in steps of
    // about its own size, that is for periods well above 0.1).
    for (double Freq : Freqs) {
        const long double P = 1.0L / static_cast<long double>(Freq);
        if (!(P > 0.5L && P < 1e12L)) continue;
        for (const double Point : {static_cast<double>((P + 1e-7L) / 2), static_cast<double>(P)}) {
            double Near = Point;
            for (int D = 0; D < 40; ++D)
                Near = std::nextafter(Near, 0.0);
            for (int D = -40; D <= 40; ++D, Near = std::nextafter(Near, 1e300)) {
                TGenerator G("");
                G.Freq = Freq;
                double T = static_cast<double>(static_cast<long double>(Near) - 0.1L);
                G.T = T;
                const double Want = PlainStep(T, Freq);
                double Out = -1;
                ASSERT_TRUE(GeneratorStep(G, Out));
                ASSERT_EQ(Out, Want) << "Freq " << Freq << " step " << D;
                ASSERT_EQ(G.T, T) << "Freq " << Freq << " step " << D;
            }
        }
    }
    // The frequency changed in the middle of a period.
    TGenerator G("");
    double T = 0;
    for (int Pass = 0; Pass < 600; ++Pass) {
        G.Freq = Pass < 150 ? 0.9 : Pass < 300 ? 3.3 : 0.45;
        const double Want = PlainStep(T, G.Freq);
        double Out = -1;
        ASSERT_TRUE(GeneratorStep(G, Out));
        ASSERT_EQ(Out, Want) << "pass " << Pass;
        ASSERT_EQ(G.T, T);
    }
}

TEST_F(GeneratorTest, StartRestartsThePeriod) {
    TGenerator* G = Add(0.5);
    StartProcess();
    EXPECT_EQ(Run(G, 13), "0000000000111");
    StartProcess();
    StartProcess();
    EXPECT_EQ(Run(G, 11), "00000000001");
}

TEST_F(GeneratorTest, ZeroFrequencyFailsThePass) {
    Add(0);
    StartProcess();
    ClearProcessedFlags();
    EXPECT_EQ(ProcessItems(), psError);
}

// Its record round-trips as a row of the kind table; here the fields read back.
TEST_F(GeneratorTest, ARecordGivesBackItsFrequencyAndNoInputs) {
    auto G = std::make_unique<TGenerator>("");
    G->ItemName = "clk";
    G->Freq = 0.25;
    G->Outputs[0] = {"", 1, 4, 0};
    std::string Rec = G->AsString();
    auto Back = CreateItem("Generator");
    ASSERT_TRUE(Back);
    std::string S = Rec.substr(Rec.find(' ') + 1);
    ASSERT_EQ(Back->GetFromString(S), "Ok");
    EXPECT_TRUE(Back->Inputs.empty());
    EXPECT_EQ(dynamic_cast<TGenerator&>(*Back).Freq, 0.25);
}

TEST_F(GeneratorTest, BadNumberAnswersItsText) {
    for (std::string S : {"\"\": x=1; y=2; Freq=x; Outputs:(\"\", 0, -1, -1)",
                          "\"\": x=a; y=2; Freq=1; Outputs:", "\"\": x=1; y=2; Freq=1"}) {
        TGenerator G("");
        EXPECT_EQ(G.GetFromString(S), "TGenerator.GetFromString: Unksnow error");
    }
}

TEST_F(GeneratorTest, DrawsBodyAndSquareWave) {
    TGenerator G("");
    G.SetX(10);
    G.SetY(20);
    Scale = 2;
    TRecordingCanvas C;
    G.Draw(C);
    auto Lines = C.Matching("Line");
    ASSERT_GE(C.Calls.size(), 7u);
    EXPECT_EQ(C.Calls[0], "Rectangle 20,40-100,140 pen=0/1 brush=16777215");
    // rCY = 40 + 50; the glyph starts half a segment below it.
    const char* Glyph[] = {"Line 30,100-50,100", "Line 50,100-50,80", "Line 50,80-70,80", "Line 70,80-70,100",
                           "Line 70,100-90,100"};
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(C.Calls[1 + I].rfind(Glyph[I], 0), 0u) << C.Calls[1 + I];
}
