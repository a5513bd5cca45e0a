// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of the kind table, by construction: a new kind gets these checks without a line here.
#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements/item_factory.h"
#include "core/elements/touchscreen.h"
#include "core/files/scheme_file.h"
#include "core/geometry/area_index.h"
#include "core/model/command_stack.h"
#include "core/model/editor_state.h"
#include "core/model/scheme_edit.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Notes the pixels every primitive covers, texts by the canvas's own metrics.
class TExtentCanvas : public TRecordingCanvas {
  public:
    int64_t L = INT_MAX, T = INT_MAX, R = INT_MIN, B = INT_MIN;
    void Add(int64_t X, int64_t Y) {
        L = std::min(L, X), R = std::max(R, X);
        T = std::min(T, Y), B = std::max(B, Y);
    }
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        Add(X1, Y1);
        Add(X2, Y2);
    }
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Line(X1, Y1, X2, Y2); }
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override {
        Line(CX - RX, CY - RY, CX + RX, CY + RY);
    }
    void Polygon(const std::vector<TPoint>& Points) override {
        for (const TPoint& P : Points)
            Add(P.X, P.Y);
    }
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        Add(X, Y);
        Add(int64_t{X} + TextWidth(Text), int64_t{Y} + TextHeight(Text));
    }
};

// A name longer than any kind's body.
const char* const LongName = "очень длинное имя элемента схемы, шире любого корпуса";

class KindTableTest : public CoreTest, public ::testing::WithParamInterface<const char*> {
  protected:
    TNullCanvas C;
    // The kind's element, named LongName, placed away from the origin in an empty scheme.
    int32_t Place() {
        std::unique_ptr<TItem> E = CreateItem(GetParam());
        EXPECT_TRUE(E) << GetParam();
        // What placing it in the editor gives it first.
        if (auto* T = dynamic_cast<TTouchScreen*>(E.get())) T->Build(4, 3);
        E->ItemName = LongName;
        E->TheX = 200;
        E->TheY = 150;
        return AddItem(std::move(E));
    }
};

TEST_P(KindTableTest, ItsRecordComesBackAsItWasWritten) {
    const int32_t I = Place();
    const std::string Record = Scheme[I]->AsString();
    std::string Error;
    std::unique_ptr<TItem> Back = ItemFromRecord(Record, Error);
    ASSERT_TRUE(Back) << Record << ": " << Error;
    EXPECT_TRUE(KindOf(*Back) && KindOf(*Back)->IsKind(*Back));
    EXPECT_EQ(Back->AsString(), Record);
    EXPECT_EQ(Back->ItemName, LongName);
}

TEST_P(KindTableTest, WhatItPaintsLiesInsideTheBoundsTheViewCullsBy) {
    const int32_t I = Place();
    TItem& E = *Scheme[I];
    TExtentCanvas Canvas;
    E.Draw(Canvas);
    if (Canvas.L > Canvas.R) GTEST_SKIP() << "paints nothing alone";
    // Scale 1 and no scrolling: pixels are scheme units. The view draws the elements whose bounds
    // come within PaintMargin of the area it repaints.
    const auto M = static_cast<int64_t>(PaintMargin);
    EXPECT_GE(Canvas.L + M, static_cast<int64_t>(E.LeftPoint(Canvas))) << GetParam();
    EXPECT_GE(Canvas.T + M, static_cast<int64_t>(E.TopPoint(Canvas))) << GetParam();
    EXPECT_LE(Canvas.R - M, static_cast<int64_t>(E.RightPoint(Canvas))) << GetParam();
    EXPECT_LE(Canvas.B - M, static_cast<int64_t>(E.BottomPoint(Canvas))) << GetParam();
}

