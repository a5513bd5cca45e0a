// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/elements/neuron.h"
#include "core/model/wire_operations.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
// Keeps whatever output value it was given.
class THold : public TTestPass {
  public:
    TProcessState Calculate() override { return psDone; }
};

class NeuronTest : public CoreTest {
  protected:
    TNullCanvas C;
    TNeuron& N(int32_t I) { return static_cast<TNeuron&>(*Scheme.at(I)); }
    int32_t Neuron(double X = 100, double Y = 100) {
        int32_t I = AddItem(std::make_unique<TNeuron>(""));
        Scheme[I]->SetX(X);
        Scheme[I]->SetY(Y);
        return I;
    }
    // A source whose output value is V, joined to the neuron by a wire of weight W.
    int32_t Feed(int32_t To, double V, double W) {
        int32_t S = AddItem(std::make_unique<THold>());
        Scheme[S]->Inputs.clear();
        Scheme[S]->Outputs[0].Value = V;
        Scheme[To]->AddInput("");
        int32_t Wi = Connect2Items(C, S, 0, To, static_cast<int32_t>(Scheme[To]->Inputs.size() - 1));
        static_cast<TConnector&>(*Scheme[Wi]).Value = W;
        return Wi;
    }
};

} // namespace

TEST_F(NeuronTest, ActivationOfBiasPlusSum) {
    struct Case {
        TActivationFunction F;
        double Bias;
        std::vector<double> In;
        double Out, Sum;
    };
    const Case Cases[] = {
        {afStep, 0.5, {}, 0, 0},
        {afStep, 0.6, {}, 1, 0},
        {afLine, -1, {0.3, 0.2}, -0.5, 0.5},
        {afSigmoid, 0, {}, 0.5, 0},
        {afStep, 0, {0.25, 0.25, 0.00000000001}, 1, 0.50000000001},
    };
    for (const Case& K : Cases) {
        ResetGlobals();
        int32_t I = Neuron();
        N(I).ActivationFunction = K.F;
        N(I).Bias = K.Bias;
        for (double V : K.In) {
            int32_t S = AddItem(std::make_unique<THold>());
            Scheme[S]->Inputs.clear();
            Scheme[S]->Outputs[0].Value = V;
            Scheme[I]->AddInput("");
            Link(S, 0, I, static_cast<int32_t>(Scheme[I]->Inputs.size() - 1));
        }
        ASSERT_EQ(ProcessItems(), psDone);
        EXPECT_NEAR(N(I).Sum, K.Sum, 1e-15);
        EXPECT_NEAR(Scheme[I]->Outputs[0].Value, K.Out, 1e-15) << K.F << " " << K.Bias;
    }
}

TEST_F(NeuronTest, SigmoidStopsEvaluatingFarOut) {
    EXPECT_EQ(Sigmoid(0), 0.5);
    EXPECT_EQ(Sigmoid(200), 1.0);
    EXPECT_EQ(Sigmoid(-200), 0.0);
    EXPECT_EQ(Sigmoid(138), 1.0);
    EXPECT_DOUBLE_EQ(Sigmoid(137), 1.0 / (std::exp(-137.0) + 1.0));
    EXPECT_GT(Sigmoid(-137), 0.0);
}

TEST_F(NeuronTest, WeightsLiveInTheWires) {
    int32_t I = Neuron();
    N(I).ActivationFunction = afLine;
    Feed(I, 1, 0.5);
    Feed(I, 1, 0.25);
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_DOUBLE_EQ(Scheme[I]->Outputs[0].Value, 0.75);
}

TEST_F(NeuronTest, IgnoringInputsKeepsForcedOutputsAndDoesNotPullSources) {
    int32_t I = Neuron();
    N(I).ActivationFunction = afLine;
    Feed(I, 1, 1);
    N(I).IgnoreInputs = true;
    N(I).SetOutputs(0.3);
    for (int P = 0; P < 2; ++P) {
        ASSERT_EQ(ProcessItems(), psDone);
        EXPECT_EQ(Scheme[I]->Outputs[0].Value, 0.3);
        EXPECT_EQ(Scheme[I]->Inputs[0].Value, 0);
    }
    N(I).IgnoreInputs = false; // the replayed pass notices the change
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[I]->Outputs[0].Value, 1);
}

TEST_F(NeuronTest, OutputsGrowWithWiresAndAllCarryTheValue) {
    int32_t I = Neuron();
    int32_t A = Neuron(200, 50), B = Neuron(200, 150);
    EXPECT_EQ(N(I).GetFreeOutput(), 0);
    int32_t O = N(I).GetFreeOutput();
    Connect2Items(C, I, O, A, [&] {
        Scheme[A]->AddInput("");
        return 0;
    }());
    int32_t O2 = N(I).GetFreeOutput();
    EXPECT_EQ(O2, 1);
    Scheme[B]->AddInput("");
    Connect2Items(C, I, O2, B, 0);
    EXPECT_DOUBLE_EQ(Scheme[I]->OutputY(C, 0), 120);
    EXPECT_DOUBLE_EQ(Scheme[I]->OutputY(C, 1), 120);
    N(I).Bias = 1;
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[I]->Outputs[0].Value, 1);
    EXPECT_EQ(Scheme[I]->Outputs[1].Value, 1);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(NeuronTest, PinsVanishWithTheirWires) {
    int32_t I = Neuron();
    int32_t W1 = Feed(I, 1, 1);
    Feed(I, 1, 1);
    Feed(I, 1, 1);
    DeleteList = {W1};
    DeleteAllWhatInDeleteList(C);
    ASSERT_EQ(Scheme[I]->Inputs.size(), 2u);
    EXPECT_EQ(LinkFault(), "");
    // The remaining wires end on the re-spread pins.
    for (int32_t K = 0; K < 2; ++K) {
        auto& W = static_cast<TConnector&>(*Scheme[Scheme[I]->Inputs[K].FromItem]);
        double EndY = W.InputY(C, 0);
        for (auto& S : W.Segments)
            EndY += S.DY;
        EXPECT_NEAR(EndY, Scheme[I]->InputY(C, K), 1e-9);
    }
    // The only output goes with the element it feeds; the next wire gets a new one.
    int32_t T = Neuron(300, 100);
    Scheme[T]->AddInput("");
    int32_t Wt = Connect2Items(C, I, 0, T, 0);
    DeleteList = {T, Wt}; // the element and the wire hanging on it, as the delete command does
    DeleteAllWhatInDeleteList(C);
    EXPECT_TRUE(Scheme[I]->Outputs.empty());
    EXPECT_EQ(N(I).GetFreeOutput(), 0);
}

