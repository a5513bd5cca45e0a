// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <algorithm>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/node.h"
#include "core/model/command_stack.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "test_helpers.h"

namespace kelvo {
namespace {

class WireOperationsTest : public test::CoreTest {
  protected:
    TNullCanvas C;
    // Six AND gates in a row, 100 units apart.
    void SetUp() override {
        CoreTest::SetUp();
        for (int I = 0; I < 6; ++I) {
            auto G = std::make_unique<TAnd>("");
            G->SetX(100 * I + 0.3);
            G->SetY(20 * I);
            AddItem(std::move(G));
        }
    }
    TConnector& WireAt(int32_t I) { return dynamic_cast<TConnector&>(*Scheme.at(I)); }
    std::pair<double, double> End(int32_t W) {
        TConnector& Wi = WireAt(W);
        double X = Wi.InputX(C, 0), Y = Wi.InputY(C, 0);
        for (const TSegment& S : Wi.Segments)
            X += S.DX, Y += S.DY;
        return {X, Y};
    }
    // The route of wire W ends on input N of element E.
    void ExpectEndsOn(int32_t W, int32_t E, int32_t N) {
        auto [X, Y] = End(W);
        EXPECT_NEAR(X, Scheme[E]->InputX(C, N), 1e-9);
        EXPECT_NEAR(Y, Scheme[E]->InputY(C, N), 1e-9);
    }
    bool InConnectorLayer(int32_t W) {
        return std::find(Layers[LTConnectors].begin(), Layers[LTConnectors].end(), W) !=
               Layers[LTConnectors].end();
    }
};

TEST_F(WireOperationsTest, WireDraggedFromAnOutputLinksBothWaysAndTakesTheDefaultType) {
    DefaultConnectorType = ctLinear;
    ConnectFrom = FromOutput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0] = {"", 2, 0, 0.75};
    NewConnector->RouteToPoint(C, 488, 130); // near input 1 of element 5
    const auto Drawn = NewConnector->Segments;
    SelectedInp = 1;
    const int32_t W = ConnectOutputToInput(C, 5);
    EXPECT_EQ(W, 6);
    EXPECT_EQ(NewConnector, nullptr);
    EXPECT_EQ(Scheme[2]->Outputs[0].ToItem, W);
    EXPECT_EQ(Scheme[2]->Outputs[0].ToInput, 0);
    EXPECT_EQ(Scheme[5]->Inputs[1].FromItem, W);
    EXPECT_EQ(Scheme[5]->Inputs[1].FromOutput, 0);
    EXPECT_EQ(WireAt(W).Inputs[0].FromItem, 2);
    EXPECT_EQ(WireAt(W).Inputs[0].Value, 0.75);
    EXPECT_EQ(WireAt(W).Outputs[0].ToItem, 5);
    EXPECT_EQ(WireAt(W).Outputs[0].ToInput, 1);
    EXPECT_EQ(WireAt(W).ConnectorType, ctLinear);
    EXPECT_TRUE(InConnectorLayer(W));
    EXPECT_EQ(test::LinkFault(), "");
    // The drawn route, with its last runs closing the gap to the pin.
    EXPECT_EQ(WireAt(W).Segments.size(), Drawn.size());
    EXPECT_EQ(WireAt(W).Segments[0], Drawn[0]);
    ExpectEndsOn(W, 5, 1);
}

TEST_F(WireOperationsTest, WireDraggedFromAnInputEndsUpLinkedTheSameWayWithItsRouteTurned) {
    DefaultConnectorType = ctLinear; // not applied on this path
    ConnectFrom = FromInput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Outputs[0] = {"", 5, 1, 0};
    NewConnector->RouteToPoint(C, 250, 65); // near output 0 of element 2
    auto Drawn = NewConnector->Segments;
    SelectedOutp = 0;
    const int32_t W = ConnectInputToOutput(C, 2);
    EXPECT_EQ(W, 6);
    EXPECT_EQ(NewConnector, nullptr);
    EXPECT_EQ(Scheme[2]->Outputs[0].ToItem, W);
    EXPECT_EQ(Scheme[2]->Outputs[0].ToInput, 0);
    EXPECT_EQ(Scheme[5]->Inputs[1].FromItem, W);
    EXPECT_EQ(WireAt(W).Inputs[0].FromItem, 2);
    EXPECT_EQ(WireAt(W).Inputs[0].FromOutput, 0);
    EXPECT_EQ(WireAt(W).Outputs[0].ToItem, 5);
    EXPECT_EQ(WireAt(W).Outputs[0].ToInput, 1);
    EXPECT_EQ(WireAt(W).ConnectorType, ctSegmented);
    EXPECT_TRUE(InConnectorLayer(W));
    EXPECT_EQ(test::LinkFault(), "");
    // Every drawn displacement negated, in the same order; the end lands on the pin.
    ASSERT_EQ(WireAt(W).Segments.size(), 3u);
    EXPECT_EQ(WireAt(W).Segments[0], (TSegment{stHorizontal, -Drawn[0].DX, 0}));
    EXPECT_EQ(WireAt(W).Segments[1].SegType, stVertical);
    ExpectEndsOn(W, 5, 1);
}

// A used output fans out through a node put beside it: the wire it fed now leaves the node, still
// ending on its input, and the output feeds the node; a second fan-out finds the same node.
TEST_F(WireOperationsTest, AUsedOutputFansOutThroughANodeBesideIt) {
    const int32_t W = Connect2Items(C, 0, 0, 3, 1);
    ASSERT_GE(W, 0);
    CommandStack.Clear();
    ASSERT_TRUE(CommandStack.Begin());
    TNode* N = InsertFanOutNode(C, 0, 0);
    CommandStack.Commit("узел");
    ASSERT_NE(N, nullptr);
    const int32_t NI = ItemIndex(N);
    ASSERT_EQ(N->Inputs.size(), 1u);
    ASSERT_EQ(N->Outputs.size(), 1u);
    EXPECT_EQ(N->Outputs[0].ToItem, W);
    EXPECT_EQ(WireAt(W).Inputs[0].FromItem, NI);
    ExpectEndsOn(W, 3, 1);
    // The output feeds the node through a wire of its own.
    const int32_t Short = Scheme[0]->Outputs[0].ToItem;
    ASSERT_NE(Short, W);
    EXPECT_EQ(WireAt(Short).Outputs[0].ToItem, NI);
    EXPECT_NEAR(N->GetX() + NodeR, Scheme[0]->OutputX(C, 0) + 10, 1e-9);
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    EXPECT_EQ(CommandStack.LastTouchCheck(), "Ok");
    EXPECT_EQ(InsertFanOutNode(C, 0, 0), N);
    // A free output and a nested element fan out through nothing.
    EXPECT_EQ(InsertFanOutNode(C, 1, 0), nullptr);
    Scheme[2]->ParentItem = 5;
    Connect2Items(C, 2, 0, 4, 0);
    EXPECT_EQ(InsertFanOutNode(C, 2, 0), nullptr);
}

// A wire's end taken off its input: the wire goes and the wire in hand, from the same output with
// the same route, can be put on another input; an input no plain wire feeds gives nothing.
TEST_F(WireOperationsTest, AWireEndTakenOffItsInputIsInHandWithItsRoute) {
    const int32_t W = Connect2Items(C, 0, 0, 3, 1);
    ASSERT_GE(W, 0);
    const std::vector<TSegment> Route = WireAt(W).Segments;
    EXPECT_FALSE(TakeUpWireEnd(C, 3, 0)) << "a free input";
    CommandStack.Clear();
    ASSERT_TRUE(CommandStack.Begin());
    ASSERT_TRUE(TakeUpWireEnd(C, 3, 1));
    EXPECT_EQ(Scheme.size(), 6u);
    EXPECT_EQ(Scheme[3]->Inputs[1].FromItem, -1);
    EXPECT_EQ(Scheme[0]->Outputs[0].ToItem, -1);
    ASSERT_TRUE(NewConnector);
    EXPECT_EQ(ConnectFrom, FromOutput);
    EXPECT_EQ(NewConnector->Inputs[0].FromItem, 0);
    EXPECT_EQ(NewConnector->Segments.size(), Route.size());
    EXPECT_FALSE(TakeUpWireEnd(C, 3, 1)) << "a wire in hand already";
    SelectedInp = 0;
    const int32_t Put = ConnectOutputToInput(C, 4);
    CommandStack.Commit("перенос провода");
    ASSERT_GE(Put, 0);
    EXPECT_EQ(Scheme[4]->Inputs[0].FromItem, Put);
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    EXPECT_EQ(CommandStack.LastTouchCheck(), "Ok");
}

TEST_F(WireOperationsTest, CallerErrorsChangeNothing) {
    const auto Before = test::Records();
    SelectedInp = 1;
    SelectedOutp = 0;
    EXPECT_EQ(ConnectOutputToInput(C, 5), -1); // no wire being drawn
    EXPECT_EQ(ConnectInputToOutput(C, 5), -1);
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0] = {"", 2, 0, 0};
    NewConnector->Outputs[0] = {"", 5, 1, 0};
    EXPECT_EQ(ConnectOutputToInput(C, 60), -1);
    EXPECT_EQ(ConnectInputToOutput(C, -1), -1);
    SelectedInp = 9;
    SelectedOutp = 4;
    EXPECT_EQ(ConnectOutputToInput(C, 5), -1);
    EXPECT_EQ(ConnectInputToOutput(C, 2), -1);
    NewConnector->Inputs[0].FromOutput = 3;
    NewConnector->Outputs[0].ToItem = 99;
    SelectedInp = 1;
    SelectedOutp = 0;
    EXPECT_EQ(ConnectOutputToInput(C, 5), -1);
    EXPECT_EQ(ConnectInputToOutput(C, 2), -1);
    EXPECT_EQ(Connect2Items(C, 2, 1, 5, 0), -1);
    EXPECT_EQ(Connect2Items(C, 2, 0, 5, 2), -1);
    EXPECT_EQ(Connect2Items(C, 7, 0, 5, 0), -1);
    EXPECT_EQ(test::Records(), Before);
    EXPECT_NE(NewConnector, nullptr);
}