TEST_P(KindTableTest, DeletingItAndUndoingGivesBackTheFile) {
    const int32_t I = Place();
    BuildAllNeuronsLayers();
    CommandStack.Clear();
    const std::string Before = SchemeFileText();
    ASSERT_TRUE(CommandStack.Begin());
    Scheme[I]->Selected = true;
    ListSelectionForDeletion();
    DeleteAllWhatInDeleteList(C);
    CommandStack.Commit("удаление");
    EXPECT_TRUE(Scheme.empty());
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
    EXPECT_EQ(CommandStack.LastLinkCheck(), "Ok");
    EXPECT_EQ(CommandStack.LastTouchCheck(), "Ok");
}

// A kind's record: what a new element at (20, 30) writes, whole records that read back exactly
// (every field set away from its default), and a broken record with the parser's answer.
struct TRecordRow {
    const char* Keyword;
    std::string Fresh;
    std::vector<std::string> Samples;
    std::string Bad, BadAnswer;
};

// The kinds whose record is all fields of their own; kinds whose records hold more (wires, buses,
// nets, nodes, neurons, touchscreens, sockets) are tested with their own suites.
std::vector<TRecordRow> RecordRows() {
    std::string AluPins;
    for (const char* Pin : {"A0", "A1", "A2", "A3", "B0", "B1", "B2", "B3", "S0", "S1", "S2", "S3"})
        AluPins += std::string(AluPins.empty() ? "" : ", ") + "(\"" + Pin + "\", 0, -1, -1)";
    const std::string AluOutputs = "(\"F0\", 0, -1, -1), (\"F1\", 0, -1, -1), (\"F2\", 0, -1, -1), "
                                   "(\"F3\", 0, -1, -1), ";
    const std::string Indicator7 = "Indicator7 \"Ind\": p=2; x=1.5; y=-3; Color=";
    const std::string Indicator7Pins = "; Inputs:(\"1\", 1, 4, 0), (\"2\", 0, -1, -1), (\"4\", 0.25, 5, 1), "
                                       "(\"8\", 0, -1, -1); Outputs:";
    return {
        {"Not",
         "Not \"\": x=20; y=30; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)",
         {"Not \"\": x=1E-5; y=0; Inputs:(\"\", 1, 2, 0); Outputs:"},
         "\"\": x=abc; y=0; Inputs:; Outputs:",
         "TNot.GetFromString: Unknown error"},
        {"And",
         "And \"\": x=20; y=30; inversion=0; Inputs:(\"\", 0, -1, -1), (\"\", 0, -1, -1); Outputs:(\"\", 0, "
         "-1, -1)",
         {"And \"и\": p=4; x=20; y=30.5; inversion=1; Inputs:(\"\", 0, -1, -1), (\"b\", 0.25, 7, 0); "
          "Outputs:(\"\", 1, 9, 2)"},
         "\"\": x=abc; y=0; inversion=0; Inputs:; Outputs:",
         "TAnd.GetFromString: Unknown error"},
        {"Or",
         "Or \"\": x=20; y=30; inversion=0; Inputs:(\"\", 0, -1, -1), (\"\", 0, -1, -1); Outputs:(\"\", 0, "
         "-1, -1)",
         {"Or \"q\": x=3; y=4; inversion=0; Inputs:; Outputs:(\"\", 0, -1, -1)"},
         "\"\": x=0; y=abc; inversion=0; Inputs:; Outputs:",
         "TOr.GetFromString: Unknown error"},
        {"ALU",
         "ALU \"\": x=20; y=30; Inputs:" + AluPins + "; Outputs:" + AluOutputs +
             "(\"P\", 0, -1, -1), (\"M\", 0, -1, -1)",
         {"ALU \"\": x=1E-5; y=30; Inputs:" + AluPins + "; Outputs:" + AluOutputs +
          "(\"P\", 1, 7, 3), (\"M\", 0, -1, -1)"},
         "\"\": x=; y=0; Inputs:; Outputs:",
         "TALU.GetFromString: Unknown error"},
        {"Counter",
         "Counter \"\": x=20; y=30; Inputs:(\"C\", 0, -1, -1), (\"R\", 0, -1, -1); "
         "Outputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), (\"4\", 0, -1, -1), (\"8\", 0, -1, -1)",
         {"Counter \"cnt\": x=0.5; y=7; Inputs:(\"C\", 1, 3, 0), (\"R\", 0, -1, -1); "
          "Outputs:(\"1\", 1, 4, 0), (\"2\", 0, -1, -1), (\"4\", 0, -1, -1), (\"8\", 1, 5, 2)"},
         "\"\": x=0; y=?; Inputs:; Outputs:",
         "TCounter.GetFromString: Unknown error"},
        {"Indicator7",
         "Indicator7 \"\": x=20; y=30; Color=clGreen; Inputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), "
         "(\"4\", 0, -1, -1), (\"8\", 0, -1, -1); Outputs:",
         {Indicator7 + "clGreen" + Indicator7Pins, Indicator7 + "$00123456" + Indicator7Pins,
          Indicator7 + "clWindowText" + Indicator7Pins},
         "\"\": x=a; y=0; Color=clRed; Inputs:; Outputs:",
         "TIndicator7.GetFromString: Unknown error"},
        {"Text",
         "Text \"\": x=20; y=30; FontSize=10; Color=clBlack; Value=Текст",
         {"Text \"\": x=20; y=30; FontSize=-3; Color=$00123456; Value=a=b; c"},
         "\"\": x=1; y=q; FontSize=10; Color=clBlack; Value=a",
         "TText.GetFromString 1.1: Unknown error"},
        {"Generator",
         "Generator \"\": x=20; y=30; Freq=5; Outputs:(\"\", 0, -1, -1)",
         {"Generator \"clk\": x=20; y=30; Freq=0.25; Outputs:(\"\", 1, 4, 0)"},
         "\"\": x=0; y=0; Freq=fast; Outputs:",
         "TGenerator.GetFromString: Unksnow error"},
        {"OnOff",
         "OnOff \"\": x=20; y=30; Value=1; Inputs:; Outputs:(\"\", 0, -1, -1)",
         {"OnOff \"\": x=20; y=30; Value=-2.5; Inputs:; Outputs:(\"\", 0, -1, -1)"},
         "\"\": x=20; y=30; Value=on; Inputs:; Outputs:",
         "TOnOff.GetFromString: Unknown error in x=20; y=30; Value=on; Inputs:; Outputs:"},
        {"Switch",
         "Switch \"\": x=20; y=30; Value=0; Inputs:; Outputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), "
         "(\"4\", 0, -1, -1), (\"8\", 0, -1, -1)",
         {"Switch \"sel\": x=1.5; y=2; Value=9; Inputs:; Outputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), "
          "(\"4\", 0, -1, -1), (\"8\", 0, -1, -1)"},
         "\"\": x=1; y=2; Value=9.5; Inputs:; Outputs:",
         "TSwitch.GetFromString: Unknown error"},
        {"Keyboard",
         "Keyboard \"\": x=20; y=30; KeyNames: 0#1#2#3#4#5#6#7#8#9#A#B#C#D#E#F; Value=0; "
         "Inputs:; Outputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), (\"4\", 0, -1, -1), (\"8\", 0, -1, -1)",
         {"Keyboard \"\": x=20; y=30; KeyNames: 0#1#2#Вход 3#4#5#6#7#8#9#A#B#C#D#E#; Value=7; "
          "Inputs:; Outputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), (\"4\", 0, -1, -1), (\"8\", 0, -1, -1)"},
         "\"\": x=0; y=0; KeyNames: 0#1; Value=seven; Inputs:; Outputs:",
         "TKeyb.GetFromString: Unknown error"},
        {"Lamp",
         "Lamp \"\": x=20; y=30; Color=clRed; FontSize=10; Text=; Inputs:(\"\", 0, -1, -1); Outputs:",
         {"Lamp \"\": x=20; y=30; Color=$00123456; FontSize=-4; Text=Готово; Inputs:(\"\", 0, -1, -1); "
          "Outputs:"},
         "\"\": x=0; y=0; Color=clRed; FontSize=big; Text=; Inputs:; Outputs:",
         "TLamp.GetFromString 1.1: Unknown error"},
        {"Voltmeter",
         "Voltmeter \"\": x=20; y=30; Inputs:(\"\", 0, -1, -1); Outputs:",
         {"Voltmeter \"V1\": x=0; y=0; Inputs:(\"\", 1, 0, 0); Outputs:"},
         "\"\": x=0; y=zero; Inputs:; Outputs:",
         "TVoltmeter.GetFromString: Unknown error"},
    };
}

