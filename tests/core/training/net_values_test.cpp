// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at a net: its values read from the scheme and evaluated, exported and imported, the
// confusion matrix, the weights view's drawing, and the callbacks that watch a run.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/records/record_text.h"
#include "core/training/net_values.h"
#include "core/training/training.h"
#include "core/training/weights_view.h"
#include "test_helpers.h"
#include "weight_bits.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class NetValuesTest : public CoreTest {
  protected:
    TNullCanvas C;
    int32_t NetId = -1;
    TNeuralNet& Net() { return static_cast<TNeuralNet&>(*Scheme.at(NetId)); }

    void Build(const TNeuralNetConfiguration& Config) {
        NetId = AddItem(std::make_unique<TNeuralNet>());
        Net().Build(C, NetId, Config);
    }
    // Every bias and weight of the net set to a different awkward double.
    void Scramble(uint64_t Seed) {
        std::mt19937_64 G(Seed);
        std::uniform_real_distribution<double> U(-3, 3);
        for (const auto& L : Net().NeuronsLayers)
            for (int32_t N : L) {
                auto& Neuron = static_cast<TNeuron&>(*Scheme[N]);
                Neuron.Bias = U(G) / 7;
                for (const TInput& In : Neuron.Inputs)
                    static_cast<TConnector&>(*Scheme[In.FromItem]).Value = U(G) * std::pow(10.0, U(G) * 5);
            }
    }
    void LoadXor() {
        for (const auto& R : std::vector<std::vector<double>>{{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}})
            Net().TrainingDataset.push_back({{R[0], R[1]}, {0, 0}, {R[2]}});
    }
    void LoadDigits(size_t Rows) {
        std::ifstream F(std::string(KELVO_EXAMPLES) + "/digits.data.csv", std::ios::binary);
        std::ostringstream Text;
        Text << F.rdbuf();
        for (const auto& Fields : ParseCsv(Text.str())) {
            if (Net().TrainingDataset.size() == Rows) break;
            TTrainingRecord Rec;
            for (size_t J = 0; J < 64; ++J)
                Rec.Inputs.push_back(std::stod(Fields.at(J)));
            for (size_t J = 0; J < 10; ++J)
                Rec.Outputs.push_back(std::stod(Fields.at(Fields.size() - 20 + 2 * J + 1)));
            Rec.TransformedInputs.assign(64, 0);
            Net().TrainingDataset.push_back(std::move(Rec));
        }
    }
};

TEST_F(NetValuesTest, EvaluationIsWhatTheSchemeComputes) {
    Build({2, 3, 2});
    Scramble(5);
    static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[1][0]]).ActivationFunction = afLine;
    static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[2][1]]).ActivationFunction = afStep;
    const TNetValues V = ReadNetValues(Net().NeuronsLayers, &Net());
    EXPECT_EQ(V.ShapeText(), "2-3-2");
    const double In[2] = {0.3, -1.5};
    std::vector<std::vector<double>> R;
    EvaluateNet(V, In, R);
    // Worked by hand from the neurons and wires.
    auto NeuronOf = [&](size_t L, size_t K) -> TNeuron& {
        return static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[L][K]]);
    };
    auto WireInto = [&](size_t L, size_t K, size_t H) {
        return static_cast<TConnector&>(*Scheme[NeuronOf(L, K).Inputs[H].FromItem]).Value;
    };
    std::vector<double> H0(2), H1(3), H2(2);
    for (size_t K = 0; K < 2; ++K)
        H0[K] = NeuronOf(0, K).Bias + In[K] * WireInto(0, K, 0);
    for (size_t K = 0; K < 3; ++K) {
        double S = 0;
        for (size_t H = 0; H < 2; ++H)
            S += H0[H] * WireInto(1, K, H);
        S += NeuronOf(1, K).Bias;
        H1[K] = K == 0 ? S : Sigmoid(S);
    }
    for (size_t K = 0; K < 2; ++K) {
        double S = 0;
        for (size_t H = 0; H < 3; ++H)
            S += H1[H] * WireInto(2, K, H);
        S += NeuronOf(2, K).Bias;
        H2[K] = K == 1 ? (S >= Logical1Bottom ? 1.0 : 0.0) : Sigmoid(S);
    }
    EXPECT_EQ(R[0], H0);
    EXPECT_EQ(R[1], H1);
    EXPECT_EQ(R[2], H2);
}