TEST_F(NeuronTest, PressWhileDrawingFromAnOutputTakesTheWire) {
    int32_t S = AddItem(std::make_unique<TTestInverter>(0, 1));
    int32_t I = Neuron(200, 100);
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0].FromItem = S;
    NewConnector->Inputs[0].FromOutput = 0;
    NewConnector->RouteToPoint(C, 150, 110);
    Scheme[I]->MouseDown(C, 0, 5, 5);
    EXPECT_FALSE(NewConnector);
    ASSERT_EQ(Scheme[I]->Inputs.size(), 1u);
    auto* W = dynamic_cast<TConnector*>(ItemAt(Scheme[I]->Inputs[0].FromItem));
    ASSERT_TRUE(W);
    EXPECT_TRUE(W->ShowValue);
    EXPECT_EQ(LinkFault(), "");
    // Drawn from an input, or nothing drawn: the press does nothing.
    Scheme[I]->MouseDown(C, 0, 5, 5);
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Outputs[0].ToItem = S;
    Scheme[I]->MouseDown(C, 0, 5, 5);
    EXPECT_EQ(Scheme[I]->Inputs.size(), 1u);
}

TEST_F(NeuronTest, AWireHandedToTheNeuronIsTakenWithoutTheEditorsState) {
    int32_t S = AddItem(std::make_unique<TTestInverter>(0, 1));
    int32_t I = Neuron(200, 100);
    std::unique_ptr<TConnector> Held = std::make_unique<TConnector>("");
    TConnectFrom From = FromOutput;
    Held->Inputs[0].FromItem = S;
    Held->Inputs[0].FromOutput = 0;
    Held->RouteToPoint(C, 150, 110);
    SelectedInp = 7;
    N(I).TakeWire(C, {Held, From});
    EXPECT_FALSE(Held);
    EXPECT_EQ(SelectedInp, 7);
    ASSERT_EQ(Scheme[I]->Inputs.size(), 1u);
    EXPECT_TRUE(dynamic_cast<TConnector*>(ItemAt(Scheme[I]->Inputs[0].FromItem)));
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(NeuronTest, RecordRoundTripsWithEveryErrorText) {
    const std::string Rec =
        "Neuron \"2:1\": p=5; x=120; y=65; bias=0.25; ActivationFunction=1; Inputs:(\"\", 0, 12, "
        "0), (\"\", 0, 13, 0); Outputs:(\"\", 0, -1, -1), (\"\", 0.5, 20, 0)";
    auto Item = CreateItem("Neuron");
    ASSERT_TRUE(Item);
    std::string S = Rec.substr(7);
    ASSERT_EQ(Item->GetFromString(S), "Ok");
    EXPECT_EQ(Item->AsString(), Rec);
    auto& Nr = static_cast<TNeuron&>(*Item);
    EXPECT_EQ(Nr.ActivationFunction, afSigmoid);
    EXPECT_EQ(Nr.ParentItem, 5);

    TNeuron Old("");
    std::string O = "\"\": x=1; y=2; bias=0; Inputs:; Outputs:(\"\", 0, -1, -1)";
    ASSERT_EQ(Old.GetFromString(O), "Ok");
    EXPECT_EQ(Old.ActivationFunction, afStep);

    const std::pair<const char*, const char*> Bad[] = {
        {"\"\": x=1; y=2; bias=0; ActivationFunction=3; Inputs:; Outputs:",
         "Bad ActivationFunction value 3; Inputs:; Outputs:"},
        {"\"\": x=1; y=2; bias=abc; ActivationFunction=1; Inputs:; Outputs:",
         "Bad Bias value abc; ActivationFunction=1; Inputs:; Outputs:"},
        {"\"\": x=a; y=2; bias=0; Inputs:; Outputs:", "TNeuron.GetFromString: Unknown error"},
    };
    for (auto [In, Answer] : Bad) {
        TNeuron T("");
        std::string Text = In;
        EXPECT_EQ(T.GetFromString(Text), Answer) << In;
    }
}

TEST_F(NeuronTest, LayerQueriesLookThroughWires) {
    int32_t A = Neuron(0, 0), B = Neuron(100, 0), G = AddItem(std::make_unique<TTestInverter>(1, 1));
    Scheme[B]->AddInput("");
    Connect2Items(C, A, N(A).GetFreeOutput(), B, 0);
    Connect2Items(C, B, N(B).GetFreeOutput(), G, 0);
    EXPECT_TRUE(N(A).IsInputNeuron());
    EXPECT_FALSE(N(A).IsOutputNeuron());
    EXPECT_FALSE(N(B).IsInputNeuron());
    EXPECT_TRUE(N(B).IsOutputNeuron());
    EXPECT_EQ(N(A).NextLayerNeurons(), TItemsIndexes{B});
}
