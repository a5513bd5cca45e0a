// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/elements/item_factory.h"
#include "core/elements/text.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

class TextTest : public CoreTest {};

TEST_F(TextTest, DrawsItsTextInColourAndZoomedSize) {
    TText T("");
    T.SetX(20);
    T.SetY(30);
    TRecordingCanvas C;
    T.Draw(C);
    EXPECT_EQ(C.Calls, (std::vector<std::string>{"Text 20,30 \"Текст\" size=10 color=0"}));
    EXPECT_EQ(C.Brush.Style, TBrushStyle::Clear);

    struct Case {
        double Scale;
        bool Selected;
        std::string Call;
    };
    T.Color = 0x123456;
    T.FontSize = 15;
    const Case Cases[] = {
        {2, false, "Text 40,60 \"Текст\" size=30 color=1193046"},
        {0.5, true, "Text 10,15 \"Текст\" size=8 color=255"}, // 7.5 rounds to even
        {0.1, false, "Text 2,3 \"Текст\" size=2 color=1193046"},
    };
    for (const Case& K : Cases) {
        Scale = K.Scale;
        T.Selected = K.Selected;
        TRecordingCanvas R;
        T.Draw(R);
        EXPECT_EQ(R.Calls, std::vector<std::string>{K.Call});
    }
}

TEST_F(TextTest, BodyIsMeasuredInTheLabelsOwnFont) {
    TText T("");
    TRecordingCanvas C; // width: half the size per character; height: the size
    C.Font.Size = 40;
    EXPECT_EQ(T.Width(C), 25);
    EXPECT_EQ(T.Height(C), 10);
    EXPECT_EQ(C.Font.Size, 40); // the canvas keeps its font
    T.FontSize = 20;
    Scale = 3; // the body is in scheme units, whatever the zoom
    EXPECT_EQ(T.Width(C), 50);
    T.Value.clear();
    EXPECT_EQ(T.Width(C), 10);
    EXPECT_EQ(T.Height(C), 20);
    EXPECT_EQ(T.MouseOnPart(C, 5, 5), 0);
    EXPECT_EQ(T.InputX(C, 0), T.GetX());
    EXPECT_EQ(T.OutputX(C, 3), T.GetX());
}

TEST_F(TextTest, LivesOnTheTextLayerAndIsAlwaysDone) {
    auto Item = CreateItem("Text");
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->ItemType(), "TText");
    int32_t I = AddItem(std::move(Item));
    EXPECT_EQ(Layers[LTText], (TItemsIndexes{I}));
    EXPECT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[0]->ProcessState, psDone);
}

// Its record round-trips as a row of the kind table; here a text holding the record's separators.
TEST_F(TextTest, SeparatorsInTheTextComeBackAsText) {
    FileVersion = "2.0";
    TText T("");
    T.SetX(20);
    T.SetY(30);
    T.Value = "a=b; c";
    T.Color = 0x00123456;
    T.FontSize = -3;
    EXPECT_EQ(T.AsString(), "Text \"\": x=20; y=30; FontSize=-3; Color=$00123456; Value=a=b; c");
    TText L("");
    std::string S = T.AsString().substr(5);
    ASSERT_EQ(L.GetFromString(S), "Ok");
    EXPECT_EQ(L.Value, "a=b; c");
    EXPECT_TRUE(S.empty());
}

TEST_F(TextTest, OlderLayoutsFollowTheFileVersion) {
    struct Case {
        std::string Version, Record, Answer, Value;
        int32_t FontSize, Color;
        double X;
    };
    const Case Cases[] = {
        {"2.0", "\"\": x=4; y=5; FontSize=12; Color=$000000FF; Value=hi", "Ok", "hi", 12, 255, 4},
        {"1.1", "\"\": x=4; y=5; FontSize=12; Color=clNavy; Value=hi", "Ok", "hi", 12, 128 << 16, 4},
        {"1.0", "\"\": x=4; y=5; FontSize=12; Value=старый", "Ok", "старый", 12, 0, 4},
        {"0.9", "\"\": x=4; y=5; FontSize=12; Value=hi", "Ok", "Текст", 10, 0, 0},
        {"", "\"\": x=4; y=5; FontSize=12; Value=hi", "Ok", "Текст", 10, 0, 0},
        {"2.0", "\"\": x=4; y=5; FontSize=big; Color=clRed; Value=hi",
         "TText.GetFromString 1.1: Unknown error", "Текст", 0, 0, 4},
        {"1.0", "\"\": x=4; y=five; FontSize=12; Value=hi", "TText.GetFromString 1.0: Unknown Error", "Текст",
         10, 0, 4},
        {"2.0", "\"\": x=4; y=5; FontSize=12; Color=rose; Value=hi",
         "TText.GetFromString 1.1: Invalid color rose", "Текст", 12, 0, 4},
    };
    for (const Case& K : Cases) {
        FileVersion = K.Version;
        TText T("");
        std::string S = K.Record;
        EXPECT_EQ(T.GetFromString(S), K.Answer) << K.Version << " " << K.Record;
        EXPECT_EQ(T.Value, K.Value) << K.Record;
        EXPECT_EQ(T.FontSize, K.FontSize) << K.Record;
        EXPECT_EQ(T.Color, K.Color) << K.Record;
        EXPECT_EQ(T.GetX(), K.X) << K.Record;
    }
}

} // namespace
} // namespace kelvo::test
