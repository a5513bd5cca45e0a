// SPDX-License-Identifier: GPL-3.0-or-later
// The bus: route drawing, pins, records, simulation, removal, dragging and connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

// Scripted answers for the line chooser too: each answer is a bus line (the entry of its name
// is chosen), -1 cancels; every offer's labels are kept.
class TBusScript : public TScriptedDialogs {
  public:
    std::deque<int32_t> Lines;
    std::vector<std::vector<std::string>> Offers;
    bool ChooseLine(const std::vector<std::string>& Offered, int32_t& Chosen) override {
        Offers.push_back(Offered);
        if (Lines.empty() || Lines.front() < 0) {
            if (!Lines.empty()) Lines.pop_front();
            return false;
        }
        const std::string Name = std::to_string(Lines.front() + 1);
        Lines.pop_front();
        const auto It = std::find(Offered.begin(), Offered.end(), Name);
        if (It == Offered.end()) return false;
        Chosen = static_cast<int32_t>(It - Offered.begin());
        return true;
    }
};

class BusTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        SetDialogs(&Script);
    }
    void TearDown() override {
        SetDialogs(nullptr);
        CoreTest::TearDown();
    }
    TBusScript Script;
    TRecordingCanvas Canvas;

    // A bus at (X, Y) with the given route.
    int32_t AddBus(double X, double Y, std::vector<TSegment> Route) {
        auto B = std::make_unique<TBus>("");
        B->TheX = X;
        B->TheY = Y;
        B->Segments = std::move(Route);
        return AddItem(std::move(B));
    }
    int32_t AddInverter(double X, double Y, int In = 1, int Out = 1) {
        auto E = std::make_unique<TTestInverter>(In, Out);
        E->TheX = X;
        E->TheY = Y;
        return AddItem(std::move(E));
    }
    TBus& Bus(int32_t I) { return dynamic_cast<TBus&>(*Scheme[I]); }
    TConnector& WireAt(int32_t I) { return dynamic_cast<TConnector&>(*Scheme[I]); }
};

TEST_F(BusTest, DrawingTheRouteFollowsTheMouseAndEndsClean) {
    TBus B("");
    // Releases at (10,10), (110,10), (110,60), each after a move there, then the end.
    B.MoveTo(10, 10);
    B.AppendSegment(0, 0);
    B.MoveLastSegmentEndTo(110, 10);
    B.AppendSegment(0, 0);
    B.MoveLastSegmentEndTo(110, 60);
    B.AppendSegment(0, 0);
    ASSERT_TRUE(B.LastSegmentIsZero());
    B.DeleteLastSegment();
    B.CorrectSegments();
    EXPECT_EQ(B.GetX(), 10);
    EXPECT_EQ(B.GetY(), 10);
    EXPECT_EQ(B.SegmentsToStr(), "(h,100,0),(v,0,50)");

    // From the last corner (110, 60): a tie goes horizontal, one more unit down goes vertical.
    B.AppendSegment(0, 0);
    B.MoveLastSegmentEndTo(140, 90);
    EXPECT_EQ(B.Segments.back(), (TSegment{stHorizontal, 30, 0}));
    B.MoveLastSegmentEndTo(140, 91);
    EXPECT_EQ(B.Segments.back(), (TSegment{stVertical, 0, 31}));

    // The start is not rounded at other scales.
    Scale = 2;
    SchemeDX = 3;
    B.MoveTo(10, 10);
    EXPECT_DOUBLE_EQ(B.GetX(), 6.5);
    EXPECT_DOUBLE_EQ(B.GetY(), 5);
}

TEST_F(BusTest, CorrectSegmentsMergesRunsOfOneDirection) {
    TBus B("");
    B.Segments = {{stHorizontal, 40, 0}, {stHorizontal, 60, 0}};
    B.CorrectSegments();
    EXPECT_EQ(B.SegmentsToStr(), "(h,100,0)");
    B.Segments = {{stVertical, 0, 5}, {stVertical, 0, 5}, {stVertical, 0, -3}, {stHorizontal, 2, 0}};
    B.CorrectSegments();
    EXPECT_EQ(B.SegmentsToStr(), "(v,0,7),(h,2,0)");
}

