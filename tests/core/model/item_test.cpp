// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/connector.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class ItemTest : public CoreTest {
  protected:
    TNullCanvas C;
};

// Drops its input pins when they are disconnected, as nodes do.
class TVanishingPins : public TTestInverter {
  public:
    using TTestInverter::TTestInverter;
    TDisconnectResult DisconnectInput(TCanvas& Canvas, int32_t InpNum) override {
        DeleteInput(Canvas, InpNum);
        return drDeleted;
    }
};
} // namespace

TEST_F(ItemTest, CommonPartWritesNameAndParent) {
    TTestInverter A;
    A.ItemName = "Ы";
    EXPECT_EQ(A.TItem::AsString(), " \"Ы\": ");
    A.ParentItem = 3;
    EXPECT_EQ(A.TItem::AsString(), " \"Ы\": p=3; ");
}

TEST_F(ItemTest, CommonPartParsing) {
    struct Case {
        const char* In;
        const char* Answer;
        const char* Rest;
        const char* Name;
        int32_t Parent;
    };
    const Case Cases[] = {
        {"\"Ы\": p=3; x=1", "Ok", "x=1", "Ы", 3},
        {"\"A\": x=1", "Ok", "x=1", "A", -1},
        {"\"\": ", "Ok", "", "", -1},
        {"\"A\": p=x; ", "Bad Parent value in x; ", nullptr, "A", -1},
        {"\"A\": p=3", "\"; \" not found in 3", nullptr, "A", -1},
        {"A\": x=1", "opening \" absent in A\": x=1", nullptr, "", -1},
        {"", "opening \" absent in ", nullptr, "", -1},
        {"\"A: x=1", "closing \" not found in A: x=1", nullptr, "", -1},
        {"\"A\" x=1", "\": \" absent in  x=1", nullptr, "A", -1},
    };
    for (const Case& K : Cases) {
        TTestInverter A;
        std::string S = K.In;
        EXPECT_EQ(A.TItem::GetFromString(S), K.Answer) << K.In;
        if (K.Rest) {
            EXPECT_EQ(S, K.Rest) << K.In;
        }
        EXPECT_EQ(A.ItemName, K.Name) << K.In;
        if (std::string(K.Answer) == "Ok") {
            EXPECT_EQ(A.ParentItem, K.Parent) << K.In;
        }
    }
}

TEST_F(ItemTest, PinListsParseAndReportTheirErrors) {
    struct Case {
        const char* In;
        const char* Answer;
    };
    const Case Cases[] = {
        {"", "Ok"},
        {"   (\"a\", 0.5, 3, 1)", "Ok"},
        {"(\"a\", 0.5, 3, 1), (\"b\", 1E-5, -1, -1)", "Ok"},
        {"(\"a\", 0.5, 3, 1", "\")\" not found in 1"},
        {"(\"a\", x, 3, 1)", "Value param is invalid in x, 3, 1)"},
        {"(\"a\", 0,5, 3, 1)", "Value param is invalid in 0,5, 3, 1)"},
        {"(\"a\", 0, y, 1)", "FromItem param is invalid in y, 1)"},
        {"(\"a\", 0, 1, z)", "FromOutput param is invalid in z)"},
        {"(a\", 0, 1, 1)", "opening \" absent in a\", 0, 1, 1)"},
        {"(\"a, 0, 1, 1)", "closing \" absent in a, 0, 1, 1)"},
        {"(\"a\" 0, 1, 1)", "\", \" absent in  0, 1, 1)"},
        {"(\"a\", 0)", "\", \" not found in 0)"},
        {"(\"a\", 0, 1, 1), junk", "\"(\" not found in junk"},
        // Pins in the written form are read in one scan; one in another form after them, or a
        // bad one, is read step by step from where they end.
        {"(\"a\", 1, 2, 3), x(\"b\", 4, 5, 6)", "Ok"},
        {"(\"a\", 1, 2, 3),(\"b\", 4, 5, 6)", "\"(\" not found in \"b\", 4, 5, 6)"},
        {"(\"a\", 1, 2, 3), (\"b\", 0,5, 3, 1)", "Value param is invalid in 0,5, 3, 1)"},
        {"(\"a\", 1, 2, 3), (\"b\", 1, 2, 3", "\")\" not found in 3"},
    };
    for (const Case& K : Cases) {
        TTestInverter A(0, 0);
        EXPECT_EQ(A.GetInputsFromString(K.In), K.Answer) << K.In;
    }
    TTestInverter A(0, 0);
    ASSERT_EQ(A.GetInputsFromString("(\"a\", 0.5, 3, 1), (\"b\", 1E-5, -1, -1)"), "Ok");
    ASSERT_EQ(A.Inputs.size(), 2u);
    EXPECT_EQ(A.Inputs[0].Name, "a");
    EXPECT_EQ(A.Inputs[0].Value, 0.5);
    EXPECT_EQ(A.Inputs[0].FromItem, 3);
    EXPECT_EQ(A.Inputs[0].FromOutput, 1);
    EXPECT_EQ(A.Inputs[1].Value, 0.00001);
    EXPECT_EQ(A.Inputs[1].FromItem, -1);
    EXPECT_EQ(A.InputsToStr(), "(\"a\", 0.5, 3, 1), (\"b\", 1E-5, -1, -1)");

    ASSERT_EQ(A.GetInputsFromString("(\"a\", 1, 2, 3), x(\"b, c\", 4, 5, 6), (\"d\", 7, 8, 9)"), "Ok");
    ASSERT_EQ(A.Inputs.size(), 3u);
    EXPECT_EQ(A.Inputs[1].Name, "b, c");
    EXPECT_EQ(A.InputsToStr(), "(\"a\", 1, 2, 3), (\"b, c\", 4, 5, 6), (\"d\", 7, 8, 9)");

    ASSERT_EQ(A.GetOutputsFromString("(\"\", 1, 7, 0)"), "Ok");
    EXPECT_EQ(A.Outputs.at(0).ToItem, 7);
    EXPECT_EQ(A.OutputsToStr(), "(\"\", 1, 7, 0)");
    EXPECT_EQ(A.GetOutputsFromString("(\"\", 1, x, 0)"), "ToItem param is invalid in x, 0)");
    EXPECT_EQ(A.GetOutputsFromString("(\"\", 1, 2, x)"), "ToInput param is invalid in x)");
}

