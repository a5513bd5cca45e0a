// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/generator.h"
#include "core/elements/item_factory.h"
#include "core/elements/voltmeter.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class VoltmeterTest : public CoreTest {};
} // namespace

TEST_F(VoltmeterTest, ShowsFifteenSignificantDigitsCentredVertically) {
    const struct {
        double In;
        const char* Shown;
    } Cases[] = {
        {1.0 / 3, "0.333333333333333"}, {-1, "-1"}, {0, "0"}, {2.5e20, "2.5E20"}, {0.1 + 0.2, "0.3"}};
    TVoltmeter V;
    V.SetX(10);
    V.SetY(20);
    for (const auto& C : Cases) {
        V.Inputs[0].Value = C.In;
        TRecordingCanvas Canvas;
        Canvas.Font.Size = 12; // the voltmeter keeps the font it finds
        V.Draw(Canvas);
        EXPECT_EQ(Canvas.Calls[0], "Rectangle 10,20-140,50 pen=0/2 brush=16777215");
        EXPECT_EQ(Canvas.Calls[1], std::string("Text 12,29 \"") + C.Shown + "\" size=12 color=0");
    }
}

// A large font or a small zoom: no more digits than the face holds, the number still right.
TEST_F(VoltmeterTest, ShowsNoMoreDigitsThanItsWidthHolds) {
    TVoltmeter V;
    V.Inputs[0].Value = 1.0 / 3;
    TRecordingCanvas Canvas;
    Canvas.Font.Size = 20; // 10 pixels a character here; the face holds 126
    V.Draw(Canvas);
    EXPECT_EQ(Canvas.Calls[1], "Text 2,5 \"0.3333333333\" size=20 color=0");
    V.Inputs[0].Value = -2.0 / 3;
    Canvas.Calls.clear();
    Canvas.Font.Size = 20;
    V.Draw(Canvas);
    EXPECT_EQ(Canvas.Calls[1], "Text 2,5 \"-0.666666667\" size=20 color=0");
}

TEST_F(VoltmeterTest, UnconnectedShowsZeroAfterAPass) {
    auto V = std::make_unique<TVoltmeter>();
    TVoltmeter* P = V.get();
    P->Inputs[0].Value = 4;
    AddItem(std::move(V));
    ClearProcessedFlags();
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(P->Inputs[0].Value, 0);
}

TEST_F(VoltmeterTest, FollowsASourceAndItsRecordKeepsTheValue) {
    AddItem(std::make_unique<TGenerator>(""));
    AddItem(std::make_unique<TVoltmeter>());
    Link(0, 0, 1, 0);
    static_cast<TGenerator&>(*Scheme[0]).Freq = 5;
    StartProcess();
    ClearProcessedFlags();
    ProcessItems();
    ClearProcessedFlags();
    ProcessItems();
    EXPECT_EQ(Scheme[1]->Inputs[0].Value, 1);
    Scheme[1]->ItemName = "V1";
    std::string Rec = Scheme[1]->AsString();
    // Reading it back is a row of the kind table.
    EXPECT_EQ(Rec, "Voltmeter \"V1\": x=0; y=0; Inputs:(\"\", 1, 0, 0); Outputs:");
}
