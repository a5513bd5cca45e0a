// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include "core/elements/gates.h"
#include "core/elements/item_factory.h"
#include "core/elements/lamp.h"
#include "core/model/editor_state.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "test_helpers.h"

namespace kelvo {
namespace {

using test::TRecordingCanvas;
using ::testing::ElementsAre;

// A source whose one output holds a fixed value.
class TConst : public TItem {
  public:
    explicit TConst(double V) : TItem("") {
        AddOutput("");
        Outputs[0].Value = V;
    }
    std::string ItemType() const override { return "TConst"; }
    void Draw(TCanvas&) override {}
    int32_t Width(TCanvas&) override { return 10; }
    int32_t Height(TCanvas&) override { return 10; }
    TProcessState Calculate() override { return psDone; }
};

class GatesTest : public test::CoreTest {};

TEST_F(GatesTest, TruthTablesReadOneFromJustAboveAHalf) {
    constexpr double Open = -1; // input left unconnected
    struct Case {
        const char* Kind;
        std::vector<double> In;
        double Want;
    };
    const Case Cases[] = {
        {"Not", {0}, 1},
        {"Not", {1}, 0},
        {"Not", {Open}, 1},
        {"Not", {0.5}, 1},
        {"Not", {0.50000000001}, 0},
        {"And", {0, 0}, 0},
        {"And", {0, 1}, 0},
        {"And", {1, 0}, 0},
        {"And", {1, 1}, 1},
        {"And", {0.5, 1}, 0},
        {"And", {0.50000000001, 1}, 1},
        {"And", {1, Open}, 0},
        {"And", {2, 7}, 1},
        {"Or", {0, 0}, 0},
        {"Or", {0, 1}, 1},
        {"Or", {1, 0}, 1},
        {"Or", {1, 1}, 1},
        {"Or", {0.5, 0.5}, 0},
        {"Or", {0.50000000001, 0}, 1},
        {"Or", {Open, Open}, 0},
    };
    for (const Case& K : Cases) {
        test::ResetGlobals();
        const int32_t G = AddItem(CreateItem(K.Kind));
        for (size_t I = 0; I < K.In.size(); ++I) {
            if (K.In[I] == Open) continue;
            test::Link(AddItem(std::make_unique<TConst>(K.In[I])), 0, G, static_cast<int32_t>(I));
        }
        Scheme[G]->Outputs[0].Value = -3;
        EXPECT_EQ(ProcessItems(), psDone);
        EXPECT_EQ(Scheme[G]->Outputs[0].Value, K.Want) << K.Kind << " " << ::testing::PrintToString(K.In);
        EXPECT_EQ(Scheme[G]->ProcessState, psDone);
    }
}

TEST_F(GatesTest, GatesWithoutInputsAndNotWithoutPins) {
    for (auto [Kind, Want] : {std::pair{"And", 1.0}, std::pair{"Or", 0.0}}) {
        test::ResetGlobals();
        const int32_t G = AddItem(CreateItem(Kind));
        Scheme[G]->Inputs.clear();
        EXPECT_EQ(ProcessItems(), psDone);
        EXPECT_EQ(Scheme[G]->Outputs[0].Value, Want) << Kind;
    }
    // A NOT gate read without pins fails the pass instead of reading past them.
    test::ResetGlobals();
    auto N = std::make_unique<TNot>("");
    std::string S = "\"\": x=1; y=2; Inputs:; Outputs:";
    ASSERT_EQ(N->GetFromString(S), "Ok");
    AddItem(std::move(N));
    EXPECT_EQ(ProcessItems(), psError);
}

TEST_F(GatesTest, OrWithThreeInputsFromARecordComputesOverAll) {
    auto G = std::make_unique<TOr>("");
    std::string S =
        "\"\": x=0; y=0; inversion=0; Inputs:(\"\", 0, -1, -1), (\"\", 0, -1, -1), (\"\", 0, -1, -1); "
        "Outputs:(\"\", 0, -1, -1)";
    ASSERT_EQ(G->GetFromString(S), "Ok");
    ASSERT_EQ(G->Inputs.size(), 3u);
    const int32_t I = AddItem(std::move(G));
    test::Link(AddItem(std::make_unique<TConst>(1)), 0, I, 2);
    EXPECT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[I]->Outputs[0].Value, 1);
    TNullCanvas C;
    EXPECT_DOUBLE_EQ(Scheme[I]->InputY(C, 2), 37.5);
}

TEST_F(GatesTest, RecordsRoundTripAndAnswerTheirErrors) {
    TAnd A("и");
    A.SetX(20);
    A.SetY(30.5);
    A.ParentItem = 4;
    A.Inversion = true;
    A.Inputs[1] = {"b", 7, 0, 0.25};
    A.Outputs[0] = {"", 9, 2, 1};
    const std::string Text = A.AsString();
    EXPECT_EQ(Text,
              "And \"и\": p=4; x=20; y=30.5; inversion=1; Inputs:(\"\", 0, -1, -1), (\"b\", 0.25, 7, 0); "
              "Outputs:(\"\", 1, 9, 2)");
    // A new gate's record and records read back are rows of the kind table.

    struct Bad {
        const char* Kind;
        const char* Rest;
        const char* Want;
    };
    const Bad Cases[] = {
        {"Not", "\"\": x=abc; y=0; Inputs:; Outputs:", "TNot.GetFromString: Unknown error"},
        {"Not", "\"\": x=0; y=1,5; Inputs:; Outputs:", "TNot.GetFromString: Unknown error"},
        {"And", "\"\": x=abc; y=0; inversion=0; Inputs:; Outputs:", "TAnd.GetFromString: Unknown error"},
        {"Or", "\"\": x=0; y=abc; inversion=0; Inputs:; Outputs:", "TOr.GetFromString: Unknown error"},
        {"And", "\"\": x=0; y=0; inversion=0; Inputs:(\"\", 0, x, 1); Outputs:",
         "FromItem param is invalid in x, 1)"},
        {"Or", "\"\": x=0; y=0; inversion=0; Inputs:; Outputs:(\"\", 0, 1, 1", "\")\" not found in 1"},
        {"Not", "x=0", "opening \" absent in x=0"},
    };
    for (const Bad& K : Cases) {
        auto E = CreateItem(K.Kind);
        std::string S = K.Rest;
        EXPECT_EQ(E->GetFromString(S), K.Want) << K.Kind << " " << K.Rest;
    }
}

TEST_F(GatesTest, InversionFieldIsTrueOnlyForOneAndOnlyDrawsTheCircle) {
    TNullCanvas C;
    for (auto [Field, Want] : {std::pair{"1", true}, std::pair{"yes", false}, std::pair{"0", false}}) {
        TAnd A("");
        std::string S = std::string("\"\": x=0; y=0; inversion=") + Field +
                        "; Inputs:(\"\", 1, -1, -1), (\"\", 1, -1, -1); Outputs:(\"\", 0, -1, -1)";
        ASSERT_EQ(A.GetFromString(S), "Ok") << Field;
        EXPECT_EQ(A.Inversion, Want) << Field;
        TRecordingCanvas R;
        A.Draw(R);
        EXPECT_EQ(R.Matching("Ellipse").size(), Want ? 1u : 0u) << Field;
        // The flag inverts the output: a NAND of two ones is 0.
        A.Calculate();
        EXPECT_EQ(A.Outputs[0].Value, Want ? 0 : 1) << Field;
    }
}

TEST_F(GatesTest, InvertedGatesComputeNandAndNorInEveryPass) {
    // Through the compiled pass as well as the gate's own Calculate.
    for (bool Or : {false, true})
        for (int Bits = 0; Bits < 4; ++Bits) {
            ResetEditorState();
            const bool A = Bits & 1, B = Bits & 2;
            const int32_t SA = AddItem(std::make_unique<TConst>(A ? 1 : 0));
            const int32_t SB = AddItem(std::make_unique<TConst>(B ? 1 : 0));
            std::unique_ptr<TItem> G = Or ? std::unique_ptr<TItem>(std::make_unique<TOr>(""))
                                          : std::unique_ptr<TItem>(std::make_unique<TAnd>(""));
            static_cast<TTwoInputGate&>(*G).Inversion = true;
            const int32_t I = AddItem(std::move(G));
            const int32_t Lamp = AddItem(std::make_unique<TLamp>(""));
            TNullCanvas C;
            ASSERT_GE(Connect2Items(C, SA, 0, I, 0), 0);
            ASSERT_GE(Connect2Items(C, SB, 0, I, 1), 0);
            ASSERT_GE(Connect2Items(C, I, 0, Lamp, 0), 0);
            for (int Pass = 0; Pass < 2; ++Pass) {
                ClearProcessedFlags();
                ASSERT_EQ(ProcessItems(), psDone);
            }
            const bool Want = Or ? !(A || B) : !(A && B);
            EXPECT_EQ(Scheme[static_cast<size_t>(Lamp)]->Inputs[0].Value, Want ? 1 : 0) << Or << " " << Bits;
        }
}

TEST_F(GatesTest, NotDrawsItsBodyPinsAndCircleAtScaleTwoAndAHalf) {
    TNot N("");
    N.SetX(10);
    N.SetY(20);
    Scale = 2.5;
    TRecordingCanvas R;
    N.Draw(R);
    EXPECT_THAT(R.Calls,
                ElementsAre("Rectangle 25,50-125,175 pen=0/1 brush=16777215", "Line 0,112-25,112 pen=0/1",
                            "Text 30,92 \"\" size=25 color=0", "Line 125,112-150,112 pen=0/1",
                            "Ellipse 125,112 r=12,12 pen=0/1 brush=clear"));
    N.Selected = true;
    R.Calls.clear();
    N.Draw(R);
    EXPECT_EQ(R.Calls.front(), "Rectangle 25,50-125,175 pen=255/1 brush=16777215");
    EXPECT_EQ(R.Calls.back(), "Ellipse 125,112 r=12,12 pen=255/1 brush=clear");
}

TEST_F(GatesTest, AndAndOrDrawTheirSignInTheBody) {
    for (auto [Kind, Sign] : {std::pair{"And", "&"}, std::pair{"Or", "1"}}) {
        auto G = CreateItem(Kind);
        G->SetX(4);
        Scale = 2;
        TRecordingCanvas R;
        G->Draw(R);
        ASSERT_GE(R.Calls.size(), 2u);
        EXPECT_EQ(R.Calls[0], "Rectangle 8,0-88,100 pen=0/1 brush=16777215") << Kind;
        EXPECT_EQ(R.Calls[1], std::string("Text 18,6 \"") + Sign + "\" size=20 color=0") << Kind;
        EXPECT_EQ(R.Matching("Line").size(), 3u) << Kind; // two inputs, one output
    }
}

} // namespace
} // namespace kelvo
