// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/item_factory.h"
#include "core/elements/node.h"
#include "core/model/wire_operations.h"
#include "support/log_files.h"
#include "test_helpers.h"

namespace kelvo {
namespace {

using test::TDialogsScope;
using test::TRecordingCanvas;
using ::testing::ElementsAre;

class NodeTest : public test::CoreTest {
  protected:
    TNullCanvas C;
    template <class T> int32_t Add(double X, double Y) {
        auto E = std::make_unique<T>("");
        E->SetX(X);
        E->SetY(Y);
        return AddItem(std::move(E));
    }
    TNode& NodeAt(int32_t I) { return dynamic_cast<TNode&>(*Scheme.at(I)); }
    TConnector& WireAt(int32_t I) { return dynamic_cast<TConnector&>(*Scheme.at(I)); }
    // Wire W ends on the input pin it feeds.
    void ExpectOnPin(int32_t W) {
        TConnector& Wi = WireAt(W);
        double X = Wi.InputX(C, 0), Y = Wi.InputY(C, 0);
        for (const TSegment& S : Wi.Segments)
            X += S.DX, Y += S.DY;
        EXPECT_NEAR(X, Wi.OutputX(C, 0), 1e-9) << "wire " << W;
        EXPECT_NEAR(Y, Wi.OutputY(C, 0), 1e-9) << "wire " << W;
    }
};

TEST_F(NodeTest, PinsSitOnTheCentreLineSpreadOverTheDisc) {
    int32_t N = Add<TNode>(100, 60);
    TNode& Node = NodeAt(N);
    EXPECT_TRUE(Node.Inputs.empty());
    EXPECT_TRUE(Node.Outputs.empty());
    EXPECT_EQ(Node.Width(C), 10);
    EXPECT_EQ(Node.Height(C), 10);
    EXPECT_EQ(Node.Layer(), LTNodes);
    Node.AddInput("");
    for (int I = 0; I < 3; ++I)
        Node.AddOutput("");
    EXPECT_EQ(Node.InputX(C, 0), 105);
    EXPECT_EQ(Node.InputY(C, 0), 65);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Node.OutputX(C, I), 105);
        EXPECT_EQ(Node.OutputY(C, I), 62 + 2 * I); // rounded(10 / 4) = 2
    }
    EXPECT_EQ(Node.MouseOnPart(C, 109, 69), 0);
    EXPECT_EQ(Node.MouseOnPart(C, 110, 65), -1);
}

TEST_F(NodeTest, DrawsAFilledDiscOutlinedRedWhenSelected) {
    int32_t N = Add<TNode>(10, 20);
    NodeAt(N).AddOutput("");
    Scale = 1.5;
    SchemeDX = 5;
    TRecordingCanvas R;
    NodeAt(N).Draw(R);
    // Corner (10, 30), R = rounded(7.5) = 8.
    EXPECT_THAT(R.Calls, ElementsAre("Ellipse 18,38 r=8,8 pen=0/1 brush=0"));
    NodeAt(N).Selected = true;
    R.Calls.clear();
    NodeAt(N).Draw(R);
    EXPECT_THAT(R.Calls, ElementsAre("Ellipse 18,38 r=8,8 pen=255/1 brush=0"));
}

TEST_F(NodeTest, ClickWithNoWireStartsOneFromANewOutputAndCancellingRemovesIt) {
    int32_t G = Add<TNot>(200, 0);
    int32_t N = Add<TNode>(100, 20);
    NodeAt(N).AddOutput("");
    const int32_t W = Connect2Items(C, N, 0, G, 0);
    const auto Before = test::Records();
    ConnectFrom = FromInput;
    NodeAt(N).MouseUp(C, 0, 3, 3);
    EXPECT_EQ(ConnectFrom, FromOutput);
    ASSERT_NE(NewConnector, nullptr);
    EXPECT_EQ(NodeAt(N).Outputs.size(), 2u);
    EXPECT_EQ(NewConnector->Inputs[0].FromItem, N);
    EXPECT_EQ(NewConnector->Inputs[0].FromOutput, 1);
    EXPECT_EQ(NodeAt(N).Outputs[1].ToItem, -1);
    ExpectOnPin(W); // the existing wire followed its output's move
    NewConnector->Disconnect(C);
    NewConnector.reset();
    EXPECT_EQ(test::Records(), Before);
}

