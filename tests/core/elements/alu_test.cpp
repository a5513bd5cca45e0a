// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "bit_source.h"
#include "core/elements/alu.h"
#include "core/elements/item_factory.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

struct TAluCase {
    int A, B, S;
    bool MConnected;
    const char* F; // F0..F3, or "err" for a failing pass
    int P, M;
};

std::ostream& operator<<(std::ostream& O, const TAluCase& K) {
    return O << "A=" << K.A << " B=" << K.B << " S=" << K.S << (K.MConnected ? "" : " M unconnected");
}

class AluTruthTable : public CoreTest, public ::testing::WithParamInterface<TAluCase> {};

TEST_P(AluTruthTable, ComputesResultAndFlags) {
    const TAluCase& K = GetParam();
    AddItem(std::make_unique<TALU>(""));
    TItem& Alu = *Scheme[0];
    Drive(0, 0, 12).SetBits(K.A | K.B << 4 | K.S << 8);
    Sink(0, 0, K.MConnected ? 6 : 5);
    for (TOutput& O : Alu.Outputs)
        O.Value = 0.25; // tells unwritten outputs apart
    StartProcess();
    if (std::string(K.F) == "err") {
        EXPECT_EQ(ProcessItems(), psError);
        EXPECT_EQ(Alu.ProcessState, psError);
        for (TOutput& O : Alu.Outputs)
            EXPECT_EQ(O.Value, 0.25);
        return;
    }
    ASSERT_EQ(ProcessItems(), psDone);
    std::string F;
    for (int I = 0; I < 4; ++I)
        F += Alu.Outputs[I].Value == 1 ? '1' : Alu.Outputs[I].Value == 0 ? '0' : '?';
    EXPECT_EQ(F, K.F);
    EXPECT_EQ(Alu.Outputs[4].Value, K.P);
    EXPECT_EQ(Alu.Outputs[5].Value, K.MConnected ? K.M : 0.25);
}

// F is written F0 first.
INSTANTIATE_TEST_SUITE_P(AllCodes, AluTruthTable,
                         ::testing::Values(
                             // addition
                             TAluCase{3, 4, 0, true, "1110", 0, 0}, TAluCase{9, 8, 0, true, "1000", 1, 0},
                             TAluCase{15, 15, 0, true, "0111", 1, 0}, TAluCase{0, 0, 0, true, "0000", 0, 0},
                             // subtraction
                             TAluCase{5, 3, 1, true, "0100", 0, 0}, TAluCase{3, 5, 1, true, "0100", 0, 1},
                             TAluCase{3, 5, 1, false, "0000", 0, 0}, TAluCase{0, 15, 1, true, "1111", 0, 1},
                             TAluCase{0, 15, 1, false, "0000", 0, 0}, TAluCase{7, 7, 1, true, "0000", 0, 0},
                             // multiplication
                             TAluCase{3, 4, 2, true, "0011", 0, 0}, TAluCase{15, 15, 2, true, "1000", 1, 0},
                             TAluCase{4, 4, 2, true, "0000", 1, 0}, TAluCase{5, 0, 2, true, "0000", 0, 0},
                             // division, by zero included
                             TAluCase{7, 2, 3, true, "1100", 0, 0}, TAluCase{15, 4, 3, true, "1100", 0, 0},
                             TAluCase{0, 5, 3, true, "0000", 0, 0}, TAluCase{15, 1, 3, true, "1111", 0, 0},
                             TAluCase{4, 0, 3, true, "err", 0, 0}, TAluCase{0, 0, 3, false, "err", 0, 0},
                             // unused codes give 0
                             TAluCase{9, 8, 4, true, "0000", 0, 0}, TAluCase{9, 8, 5, true, "0000", 0, 0},
                             TAluCase{15, 15, 15, true, "0000", 0, 0}));

class AluTest : public CoreTest {};

TEST_F(AluTest, HalfValuesCountAsZeroAndUnconnectedOutputsKeepTheirValues) {
    AddItem(std::make_unique<TALU>(""));
    TItem& Alu = *Scheme[0];
    TBitSource& Src = Drive(0, 0, 12);
    Src.SetBits(3 | 1 << 4);    // A = 3, B = 1, S = 0
    Src.Outputs[1].Value = 0.5; // A1 reads 0: A = 1
    Sink(0, 1, 1);              // only F1 connected
    Alu.Outputs[0].Value = 0.25;
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Alu.Outputs[1].Value, 1); // 1 + 1 = 2
    EXPECT_EQ(Alu.Outputs[0].Value, 0.25);
}

TEST_F(AluTest, DrawsBodyColumnsAndCaption) {
    TALU A("");
    A.SetX(10);
    A.SetY(20);
    TRecordingCanvas C;
    A.Draw(C);
    ASSERT_GE(C.Calls.size(), 4u);
    EXPECT_EQ(C.Calls[0], "Rectangle 10,20-80,200 pen=0/1 brush=16777215");
    EXPECT_EQ(C.Calls[1], "Line 28,20-28,200 pen=0/1");
    EXPECT_EQ(C.Calls[2], "Line 62,20-62,200 pen=0/1");
    EXPECT_EQ(C.Calls[3], "Text 34,23 \"ALU\" size=10 color=0");
    EXPECT_EQ(C.Matching("Line 0,").size(), 12u); // twelve input pins

    A.Selected = true;
    Scale = 0.5;
    TRecordingCanvas Red;
    A.Draw(Red);
    ASSERT_GE(Red.Calls.size(), 4u);
    EXPECT_EQ(Red.Calls[0], "Rectangle 5,10-40,100 pen=255/1 brush=16777215");
    EXPECT_EQ(Red.Calls[1], "Line 14,10-14,100 pen=255/1");         // 5 + 9
    EXPECT_EQ(Red.Calls[2], "Line 31,10-31,100 pen=255/1");         // 5 + 26
    EXPECT_EQ(Red.Calls[3], "Text 17,12 \"ALU\" size=5 color=255"); // 1.5 rounds to 2
}

TEST_F(AluTest, RecordWithTooFewPinsFailsThePassInsteadOfReadingPastThem) {
    AddItem(std::make_unique<TALU>(""));
    std::string S = "\"\": x=0; y=0; Inputs:(\"A0\", 0, -1, -1); Outputs:";
    ASSERT_EQ(Scheme[0]->GetFromString(S), "Ok");
    EXPECT_EQ(ProcessItems(), psError);
}

} // namespace
} // namespace kelvo::test
