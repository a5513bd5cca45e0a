// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/item_factory.h"
#include "core/elements/keyboard.h"
#include "core/elements/lamp.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class KeyboardTest : public CoreTest {
  protected:
    TKeyb* Keyb = nullptr;
    TNullCanvas Null;
    void SetUp() override {
        CoreTest::SetUp();
        auto K = std::make_unique<TKeyb>("");
        Keyb = K.get();
        AddItem(std::move(K));
        for (int I = 0; I < 4; ++I) {
            AddItem(std::make_unique<TLamp>(""));
            Link(0, I, 1 + I, 0);
        }
    }
    std::string Bits() {
        ClearProcessedFlags();
        EXPECT_EQ(ProcessItems(), psDone);
        std::string R;
        for (const TOutput& O : Keyb->Outputs)
            R += O.Value == 1 ? '1' : '0';
        return R;
    }
};

} // namespace

TEST_F(KeyboardTest, HeldKeyIsOutputUntilRelease) {
    Mode = Simulate;
    // Keys are 19 x 20 units, numbered row by row.
    const struct {
        double MX, MY;
        int32_t Key;
        const char* Bits; // outputs 1, 2, 4, 8
    } Cases[] = {{62, 45, 11, "1101"},     {1, 1, 0, "0000"},   {18.9, 19.9, 0, "0000"}, {19, 0, 1, "1000"},
                 {75.9, 79.9, 15, "1111"}, {40, 25, 6, "0110"}, {5, 65, 12, "0011"}};
    for (const auto& C : Cases) {
        Keyb->MouseDown(Null, 0, C.MX, C.MY);
        EXPECT_EQ(Keyb->Value, C.Key) << C.MX << "," << C.MY;
        EXPECT_TRUE(Keyb->MousePressed);
        EXPECT_EQ(Bits(), C.Bits);
        EXPECT_EQ(Bits(), C.Bits) << "held across passes";
        SchemeChanged = false;
        Keyb->MouseUp(Null, 0, C.MX, C.MY);
        EXPECT_TRUE(SchemeChanged);
        EXPECT_FALSE(Keyb->MousePressed);
        EXPECT_EQ(Bits(), "0000");
    }
}

TEST_F(KeyboardTest, LabelStripAndDesignModeAreIgnored) {
    Mode = Simulate;
    for (double MX : {76.0, 80.0, 83.9}) {
        Keyb->MouseDown(Null, 0, MX, 70);
        EXPECT_EQ(Keyb->Value, 0);
        EXPECT_FALSE(Keyb->MousePressed);
    }
    EXPECT_FALSE(SchemeChanged);
    Mode = Design;
    Keyb->MouseDown(Null, 0, 62, 45);
    EXPECT_EQ(Keyb->Value, 0);
    Keyb->Value = 3;
    Keyb->MouseUp(Null, 0, 62, 45);
    EXPECT_EQ(Keyb->Value, 3);
    EXPECT_FALSE(SchemeChanged);
}

TEST_F(KeyboardTest, HeldKeyLabelIsShifted) {
    Mode = Simulate;
    TRecordingCanvas C;
    Keyb->Draw(C);
    EXPECT_EQ(C.Matching("Text")[11], "Text 64,45 \"B\" size=10 color=0");
    EXPECT_EQ(C.Calls[1 + 2 * 11], "Rectangle 57,40-75,59 pen=0/1 brush=clear");
    Keyb->MouseDown(Null, 0, 62, 45);
    C.Calls.clear();
    Keyb->Draw(C);
    auto Texts = C.Matching("Text");
    EXPECT_EQ(Texts[11], "Text 66,47 \"B\" size=10 color=0");
    EXPECT_EQ(Texts[10], "Text 45,45 \"A\" size=10 color=0");
}

// Its record round-trips as a row of the kind table; here the key names it carries.
TEST_F(KeyboardTest, KeyNamesComeBackFromTheRecord) {
    TKeyb K("");
    K.KeyNames[3] = "Вход 3";
    K.KeyNames[15] = "";
    K.Value = 7;
    std::string Rec = K.AsString();
    auto Back = CreateItem("Keyboard");
    ASSERT_TRUE(Back);
    std::string S = Rec.substr(9);
    ASSERT_EQ(Back->GetFromString(S), "Ok");
    EXPECT_EQ(dynamic_cast<TKeyb&>(*Back).KeyNames[3], "Вход 3");
    EXPECT_EQ(dynamic_cast<TKeyb&>(*Back).KeyNames[15], "");
}

TEST_F(KeyboardTest, KeyNamesFieldMayBeShortOrLong) {
    TKeyb K("");
    std::string S = "\"\": x=1; y=2; KeyNames:   X#Y; Value=0; Inputs:; Outputs:";
    ASSERT_EQ(K.GetFromString(S), "Ok");
    EXPECT_EQ(K.KeyNames[0], "X");
    EXPECT_EQ(K.KeyNames[1], "Y");
    EXPECT_EQ(K.KeyNames[2], "2");
    EXPECT_EQ(K.KeyNames[15], "F");
    EXPECT_TRUE(K.Outputs.empty());

    EXPECT_EQ(K.GetKeyNamesFromString("a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r"), 0);
    EXPECT_EQ(K.KeyNames[0], "a");
    EXPECT_EQ(K.KeyNames[15], "p");

    std::string Bad = "\"\": x=1; y=2; KeyNames: X; Value=z; Inputs:; Outputs:";
    EXPECT_EQ(K.GetFromString(Bad), "TKeyb.GetFromString: Unknown error");
}