TEST_F(NodeTest, FinishingAWireOnANodeAddsTheMatchingPin) {
    int32_t G = Add<TAnd>(0, 0);
    int32_t N = Add<TNode>(100, 20);
    // Started at the gate's output: the node gains an input.
    ConnectFrom = FromOutput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0] = {"", G, 0, 0};
    NewConnector->RouteToPoint(C, 103, 24);
    // The pins the mouse picked are the editor's: the node leaves them alone.
    SelectedInp = SelectedOutp = 7;
    NodeAt(N).MouseUp(C, 0, 3, 4);
    EXPECT_EQ(NewConnector, nullptr);
    EXPECT_TRUE(SchemeChanged);
    ASSERT_EQ(NodeAt(N).Inputs.size(), 1u);
    EXPECT_EQ(SelectedInp, 7);
    const int32_t W1 = NodeAt(N).Inputs[0].FromItem;
    EXPECT_EQ(W1, 2);
    EXPECT_EQ(Scheme[G]->Outputs[0].ToItem, W1);
    ExpectOnPin(W1);
    // Started at the gate's second input: the node gains an output feeding it.
    SchemeChanged = false;
    ConnectFrom = FromInput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Outputs[0] = {"", G, 1, 0};
    NewConnector->RouteToPoint(C, 104, 26);
    NodeAt(N).MouseUp(C, 0, 4, 6);
    EXPECT_EQ(NewConnector, nullptr);
    EXPECT_TRUE(SchemeChanged);
    ASSERT_EQ(NodeAt(N).Outputs.size(), 1u);
    EXPECT_EQ(SelectedOutp, 7);
    const int32_t W2 = NodeAt(N).Outputs[0].ToItem;
    EXPECT_EQ(Scheme[G]->Inputs[1].FromItem, W2);
    EXPECT_EQ(WireAt(W2).Inputs[0].FromItem, N);
    ExpectOnPin(W2);
    EXPECT_EQ(test::LinkFault(), "");
}

TEST_F(NodeTest, NodeToNodeIsRefusedAndTheWireStaysInDrawing) {
    TDialogsScope Dialogs;
    int32_t N1 = Add<TNode>(100, 20);
    int32_t N2 = Add<TNode>(200, 20);
    int32_t G = Add<TAnd>(300, 0);
    // From a node's output to another node, and to the same node.
    NodeAt(N2).MouseUp(C, 0, 0, 0);
    ASSERT_NE(NewConnector, nullptr);
    NodeAt(N1).MouseUp(C, 0, 0, 0);
    NodeAt(N2).MouseUp(C, 0, 0, 0);
    EXPECT_NE(NewConnector, nullptr);
    EXPECT_TRUE(NodeAt(N1).Inputs.empty());
    EXPECT_TRUE(NodeAt(N1).Outputs.empty());
    EXPECT_EQ(NodeAt(N2).Outputs.size(), 1u);
    EXPECT_TRUE(NodeAt(N2).Inputs.empty());
    NewConnector->Disconnect(C);
    NodeAt(N2).AddInput("");
    ConnectFrom = FromInput;
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Outputs[0] = {"", N2, 0, 0};
    NodeAt(N1).MouseUp(C, 0, 0, 0);
    EXPECT_NE(NewConnector, nullptr);
    EXPECT_TRUE(NodeAt(N1).Outputs.empty());
    EXPECT_THAT(Dialogs.D.Errors,
                ElementsAre("Нельзя подключать узел к узлу", "Нельзя подключать узел к узлу",
                            "Нельзя подключать узел к узлу"));
    EXPECT_FALSE(SchemeChanged);
    EXPECT_EQ(Scheme.size(), 3u);
    (void)G;
}

