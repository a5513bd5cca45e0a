// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/elements/record_fields.h"
#include "core/records/colour_text.h"

using namespace kelvo;

namespace {

struct TColourCase {
    const char* Text;
    int32_t Value;
    const char* Written; // how Value is written back
};

const TColourCase ColourCases[] = {
    {"clRed", 255, "clRed"},
    {"clred", 255, "clRed"},
    {"CLBLUE", 0xFF0000, "clBlue"},
    {"clMoneyGreen", 192 + 220 * 256 + 192 * 65536, "clMoneyGreen"},
    {"clSkyBlue", 166 + 202 * 256 + 240 * 65536, "clSkyBlue"},
    {"clCream", 255 + 251 * 256 + 240 * 65536, "clCream"},
    {"clMedGray", 160 + 160 * 256 + 164 * 65536, "clMedGray"},
    {"clNone", 536870911, "clNone"},
    {"clDefault", 536870912, "clDefault"},
    {"clScrollBar", INT32_MIN, "clScrollBar"},
    {"clMenuBar", INT32_MIN + 30, "clMenuBar"},
    {"clForm", INT32_MIN + 31, "clForm"},
    {"$00123456", 0x123456, "$00123456"},
    {"$123456", 0x123456, "$00123456"},
    {"$0000ff", 255, "clRed"},
    {"$FFFFFFFF", -1, "$FFFFFFFF"},
    {"$000000001", 1, "$00000001"}, // leading zeros do not count towards the 32 bits
    {"$0000000080000000", INT32_MIN, "clScrollBar"},
    {"$F", 15, "$0000000F"},
    {"$80000019", INT32_MIN + 25, "$80000019"}, // no system colour 25
    {"1193046", 0x123456, "$00123456"},
    {"-1", -1, "$FFFFFFFF"},
    {"0", 0, "clBlack"},
};

} // namespace

TEST(ColourText, ReadsNamesHexAndDecimalAndWritesNamesFirst) {
    for (const TColourCase& C : ColourCases) {
        int32_t V = 7;
        ASSERT_TRUE(TryStringToColor(C.Text, V)) << C.Text;
        EXPECT_EQ(V, C.Value) << C.Text;
        EXPECT_EQ(ColorToString(V), C.Written) << C.Text;
    }
}

TEST(ColourText, RefusesOtherTextsAndKeepsTheValue) {
    for (const char* Bad : {"", "$", "$123456789", "$100000000", "$0FFFFFFFF0", "$12G456", "purple",
                            "clReddish", "12a", " clRed", "4294967296", "0x10"}) {
        int32_t V = 77;
        EXPECT_FALSE(TryStringToColor(Bad, V)) << Bad;
        EXPECT_EQ(V, 77) << Bad;
    }
}

// Every name reads to a value that is written back as the same name: the table has no
// misspelt entry and no two entries share a value.
TEST(ColourText, EveryTableNameRoundTrips) {
    const char* Names[] = {"clBlack",
                           "clMaroon",
                           "clGreen",
                           "clOlive",
                           "clNavy",
                           "clPurple",
                           "clTeal",
                           "clGray",
                           "clSilver",
                           "clRed",
                           "clLime",
                           "clYellow",
                           "clBlue",
                           "clFuchsia",
                           "clAqua",
                           "clWhite",
                           "clMoneyGreen",
                           "clSkyBlue",
                           "clCream",
                           "clMedGray",
                           "clNone",
                           "clDefault",
                           "clScrollBar",
                           "clBackground",
                           "clActiveCaption",
                           "clInactiveCaption",
                           "clMenu",
                           "clMenuBar",
                           "clMenuHighlight",
                           "clMenuText",
                           "clWindow",
                           "clWindowFrame",
                           "clWindowText",
                           "clCaptionText",
                           "clActiveBorder",
                           "clInactiveBorder",
                           "clAppWorkspace",
                           "clHighlight",
                           "clHighlightText",
                           "clBtnFace",
                           "clBtnShadow",
                           "clGrayText",
                           "clBtnText",
                           "clInactiveCaptionText",
                           "clBtnHighlight",
                           "cl3DDkShadow",
                           "cl3DLight",
                           "clInfoText",
                           "clInfoBk",
                           "clHotLight",
                           "clGradientActiveCaption",
                           "clGradientInactiveCaption",
                           "clForm"};
    for (const char* N : Names) {
        int32_t V = 0;
        ASSERT_TRUE(TryStringToColor(N, V)) << N;
        EXPECT_EQ(ColorToString(V), N);
    }
    int32_t V = 0;
    ASSERT_TRUE(TryStringToColor("clOlive", V));
    EXPECT_EQ(V, 128 + 128 * 256);
    ASSERT_TRUE(TryStringToColor("clInfoBk", V));
    EXPECT_EQ(static_cast<uint32_t>(V), 2147483648u + 24);
}

// The colour field of a record answers as every other parser does: "Ok" or the error text.
TEST(ReadColorTest, AnswersOkOrTheErrorText) {
    struct TCase {
        const char* Record;
        const char* Answer;
        int32_t Color;
        const char* Rest;
    } Cases[] = {
        {"Color=clRed; rest", "Ok", 255, " rest"},
        {"Color=$00FF0000; x", "Ok", 0xFF0000, " x"},
        {"Color=clNoSuch; x", "P: Invalid color clNoSuch", -1, nullptr},
        {"no field here", "P: Unknown error", -1, nullptr},
    };
    for (const TCase& C : Cases) {
        std::string S = C.Record;
        int32_t Color = -1;
        EXPECT_EQ(ReadColor(S, Color, "P"), C.Answer) << C.Record;
        if (C.Rest) {
            EXPECT_EQ(Color, C.Color) << C.Record;
            EXPECT_EQ(S, C.Rest) << C.Record;
        }
    }
}