TEST_F(NetValuesTest, ExportsImportBackToTheSameDoubles) {
    for (const bool Json : {false, true}) {
        SCOPED_TRACE(Json ? "json" : "csv");
        ResetGlobals();
        Build({3, 4, 2});
        Scramble(Json ? 11 : 12);
        // Values no 15-digit text holds, and negative zero.
        static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[1][0]]).Bias = 0.1 + 0.2;
        static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[1][1]]).Bias = -0.0;
        static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[2][0]]).Bias = 5e-324;
        Net().TrainingDataset.push_back({{1, 2, 3}, {0, 0, 0}, {1, 0}});
        Net().TrainingDataset.push_back({{2, 2, 5}, {0, 0, 0}, {0, 1}});
        const std::vector<uint64_t> Before = WeightBits();
        const TNetValues V = ReadNetValues(Net().NeuronsLayers, &Net());
        const std::string Text = Json ? NetValuesToJson(V) : NetValuesToCsv(V);
        // Another net of the same shape takes them.
        for (auto& P : Scheme) {
            if (auto* W = dynamic_cast<TConnector*>(P.get())) W->Value = 1;
            if (auto* N = dynamic_cast<TNeuron*>(P.get())) N->Bias = 0;
        }
        ASSERT_NE(WeightBits(), Before);
        TNetValues Into = ReadNetValues(Net().NeuronsLayers, &Net());
        ASSERT_EQ(ParseNetValues(Text, Into), "Ok") << Text;
        ApplyNetValues(Into);
        EXPECT_EQ(WeightBits(), Before) << Text;
        EXPECT_NE(Text.find(Json ? "\"mean\": [1.5, 2, 4]" : "mean,1,3,,4"), std::string::npos) << Text;
    }
}

TEST_F(NetValuesTest, WeightsOfAnotherShapeAreRefusedWithTheReason) {
    Build({2, 3, 1});
    const TNetValues Ours = ReadNetValues(Net().NeuronsLayers, &Net());
    const std::string Csv = NetValuesToCsv(Ours), Json = NetValuesToJson(Ours);
    auto Replace = [](std::string S, const std::string& From, const std::string& To) {
        const size_t P = S.find(From);
        EXPECT_NE(P, std::string::npos) << From;
        return P == std::string::npos ? S : S.replace(P, From.size(), To);
    };
    const struct {
        std::string Text, Error;
    } Cases[] = {
        {Replace(Csv, "layers,2,3,1", "layers,2,4,1"),
         "Веса рассчитаны на сеть 2-4-1, а у этой сети 2-3-1: число слоев и нейронов должно совпадать"},
        {Replace(Json, "\"layers\": [2, 3, 1]", "\"layers\": [3, 3, 1]"),
         "Веса рассчитаны на сеть 3-3-1, а у этой сети 2-3-1: число слоев и нейронов должно совпадать"},
        {Replace(Csv, "weight,3,1,3,1\r\n", ""), "В файле весов не хватает весов нейрона 3:1"},
        {Replace(Csv, "bias,2,2,,0", "bias,2,2,,zero"), "Неверное значение «zero» (строка 10)"},
        {Replace(Csv, "weight,3,1,3,1", "weight,3,1,4,1"), "У нейрона 3:1 нет входа «4» (строка 19)"},
        {Replace(Csv, "bias,3,1,,0", "bias,3,2,,0"), "В сети нет нейрона 3:2 (строка 16)"},
        {Replace(Csv, "layers,2,3,1\r\n", ""),
         "Файл весов должен начинаться со строки layers с числом нейронов в слоях"},
        {Replace(Json, "[1, 1, 1]", "[1, 1]"), "У нейрона 3 входов, а в файле весов 2 (слой 3, нейрон 1)"},
        {Json.substr(0, Json.size() - 3), "Файл весов не читается как JSON: ожидалось «,» или «}» (символ " +
                                              IntToStr(static_cast<int64_t>(Json.size() - 2)) + ")"},
        {"{\"layers\": [2, 3, 1]}", "В файле весов нет полей layers, biases и weights"},
    };
    for (const auto& K : Cases) {
        TNetValues Into = Ours;
        EXPECT_EQ(ParseNetValues(K.Text, Into), K.Error) << K.Text;
        EXPECT_EQ(Into.Biases, Ours.Biases); // nothing taken from a refused file
        EXPECT_EQ(Into.Weights, Ours.Weights);
    }
}

