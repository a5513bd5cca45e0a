// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "bit_source.h"
#include "core/elements/counter.h"
#include "core/elements/item_factory.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

class CounterTest : public CoreTest {
  protected:
    // A counter with C and R driven by a source and all four outputs connected.
    void SetUp() override {
        CoreTest::SetUp();
        AddItem(std::make_unique<TCounter>(""));
        Cnt = static_cast<TCounter*>(Scheme[0].get());
        Src = &Drive(0, 0, 2);
        Sink(0, 0, 4);
        StartProcess();
    }
    // One pass with the given C and R; answers the count read back from the outputs.
    int Pass(int C, int R) {
        Src->Outputs[0].Value = C;
        Src->Outputs[1].Value = R;
        EXPECT_EQ(ProcessItems(), psDone);
        int N = 0;
        for (int I = 0; I < 4; ++I)
            N += Cnt->Outputs[I].Value == 1 ? 1 << I : 0;
        EXPECT_EQ(N, Cnt->Value);
        return N;
    }
    TCounter* Cnt = nullptr;
    TBitSource* Src = nullptr;
};

struct TCounterCase {
    const char* Name;
    std::vector<int> C, R, Counts;
};

TEST_F(CounterTest, CountsRisingEdgesWithResetPriority) {
    const TCounterCase Cases[] = {
        {"held clock counts once", {0, 1, 1, 0, 1}, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 2}},
        {"clock 1 in the first pass is an edge", {1, 1, 0}, {0, 0, 0}, {1, 1, 1}},
        {"reset clears and swallows the edge",
         {0, 1, 0, 1, 1, 0, 1},
         {0, 0, 0, 1, 0, 0, 0},
         {0, 1, 1, 0, 0, 0, 1}},
        {"reset held while counting", {1, 0, 1, 0, 1}, {1, 1, 1, 0, 0}, {0, 0, 0, 0, 1}},
    };
    for (const TCounterCase& K : Cases) {
        StartProcess();
        for (size_t P = 0; P < K.C.size(); ++P)
            EXPECT_EQ(Pass(K.C[P], K.R[P]), K.Counts[P]) << K.Name << ", pass " << P;
    }
}

TEST_F(CounterTest, WrapsFromFifteenToZero) {
    for (int N = 1; N <= 15; ++N) {
        Pass(1, 0);
        Pass(0, 0);
    }
    EXPECT_EQ(Cnt->Value, 15);
    EXPECT_EQ(Pass(1, 0), 0);
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(Cnt->Outputs[I].Value, 0);
    Pass(0, 0);
    EXPECT_EQ(Pass(1, 0), 1);
}

TEST_F(CounterTest, UnconnectedOutputKeepsItsValue) {
    Scheme[2]->Inputs[2].FromItem = Scheme[2]->Inputs[2].FromOutput = -1;
    Cnt->Outputs[2].ToItem = Cnt->Outputs[2].ToInput = -1;
    Cnt->Outputs[2].Value = 0.7;
    for (int C : {1, 0, 1, 0, 1, 0, 1, 0, 1}) { // counts to 5 = 0101
        Src->Outputs[0].Value = C;
        ASSERT_EQ(ProcessItems(), psDone);
    }
    EXPECT_EQ(Cnt->Value, 5);
    EXPECT_EQ(Cnt->Outputs[0].Value, 1);
    EXPECT_EQ(Cnt->Outputs[1].Value, 0);
    EXPECT_EQ(Cnt->Outputs[2].Value, 0.7);
    EXPECT_EQ(Cnt->Outputs[3].Value, 0);
}

TEST_F(CounterTest, StartClearsCountAndEdgeMemoryButNotInputs) {
    Pass(1, 0);
    Pass(0, 0);
    Pass(1, 0);
    ASSERT_EQ(Cnt->Value, 2);
    StartProcess();
    EXPECT_EQ(Cnt->Value, 0);
    EXPECT_EQ(Cnt->PreviousCState, 0);
    EXPECT_EQ(Cnt->Inputs[0].Value, 1); // pulled again in the next pass, not cleared here
    EXPECT_EQ(Pass(1, 0), 1);           // C still 1, but the edge memory was cleared
}

TEST_F(CounterTest, DrawsBodyColumnsAndCaption) {
    TCounter C("");
    C.SetX(10);
    C.SetY(20);
    TRecordingCanvas Canvas;
    C.Draw(Canvas);
    ASSERT_GE(Canvas.Calls.size(), 4u);
    EXPECT_EQ(Canvas.Calls[0], "Rectangle 10,20-60,100 pen=0/1 brush=16777215");
    EXPECT_EQ(Canvas.Calls[1], "Line 22,20-22,100 pen=0/1");
    EXPECT_EQ(Canvas.Calls[2], "Line 48,20-48,100 pen=0/1");
    EXPECT_EQ(Canvas.Calls[3], "Text 27,23 \"СТ\" size=10 color=0");
    // Pin names inside the body: C, R at the left, 1 .. 8 at the right.
    EXPECT_EQ(Canvas.Matching("Text 12,").size(), 2u);

    C.Selected = true;
    Scale = 2;
    TRecordingCanvas Red;
    C.Draw(Red);
    ASSERT_GE(Red.Calls.size(), 4u);
    EXPECT_EQ(Red.Calls[0], "Rectangle 20,40-120,200 pen=255/1 brush=16777215");
    EXPECT_EQ(Red.Calls[1], "Line 44,40-44,200 pen=255/1");
    EXPECT_EQ(Red.Calls[2], "Line 96,40-96,200 pen=255/1");
    EXPECT_EQ(Red.Calls[3], "Text 54,46 \"СТ\" size=20 color=255");
}

// The record keeps no count: a counter read back starts from 0.
TEST_F(CounterTest, ARecordReadsWithTheCountAtZero) {
    const std::string Rec =
        "\"cnt\": x=0.5; y=7; Inputs:(\"C\", 1, 3, 0), (\"R\", 0, -1, -1); "
        "Outputs:(\"1\", 1, 4, 0), (\"2\", 0, -1, -1), (\"4\", 0, -1, -1), (\"8\", 1, 5, 2)";
    TCounter C("");
    std::string S = Rec;
    ASSERT_EQ(C.GetFromString(S), "Ok");
    EXPECT_EQ(C.Value, 0);
}

TEST_F(CounterTest, ManyOutputsFromARecordDoNotOverflow) {
    TCounter C("");
    std::string Outs;
    for (int I = 0; I < 40; ++I)
        Outs += std::string(I ? ", " : "") + "(\"\", 0, 9, 0)";
    std::string S = "\"\": x=0; y=0; Inputs:(\"C\", 0, -1, -1), (\"R\", 0, -1, -1); Outputs:" + Outs;
    ASSERT_EQ(C.GetFromString(S), "Ok");
    C.Value = 100;
    C.Inputs[0].Value = 1;
    ASSERT_EQ(C.Calculate(), psDone);
    EXPECT_EQ(C.Value, 101); // keeps counting instead of wrapping at once
    EXPECT_EQ(C.Outputs[0].Value, 1);
    EXPECT_EQ(C.Outputs[2].Value, 1);
    EXPECT_EQ(C.Outputs[39].Value, 0);
}

} // namespace
} // namespace kelvo::test
