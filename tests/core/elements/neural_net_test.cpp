// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/elements/socket.h"
#include "core/files/scheme_file.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class NeuralNetTest : public CoreTest {
  protected:
    TNullCanvas C;
    int32_t Net(const TNeuralNetConfiguration& Config, double X = 20, double Y = 30) {
        int32_t I = AddItem(std::make_unique<TNeuralNet>());
        Scheme[I]->SetX(X);
        Scheme[I]->SetY(Y);
        NetAt(I).Build(C, I, Config);
        return I;
    }
    TNeuralNet& NetAt(int32_t I) { return static_cast<TNeuralNet&>(*Scheme.at(I)); }
    TNeuron& NeuronAt(int32_t I) { return static_cast<TNeuron&>(*Scheme.at(I)); }
    int Count(const std::string& Type) {
        int N = 0;
        for (auto& E : Scheme)
            N += E->ItemType() == Type;
        return N;
    }
};
} // namespace

TEST_F(NeuralNetTest, BuildLaysOutThreeLayersAndTheirWires) {
    int32_t I = Net({2, 3, 1});
    TNeuralNet& N = NetAt(I);
    EXPECT_EQ(N.Width(C), 280);
    EXPECT_EQ(N.Height(C), 200);
    ASSERT_TRUE(N.InputSocket() && N.OutputSocket());
    EXPECT_EQ(N.InputSocket()->Inputs.size(), 2u);
    EXPECT_EQ(N.OutputSocket()->Inputs.size(), 1u);
    EXPECT_EQ(Count("TNeuron"), 6);
    EXPECT_EQ(Count("TConnector"), 12);
    for (auto& E : Scheme) {
        if (auto* W = dynamic_cast<TConnector*>(E.get())) {
            EXPECT_EQ(W->ConnectorType, ctLinear);
        }
        if (E.get() != &N) {
            EXPECT_EQ(E->ParentItem, I);
        }
    }
    ASSERT_EQ(N.NeuronsLayers.size(), 3u);
    std::vector<std::string> Names;
    std::vector<double> Xs;
    for (auto& L : N.NeuronsLayers)
        for (int32_t K : L) {
            Names.push_back(Scheme[K]->ItemName);
            Xs.push_back(Scheme[K]->GetX());
        }
    EXPECT_EQ(Names, (std::vector<std::string>{"1:1", "1:2", "2:1", "2:2", "2:3", "3:1"}));
    EXPECT_EQ(Xs, (std::vector<double>{35, 35, 120, 120, 120, 200}));
    // The hidden column starts at 100 - 75 and steps by 50.
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(Scheme[N.NeuronsLayers[1][K]]->GetY(), 25 + 50 * K);
    // Input neurons: one output per hidden neuron; hidden: a free output 0 plus one per output neuron.
    for (int32_t K : N.NeuronsLayers[0])
        EXPECT_EQ(Scheme[K]->Outputs.size(), 3u);
    for (int32_t K : N.NeuronsLayers[1]) {
        EXPECT_EQ(Scheme[K]->Outputs.size(), 2u);
        EXPECT_EQ(Scheme[K]->Outputs[0].ToItem, -1);
        EXPECT_EQ(Scheme[K]->Inputs.size(), 2u);
    }
    EXPECT_EQ(LinkFault(), "");
    EXPECT_EQ(N.AsString().substr(0, 43), "NeuralNet \"\": x=20; y=30; w=280; h=200; Inp");
}

TEST_F(NeuralNetTest, OneOneOneNetComputesTheSigmoidChain) {
    int32_t I = Net({1, 1, 1});
    int32_t Src = AddItem(std::make_unique<TTestInverter>(0, 1)); // outputs 1
    TSocket* In = NetAt(I).InputSocket();
    Link(Src, 0, ItemIndex(In), 0);
    ASSERT_NE(ProcessItems(), psError);
    const auto& L = NetAt(I).NeuronsLayers;
    EXPECT_DOUBLE_EQ(Scheme[L[1][0]]->Outputs[1].Value, 0.7310585786300049);
    EXPECT_DOUBLE_EQ(NetAt(I).OutputSocket()->Outputs[0].Value, 0.6750375273768237);
}

TEST_F(NeuralNetTest, SaveAndLoadRestoreTheLayers) {
    int32_t I = Net({2, 3, 1});
    NetAt(I).AddTrainingSets(2);
    auto Layers = NetAt(I).NeuronsLayers;
    std::ostringstream Out;
    WriteScheme(Out);
    std::istringstream In(Out.str());
    ASSERT_EQ(LoadSchemeFromStream(In), "Ok");
    auto& Loaded = NetAt(I);
    EXPECT_EQ(Loaded.NeuronsLayers, Layers);
    EXPECT_TRUE(Loaded.TrainingDataset.empty());
    EXPECT_TRUE(Loaded.InputSocket());
    EXPECT_EQ(Records().size(), Scheme.size());
}