TEST_F(NetValuesTest, ClassesAreOneHotRowsOrOneOutputOfZeroOrOne) {
    const struct {
        std::vector<std::vector<double>> Outputs;
        std::string Answer;
    } Cases[] = {
        {{{1, 0, 0}, {0, 0, 1}}, "Ok"},
        {{{0}, {1}}, "Ok"},
        {{{1, 1, 0}},
         "Выходы сети не классы: в каждой строке ровно один выход должен быть равен 1 (строка 1)"},
        {{{0, 0, 1}, {0, 0, 0}},
         "Выходы сети не классы: в каждой строке ровно один выход должен быть равен 1 (строка 2)"},
        {{{0.5}}, "Выходы сети не классы: ожидаемые значения должны быть 0 или 1"},
    };
    for (const auto& K : Cases) {
        TTrainingDataset D;
        for (const auto& O : K.Outputs)
            D.push_back({{0}, {0}, O});
        EXPECT_EQ(CheckClasses(D), K.Answer);
    }
}

TEST_F(NetValuesTest, ConfusionMatrixCountsEveryRowByExpectedAndPredictedClass) {
    // A 2-1-2 net whose output 1 follows input 0: class 1 when x0 is large.
    Build({2, 1, 2});
    auto NeuronOf = [&](size_t L, size_t K) -> TNeuron& {
        return static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[L][K]]);
    };
    auto Wire = [&](size_t L, size_t K, size_t H) -> double& {
        return static_cast<TConnector&>(*Scheme[NeuronOf(L, K).Inputs[H].FromItem]).Value;
    };
    Wire(1, 0, 1) = 0;
    NeuronOf(1, 0).ActivationFunction = afLine;
    Wire(2, 0, 0) = -1;
    Wire(2, 1, 0) = 1;
    // Expected classes 0, 1, 1, 0, 1; the net answers 1 when x0 > 0: 0, 1, 0, 1, 1.
    const double X0[] = {-1, 2, -3, 4, 5};
    const int Expected[] = {0, 1, 1, 0, 1};
    for (int I = 0; I < 5; ++I)
        Net().TrainingDataset.push_back(
            {{X0[I], 0}, {0, 0}, {Expected[I] == 0 ? 1.0 : 0.0, Expected[I] == 1 ? 1.0 : 0.0}});
    TConfusion Conf;
    ASSERT_EQ(ComputeConfusion(ReadNetValues(Net().NeuronsLayers), Net().TrainingDataset, 0, 5, Conf), "Ok");
    EXPECT_EQ(Conf.Classes, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Conf.Counts, (std::vector<int64_t>{1, 1, 1, 2}));
    EXPECT_EQ(Conf.Misclassified, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Conf.MisclassifiedAs, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Conf.Correct, 3);
    EXPECT_DOUBLE_EQ(Conf.ClassAccuracy(1), 200.0 / 3);
    EXPECT_EQ(ConfusionText(Conf), "confusion (rows: expected class, columns: predicted class)\n"
                                   "         0    1  accuracy\n"
                                   "    0    1    1  50 %\n"
                                   "    1    1    2  66.67 %\n"
                                   "correct 3 of 5\n");
    // Only the rows asked for.
    ASSERT_EQ(ComputeConfusion(ReadNetValues(Net().NeuronsLayers), Net().TrainingDataset, 3, 5, Conf), "Ok");
    EXPECT_EQ(Conf.Counts, (std::vector<int64_t>{0, 1, 0, 1}));
}

