// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bit_source.h"
#include "core/elements/indicator7.h"
#include "core/elements/item_factory.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

class Indicator7Test : public CoreTest {};

// The segment lines of a body at (0, 0) on zoom 1, lit segments drawn with pen width 4.
const std::map<char, std::string> SegmentLines{
    {'a', "Line 17,6-31,6"},   {'b', "Line 34,9-34,22"}, {'c', "Line 34,28-34,41"}, {'d', "Line 17,44-31,44"},
    {'e', "Line 14,28-14,41"}, {'f', "Line 14,9-14,22"}, {'g', "Line 17,25-31,25"},
};

// Lit segments of the lines drawn in the indicator's segment colour.
std::string LitSegments(const TRecordingCanvas& C, int32_t Color) {
    std::set<char> Lit;
    const std::string Pen = " pen=" + std::to_string(Color) + "/";
    for (const std::string& Call : C.Matching("Line ")) {
        size_t P = Call.find(Pen);
        if (P == std::string::npos) continue;
        std::string Geometry = Call.substr(0, P);
        for (const auto& [Seg, Line] : SegmentLines)
            if (Line == Geometry) Lit.insert(Seg);
    }
    return std::string(Lit.begin(), Lit.end());
}

TEST_F(Indicator7Test, ShowsEveryHexDigit) {
    const char* Expected[16] = {"abcdef",  "bc",     "abdeg",  "abcdg", "bcfg", "acdfg", "acdefg", "abc",
                                "abcdefg", "abcdfg", "abcefg", "cdefg", "adef", "bcdeg", "adefg",  "aefg"};
    int32_t I = AddItem(std::make_unique<TIndicator7>(""));
    auto& Ind = static_cast<TIndicator7&>(*Scheme[0]);
    TBitSource& Src = Drive(I, 0, 4);
    for (int Digit = 0; Digit < 16; ++Digit) {
        Src.SetBits(Digit);
        ASSERT_EQ(ProcessItems(), psDone);
        TRecordingCanvas C;
        Ind.Draw(C);
        EXPECT_EQ(LitSegments(C, 32768), Expected[Digit]) << "digit " << Digit;
    }
}

TEST_F(Indicator7Test, InputsBelowLogicalOneAndUnconnectedShowZero) {
    int32_t I = AddItem(std::make_unique<TIndicator7>(""));
    auto& Ind = static_cast<TIndicator7&>(*Scheme[0]);
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Ind.Digit(), 0);
    TBitSource& Src = Drive(I, 0, 4);
    Src.SetBits(0b0101);
    Src.Outputs[1].Value = 0.5;
    Src.Outputs[3].Value = 0.50000000001;
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Ind.Digit(), 0b1101);
}

TEST_F(Indicator7Test, MoreThanFourInputsShowTheLowFourBits) {
    FileVersion = "2.0";
    TIndicator7 Ind("");
    std::string S = "\"\": x=0; y=0; Color=clGreen; Inputs:(\"1\", 1, -1, -1), (\"2\", 0, -1, -1), "
                    "(\"4\", 1, -1, -1), (\"8\", 0, -1, -1), (\"16\", 1, -1, -1); Outputs:";
    ASSERT_EQ(Ind.GetFromString(S), "Ok");
    ASSERT_EQ(Ind.Inputs.size(), 5u);
    EXPECT_EQ(Ind.Digit(), 5);
    TRecordingCanvas C;
    Ind.Draw(C); // 21 has no pattern; drawing must stay inside the table
    EXPECT_EQ(LitSegments(C, 32768), "acdfg");
}

TEST_F(Indicator7Test, PenWidthFollowsZoomButNeverDropsBelowOne) {
    TIndicator7 Ind("");
    Ind.Color = 255 * 256;   // clLime, to tell segment lines from the frame
    Ind.Inputs[0].Value = 1; // digit 1: segments b and c
    struct Case {
        double Scale;
        int Width;
    };
    for (Case K : {Case{0.1, 1}, Case{0.25, 1}, Case{1, 4}, Case{2, 8}}) {
        Scale = K.Scale;
        TRecordingCanvas C;
        Ind.Draw(C);
        int Seen = 0;
        for (const std::string& L : C.Matching("Line "))
            if (L.find("pen=65280/") != std::string::npos) {
                EXPECT_NE(L.find("pen=65280/" + std::to_string(K.Width)), std::string::npos) << L;
                ++Seen;
            }
        EXPECT_EQ(Seen, 2) << "scale " << K.Scale;
    }
    Scale = 2;
    TRecordingCanvas C;
    Ind.Draw(C);
    // b at zoom 2: x = 68, from y 18 to the middle (50) less 6.
    EXPECT_EQ(C.Matching("Line 68,18-68,44").size(), 1u);
    EXPECT_EQ(C.Calls.front(), "Rectangle 0,0-80,100 pen=0/1 brush=16777215");
}

TEST_F(Indicator7Test, SelectedFrameIsRed) {
    TIndicator7 Ind("");
    Ind.Selected = true;
    Ind.SetX(10);
    Ind.SetY(20);
    TRecordingCanvas C;
    Ind.Draw(C);
    EXPECT_EQ(C.Calls.front(), "Rectangle 10,20-50,70 pen=255/1 brush=16777215");
}

// Its record round-trips as a row of the kind table; here what the kind table does not see.
TEST_F(Indicator7Test, IsDrawnWithTheItemsAndReadsAColourNameInAnyCase) {
    FileVersion = "2.0";
    auto Item = CreateItem("Indicator7");
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->ItemType(), "TIndicator7");
    EXPECT_EQ(Item->Layer(), LTItems);
    TIndicator7 Ind("");
    std::string S = "\"\": x=0; y=0; Color=clred; Inputs:; Outputs:";
    ASSERT_EQ(Ind.GetFromString(S), "Ok");
    EXPECT_EQ(Ind.Color, 255);
}

TEST_F(Indicator7Test, BadRecordsAnswerTheirErrors) {
    FileVersion = "2.0";
    struct Case {
        std::string Record, Answer;
    };
    const Case Cases[] = {
        {"\"\": x=a; y=0; Color=clRed; Inputs:; Outputs:", "TIndicator7.GetFromString: Unknown error"},
        {"\"\": x=0; y=0; Color=greenish; Inputs:; Outputs:",
         "TIndicator7.GetFromString: Invalid color greenish"},
        {"\"\": x=0; y=0; Color=clRed; Inputs:(\"1\", 0, -1, -1; Outputs:", "\")\" not found in -1"},
        {"\"\" x=0;", "\": \" absent in  x=0;"},
    };
    for (const Case& K : Cases) {
        TIndicator7 Ind("");
        std::string S = K.Record;
        EXPECT_EQ(Ind.GetFromString(S), K.Answer) << K.Record;
    }
}

} // namespace
} // namespace kelvo::test
