#include <string>

#include "core/elements/generator.h"
#include "core/item_factory.h"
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

TEST_F(GeneratorTest, RecordRoundTripsAndHasNoInputList) {
    auto G = std::make_unique<TGenerator>("");
    G->SetX(20);
    G->SetY(30);
    EXPECT_EQ(G->AsString(), "Generator \"\": x=20; y=30; Freq=5; Outputs:(\"\", 0, -1, -1)");
    G->ItemName = "clk";
    G->Freq = 0.25;
    G->Outputs[0] = {"", 1, 4, 0};
    std::string Rec = G->AsString();
    auto Back = CreateItem("Generator");
    ASSERT_TRUE(Back);
    std::string S = Rec.substr(Rec.find(' ') + 1);
    ASSERT_EQ(Back->GetFromString(S), "Ok");
    EXPECT_EQ(Back->AsString(), Rec);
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
