// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/item_factory.h"
#include "core/elements/on_off.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class OnOffTest : public CoreTest {
  protected:
    TOnOff* Source = nullptr;
    void SetUp() override {
        CoreTest::SetUp();
        auto S = std::make_unique<TOnOff>("");
        Source = S.get();
        AddItem(std::move(S));
    }
    double Pass() {
        ClearProcessedFlags();
        EXPECT_EQ(ProcessItems(), psDone);
        return Source->Outputs[0].Value;
    }
    void Press() {
        TNullCanvas C;
        Source->MouseDown(C, 0, 3, 3);
    }
};

} // namespace

TEST_F(OnOffTest, PressTogglesOnlyWhileSimulating) {
    Press();
    EXPECT_EQ(Source->Position, 0);
    EXPECT_FALSE(SchemeChanged);
    Mode = Simulate;
    StartProcess();
    EXPECT_EQ(Pass(), 0);
    Press();
    EXPECT_TRUE(SchemeChanged);
    EXPECT_EQ(Pass(), 1);
    Source->Value = 3.5;
    EXPECT_EQ(Pass(), 3.5);
    Press();
    EXPECT_EQ(Pass(), 0);
}

TEST_F(OnOffTest, UnknownPositionLeavesTheOutput) {
    Source->Outputs[0].Value = 0.75;
    Source->Position = 2;
    EXPECT_EQ(Pass(), 0.75);
}

TEST_F(OnOffTest, LevelIsReadOnlyFromVersionTwoOn) {
    const struct {
        const char* Version;
        double Value;
    } Cases[] = {{"1.5", 1}, {"1.0", 1}, {"2.0", 0.2}, {"2.1", 0.2}};
    for (const auto& C : Cases) {
        FileVersion = C.Version;
        TOnOff S("");
        std::string R = "\"sw\": x=5; y=6; Value=0.2; Inputs:; Outputs:(\"\", 0, 3, 1)";
        ASSERT_EQ(S.GetFromString(R), "Ok") << C.Version;
        EXPECT_EQ(S.Value, C.Value) << C.Version;
        EXPECT_EQ(S.Position, 0);
        EXPECT_EQ(S.ItemName, "sw");
        EXPECT_TRUE(S.Inputs.empty());
        ASSERT_EQ(S.Outputs.size(), 1u);
        EXPECT_EQ(S.Outputs[0].ToItem, 3);
    }
}

// A source saved on comes back on; one that is off writes the record it always had, and a record
// without the position (every older file) reads as off.
TEST_F(OnOffTest, PositionIsSavedWhenOnAndOldRecordsReadOff) {
    FileVersion = "2.0";
    const std::string Off = "\"A\": x=20; y=40; Value=1; Inputs:; Outputs:(\"\", 1, 12, 0)";
    const std::string On = "\"A\": x=20; y=40; Value=1; Position=1; Inputs:; Outputs:(\"\", 1, 12, 0)";
    const struct {
        int32_t Before;         // the element's position before it parses
        const std::string* Rec; // the record it parses
        int32_t After;
    } Cases[] = {{0, &Off, 0}, {1, &Off, 0}, {0, &On, 1}, {1, &On, 1}};
    for (const auto& C : Cases) {
        TOnOff S("");
        S.Position = C.Before;
        std::string R = *C.Rec;
        ASSERT_EQ(S.GetFromString(R), "Ok") << *C.Rec;
        EXPECT_EQ(S.Position, C.After) << *C.Rec;
        EXPECT_EQ(S.AsString(), "OnOff " + *C.Rec);
        ASSERT_EQ(S.Outputs.size(), 1u);
        EXPECT_EQ(S.Outputs[0].ToItem, 12);
    }
    const char* Bad[] = {"Position=2", "Position=x", "Position=-1"};
    for (const char* B : Bad) {
        TOnOff S("");
        std::string R = std::string("\"\": x=1; y=2; Value=1; ") + B + "; Inputs:; Outputs:";
        EXPECT_EQ(S.GetFromString(R),
                  std::string("TOnOff.GetFromString: Bad Position value in ") + B + "; Inputs:; Outputs:");
    }
}

TEST_F(OnOffTest, LeverFollowsPositionAndNameIsCentredBelow) {
    TRecordingCanvas C;
    Source->ItemName = "ab";
    Source->Draw(C);
    // Off: the lever low in the slot (25..33 units down).
    EXPECT_EQ(C.Calls[3], "Rectangle 18,4-22,36 pen=0/1 brush=16777215");
    EXPECT_EQ(C.Calls[4], "Rectangle 10,25-30,33 pen=0/1 brush=16777215");
    EXPECT_EQ(C.Calls.back(), "Text 15,40 \"ab\" size=10 color=0");
    C.Calls.clear();
    Source->Position = 1;
    Source->Draw(C);
    EXPECT_EQ(C.Calls[4], "Rectangle 10,10-30,18 pen=0/1 brush=16777215");
}