TEST_F(ItemTest, PinNamesWithParenthesesKeepTheirPinCount) {
    TTestInverter A(0, 0);
    ASSERT_EQ(A.GetInputsFromString("(\"D(0)\", 1, 4, 0), (\"D(1)\", 0, -1, -1)"), "Ok");
    ASSERT_EQ(A.Inputs.size(), 2u);
    EXPECT_EQ(A.Inputs[0].Name, "D(0)");
    EXPECT_EQ(A.Inputs[1].Name, "D(1)");
    EXPECT_EQ(A.InputsToStr(), "(\"D(0)\", 1, 4, 0), (\"D(1)\", 0, -1, -1)");
}

TEST_F(ItemTest, PinGeometrySpreadsInputsAndRoundsOutputSpacing) {
    TTestInverter A(2, 2);
    A.SetX(100);
    A.SetY(200);
    EXPECT_DOUBLE_EQ(A.InputX(C, 0), 90);
    EXPECT_DOUBLE_EQ(A.InputY(C, 0), 200 + 50.0 / 3);
    EXPECT_DOUBLE_EQ(A.InputY(C, 1), 200 + 100.0 / 3);
    EXPECT_DOUBLE_EQ(A.OutputX(C, 0), 150);
    EXPECT_DOUBLE_EQ(A.OutputY(C, 0), 217);
    EXPECT_DOUBLE_EQ(A.OutputY(C, 1), 234);
    TTestInverter None(0, 0);
    EXPECT_EQ(None.NotConnectedInputsNum(), 0);
    EXPECT_DOUBLE_EQ(None.RightPoint(C), 40); // no outputs, no pin length
    EXPECT_DOUBLE_EQ(A.RightPoint(C), 150);
    EXPECT_DOUBLE_EQ(A.BottomPoint(C), 250);
}