class KindRecordTest : public CoreTest, public ::testing::WithParamInterface<TRecordRow> {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        FileVersion = "2.0";
    }
};

TEST_P(KindRecordTest, ANewElementWritesItsDefaults) {
    const TRecordRow& Row = GetParam();
    std::unique_ptr<TItem> E = CreateItem(Row.Keyword);
    ASSERT_TRUE(E);
    E->SetX(20);
    E->SetY(30);
    EXPECT_EQ(E->AsString(), Row.Fresh);
}

TEST_P(KindRecordTest, ItsRecordsReadBackExactly) {
    for (const std::string& Record : GetParam().Samples) {
        SCOPED_TRACE(Record);
        const size_t Space = Record.find(' ');
        ASSERT_EQ(Record.substr(0, Space), GetParam().Keyword);
        std::unique_ptr<TItem> E = CreateItem(GetParam().Keyword);
        ASSERT_TRUE(E);
        std::string Rest = Record.substr(Space + 1);
        ASSERT_EQ(E->GetFromString(Rest), "Ok");
        EXPECT_EQ(E->AsString(), Record);
    }
}

TEST_P(KindRecordTest, ABrokenRecordIsAnsweredWithTheParsersReason) {
    const TRecordRow& Row = GetParam();
    std::unique_ptr<TItem> E = CreateItem(Row.Keyword);
    ASSERT_TRUE(E);
    std::string Rest = Row.Bad;
    EXPECT_EQ(E->GetFromString(Rest), Row.BadAnswer);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindRecordTest, ::testing::ValuesIn(RecordRows()),
                         [](const ::testing::TestParamInfo<TRecordRow>& P) {
                             return std::string(P.param.Keyword);
                         });