// Watching a run (the test rows' cost after each epoch, the current values at every epoch)
// gives the numbers of a run not watched, bit for bit; the last values watched are those the
// scheme then holds, and the test cost is the trained scheme's.
TEST_F(NetValuesTest, WatchingARunChangesNoneOfItsNumbers) {
    for (const bool Digits : {false, true}) {
        SCOPED_TRACE(Digits ? "digits" : "xor");
        std::vector<double> Costs;
        std::vector<uint64_t> Plain;
        for (const bool Watch : {false, true}) {
            ResetGlobals();
            Build(Digits ? TNeuralNetConfiguration{64, 32, 10} : TNeuralNetConfiguration{2, 3, 1});
            if (Digits)
                LoadDigits(300);
            else
                LoadXor();
            TTraining T;
            T.Prepare(NetId);
            TrainingRows = Digits ? 250 : 3;
            T.Random = SeededRandom(3);
            std::vector<double> Tests;
            TNetValues Live = ReadNetValues(Net().NeuronsLayers);
            int Looks = 0;
            if (Watch) {
                T.OnTestCost = [&](int32_t, double Cost) { Tests.push_back(Cost); };
                T.LiveIntervalMs = 0;
                T.WatchShare = 1e9; // every epoch
                T.OnLiveValues = [&] {
                    ++Looks;
                    FoldTrainingValues(Live, T.Weights, T.Biases, T.RunMeans, T.RunDevs);
                };
            }
            ASSERT_EQ(T.StartTraining(0.5, 20, Digits ? 10 : 1), "Ok");
            if (!Watch) {
                Costs = T.Costs;
                Plain = WeightBits();
                continue;
            }
            EXPECT_EQ(T.Costs, Costs);
            EXPECT_EQ(WeightBits(), Plain);
            EXPECT_EQ(Looks, 20);
            ASSERT_EQ(Tests.size(), 20u);
            EXPECT_EQ(T.TestCosts, Tests);
            const TNetValues After = ReadNetValues(Net().NeuronsLayers);
            EXPECT_EQ(Live.Biases, After.Biases);
            EXPECT_EQ(Live.Weights, After.Weights);
            // The last test cost, worked out on the trained scheme.
            double Sum = 0;
            std::vector<std::vector<double>> R;
            const TTrainingDataset& D = Net().TrainingDataset;
            for (size_t Row = static_cast<size_t>(TrainingRows); Row < D.size(); ++Row) {
                std::vector<double> In(D.InputsCount());
                for (size_t I = 0; I < In.size(); ++I)
                    In[I] = D.Input(Row, I);
                EvaluateNet(After, In.data(), R);
                double Sq = 0;
                for (size_t K = 0; K < D.OutputsCount(); ++K)
                    Sq += (D.Output(Row, K) - R.back()[K]) * (D.Output(Row, K) - R.back()[K]);
                Sum += std::sqrt(Sq);
            }
            EXPECT_NEAR(Tests.back(), Sum / static_cast<double>(D.size() - TrainingRows), 1e-9);
        }
    }
}