TEST_F(NodeTest, WireNamingNoRealPinLeavesTheNodeAsItWas) {
    int32_t G = Add<TAnd>(200, 0);
    int32_t N = Add<TNode>(100, 20);
    NodeAt(N).AddOutput("");
    const int32_t W = Connect2Items(C, N, 0, G, 0);
    const auto Before = test::Records();
    struct Case {
        TConnectFrom From;
        int32_t Pin; // the drawn wire's own pin number on the gate, which it does not have
    };
    for (const Case K : {Case{FromOutput, 5}, Case{FromInput, 7}}) {
        ConnectFrom = K.From;
        NewConnector = std::make_unique<TConnector>("");
        if (K.From == FromOutput)
            NewConnector->Inputs[0] = {"", G, K.Pin, 0};
        else
            NewConnector->Outputs[0] = {"", G, K.Pin, 0};
        NodeAt(N).MouseUp(C, 0, 0, 0);
        EXPECT_NE(NewConnector, nullptr);
        EXPECT_EQ(test::Records(), Before) << K.Pin;
        EXPECT_FALSE(SchemeChanged);
        ExpectOnPin(W);
    }
}

TEST_F(NodeTest, RemovingAMiddleOutputRenumbersTheLaterOnesAndKeepsTheirWiresOnTheirPins) {
    int32_t N = Add<TNode>(100, 20);
    int32_t Gates[3];
    for (int I = 0; I < 3; ++I) {
        Gates[I] = Add<TNot>(200, 70 * I);
        NodeAt(N).AddOutput("");
    }
    int32_t Wires[3];
    for (int I = 0; I < 3; ++I)
        Wires[I] = Connect2Items(C, N, I, Gates[I], 0);
    for (int32_t W : Wires)
        ExpectOnPin(W);
    // Removing the middle wire's target takes the wire's far end; removing the wire drops the pin.
    DeleteItem(C, Wires[1]);
    BuildLayers();
    ASSERT_EQ(NodeAt(N).Outputs.size(), 2u);
    const int32_t Last = Wires[2] - 1; // renumbered by the removal
    EXPECT_EQ(NodeAt(N).Outputs[1].ToItem, Last);
    EXPECT_EQ(WireAt(Last).Inputs[0].FromOutput, 1);
    EXPECT_EQ(test::LinkFault(), "");
    ExpectOnPin(Wires[0]);
    ExpectOnPin(Last);
    // The same through disconnection alone.
    WireAt(Wires[0]).Disconnect(C);
    ASSERT_EQ(NodeAt(N).Outputs.size(), 1u);
    EXPECT_EQ(WireAt(Last).Inputs[0].FromOutput, 0);
    ExpectOnPin(Last);
    EXPECT_EQ(test::LinkFault(), "");
}

TEST_F(NodeTest, ConvertingAnOutputToAnInputCorrectsTheOtherWires) {
    int32_t G = Add<TNot>(200, 0);
    int32_t N = Add<TNode>(100, 20);
    NodeAt(N).AddOutput("");
    NodeAt(N).AddOutput("");
    int32_t W = Connect2Items(C, N, 0, G, 0);
    EXPECT_EQ(NodeAt(N).ConvertOutputToInput(C, 1), 0);
    EXPECT_EQ(NodeAt(N).Outputs.size(), 1u);
    EXPECT_EQ(NodeAt(N).Inputs.size(), 1u);
    ExpectOnPin(W);
    EXPECT_EQ(NodeAt(N).ConvertOutputToInput(C, 5), -1);
    EXPECT_EQ(NodeAt(N).Inputs.size(), 1u);
}

TEST_F(NodeTest, PassCopiesInputZeroAndRejectsItExceedingAnother) {
    // One: an inverter with its input open; Zero: an inverter fed by One.
    auto Inv = [&] { return AddItem(std::make_unique<test::TTestInverter>(1, 1)); };
    int32_t One = Inv(), Zero = Inv();
    test::Link(One, 0, Zero, 0);
    int32_t N = Add<TNode>(100, 20);
    struct Case {
        std::vector<int32_t> Inputs;
        TProcessState Want;
        double Out;
    };
    const std::vector<Case> Cases = {
        {{One, One, One}, psDone, 1}, {{One, Zero}, psError, 0}, {{Zero, One}, psDone, 0}};
    for (const Case& K : Cases) {
        TNode& Node = NodeAt(N);
        Node.Inputs.clear();
        Node.Outputs.clear();
        for (int32_t S : K.Inputs)
            Node.Inputs.push_back({"", S, 0, 0});
        for (int I = 0; I < 3; ++I)
            Node.Outputs.push_back({"", I == 1 ? -1 : 0, 0, -5});
        StructureChanged(); // the pins were written directly
        EXPECT_EQ(ProcessItems(), K.Want);
        if (K.Want != psDone) continue;
        EXPECT_EQ(Node.Outputs[0].Value, K.Out);
        EXPECT_EQ(Node.Outputs[1].Value, -5); // unconnected: untouched
        EXPECT_EQ(Node.Outputs[2].Value, K.Out);
    }
    // Without inputs the outputs keep their values.
    NodeAt(N).Inputs.clear();
    StructureChanged();
    NodeAt(N).Outputs[0].Value = 0.25;
    EXPECT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(NodeAt(N).Outputs[0].Value, 0.25);
}

