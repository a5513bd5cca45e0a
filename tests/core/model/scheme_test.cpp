// SPDX-License-Identifier: GPL-3.0-or-later
#include <random>

#include "core/elements/connector.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class SchemeTest : public CoreTest {
  protected:
    TNullCanvas C;
};

// Removal exactly as the one-by-one rule reads: DeleteItem per entry, later entries above it
// shifted down by one.
void DeleteOneByOne(TCanvas& Canvas) {
    for (size_t P = 0; P < DeleteList.size(); ++P) {
        int32_t D = DeleteList[P];
        DeleteItem(Canvas, D);
        for (size_t Q = P + 1; Q < DeleteList.size(); ++Q)
            if (DeleteList[Q] > D) --DeleteList[Q];
    }
    DeleteList.clear();
    BuildLayers();
}

// Gates, pass-through elements and wires between them, with some nesting.
void BuildRandomScheme(std::mt19937& Rng, int Elements) {
    for (int I = 0; I < Elements; ++I) {
        if (Rng() % 4 == 0)
            AddItem(std::make_unique<TTestPass>());
        else
            AddItem(std::make_unique<TTestInverter>(2, 2));
        Scheme.back()->ItemName = "e" + std::to_string(I);
        if (I > 0 && Rng() % 6 == 0) Scheme.back()->ParentItem = static_cast<int32_t>(Rng() % I);
    }
    for (int K = 0; K < Elements; ++K) {
        int32_t From = static_cast<int32_t>(Rng() % Elements), To = static_cast<int32_t>(Rng() % Elements);
        int32_t O = static_cast<int32_t>(Rng() % Scheme[From]->Outputs.size());
        int32_t In = static_cast<int32_t>(Rng() % Scheme[To]->Inputs.size());
        if (Scheme[From]->Outputs[O].ToItem >= 0 || Scheme[To]->Inputs[In].FromItem >= 0) continue;
        if (Rng() % 2)
            Wire(From, O, To, In);
        else
            Link(From, O, To, In);
    }
}
} // namespace

TEST_F(SchemeTest, DeletingAParentTakesItsChildrenAndKeepsLinksSymmetric) {
    int32_t A = AddItem(std::make_unique<TTestInverter>());
    int32_t B = AddItem(std::make_unique<TTestInverter>());
    int32_t Cn = AddItem(std::make_unique<TTestInverter>());
    int32_t D = AddItem(std::make_unique<TTestInverter>());
    Scheme[Cn]->ParentItem = B;
    Scheme[D]->ParentItem = B;
    Link(A, 0, Cn, 0);
    Link(Cn, 0, D, 0);
    DeleteItem(C, A);
    ASSERT_EQ(Scheme.size(), 3u);
    EXPECT_EQ(Scheme[1]->ParentItem, 0);
    EXPECT_EQ(Scheme[2]->ParentItem, 0);
    EXPECT_EQ(Scheme[1]->Inputs[0].FromItem, -1);
    EXPECT_EQ(Scheme[1]->Outputs[0].ToItem, 2);
    EXPECT_EQ(LinkFault(), "");

    // The net goes with both its children through the delete list.
    DeleteList = {0};
    DeleteAllWhatInDeleteList(C);
    EXPECT_TRUE(Scheme.empty());
    EXPECT_TRUE(DeleteList.empty());
}

TEST_F(SchemeTest, ChildrenBeforeAndAfterOtherEntriesGoWithTheirParent) {
    // [child0, other1, net2, other3, child4, keep5]
    for (int I = 0; I < 6; ++I) {
        AddItem(std::make_unique<TTestInverter>());
        Scheme.back()->ItemName = "e" + std::to_string(I);
    }
    Scheme[0]->ParentItem = 2;
    Scheme[4]->ParentItem = 2;
    Link(4, 0, 5, 0);
    DeleteList = {1, 2, 3};
    DeleteAllWhatInDeleteList(C);
    ASSERT_EQ(Scheme.size(), 1u);
    EXPECT_EQ(Scheme[0]->ItemName, "e5");
    EXPECT_EQ(Scheme[0]->Inputs[0].FromItem, -1);
    EXPECT_EQ(Layers[LTItems], TItemsIndexes{0});
}

