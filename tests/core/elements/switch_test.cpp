// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <numbers>

#include "core/elements/item_factory.h"
#include "core/elements/lamp.h"
#include "core/elements/switch.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class SwitchTest : public CoreTest {};

// A press at the given angle (degrees clockwise from straight up) and distance from the knob's
// centre, which the press handler takes at (42, 40).
void PressAt(TSwitch& S, double Degrees, double Distance) {
    double A = Degrees * std::numbers::pi / 180;
    TNullCanvas C;
    if (Degrees == 180)
        S.MouseDown(C, 0, 42, 40 + Distance); // exactly below, no rounding
    else
        S.MouseDown(C, 0, 42 + Distance * std::sin(A), 40 - Distance * std::cos(A));
}

} // namespace

TEST_F(SwitchTest, ConnectedOutputsCarryTheBits) {
    auto S = std::make_unique<TSwitch>("");
    TSwitch* Sw = S.get();
    AddItem(std::move(S));
    for (int I = 0; I < 3; ++I)
        AddItem(std::make_unique<TLamp>(""));
    Link(0, 0, 1, 0);
    Link(0, 1, 2, 0);
    Link(0, 2, 3, 0);
    Sw->Outputs[3].Value = 0.25; // not connected: kept
    for (int32_t V : {5, 10, 15, 0, 6}) {
        Sw->Value = V;
        ClearProcessedFlags();
        ASSERT_EQ(ProcessItems(), psDone);
        for (int B = 0; B < 3; ++B) {
            EXPECT_EQ(Sw->Outputs[B].Value, (V >> B) & 1) << V << " bit " << B;
            EXPECT_EQ(Scheme[1 + B]->Inputs[0].Value, (V >> B) & 1);
        }
        EXPECT_EQ(Sw->Outputs[3].Value, 0.25);
    }
}

TEST_F(SwitchTest, PressTurnsOneStepTowardsThePoint) {
    const struct {
        int32_t From;
        double Degrees, Distance;
        int32_t To;
    } Cases[] = {
        {0, 20, 25, 1},   // just clockwise of the top
        {0, 340, 25, 15}, // just anticlockwise
        {0, 180, 30, 15}, // half a turn: the "shorter" way is taken as backwards
        {0, 5, 25, 0},    // within pi/16 of the pointer
        {0, 90, 4, 0},    // near the centre
        {15, 20, 25, 0},  // wraps up
        {4, 135, 25, 5},  {4, 45, 25, 3},  {8, 0, 30, 9}, // half a turn up from 8 goes forwards
        {8, 350, 30, 9},  {8, 170, 30, 8}, {3, 300, 20, 2},
    };
    Mode = Simulate;
    for (const auto& C : Cases) {
        TSwitch S("");
        S.Value = C.From;
        SchemeChanged = false;
        PressAt(S, C.Degrees, C.Distance);
        EXPECT_EQ(S.Value, C.To) << C.From << " at " << C.Degrees;
        EXPECT_EQ(SchemeChanged, C.From != C.To);
    }
}

TEST_F(SwitchTest, PositionOutOfRangeFromARecordWraps) {
    Mode = Simulate;
    for (int32_t From : {INT32_MAX, INT32_MIN, 16, -1}) {
        TSwitch S("");
        S.Value = From;
        PressAt(S, 100, 25);
        EXPECT_GE(S.Value, 0) << From;
        EXPECT_LE(S.Value, 15) << From;
    }
}

TEST_F(SwitchTest, DesignModeIgnoresPresses) {
    TSwitch S("");
    PressAt(S, 20, 25);
    EXPECT_EQ(S.Value, 0);
    EXPECT_FALSE(SchemeChanged);
}

TEST_F(SwitchTest, LabelsAreCentredAroundTheKnobAndPointerAims) {
    TSwitch S("");
    S.Value = 4;
    TRecordingCanvas C;
    S.Draw(C);
    auto Texts = C.Matching("Text");
    ASSERT_GE(Texts.size(), 16u);
    // Font 10 on the recording canvas: a glyph 5 wide, 10 high. 0 at the top, 4 at the right,
    // 8 at the bottom, C at the left of the centre (40, 40), radius 30.
    EXPECT_EQ(Texts[0], "Text 38,5 \"0\" size=10 color=0");
    EXPECT_EQ(Texts[4], "Text 68,35 \"4\" size=10 color=0");
    EXPECT_EQ(Texts[8], "Text 38,65 \"8\" size=10 color=0");
    EXPECT_EQ(Texts[12], "Text 8,35 \"C\" size=10 color=0");
    EXPECT_EQ(C.Matching("Ellipse")[0].rfind("Ellipse 40,40 r=25,25", 0), 0u);
    // Position 4: the pointer's tip lies 25 units right of the centre.
    auto Poly = C.Matching("Polygon");
    ASSERT_EQ(Poly.size(), 1u);
    EXPECT_EQ(Poly[0].rfind("Polygon 60,36 65,40 60,44 20,44 20,36", 0), 0u) << Poly[0];
}