// Mouse editing asks the kind how it wires: only these answer otherwise than a plain element.
TEST_P(KindTableTest, SaysHowMouseEditingWiresIt) {
    const std::string K = GetParam();
    const int32_t I = Place();
    TItem& E = *Scheme[I];
    const bool Routed = K == "Connector" || K == "Bus";
    EXPECT_EQ(E.IsRouted(), Routed);
    EXPECT_EQ(E.WiresOnRelease(), Routed || K == "Node");
    EXPECT_EQ(E.OutputPerWire(), K == "Neuron");
    EXPECT_EQ(E.TurnsOutputsIntoInputs(), K == "Node");
    EXPECT_EQ(E.CarriesLines(), K == "Bus");
    if (!E.TurnsOutputsIntoInputs()) {
        EXPECT_EQ(E.ConvertOutputToInput(C, 0), -1);
    }
    EXPECT_EQ(E.SegmentAt(-1), nullptr);
    if (!Routed) {
        EXPECT_EQ(E.SegmentAt(0), nullptr);
    }
    if (K == "Neuron") {
        const int32_t O = E.OutputForNewWire();
        ASSERT_NE(OutputAt(&E, O), nullptr);
        EXPECT_EQ(E.Outputs[static_cast<size_t>(O)].ToItem, -1) << "a free output for the wire";
    } else {
        EXPECT_EQ(E.OutputForNewWire(), -1);
    }
}

std::vector<const char*> AllKeywords() {
    std::vector<const char*> K;
    for (const TItemKind& Kind : Keywords())
        K.push_back(Kind.Keyword);
    return K;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindTableTest, ::testing::ValuesIn(AllKeywords()),
                         [](const ::testing::TestParamInfo<const char*>& P) { return std::string(P.param); });

} // namespace