TEST_F(WireOperationsTest, DirectConnectionRoutesFromSourceToTargetAndBelongsToTheDeeperEnd) {
    // Element 6 is a "net" holding element 7.
    AddItem(std::make_unique<TNot>(""));
    auto Inner = std::make_unique<TNot>("");
    Inner->ParentItem = 6;
    Inner->SetX(30);
    Inner->SetY(40);
    AddItem(std::move(Inner));
    Scheme[6]->SetX(500);
    Scheme[6]->SetY(300);

    const int32_t W = Connect2Items(C, 0, 0, 7, 0);
    EXPECT_EQ(W, 8);
    EXPECT_EQ(WireAt(W).ParentItem, 6);
    EXPECT_EQ(test::LinkFault(), "");
    EXPECT_EQ(Scheme[0]->Outputs[0].ToItem, W);
    EXPECT_EQ(Scheme[7]->Inputs[0].FromItem, W);
    EXPECT_TRUE(InConnectorLayer(W));
    ExpectEndsOn(W, 7, 0);
    // Across half way from the source pin (50.3, 25) to the target pin (520, 365).
    ASSERT_EQ(WireAt(W).Segments.size(), 3u);
    EXPECT_EQ(WireAt(W).Segments[0].DX, 285 - 50);
    EXPECT_EQ(WireAt(W).Segments[1].DY, 340);

    // Back out of the net: equal or shallower source keeps the source's parent.
    const int32_t W2 = Connect2Items(C, 7, 0, 1, 1);
    EXPECT_EQ(WireAt(W2).ParentItem, 6);
    const int32_t W3 = Connect2Items(C, 3, 0, 4, 0);
    EXPECT_EQ(WireAt(W3).ParentItem, -1);
    EXPECT_EQ(test::LinkFault(), "");
}

} // namespace
} // namespace kelvo