TEST_F(NeuralNetTest, RecordErrorsNameTheBadField) {
    const std::pair<const char*, const char*> Cases[] = {
        {"\"\": x=20; y=30; w=280; h=200; InputSocket=6; OutputSocket=7", "Ok"},
        {"\"\": x=a; y=30; w=280; h=200; InputSocket=6; OutputSocket=7",
         "Bad x value in a; y=30; w=280; h=200; InputSocket=6; OutputSocket=7"},
        {"\"\": x=20; y=30; w=wide; h=200; InputSocket=6; OutputSocket=7",
         "Bad width value in wide; h=200; InputSocket=6; OutputSocket=7"},
        {"\"\": x=20; y=30; w=280; h=200; InputSocket=6.5; OutputSocket=7",
         "Bad InputSocket value in 6.5; OutputSocket=7"},
        {"\"\": x=20; y=30; w=280; h=200; InputSocket=6; OutputSocket=", "Bad OutputSocket value in "},
        // Sizes must be finite numbers.
        {"\"\": x=20; y=30; w=NaN; h=200; InputSocket=6; OutputSocket=7",
         "Bad width value (not a finite number) in NaN; h=200; InputSocket=6; OutputSocket=7"},
        {"\"\": x=20; y=30; w=280; h=-INF; InputSocket=6; OutputSocket=7",
         "Bad height value (not a finite number) in -INF; InputSocket=6; OutputSocket=7"},
        {"\"\": x=20; y=30; w=INF; h=200; InputSocket=6; OutputSocket=7",
         "Bad width value (not a finite number) in INF; h=200; InputSocket=6; OutputSocket=7"},
        {"\"\": x=20; y=30; w=2147483647; h=1E308; InputSocket=6; OutputSocket=7", "Ok"},
    };
    for (auto [Text, Answer] : Cases) {
        TNeuralNet N;
        std::string S = Text;
        EXPECT_EQ(N.GetFromString(S), Answer) << Text;
    }
}

TEST_F(NeuralNetTest, RebuildReplacesTheInsideAndRemovalKeepsIndicesTrue) {
    int32_t Before = AddItem(std::make_unique<TTestInverter>());
    int32_t I = Net({2, 2, 2});
    NetAt(I).AddTrainingSets(3);
    EXPECT_EQ(NetAt(I).TrainingDataset[0].Inputs.size(), 2u);
    NetAt(I).Rebuild(C, I, {1, 1, 1});
    EXPECT_EQ(NetAt(I).NeuronsCount(), 3);
    EXPECT_TRUE(NetAt(I).TrainingDataset.empty());
    EXPECT_EQ(Count("TNeuron"), 3);
    EXPECT_EQ(LinkFault(), "");
    // Removing an element before the net shifts the net's own indices with everything else.
    DeleteList = {Before};
    DeleteAllWhatInDeleteList(C);
    TNeuralNet& N = NetAt(I - 1);
    ASSERT_TRUE(N.InputSocket());
    for (auto& L : N.NeuronsLayers)
        for (int32_t K : L)
            EXPECT_EQ(Scheme[K]->ItemType(), "TNeuron");
    // Deleting the net takes everything inside it.
    DeleteList = {I - 1};
    DeleteAllWhatInDeleteList(C);
    EXPECT_TRUE(Scheme.empty());
}

TEST_F(NeuralNetTest, StateCopiesIntoTheTrainingData) {
    int32_t I = Net({2, 1, 1});
    auto& L = NetAt(I).NeuronsLayers;
    Scheme[L[0][0]]->Inputs[0].Value = 0.25;
    Scheme[L[0][1]]->Inputs[0].Value = 1;
    NeuronAt(L[2][0]).SetOutputs(0.75);
    NetAt(I).CopyStateToTrainingDataset();
    ASSERT_EQ(NetAt(I).TrainingDataset.size(), 1u);
    EXPECT_EQ(NetAt(I).TrainingDataset[0].Inputs, (TInputs{0.25, 1}));
    EXPECT_EQ(NetAt(I).TrainingDataset[0].TransformedInputs, (TInputs{0, 0}));
    EXPECT_EQ(NetAt(I).TrainingDataset[0].Outputs, (TOutputs{0.75}));
    NetAt(I).DelTrainingSets(5);
    EXPECT_TRUE(NetAt(I).TrainingDataset.empty());
}