TEST_F(NodeTest, UnconnectedPinsMetInAPassAreLogged) {
    namespace fs = std::filesystem;
    const fs::path Old = fs::current_path();
    const fs::path Dir = fs::temp_directory_path() / ("kelvo_node_log_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    fs::current_path(Dir);
    fs::remove(Dir / "kelvo.log");
    LogLevel = ElementLogMinLogLevel; // the element log is written only at a detailed log level
    auto N = std::make_unique<TNode>("");
    std::string S = "\"\": x=0; y=0; Inputs:(\"\", 0, 1, 0), (\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)";
    EXPECT_EQ(N->GetFromString(S), "Ok");
    AddItem(std::move(N));
    AddItem(std::make_unique<test::TTestInverter>(0, 1));
    test::Link(1, 0, 0, 0);
    EXPECT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(ProcessItems(), psDone);
    std::ifstream F(Dir / "kelvo.log");
    std::vector<std::string> Tails;
    for (std::string Line; std::getline(F, Line);) {
        size_t P = Line.find(": ");
        Tails.push_back(P == std::string::npos ? Line : Line.substr(P + 2));
    }
    fs::current_path(Old);
    fs::remove_all(Dir);
    EXPECT_THAT(
        Tails, ElementsAre("Input 1 = -1 !!!", "Output 0 = -1 !!!", "Input 1 = -1 !!!", "Output 0 = -1 !!!"));
}

TEST_F(NodeTest, RecordRoundTripsAndRejectsBadFields) {
    const std::string Text =
        "Node \"\": x=100; y=60; Inputs:(\"\", 1, 4, 0); Outputs:(\"\", 1, 5, 0), (\"\", 1, 6, 0)";
    TNode N("");
    std::string S = Text.substr(5);
    ASSERT_EQ(N.GetFromString(S), "Ok");
    EXPECT_EQ(N.GetX(), 100);
    EXPECT_EQ(N.Outputs.size(), 2u);
    EXPECT_EQ(N.AsString(), Text);
    TNode Nested("узел");
    Nested.ParentItem = 2;
    Nested.SetX(0.5);
    EXPECT_EQ(Nested.AsString(), "Node \"узел\": p=2; x=0.5; y=0; Inputs:; Outputs:");
    S = Nested.AsString().substr(5);
    TNode Back("");
    ASSERT_EQ(Back.GetFromString(S), "Ok");
    EXPECT_EQ(Back.AsString(), Nested.AsString());

    const std::pair<const char*, const char*> Bad[] = {
        {"\"\": x=abc; y=60; Inputs:; Outputs:", "TNode.GetFromString: Unknown error"},
        {"\"\": x=1; y=; Inputs:; Outputs:", "TNode.GetFromString: Unknown error"},
        {"\"\": x=1; y=2", "TNode.GetFromString: Unknown error"},
        {"\"\": x=1; y=2; Inputs:(\"\", 1, 4, 0)", "TNode.GetFromString: Unknown error"},
        {"\"\": x=1; y=2; Inputs:(\"\", z, 4, 0); Outputs:", "Value param is invalid in z, 4, 0)"},
        {"\"\": x=1; y=2; Inputs:; Outputs:(\"\", 1, 4, q)", "ToInput param is invalid in q)"},
        {"\"\" x=1", "\": \" absent in  x=1"},
    };
    for (auto [In, Want] : Bad) {
        TNode E("");
        std::string T = In;
        EXPECT_EQ(E.GetFromString(T), Want) << In;
    }
}

// Builds gates, nodes and wires, with a node fanning out to three gates and another fed by a gate.
void BuildFanOut(TCanvas& C) {
    auto Add = [](std::unique_ptr<TItem> E, double X, double Y) {
        E->SetX(X);
        E->SetY(Y);
        return AddItem(std::move(E));
    };
    const int32_t G0 = Add(std::make_unique<TNot>(""), 0, 0);
    const int32_t N1 = Add(std::make_unique<TNode>(""), 100, 20);
    const int32_t G2 = Add(std::make_unique<TAnd>(""), 200, 0);
    const int32_t G3 = Add(std::make_unique<TOr>(""), 200, 100);
    const int32_t G4 = Add(std::make_unique<TNot>(""), 200, 200);
    const int32_t N5 = Add(std::make_unique<TNode>(""), 300, 100);
    const int32_t G6 = Add(std::make_unique<TNot>(""), 400, 100);
    Scheme[N1]->AddInput("");
    for (int I = 0; I < 3; ++I)
        Scheme[N1]->AddOutput("");
    Scheme[N5]->AddInput("");
    for (int I = 0; I < 2; ++I)
        Scheme[N5]->AddOutput("");
    Connect2Items(C, G0, 0, N1, 0); // 7
    Connect2Items(C, N1, 0, G2, 0); // 8
    Connect2Items(C, N1, 1, G3, 0); // 9
    Connect2Items(C, N1, 2, G4, 0); // 10
    Connect2Items(C, G3, 0, N5, 0); // 11
    Connect2Items(C, N5, 0, G6, 0); // 12
    Connect2Items(C, N5, 1, G2, 1); // 13
}

TEST_F(NodeTest, RemovingAListAtOnceEqualsRemovingItOneByOne) {
    const std::vector<std::vector<int32_t>> Lists = {
        {9}, {9, 3, 11}, {1}, {8, 10, 5}, {12, 0, 9}, {13, 1, 12, 4}, {11, 12, 13, 5, 7},
    };
    for (const auto& List : Lists) {
        std::string Name;
        for (int32_t I : List)
            Name += std::to_string(I) + " ";
        test::ResetGlobals();
        BuildFanOut(C);
        DeleteList = List;
        DeleteAllWhatInDeleteList(C);
        const auto AtOnce = test::Records();
        const auto LayersAtOnce = Layers;
        EXPECT_EQ(test::LinkFault(), "") << Name;

        test::ResetGlobals();
        BuildFanOut(C);
        DeleteList = List;
        for (size_t P = 0; P < DeleteList.size(); ++P) {
            const int32_t D = DeleteList[P];
            DeleteItem(C, D);
            for (size_t Q = P + 1; Q < DeleteList.size(); ++Q)
                if (DeleteList[Q] > D) --DeleteList[Q];
        }
        DeleteList.clear();
        BuildLayers();
        EXPECT_EQ(test::LinkFault(), "") << Name;
        EXPECT_EQ(test::Records(), AtOnce) << Name;
        EXPECT_EQ(Layers, LayersAtOnce) << Name;
        EXPECT_EQ(Scheme.size(), 14 - List.size()) << Name;
    }
}

TEST_F(NodeTest, FanOutSchemeComputesPassByPassAndItsRecordsRoundTrip) {
    BuildFanOut(C);
    // G0 (open input) gives 1 to G2 (with N5's copy of G3), G3 and G4.
    EXPECT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[0]->Outputs[0].Value, 1);
    EXPECT_EQ(Scheme[3]->Outputs[0].Value, 1); // OR of 1 and an open input
    EXPECT_EQ(Scheme[2]->Outputs[0].Value, 1); // AND of 1 (N1) and 1 (G3 via N5)
    EXPECT_EQ(Scheme[4]->Outputs[0].Value, 0);
    EXPECT_EQ(Scheme[6]->Outputs[0].Value, 0);
    EXPECT_EQ(ProcessItems(), psDone);
    const auto Before = test::Records();
    // Reading every record into a fresh element of its class writes the same text.
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const std::string Text = Before[I];
        const size_t Space = Text.find(' ');
        std::unique_ptr<TItem> E = CreateItem(Text.substr(0, Space));
        ASSERT_NE(E, nullptr) << Text;
        std::string S = Text.substr(Space + 1);
        ASSERT_EQ(E->GetFromString(S), "Ok") << Text;
        EXPECT_EQ(E->AsString(), Text);
    }
}

} // namespace
} // namespace kelvo
