// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/item_factory.h"
#include "core/elements/lamp.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The texts drawn, without the empty label of the input pin.
std::vector<std::string> Texts(const TRecordingCanvas& C) {
    std::vector<std::string> R;
    for (const std::string& T : C.Matching("Text"))
        if (T.find(" \"\" ") == std::string::npos) R.push_back(T);
    return R;
}

class LampTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        FileVersion = "2.0";
    }
    static std::string Parse(TLamp& L, std::string S) { return L.GetFromString(S); }
};

} // namespace

TEST_F(LampTest, FillsOnlyAtLogicalOne) {
    const struct {
        double In;
        int32_t Brush;
    } Cases[] = {{0, clWhite}, {0.5, clWhite}, {0.50000000001, 0x123456}, {1, 0x123456}, {-3, clWhite}};
    TLamp L("");
    L.SetX(20);
    L.SetY(30);
    L.Color = 0x123456;
    for (const auto& C : Cases) {
        L.Inputs[0].Value = C.In;
        TRecordingCanvas Canvas;
        L.Draw(Canvas);
        auto E = Canvas.Matching("Ellipse");
        ASSERT_EQ(E.size(), 1u);
        EXPECT_EQ(E[0], "Ellipse 40,50 r=20,20 pen=0/1 brush=" + std::to_string(C.Brush)) << C.In;
        EXPECT_EQ(Texts(Canvas).size(), 0u);
    }
}

// Off, a lamp with a text shows its outline and the text in grey; lit, it fills with its colour
// as a lamp without text does, the text in black or white, whichever stands out on it.
TEST_F(LampTest, TextShowsOffAndLitTheLampFills) {
    TLamp L("");
    L.Text = "ON";
    L.Color = 0x008000; // clGreen
    TRecordingCanvas C;
    L.Draw(C);
    EXPECT_EQ(C.Matching("Ellipse")[0], "Ellipse 20,20 r=20,20 pen=0/1 brush=16777215");
    EXPECT_EQ(Texts(C), std::vector<std::string>{"Text 15,15 \"ON\" size=10 color=8421504"});
    L.Inputs[0].Value = 1;
    C.Calls.clear();
    L.Draw(C);
    EXPECT_EQ(C.Matching("Ellipse")[0], "Ellipse 20,20 r=20,20 pen=0/1 brush=32768");
    EXPECT_EQ(Texts(C), std::vector<std::string>{"Text 15,15 \"ON\" size=10 color=16777215"});
    L.Color = 0x00FFFF; // yellow: black text
    C.Calls.clear();
    L.Draw(C);
    EXPECT_EQ(Texts(C), std::vector<std::string>{"Text 15,15 \"ON\" size=10 color=0"});
}

TEST_F(LampTest, FontSizeScales) {
    TLamp L("");
    L.Text = "x";
    L.Inputs[0].Value = 1;
    for (auto [S, Size] : {std::pair{1.5, 15}, {0.25, 2}, {0.35, 4}}) {
        Scale = S;
        TRecordingCanvas C;
        L.Draw(C);
        auto T = Texts(C);
        ASSERT_EQ(T.size(), 1u);
        EXPECT_NE(T[0].find(" size=" + std::to_string(Size) + " "), std::string::npos) << T[0];
    }
}

// Its record round-trips as a row of the kind table; here how its fields become the record's texts.
TEST_F(LampTest, ColourAndTextAreWrittenAsTheRecordHoldsThem) {
    TLamp L("");
    L.Color = 86 + 52 * 256 + 18 * 65536;
    L.Text = "Готово";
    L.FontSize = -4;
    EXPECT_NE(L.AsString().find("Color=$00123456; FontSize=-4; Text=Готово;"), std::string::npos);

    TLamp Lower("");
    ASSERT_EQ(
        Parse(Lower, "\"\": x=1; y=2; Color=clred; FontSize=12; Text=a;b; Inputs:(\"\", 1, 3, 0); Outputs:"),
        "Ok");
    EXPECT_EQ(Lower.Color, clRed);
    EXPECT_EQ(Lower.Text, "a"); // the text ends at its first ";"
    EXPECT_EQ(Lower.FontSize, 12);
    ASSERT_EQ(Lower.Inputs.size(), 1u);
    EXPECT_EQ(Lower.Inputs[0].FromItem, 3);
}

TEST_F(LampTest, OlderLayoutsLoad) {
    FileVersion = "1.0";
    TLamp Old("");
    ASSERT_EQ(Parse(Old, "\"l\": x=7; y=8; Color=clGreen; Inputs:(\"\", 0, 2, 0); Outputs:"), "Ok");
    EXPECT_EQ(Old.Color, 0x008000);
    EXPECT_EQ(Old.FontSize, 10);
    EXPECT_EQ(Old.Text, "");
    EXPECT_EQ(Old.GetX(), 7);
    EXPECT_EQ(Old.Inputs.at(0).FromItem, 2);

    FileVersion = "0.9";
    TLamp Older("");
    ASSERT_EQ(Parse(Older, "\"m\": x=7; y=8; Color=clGreen; Inputs:; Outputs:"), "Ok");
    EXPECT_EQ(Older.ItemName, "m");
    EXPECT_EQ(Older.GetX(), 0);
    EXPECT_EQ(Older.Color, clRed);
    EXPECT_EQ(Older.Inputs.size(), 1u);

    FileVersion = "1.1";
    TLamp Mid("");
    ASSERT_EQ(Parse(Mid, "\"\": x=7; y=8; Color=$00FF0000; FontSize=9; Text=t; Inputs:; Outputs:"), "Ok");
    EXPECT_EQ(Mid.Color, 0xFF0000);
    EXPECT_EQ(Mid.Text, "t");
}

TEST_F(LampTest, BadFieldsAnswerTheParserText) {
    const struct {
        const char* Version;
        const char* Record;
        const char* Answer;
    } Cases[] = {
        {"2.0", "\"\": x=1; y=2; Color=purple; FontSize=10; Text=; Inputs:; Outputs:",
         "TLamp.GetFromString 1.1: Invalid color purple"},
        {"2.0", "\"\": x=1; y=2; Color=clRed; FontSize=1.5; Text=; Inputs:; Outputs:",
         "TLamp.GetFromString 1.1: Unknown error"},
        {"2.0", "\"\": x=q; y=2; Color=clRed; FontSize=1; Text=; Inputs:; Outputs:",
         "TLamp.GetFromString 1.1: Unknown error"},
        {"1.0",
         "\"\": x=1; y=2; Color=$XYZ; Inputs:; Outputs:", "TLamp.GetFromString 1.0: Invalid color $XYZ"},
        {"1.0", "\"\": x=1; y=; Color=0; Inputs:; Outputs:", "TLamp.GetFromString 1.0: Unknown error"},
    };
    for (const auto& C : Cases) {
        FileVersion = C.Version;
        TLamp L("");
        EXPECT_EQ(Parse(L, C.Record), C.Answer);
    }
}