TEST_F(ItemTest, HitTestsUseInclusivePinBandsAndHalfOpenBody) {
    AddItem(std::make_unique<TTestInverter>(1, 1));
    TItem& A = *Scheme[0];
    A.SetX(20);
    A.SetY(30); // input at (10, 55), output at (70, 55)
    for (double S : {1.0, 2.0}) {
        Scale = S;
        EXPECT_EQ(A.MouseOnInput(C, static_cast<int32_t>(10 * S), static_cast<int32_t>(55 * S - 3)), 0) << S;
        EXPECT_EQ(A.MouseOnInput(C, static_cast<int32_t>(20 * S), static_cast<int32_t>(55 * S + 3)), 0) << S;
        EXPECT_EQ(A.MouseOnInput(C, static_cast<int32_t>(20 * S), static_cast<int32_t>(55 * S + 4)), -1) << S;
        EXPECT_EQ(A.MouseOnInput(C, static_cast<int32_t>(21 * S), static_cast<int32_t>(55 * S)), -1) << S;
        EXPECT_EQ(A.MouseOnOutput(C, static_cast<int32_t>(60 * S), static_cast<int32_t>(55 * S)), 0) << S;
        EXPECT_EQ(A.MouseOnOutput(C, static_cast<int32_t>(71 * S), static_cast<int32_t>(55 * S)), -1) << S;
        EXPECT_EQ(A.MouseOnPart(C, static_cast<int32_t>(20 * S), static_cast<int32_t>(30 * S)), 0) << S;
        EXPECT_EQ(A.MouseOnPart(C, static_cast<int32_t>(60 * S), static_cast<int32_t>(30 * S)), -1) << S;
        EXPECT_EQ(A.MouseOnPart(C, static_cast<int32_t>(59 * S), static_cast<int32_t>(80 * S)), -1) << S;
    }
    Scale = 1;
    SchemeDX = 5;
    SchemeDY = 10;
    EXPECT_EQ(A.MouseOnInput(C, 5, 45), 0);
    EXPECT_EQ(A.MouseOnPart(C, 15, 20), 0);
}

TEST_F(ItemTest, MoveByStopsAtZeroAndMovesWireEndsByTheClampedAmount) {
    int32_t A = AddItem(std::make_unique<TTestInverter>());
    int32_t B = AddItem(std::make_unique<TTestInverter>());
    int32_t D = AddItem(std::make_unique<TTestInverter>());
    Scheme[B]->SetX(5);
    Scheme[B]->SetY(100);
    int32_t In = Wire(A, 0, B, 0);
    int32_t Out = Wire(B, 0, D, 0);
    Scheme[B]->MoveBy(C, 0, -20, 3);
    EXPECT_EQ(Scheme[B]->GetX(), 0);
    EXPECT_EQ(Scheme[B]->GetY(), 103);
    auto& WIn = static_cast<TConnector&>(*Scheme[In]);
    auto& WOut = static_cast<TConnector&>(*Scheme[Out]);
    EXPECT_EQ(WIn.Segments.back().DX, 10 - 5); // end moved by the clamped -5
    EXPECT_EQ(WIn.Segments[1].DY, 10 + 3);
    EXPECT_EQ(WOut.Segments[0].DX, 10 + 5); // begin moved: first run absorbs it
    EXPECT_EQ(WOut.Segments[1].DY, 10 - 3);

    // Both ends selected: the wire moves with them and keeps its shape.
    Scheme[A]->Selected = Scheme[B]->Selected = true;
    auto Before = WIn.Segments;
    Scheme[A]->MoveBy(C, 0, 10, 0);
    Scheme[B]->MoveBy(C, 0, 10, 0);
    EXPECT_EQ(WIn.Segments, Before);
}

TEST_F(ItemTest, DisconnectingDeletingPinsRemovesAdjacentMatches) {
    int32_t A = AddItem(std::make_unique<TTestInverter>(0, 3));
    int32_t V = AddItem(std::make_unique<TVanishingPins>(4, 0));
    int32_t Other = AddItem(std::make_unique<TTestInverter>(0, 1));
    Link(A, 0, V, 0);
    Link(A, 1, V, 1);
    Link(Other, 0, V, 2);
    Link(A, 2, V, 3);
    Scheme[V]->DisconnectInputsConnectedTo(C, A);
    ASSERT_EQ(Scheme[V]->Inputs.size(), 1u);
    EXPECT_EQ(Scheme[V]->Inputs[0].FromItem, Other);
    EXPECT_EQ(Scheme[Other]->Outputs[0].ToInput, 0); // renumbered from 2
}