TEST_F(BusTest, LineNamesReuseFreedNumbers) {
    const int32_t I = AddBus(0, 0, {{stHorizontal, 100, 0}});
    TBus& B = Bus(I);
    B.AddInput(0, 10);
    B.AddInput(0, 20);
    EXPECT_EQ(B.Inputs[0].Name, "1");
    EXPECT_EQ(B.Inputs[1].Name, "2");
    ASSERT_TRUE(B.DeleteInput(Canvas, 0));
    EXPECT_EQ(B.Inputs[0].Name, "2");
    B.AddInput(0, 30);
    EXPECT_EQ(B.Inputs[1].Name, "1");
    B.AddOutput(0, 40, 1);
    EXPECT_EQ(B.Outputs[0].Name, "1");
    EXPECT_EQ(B.InputsPositions.size(), B.Inputs.size());
}

TEST_F(BusTest, RecordRoundTripAndExample) {
    const std::string Example =
        "Bus \"\": x=100; y=40; Inputs:(\"1\",1,5,0,0,20,(0,1)); Outputs:(\"1\",1,7,0,1,30,0), "
        "(\"1\",1,8,0,0,80,0); Segments:(h,120,0),(v,0,60)";
    TBus B("");
    std::string S = Example.substr(4);
    ASSERT_EQ(B.GetFromString(S), "Ok");
    EXPECT_EQ(B.AsString(), Example);
    ASSERT_EQ(B.InputsPositions.size(), 1u);
    EXPECT_EQ(B.InputsPositions[0].Outputs, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(B.OutputsPositions[0].Segment, 1);
    EXPECT_EQ(B.OutputX(Canvas, 0), 220);
    EXPECT_EQ(B.OutputY(Canvas, 0), 70);
    EXPECT_EQ(B.InputX(Canvas, 0), 120);
    EXPECT_EQ(B.InputY(Canvas, 0), 40);

    // A line without taps: empty parentheses both ways; a list of taps read back.
    B.InputsPositions[0].Outputs.clear();
    EXPECT_EQ(B.InputToStr(0), "(\"1\",1,5,0,0,20,())");
    EXPECT_EQ(B.GetInputsFromString("(\"1\",0,-1,-1,0,20,())"), "Ok");
    EXPECT_TRUE(B.InputsPositions[0].Outputs.empty());
    EXPECT_EQ(B.GetInputsFromString("(\"1\",0,-1,-1,0,20,(0,2))"), "Ok");
    EXPECT_EQ(B.InputsPositions[0].Outputs, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(B.Inputs[0].FromItem, -1);
    EXPECT_EQ(B.GetSegmentsFromString(""), "Ok");
    EXPECT_TRUE(B.Segments.empty());
}

TEST_F(BusTest, ParseErrorsNameTheRest) {
    struct Case {
        std::string Text, Answer;
    };
    const std::vector<Case> Cases{
        {"\"\": x=a; y=1; Inputs:; Outputs:; Segments:",
         "Bad x value in a; y=1; Inputs:; Outputs:; Segments:"},
        {"\"\": x=1; y=; Inputs:; Outputs:; Segments:", "Bad y value in ; Inputs:; Outputs:; Segments:"},
        {"\"\": x=1; y=2; Inputs:; Outputs:; Segments:(x,1,0)", "Bad segment type in x,1,0)"},
        {"\"\": x=1; y=2; Inputs:; Outputs:; Segments:(h,q,0)", "Bad dx value in q,0)"},
        {"\"\": x=1; y=2; Inputs:; Outputs:; Segments:(h,1,z)", "Bad dy value in z)"},
        {"\"\": x=1; y=2; Inputs:(\"1\",1,5,0,0,20,(0,k)); Outputs:; Segments:",
         "Bad output num in inputs in k"},
        {"\"\": x=1; y=2; Inputs:(\"1\",1,5,0,s,20,()); Outputs:; Segments:",
         "Segment number is invalid in inputs in s,20,())"},
        {"\"\": x=1; y=2; Inputs:(1,1,5,0,0,20,()); Outputs:; Segments:",
         "opening \" absent in inputs in 1,1,5,0,0,20,())"},
        {"\"\": x=1; y=2; Inputs:(\"1\",1,5,0,0,20,0); Outputs:; Segments:", "\"(\" absent in inputs in 0)"},
        {"\"\": x=1; y=2; Inputs:; Outputs:(\"1\",1,7,0,1,30,w); Segments:",
         "Input number is invalid in outputs in w)"},
        {"\"\": x=1; y=2; Inputs:; Outputs:(\"1\",1,7,0,1,30); Segments:",
         "\",\" not found in outputs in 30)"},
        {"\"\": x=1; y=2; Inputs:; Outputs:(\"1\",v,7,0,1,30,0); Segments:",
         "Value param is invalid in outputs in v,7,0,1,30,0)"},
        // An empty piece after the last comma of a tap list is no number either.
        {"\"\": x=1; y=2; Inputs:(\"1\",1,5,0,0,20,(0,)); Outputs:; Segments:",
         "Bad output num in inputs in "},
        // The character after the comma that ends a tap is removed whole, also when it is not ASCII.
        {"\"\": x=1; y=2; Inputs:; Outputs:(\"1\",1,7,0,1,30,0),\u0416x; Segments:",
         "\"(\" not found in outputs in x"},
    };
    for (const Case& C : Cases) {
        TBus B("");
        std::string S = C.Text;
        EXPECT_EQ(B.GetFromString(S), C.Answer) << C.Text;
    }
}

TEST_F(BusTest, TapsCarryTheirLines) {
    const int32_t Src = AddInverter(0, 0, 0, 2);
    const int32_t I = AddBus(100, 100, {{stHorizontal, 200, 0}});
    Bus(I).AddInput(0, 10);
    Bus(I).AddInput(0, 20);
    Wire(Src, 0, I, 0);
    Wire(Src, 1, I, 1);
    std::vector<int32_t> Lamps;
    for (int32_t L : {0, 1, 0}) {
        Bus(I).AddOutput(0, 50 + 10 * static_cast<double>(Lamps.size()), L);
        Lamps.push_back(AddInverter(400, 100.0 * static_cast<double>(Lamps.size())));
        Wire(I, static_cast<int32_t>(Lamps.size()) - 1, Lamps.back(), 0);
    }
    Scheme[Src]->Outputs[0].Value = 1; // the source computes nothing of its own here
    Scheme[Src]->ProcessState = psDone;
    Scheme[Src]->Outputs[1].Value = 0;
    for (auto& E : Scheme)
        if (E.get() != Scheme[Src].get()) E->ProcessState = psNone;
    ASSERT_EQ(Bus(I).Process(), psDone);
    EXPECT_EQ(Bus(I).Outputs[0].Value, 1);
    EXPECT_EQ(Bus(I).Outputs[1].Value, 0);
    EXPECT_EQ(Bus(I).Outputs[2].Value, 1);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(BusTest, RemovingAFeedingWireTakesTheLineItsTapsAndTheirWires) {
    const int32_t Src = AddInverter(0, 0, 0, 2);
    const int32_t I = AddBus(100, 100, {{stHorizontal, 200, 0}});
    Bus(I).AddInput(0, 10);
    Bus(I).AddInput(0, 20);
    const int32_t Feed0 = Wire(Src, 0, I, 0);
    Wire(Src, 1, I, 1);
    const int32_t L0 = AddInverter(400, 0), L1 = AddInverter(400, 100), L2 = AddInverter(400, 200);
    Bus(I).AddOutput(0, 50, 0);
    Bus(I).AddOutput(0, 60, 1);
    Bus(I).AddOutput(0, 70, 0);
    Wire(I, 0, L0, 0);
    const int32_t Kept = Wire(I, 1, L1, 0);
    Wire(I, 2, L2, 0);
    const size_t Before = Scheme.size();

    AddToDeleteList(Feed0);
    DeleteAllWhatInDeleteList(Canvas);

    EXPECT_EQ(Scheme.size(), Before - 3);
    TBus& B = Bus(I);
    ASSERT_EQ(B.Inputs.size(), 1u);
    EXPECT_EQ(B.Inputs[0].Name, "2");
    ASSERT_EQ(B.Outputs.size(), 1u);
    EXPECT_EQ(B.OutputsPositions[0].Input, 0);
    EXPECT_EQ(B.InputsPositions[0].Outputs, (std::vector<int32_t>{0}));
    EXPECT_EQ(B.OutputsPositions[0].Position, 60);
    EXPECT_TRUE(DeleteList.empty());
    // Removed: indices 2 (the feeding wire) and the two tap wires above the lamps.
    EXPECT_EQ(Scheme[L0 - 1]->Inputs[0].FromItem, -1);
    EXPECT_EQ(Scheme[L2 - 1]->Inputs[0].FromItem, -1);
    EXPECT_EQ(Scheme[L1 - 1]->Inputs[0].FromItem, Kept - 2);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(BusTest, RemovingATapNotInItsLineChangesNothing) {
    const int32_t I = AddBus(0, 0, {{stHorizontal, 100, 0}});
    TBus& B = Bus(I);
    B.AddInput(0, 10);
    B.AddOutput(0, 20, 0);
    B.InputsPositions[0].Outputs.clear();
    EXPECT_FALSE(B.DeleteOutput(0));
    EXPECT_EQ(B.DisconnectOutput(0), drNone);
    EXPECT_EQ(B.Outputs.size(), 1u);
}

TEST_F(BusTest, EntryPointsStayAwayFromSegmentEnds) {
    struct Case {
        double Length, From, By, To;
    };
    const std::vector<Case> Cases{
        {30, 10, 12, 22},
        {30, 10, 16, 10},
        {30, 6, -2, 6},
        {30, 6, -1, 5},
        {-30, -10, -12, -22},
        {-30, -10, 4, -6},
        {-30, -10, 6, -10},
        // A single step across the first point to the other side is refused too.
        {30, 10, -20, 10},
    };
    for (const Case& C : Cases) {
        TBus B("");
        B.Segments = {{stHorizontal, C.Length, 0}};
        B.InputsPositions.push_back({0, C.From, {}});
        B.MoveInputBy(0, C.By);
        EXPECT_EQ(B.InputsPositions[0].Position, C.To) << C.Length << " " << C.From << " " << C.By;
    }
}

TEST_F(BusTest, DraggingAMiddleSegmentTakesItsWiresAlong) {
    const int32_t I = AddBus(100, 100, {{stVertical, 0, 50}, {stHorizontal, 100, 0}, {stVertical, 0, 60}});
    const int32_t Lamp = AddInverter(300, 300);
    Bus(I).AddInput(0, 10);
    Bus(I).AddOutput(1, 40, 0);
    const int32_t W = Wire(I, 0, Lamp, 0);
    WireAt(W).CorrectEnd(Canvas);
    const double StartY = Bus(I).OutputY(Canvas, 0);
    Scheme[I]->Selected = true;
    Bus(I).MoveBy(Canvas, 1, 7, 10); // the sideways part is ignored for a horizontal segment
    EXPECT_EQ(Bus(I).SegmentsToStr(), "(v,0,60),(h,100,0),(v,0,50)");
    EXPECT_EQ(Bus(I).OutputY(Canvas, 0), StartY + 10);
    double X = 0, Y = 0;
    ASSERT_TRUE(WireAt(W).StartPoint(Canvas, X, Y));
    EXPECT_EQ(Y, StartY + 10);
    // The wire still ends on the lamp.
    for (const TSegment& S : WireAt(W).Segments)
        X += S.DX, Y += S.DY;
    EXPECT_EQ(X, Scheme[Lamp]->InputX(Canvas, 0));
    EXPECT_EQ(Y, Scheme[Lamp]->InputY(Canvas, 0));

    // The first and the last segment, and a one-segment bus.
    Bus(I).MoveSegment(Canvas, 0, 5, 0);
    EXPECT_EQ(Bus(I).GetX(), 105);
    EXPECT_EQ(Bus(I).Segments[1].DX, 95);
    Bus(I).MoveSegment(Canvas, 2, 5, 0);
    EXPECT_EQ(Bus(I).Segments[1].DX, 100);
    TBus One("");
    One.Segments = {{stHorizontal, 50, 0}};
    One.MoveSegment(Canvas, 0, 0, 8);
    EXPECT_EQ(One.GetY(), 8);
    EXPECT_EQ(One.SegmentsToStr(), "(h,50,0)");
}

TEST_F(BusTest, HitTestBoundsAndDrawing) {
    const int32_t I = AddBus(100, 40, {{stHorizontal, 120, 0}, {stVertical, 0, 60}});
    TBus& B = Bus(I);
    EXPECT_EQ(B.MouseOnPart(Canvas, 150, 43), 0);
    EXPECT_EQ(B.MouseOnPart(Canvas, 150, 44), -1);
    EXPECT_EQ(B.MouseOnPart(Canvas, 223, 70), 1);
    EXPECT_EQ(B.MouseOnPart(Canvas, 220, 101), -1);
    EXPECT_EQ(B.LeftPoint(Canvas), 100);
    EXPECT_EQ(B.RightPoint(Canvas), 220);
    EXPECT_EQ(B.BottomPoint(Canvas), 100);

    const int32_t Src = AddInverter(0, 0), Lamp = AddInverter(300, 200);
    B.AddInput(0, 20);
    B.AddOutput(1, 30, 0);
    const int32_t In = Wire(Src, 0, I, 0);
    Wire(I, 0, Lamp, 0);
    WireAt(In).Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 15}}; // comes down onto the bus
    Canvas.Font.Size = 10;
    B.Selected = false;
    B.Draw(Canvas);
    EXPECT_EQ(Canvas.Matching("Line").size(), 2u);
    // Entry (120, 40): wire comes down -> above; tap (220, 70): wire leaves rightwards -> right.
    auto Texts = Canvas.Matching("Text ");
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_NE(Texts[0].find("Text 121,30 \"1\" size=10 color=16711680"), std::string::npos) << Texts[0];
    EXPECT_NE(Texts[1].find("Text 222,70 \"1\""), std::string::npos) << Texts[1];
}

TEST_F(BusTest, NamesSitBesideTheirWiresAwayFromThem) {
    // The pin lies at pixel (241.5, 77.5): halves go to even. "1" is 5 x 10 pixels.
    struct Case {
        bool Tap;
        TSegment G; // the feeding wire's last segment, or the tap wire's first one
        int32_t X, Y;
    };
    const std::vector<Case> Cases{
        {false, {stVertical, 0, 5}, 242, 68},    {false, {stVertical, 0, -5}, 242, 78},
        {false, {stVertical, 0, 0}, 242, 78},    {false, {stHorizontal, 5, 0}, 236, 78},
        {false, {stHorizontal, -5, 0}, 244, 78}, {false, {stHorizontal, 0, 0}, 244, 78},
        {true, {stVertical, 0, 5}, 242, 78},     {true, {stVertical, 0, 0}, 242, 78},
        {true, {stVertical, 0, -5}, 242, 68},    {true, {stHorizontal, 5, 0}, 244, 78},
        {true, {stHorizontal, 0, 0}, 244, 78},   {true, {stHorizontal, -5, 0}, 236, 78},
    };
    for (const Case& C : Cases) {
        ResetGlobals();
        Scale = 2;
        SchemeDX = 1;
        SchemeDY = 3;
        const int32_t I = AddBus(100.25, 40.25, {{stHorizontal, 200, 0}});
        const int32_t Other = AddInverter(0, 0);
        Bus(I).AddInput(0, 21);
        int32_t W = -1;
        if (C.Tap) {
            Bus(I).AddOutput(0, 21, 0);
            W = Wire(I, 0, Other, 0);
            WireAt(W).Segments = {C.G, {stHorizontal, 1, 0}};
        } else {
            W = Wire(Other, 0, I, 0);
            WireAt(W).Segments = {{stHorizontal, 1, 0}, C.G};
        }
        TRecordingCanvas Rec;
        Rec.Font.Size = 10;
        Bus(I).Draw(Rec);
        const auto Texts = Rec.Matching("Text ");
        ASSERT_EQ(Texts.size(), 1u) << C.Tap;
        const std::string Want = "Text " + std::to_string(C.X) + "," + std::to_string(C.Y) + " \"1\"";
        EXPECT_EQ(Texts[0].substr(0, Want.size()), Want)
            << (C.Tap ? "tap " : "line ") << C.G.SegType << " " << C.G.DX << " " << C.G.DY;
    }
}

TEST_F(BusTest, PinsNamingNothingAreSafe) {
    // Pins on segments that do not exist, taps listed by no line or by a line that is not
    // theirs, a tap of a line that does not exist.
    const std::string Record =
        "\"\": x=10; y=10; Inputs:(\"1\",1,-1,-1,9,20,(0,7,-2)), (\"2\",0,-1,-1,-3,5,()); "
        "Outputs:(\"1\",1,-1,-1,0,30,5), (\"1\",1,-1,-1,44,30,1), (\"2\",0,-1,-1,0,3,0); Segments:(h,50,0)";
    const int32_t I = AddBus(0, 0, {});
    std::string S = Record;
    ASSERT_EQ(Bus(I).GetFromString(S), "Ok");
    TBus& B = Bus(I);
    B.Selected = true;
    B.Draw(Canvas);
    EXPECT_EQ(B.Process(), psDone);
    for (int32_t N = -1; N < 4; ++N) {
        B.InputX(Canvas, N), B.InputY(Canvas, N), B.OutputX(Canvas, N), B.OutputY(Canvas, N);
        B.MoveInputBy(N, 1);
        B.MoveOutputBy(N, 1);
    }
    B.MoveBy(Canvas, 0, 3, 3);
    B.MoveBy(Canvas, 7, 3, 3);
    B.MoveBy(Canvas, -1, 3, 3);
    EXPECT_EQ(B.MouseOnPart(Canvas, 30, 13), 0);
    EXPECT_FALSE(B.AsString().empty());
    EXPECT_FALSE(B.DeleteOutput(0)); // line 5 does not exist
    EXPECT_TRUE(B.DeleteInput(Canvas, 0));
    EXPECT_TRUE(B.DeleteInput(Canvas, 0));
    EXPECT_TRUE(B.Inputs.empty());
    EXPECT_EQ(B.InputsPositions.size(), 0u);
    EXPECT_FALSE(B.DeleteInput(Canvas, 0));
    EXPECT_EQ(B.ConvertInputToOutput(Canvas, 0, 0), -1);
}

// ---- connections -----------------------------------------------------------------------

TEST_F(BusTest, ReleaseOnBusThenOnOutputFeedsANewLine) {
    const int32_t I = AddBus(100, 200, {{stHorizontal, 300, 0}});
    const int32_t G = AddInverter(0, 0);
    Bus(I).MouseUp(Canvas, 0, 50, 0);
    ASSERT_TRUE(NewConnector);
    EXPECT_EQ(ConnectFrom, FromInput);
    EXPECT_EQ(NewConnector->Outputs[0].ToItem, I);
    // The editor finishes it on the gate's output.
    SelectedOutp = 0;
    NewConnector->DeleteLastSegmentAndRebuild();
    ASSERT_GE(ConnectInputToOutput(Canvas, G), 0);
    ASSERT_EQ(Bus(I).Inputs.size(), 1u);
    EXPECT_EQ(Bus(I).Inputs[0].Name, "1");
    EXPECT_EQ(Bus(I).InputsPositions[0].Position, 50);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(BusTest, RefusalsThrowTheWireAway) {
    const int32_t I = AddBus(100, 200, {{stHorizontal, 300, 0}});
    const int32_t G = AddInverter(0, 0);
    // A wire from the gate's input ended on a bus without lines.
    ConnectFrom = FromInput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Outputs[0].ToItem = G;
    NewConnector->Outputs[0].ToInput = 0;
    EXPECT_FALSE(Bus(I).ConnectSelectedItemToBus(Canvas, 0, 20, 0));
    EXPECT_EQ(Script.Errors,
              (std::vector<std::string>{"Сначала нужно подулючить к шине выходы других элементов"}));
    EXPECT_FALSE(NewConnector);
    EXPECT_TRUE(Bus(I).Outputs.empty());
    EXPECT_EQ(Scheme[G]->Inputs[0].FromItem, -1);

    // A wire started at the bus and finished on the gate's input while the bus has no other line.
    Bus(I).MouseUp(Canvas, 0, 20, 0);
    SelectedInp = 0;
    EXPECT_EQ(Bus(I).ConnectBusToInput(Canvas, G), "Сначала нужно подключить к шине выходы других элементов");
    EXPECT_TRUE(Bus(I).Inputs.empty());
    EXPECT_FALSE(NewConnector);
}

TEST_F(BusTest, FeedingAllInputsOfAGateFromTheBus) {
    const int32_t I = AddBus(100, 200, {{stHorizontal, 300, 0}});
    const int32_t Src = AddInverter(0, 0, 0, 2);
    Bus(I).AddInput(0, 10);
    Bus(I).AddInput(0, 20);
    Wire(Src, 0, I, 0);
    Wire(Src, 1, I, 1);
    const int32_t G = AddInverter(200, 400, 3, 1);
    Canvas.Font.Size = 14; // "123" is 21 wide

    Bus(I).MouseUp(Canvas, 0, 100, 0);
    Script.Answers = {mrYes};
    SelectedInp = 0;
    bool Joined = false;
    ASSERT_EQ(Bus(I).ConnectBusToInput(Canvas, G, &Joined), "Ok");
    EXPECT_TRUE(Joined);
    EXPECT_EQ(Script.Questions, (std::vector<std::string>{"Подключить все входы элемента к шине?"}));
    EXPECT_FALSE(NewConnector);
    // Only two lines: inputs 0 and 1 are joined, 26 apart (min(200 / 3, 21 + 5)).
    EXPECT_EQ(Bus(I).Inputs.size(), 2u);
    ASSERT_EQ(Bus(I).Outputs.size(), 2u);
    EXPECT_EQ(Bus(I).OutputsPositions[0].Position, 100);
    EXPECT_EQ(Bus(I).OutputsPositions[1].Position, 126);
    EXPECT_EQ(Bus(I).OutputsPositions[1].Input, 1);
    EXPECT_NE(Scheme[G]->Inputs[0].FromItem, -1);
    EXPECT_NE(Scheme[G]->Inputs[1].FromItem, -1);
    EXPECT_EQ(Scheme[G]->Inputs[2].FromItem, -1);
    EXPECT_EQ(LinkFault(), "");

    // Again: no question; the chooser offers every line but the new one and one input is fed.
    Bus(I).MouseUp(Canvas, 0, 200, 0);
    Script.Lines = {1};
    SelectedInp = 2;
    Joined = false;
    ASSERT_EQ(Bus(I).ConnectBusToInput(Canvas, G, &Joined), "Ok");
    EXPECT_TRUE(Joined);
    EXPECT_EQ(Script.Questions.size(), 1u);
    EXPECT_EQ(Script.Offers, (std::vector<std::vector<std::string>>{{"1", "2"}}));
    EXPECT_EQ(Bus(I).Inputs.size(), 2u);
    ASSERT_EQ(Bus(I).Outputs.size(), 3u);
    EXPECT_EQ(Bus(I).OutputsPositions[2].Input, 1);
    EXPECT_EQ(Bus(I).OutputsPositions[2].Position, 200);
    EXPECT_NE(Scheme[G]->Inputs[2].FromItem, -1);
    EXPECT_EQ(LinkFault(), "");

    // Cancelling the chooser leaves the lines as they were.
    const int32_t G2 = AddInverter(200, 600);
    Bus(I).MouseUp(Canvas, 0, 250, 0);
    Script.Lines = {-1};
    SelectedInp = 0;
    // Answered "Ok" so that nothing is shown, but the caller learns that nothing was joined.
    EXPECT_EQ(Bus(I).ConnectBusToInput(Canvas, G2, &Joined), "Ok");
    EXPECT_FALSE(Joined);
    EXPECT_EQ(Bus(I).Inputs.size(), 2u);
    EXPECT_EQ(Bus(I).Outputs.size(), 3u);
    EXPECT_FALSE(NewConnector);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(BusTest, ConnectedInputsAreNeverFedOver) {
    const int32_t I = AddBus(100, 200, {{stHorizontal, 300, 0}});
    const int32_t Src = AddInverter(0, 0, 0, 4);
    for (int32_t K = 0; K < 3; ++K) {
        Bus(I).AddInput(0, 10 + 10.0 * K);
        Wire(Src, K, I, K);
    }
    const int32_t G = AddInverter(200, 400, 3, 1);
    const int32_t Old = Wire(Src, 3, G, 1);

    // The released-on input is fed already: refused, the wire stays drawn from its line.
    Bus(I).MouseUp(Canvas, 0, 100, 0);
    SelectedInp = 1;
    EXPECT_EQ(Bus(I).ConnectBusToInput(Canvas, G), "Вход уже подключен");
    ASSERT_TRUE(NewConnector);
    EXPECT_EQ(Bus(I).Inputs.size(), 4u);
    EXPECT_TRUE(Script.Questions.empty());

    // All inputs: the one fed already keeps its wire, the free ones take their own lines.
    Script.Answers = {mrYes};
    SelectedInp = 0;
    ASSERT_EQ(Bus(I).ConnectBusToInput(Canvas, G), "Ok");
    EXPECT_FALSE(NewConnector);
    EXPECT_EQ(Bus(I).Inputs.size(), 3u);
    ASSERT_EQ(Bus(I).Outputs.size(), 2u);
    EXPECT_EQ(Bus(I).OutputsPositions[0].Input, 0);
    EXPECT_EQ(Bus(I).OutputsPositions[1].Input, 2);
    EXPECT_EQ(Scheme[G]->Inputs[1].FromItem, Old);
    EXPECT_EQ(Scheme[G]->Inputs[0].FromItem, Bus(I).Outputs[0].ToItem);
    EXPECT_EQ(Scheme[G]->Inputs[2].FromItem, Bus(I).Outputs[1].ToItem);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(BusTest, JoiningAllOutputsSpreadsTheLines) {
    struct Case {
        double Length, Release;
        std::vector<double> Offsets;
    };
    const std::vector<Case> Cases{{300, 100, {100, 126, 152, 178}}, {-300, -40, {-40, -30, -20, -10}}};
    for (const Case& C : Cases) {
        ResetGlobals();
        SetDialogs(&Script);
        Script.Questions.clear();
        const int32_t I = AddBus(400, 200, {{stHorizontal, C.Length, 0}});
        const int32_t L = AddInverter(0, 0, 0, 4);
        Canvas.Font.Size = 14;
        ConnectFrom = FromOutput;
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Inputs[0].FromItem = L;
        NewConnector->Inputs[0].FromOutput = 0;
        Script.Answers = {mrYes};
        EXPECT_TRUE(Bus(I).ConnectSelectedItemToBus(Canvas, 0, C.Release, 0));
        EXPECT_EQ(Script.Questions, (std::vector<std::string>{"Подключить все выходы элемента к шине?"}));
        EXPECT_EQ(Scheme[L]->ConnectAllOutputsToBus, caDontConnect);
        ASSERT_EQ(Bus(I).Inputs.size(), 4u);
        for (size_t K = 0; K < 4; ++K) {
            EXPECT_EQ(Bus(I).InputsPositions[K].Position, C.Offsets[K]) << C.Length << " " << K;
            EXPECT_EQ(Scheme[L]->Outputs[K].ToItem, Bus(I).Inputs[K].FromItem);
        }
        EXPECT_FALSE(NewConnector);
        EXPECT_TRUE(SchemeChanged);
        EXPECT_EQ(LinkFault(), "");
    }
}

TEST_F(BusTest, WireFromAnInputTakesTheChosenLine) {
    const int32_t I = AddBus(100, 200, {{stHorizontal, 300, 0}});
    const int32_t Src = AddInverter(0, 0, 0, 2);
    Bus(I).AddInput(0, 10);
    Bus(I).AddInput(0, 20);
    Wire(Src, 0, I, 0);
    Wire(Src, 1, I, 1);
    const int32_t G = AddInverter(200, 400);
    ConnectFrom = FromInput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Outputs[0].ToItem = G;
    NewConnector->Outputs[0].ToInput = 0;
    NewConnector->RouteToPoint(Canvas, 160, 200);
    Script.Lines = {1};
    // The pins the mouse picked are the editor's: the bus leaves them alone.
    SelectedInp = SelectedOutp = 7;
    EXPECT_TRUE(Bus(I).ConnectSelectedItemToBus(Canvas, 0, 60, 0));
    EXPECT_EQ(SelectedInp, 7);
    EXPECT_EQ(SelectedOutp, 7);
    EXPECT_EQ(Script.Offers, (std::vector<std::vector<std::string>>{{"1", "2"}}));
    ASSERT_EQ(Bus(I).Outputs.size(), 1u);
    EXPECT_EQ(Bus(I).OutputsPositions[0].Input, 1);
    EXPECT_EQ(Bus(I).OutputsPositions[0].Position, 60);
    EXPECT_EQ(Scheme[G]->Inputs[0].FromItem, Bus(I).Outputs[0].ToItem);
    EXPECT_FALSE(NewConnector);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(BusTest, LoadedFromTheKeywordTable) {
    const std::string Record = "Bus \"b\": x=1.5; y=2; Inputs:; Outputs:; Segments:(h,10,0)";
    auto Item = CreateItem("Bus");
    ASSERT_TRUE(Item);
    std::string S = Record.substr(4);
    ASSERT_EQ(Item->GetFromString(S), "Ok");
    EXPECT_EQ(Item->AsString(), Record);
}

} // namespace
} // namespace kelvo::test