TEST_F(SchemeTest, AChildAlreadyOnTheListIsRemovedOnce) {
    for (int I = 0; I < 4; ++I) {
        AddItem(std::make_unique<TTestInverter>());
        Scheme.back()->ItemName = "e" + std::to_string(I);
    }
    Scheme[1]->ParentItem = 0; // net 0 with child 1, both selected for deletion
    DeleteList = {0, 1};
    DeleteAllWhatInDeleteList(C);
    ASSERT_EQ(Scheme.size(), 2u);
    EXPECT_EQ(Scheme[0]->ItemName, "e2");
    EXPECT_EQ(Scheme[1]->ItemName, "e3");
}

TEST_F(SchemeTest, DeletingBetweenTheEndsOfAWireRenumbersIt) {
    for (int I = 0; I < 8; ++I)
        AddItem(std::make_unique<TTestInverter>());
    int32_t W = Wire(3, 0, 7, 0);
    DeleteItem(C, 5);
    auto& Wr = *Scheme[W - 1];
    EXPECT_EQ(Wr.Inputs[0].FromItem, 3);
    EXPECT_EQ(Wr.Outputs[0].ToItem, 6);
    EXPECT_EQ(Scheme[6]->Inputs[0].FromItem, W - 1);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(SchemeTest, ListRemovalEqualsRemovingOneByOne) {
    for (unsigned Seed = 1; Seed <= 30; ++Seed) {
        for (int Run = 0; Run < 2; ++Run) {
            ResetGlobals();
            std::mt19937 Rng(Seed);
            BuildRandomScheme(Rng, 40);
            std::vector<int32_t> Pick;
            for (int32_t I = 0; I < static_cast<int32_t>(Scheme.size()); ++I)
                if (Rng() % 2) Pick.push_back(I);
            std::shuffle(Pick.begin(), Pick.end(), Rng);
            // The one-by-one rule cannot take a child that is also listed; keep such lists out.
            std::vector<int32_t> List;
            for (int32_t I : Pick) {
                bool AncestorListed = false;
                for (int32_t P = Scheme[I]->ParentItem, Steps = 0; P >= 0 && Steps < 50;
                     P = Scheme[P]->ParentItem, ++Steps)
                    AncestorListed = AncestorListed || std::find(Pick.begin(), Pick.end(), P) != Pick.end();
                if (!AncestorListed) List.push_back(I);
            }
            DeleteList = List;
            if (Run == 0)
                DeleteOneByOne(C);
            else
                DeleteAllWhatInDeleteList(C);
            static std::vector<std::string> Expected;
            static std::array<TItemsIndexes, 4> ExpectedLayers;
            if (Run == 0) {
                Expected = Records();
                ExpectedLayers = Layers;
            } else {
                EXPECT_EQ(Records(), Expected) << "seed " << Seed;
                EXPECT_EQ(Layers, ExpectedLayers) << "seed " << Seed;
                EXPECT_EQ(LinkFault(), "") << "seed " << Seed;
            }
        }
    }
}

TEST_F(SchemeTest, ListEntriesThatNameNothingAreSkipped) {
    for (int I = 0; I < 3; ++I)
        AddItem(std::make_unique<TTestInverter>());
    DeleteList = {7, -1, 1, 1};
    DeleteAllWhatInDeleteList(C);
    EXPECT_EQ(Scheme.size(), 2u);
    DeleteItem(C, 9); // nothing there: nothing happens
    EXPECT_EQ(Scheme.size(), 2u);
}

TEST_F(SchemeTest, DeleteListMembership) {
    EXPECT_FALSE(InDeleteList(3));
    EXPECT_TRUE(AddToDeleteList(3));
    EXPECT_TRUE(AddToDeleteList(3)); // no duplicate test
    EXPECT_TRUE(InDeleteList(3));
    EXPECT_EQ(DeleteList.size(), 2u);
}

TEST_F(SchemeTest, LayersFollowTheElementKinds) {
    AddItem(std::make_unique<TTestInverter>());
    AddItem(std::make_unique<TTestPass>());
    AddItem(std::make_unique<TTestInverter>());
    Wire(0, 0, 2, 0);
    auto Incremental = Layers;
    BuildLayers();
    EXPECT_EQ(Layers, Incremental);
    EXPECT_EQ(Layers[LTItems], (TItemsIndexes{0, 2}));
    EXPECT_EQ(Layers[LTConnectors], TItemsIndexes{3});
    EXPECT_EQ(Layers[LTNodes], TItemsIndexes{1});
    DeleteScheme();
    for (auto& L : Layers)
        EXPECT_TRUE(L.empty());
}

TEST_F(SchemeTest, BoundsOfTheScheme) {
    EXPECT_EQ(RightPoint(C), 0);
    EXPECT_EQ(BottomPoint(C), 0);
    AddItem(std::make_unique<TTestInverter>());
    Scheme[0]->SetX(100);
    Scheme[0]->SetY(10);
    EXPECT_EQ(RightPoint(C), 150);
    EXPECT_EQ(BottomPoint(C), 60);
}

TEST_F(SchemeTest, RubberBandSelectsWhatItMeetsIncludingFlatWires) {
    AddItem(std::make_unique<TTestInverter>(0, 1)); // body 0..40 x 0..50, output at (50, 25)
    AddItem(std::make_unique<TTestInverter>(1, 0));
    Scheme[1]->SetX(200);
    auto W = std::make_unique<TConnector>("");
    W->Segments = {{stHorizontal, 140, 0}}; // flat: from (50,25) to (190,25)
    int32_t Wi = AddItem(std::move(W));
    Link(0, 0, Wi, 0);
    Link(Wi, 0, 1, 0);
    Selection.SetStart(100, 20);
    Selection.SetEnd(120, 26);
    SelectedPart = 3;
    SelectItemsInSelection(C);
    EXPECT_FALSE(Scheme[0]->Selected);
    EXPECT_FALSE(Scheme[1]->Selected);
    EXPECT_TRUE(Scheme[Wi]->Selected);
    EXPECT_EQ(SelectedPart, -1);
    // It never deselects; a band that only touches an edge selects nothing new.
    Selection.SetStart(260, 0);
    Selection.SetEnd(240, 10);
    SelectItemsInSelection(C);
    EXPECT_FALSE(Scheme[1]->Selected);
    EXPECT_TRUE(Scheme[Wi]->Selected);
    DeselectAll();
    EXPECT_FALSE(Scheme[Wi]->Selected);
}

TEST_F(SchemeTest, SelectionCornersInSchemeUnits) {
    Scale = 2;
    SchemeDX = 10;
    SchemeDY = 20;
    Selection.SetStart(30, 40);
    EXPECT_TRUE(Selection.Empty());
    Selection.SetEnd(10, 100);
    EXPECT_EQ(Selection.Left(), 10);
    EXPECT_EQ(Selection.Right(), 20);
    EXPECT_EQ(Selection.Top(), 30);
    EXPECT_EQ(Selection.Bottom(), 60);
    TRecordingCanvas R;
    Selection.Draw(R);
    ASSERT_EQ(R.Calls.size(), 1u);
    EXPECT_EQ(R.Calls[0], "Rectangle 30,40-10,100 pen=0/1/dot brush=clear");
    EXPECT_EQ(R.Pen.Style, TPenStyle::Solid);
    Selection.Clear();
    EXPECT_EQ(Selection.P1X, -1);
    EXPECT_EQ(ItemIndex(nullptr), -1);
}