TEST_F(ItemTest, DeletePinsRenumberTheFarSide) {
    int32_t A = AddItem(std::make_unique<TTestInverter>(0, 3));
    int32_t B = AddItem(std::make_unique<TTestInverter>(3, 0));
    for (int I = 0; I < 3; ++I)
        Link(A, I, B, I);
    EXPECT_FALSE(Scheme[B]->DeleteInput(C, 3));
    EXPECT_FALSE(Scheme[B]->DeleteInput(C, -1));
    EXPECT_EQ(Scheme[B]->Inputs.size(), 3u);
    Scheme[A]->DisconnectOutput(1); // callers clear the far side of the pin they delete
    ASSERT_TRUE(Scheme[B]->DeleteInput(C, 1));
    EXPECT_EQ(Scheme[A]->Outputs[2].ToInput, 1);
    Scheme[B]->Inputs[0].Value = 1;
    ASSERT_TRUE(Scheme[A]->DeleteOutput(0));
    EXPECT_EQ(Scheme[B]->Inputs[0].Value, 0);
    EXPECT_EQ(Scheme[B]->Inputs[1].FromOutput, 1); // was output 2
    EXPECT_FALSE(Scheme[A]->DeleteOutput(5));
    // A far side that names nothing is left alone rather than written through.
    Scheme[A]->Outputs[0].ToItem = 99;
    EXPECT_TRUE(Scheme[A]->DeleteOutput(0));
}

TEST_F(ItemTest, NeighboursLookThroughWiresAndNodes) {
    int32_t G = AddItem(std::make_unique<TTestInverter>());
    int32_t N = AddItem(std::make_unique<TTestPass>());
    int32_t L = AddItem(std::make_unique<TTestInverter>());
    Wire(G, 0, N, 0);
    Wire(N, 0, L, 0);
    EXPECT_EQ(Scheme[L]->PrevItems(), TItemsIndexes{G});
    EXPECT_EQ(Scheme[G]->NextItems(), TItemsIndexes{L});
    // A loop of wires and nodes only must end.
    int32_t P1 = AddItem(std::make_unique<TTestPass>());
    int32_t P2 = AddItem(std::make_unique<TTestPass>());
    Link(P1, 0, P2, 0);
    Link(P2, 0, P1, 0);
    EXPECT_TRUE(Scheme[P1]->PrevItems().empty());
}

TEST_F(ItemTest, NestingFollowsTheParentChain) {
    int32_t Net = AddItem(std::make_unique<TTestInverter>());
    int32_t Inner = AddItem(std::make_unique<TTestInverter>());
    int32_t Deep = AddItem(std::make_unique<TTestInverter>());
    Scheme[Net]->SetX(100);
    Scheme[Inner]->SetX(10);
    Scheme[Inner]->ParentItem = Net;
    Scheme[Deep]->SetX(1);
    Scheme[Deep]->ParentItem = Inner;
    EXPECT_EQ(Scheme[Deep]->IncapsulatingLevel(), 2);
    EXPECT_DOUBLE_EQ(Scheme[Deep]->XInScheme(), 111);
    Scale = 2;
    SchemeDX = 11;
    EXPECT_EQ(Scheme[Deep]->CountRealX(), 211);
    // A parent cycle in a broken file does not hang.
    Scheme[Net]->ParentItem = Deep;
    EXPECT_GT(Scheme[Deep]->IncapsulatingLevel(), 0);
}

TEST_F(ItemTest, PinsDrawInRedWhenSelected) {
    TTestInverter A(1, 1);
    A.Outputs[0].Name = "Q";
    A.SetX(20);
    A.SetY(30);
    A.Selected = true;
    TRecordingCanvas R;
    A.DrawInputs(R);
    A.DrawOutputs(R);
    ASSERT_EQ(R.Matching("Line").size(), 2u);
    EXPECT_EQ(R.Matching("Line")[0], "Line 10,55-20,55 pen=255/1");
    EXPECT_EQ(R.Matching("Line")[1], "Line 60,55-70,55 pen=255/1");
    // Output label ends inside the right edge: x = 20 + 40 - 1 - width("Q") = 59 - 5.
    EXPECT_EQ(R.Matching("Text").back(), "Text 54,47 \"Q\" size=10 color=255");
}

TEST(ItemRoutines, AddIndexesAndPower) {
    TItemsIndexes A{1, 2}, B{3, 4};
    AddIndexes(A, B);
    EXPECT_EQ(A, (TItemsIndexes{1, 2, 3, 4}));
    EXPECT_TRUE(B.empty());
    EXPECT_EQ(Power(2, 4), 16);
    EXPECT_EQ(Power(3, 0), 1);
    EXPECT_EQ(Power(5, -2), 1);
}