// Unwatched by a budget, the test cost still comes after the first and the last epoch, in order.
TEST_F(NetValuesTest, TheTestCostKeepsToItsShareOfTheRun) {
    Build({2, 3, 1});
    LoadXor();
    TTraining T;
    T.Prepare(NetId);
    TrainingRows = 3;
    T.Random = SeededRandom(4);
    int Calls = 0;
    T.OnTestCost = [&](int32_t, double) { ++Calls; };
    ASSERT_EQ(T.StartTraining(0.5, 300, 1), "Ok");
    ASSERT_GE(T.TestCostEpochs.size(), 2u);
    EXPECT_EQ(T.TestCostEpochs.front(), 0);
    EXPECT_EQ(T.TestCostEpochs.back(), 299);
    EXPECT_TRUE(std::is_sorted(T.TestCostEpochs.begin(), T.TestCostEpochs.end()));
    EXPECT_EQ(static_cast<size_t>(Calls), T.TestCosts.size());
    EXPECT_EQ(T.TestCosts.size(), T.TestCostEpochs.size());
}

TEST_F(NetValuesTest, WeightsViewDrawsSignAsColourSizeAsWidthAndBiasAsFill) {
    Build({1, 2, 1});
    auto NeuronOf = [&](size_t L, size_t K) -> TNeuron& {
        return static_cast<TNeuron&>(*Scheme[Net().NeuronsLayers[L][K]]);
    };
    auto WireOf = [&](size_t L, size_t K, size_t H) -> TConnector& {
        return static_cast<TConnector&>(*Scheme[NeuronOf(L, K).Inputs[H].FromItem]);
    };
    WireOf(1, 0, 0).Value = 4;
    WireOf(1, 1, 0).Value = -2;
    WireOf(2, 0, 0).Value = 0.5;
    NeuronOf(1, 0).Bias = -1;
    NeuronOf(1, 1).Bias = 0;
    TRecordingCanvas R;
    auto Pen = [&](TConnector& W) {
        R.Calls.clear();
        W.Draw(R);
        return R.Calls.empty() ? std::string() : R.Calls.front().substr(R.Calls.front().find("pen="));
    };
    const std::string Plain = Pen(WireOf(1, 0, 0));
    WeightsView.Show = true;
    PrepareWeightsView();
    // The wires into the net's neurons are scaled to the largest of them (4, also the socket's 1s).
    EXPECT_EQ(Pen(WireOf(1, 0, 0)),
              "pen=" + IntToStr(PositiveWeightColor) + "/" + IntToStr(MaxWeightPenWidth));
    EXPECT_EQ(Pen(WireOf(1, 1, 0)), "pen=" + IntToStr(NegativeWeightColor) + "/4");
    EXPECT_EQ(Pen(WireOf(2, 0, 0)), "pen=" + IntToStr(PositiveWeightColor) + "/2");
    EXPECT_EQ(WeightsViewHint(NeuronOf(1, 1).Inputs[0].FromItem), "Вес 1:1 → 2:2: -2");
    EXPECT_EQ(WeightsViewHint(Net().NeuronsLayers[1][0]), "Нейрон 2:1, смещение: -1");
    // The strongest bias is three quarters orange, a zero bias white.
    double Largest = 0;
    const double B0 = ShownBias(NeuronOf(1, 0), Largest);
    EXPECT_EQ(Largest, 1);
    EXPECT_EQ(BiasFillColor(B0, Largest), 0x40B7EC);
    EXPECT_EQ(BiasFillColor(ShownBias(NeuronOf(1, 1), Largest), 1), clWhite);
    // A run's live values are shown instead of the scheme's.
    TNetValues V = ReadNetValues(Net().NeuronsLayers);
    V.Weights[1][1][0] = 8;
    SetLiveWeights(V);
    PrepareWeightsView();
    EXPECT_EQ(Pen(WireOf(1, 1, 0)),
              "pen=" + IntToStr(PositiveWeightColor) + "/" + IntToStr(MaxWeightPenWidth));
    EXPECT_EQ(Pen(WireOf(1, 0, 0)), "pen=" + IntToStr(PositiveWeightColor) + "/4");
    ClearLiveWeights();
    WeightsView.Show = false;
    EXPECT_EQ(Pen(WireOf(1, 0, 0)), Plain);
}

} // namespace
