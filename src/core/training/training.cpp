// Mini-batch gradient descent with back-propagation on plain arrays, and writing the result
// back into the scheme's neurons and wires.
#include <chrono>
#include <cmath>
#include <random>

#include "../elements/connector.h"
#include "../elements/neuron.h"
#include "../record_text.h"
#include "../scheme.h"
#include "training.h"

namespace kelvo {

double Learn_Rate = 0.25;

double Deriv_Sigmoid(double X) {
    const double F = Sigmoid(X);
    return F * (1 - F);
}

double ProgramRandom() {
    static std::mt19937_64 Generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator);
}

namespace {
TNeuron* NeuronAt(int32_t I) {
    return dynamic_cast<TNeuron*>(ItemAt(I));
}
} // namespace

// ---- arrays -------------------------------------------------------------------------------

void TTraining::CreateNeuronsValues(TNeuronsValues& ValuesArray, TFillType FillType, double Value) {
    ValuesArray.assign(RunLayers.size(), {});
    for (size_t L = 0; L < RunLayers.size(); ++L) {
        ValuesArray[L].resize(RunLayers[L].size());
        for (double& V : ValuesArray[L])
            V = FillType == ftRandom ? Random() : Value;
    }
}

void TTraining::CreateWeights(TWeights& WeightsArray, TFillType FillType, double Value) {
    WeightsArray.assign(RunLayers.size(), {});
    for (size_t L = 1; L < RunLayers.size(); ++L) {
        WeightsArray[L].resize(RunLayers[L].size());
        for (auto& Row : WeightsArray[L]) {
            Row.resize(RunLayers[L - 1].size());
            for (double& V : Row)
                V = FillType == ftRandom ? Random() : Value;
        }
    }
}

void TTraining::FillNeuronsValues(TNeuronsValues& ValuesArray, double Value) {
    for (auto& L : ValuesArray)
        for (double& V : L)
            V = Value;
}

void TTraining::FillWeights(TWeights& WeightsArray, double Value) {
    for (auto& L : WeightsArray)
        for (auto& K : L)
            for (double& V : K)
                V = Value;
}

// ---- standardisation ----------------------------------------------------------------------

void TTraining::MeanAndDeviation(int32_t NeuronNum, double& Mean, double& Deviation) const {
    Mean = Deviation = 0;
    const double N = static_cast<double>(Dataset.size());
    if (Dataset.empty() || NeuronNum < 0) return;
    auto At = [NeuronNum](const TTrainingRecord& R) {
        return static_cast<size_t>(NeuronNum) < R.Inputs.size() ? R.Inputs[NeuronNum] : 0.0;
    };
    double Sum = 0;
    for (const auto& R : Dataset)
        Sum += At(R);
    Mean = Sum / N;
    double Sq = 0;
    for (const auto& R : Dataset)
        Sq += (At(R) - Mean) * (At(R) - Mean);
    Deviation = std::sqrt(Sq / N);
}

void TTraining::Fit_Transform_X() {
    const size_t Inputs = RunLayers.empty() ? 0 : RunLayers[0].size();
    for (auto& R : Dataset)
        R.TransformedInputs.assign(R.Inputs.size(), 0);
    for (size_t I = 0; I < Inputs; ++I) {
        double Mean, Dev;
        MeanAndDeviation(static_cast<int32_t>(I), Mean, Dev);
        for (auto& R : Dataset)
            if (I < R.Inputs.size()) R.TransformedInputs[I] = Dev != 0 ? (R.Inputs[I] - Mean) / Dev : 0;
    }
    // The net keeps the standardised inputs of the last run.
    if (TNeuralNet* Net = NeuralNet(); Net && Net == RunNet && Net->TrainingDataset.size() == Dataset.size())
        for (size_t J = 0; J < Dataset.size(); ++J)
            Net->TrainingDataset[J].TransformedInputs = Dataset[J].TransformedInputs;
}

// ---- one row ------------------------------------------------------------------------------

void TTraining::Feed_Forward(int32_t XLineNum) {
    const TTrainingRecord& R = Dataset.at(XLineNum);
    for (size_t I = 0; I < NeuronsResults[0].size(); ++I)
        NeuronsResults[0][I] = I < R.TransformedInputs.size() ? R.TransformedInputs[I] : 0;
    for (size_t L = 1; L < NeuronsResults.size(); ++L)
        for (size_t K = 0; K < NeuronsResults[L].size(); ++K) {
            double S = Biases[L][K];
            const auto& W = Weights[L][K];
            const auto& Prev = NeuronsResults[L - 1];
            for (size_t H = 0; H < W.size(); ++H)
                S = W[H] * Prev[H] + S;
            NeuronsSums[L][K] = S;
            NeuronsResults[L][K] = Sigmoid(S);
        }
}

void TTraining::Calculate_Out_Layer_Delta(int32_t YLineNum, std::vector<double>& TheDelta) {
    const TOutputs& Y = Dataset.at(YLineNum).Outputs;
    const size_t Last = NeuronsResults.size() - 1;
    for (size_t I = 0; I < TheDelta.size(); ++I)
        TheDelta[I] = -(Y.at(I) - NeuronsResults[Last][I]) * Deriv_Sigmoid(NeuronsSums[Last][I]);
}

void TTraining::Calculate_Hidden_Delta(int32_t LayerNum, std::vector<double>& TheDelta) {
    const auto& Next = Weights.at(LayerNum + 1);
    const auto& NextDelta = Delta.at(LayerNum + 1);
    for (size_t I = 0; I < TheDelta.size(); ++I) {
        double V = 0;
        for (size_t K = 0; K < Next.size(); ++K)
            V = NextDelta[K] * Next[K][I] + V;
        TheDelta[I] = Deriv_Sigmoid(NeuronsSums[LayerNum][I]) * V;
    }
}

void TTraining::CalcTri_W(int32_t LevelNum) {
    auto& T = Tri_W.at(LevelNum + 1);
    const auto& D = Delta.at(LevelNum + 1);
    const auto& H = NeuronsResults.at(LevelNum);
    for (size_t K = 0; K < T.size(); ++K)
        for (size_t J = 0; J < T[K].size(); ++J)
            T[K][J] = H[J] * D[K] + T[K][J];
}

void TTraining::CalcTri_B(int32_t LevelNum) {
    auto& T = Tri_B.at(LevelNum + 1);
    const auto& D = Delta.at(LevelNum + 1);
    for (size_t K = 0; K < T.size(); ++K)
        T[K] = D[K] + T[K];
}

double TTraining::LinalgNorm(int32_t YLineNum) const {
    const TOutputs& Y = Dataset.at(YLineNum).Outputs;
    const auto& H = NeuronsResults.back();
    double S = 0;
    for (size_t I = 0; I < H.size(); ++I)
        S += (Y.at(I) - H[I]) * (Y.at(I) - H[I]);
    return std::sqrt(S);
}

// ---- batches and epochs -------------------------------------------------------------------

double TTraining::Update_Mini_Batch_New(int32_t Mini_Batch_Start, int32_t Mini_Batch_Len, double Alpha) {
    FillWeights(Tri_W, 0);
    FillNeuronsValues(Tri_B, 0);
    double Cost = 0;
    const int32_t LastL = static_cast<int32_t>(RunLayers.size()) - 1;
    for (int32_t R = Mini_Batch_Start; R < Mini_Batch_Start + Mini_Batch_Len; ++R) {
        FillNeuronsValues(Delta, 0);
        Feed_Forward(R);
        for (int32_t L = LastL; L >= 0; --L) {
            if (L == LastL) {
                Calculate_Out_Layer_Delta(R, Delta[LastL]);
                Cost += LinalgNorm(R);
                continue;
            }
            if (L >= 1) Calculate_Hidden_Delta(L, Delta[L]);
            CalcTri_W(L);
            CalcTri_B(L);
        }
    }
    const double Scale1 = 1.0 / Mini_Batch_Len;
    for (size_t L = 1; L < Weights.size(); ++L)
        for (size_t K = 0; K < Weights[L].size(); ++K) {
            for (size_t H = 0; H < Weights[L][K].size(); ++H)
                Weights[L][K][H] = Weights[L][K][H] - (Scale1 * Tri_W[L][K][H]) * Alpha;
            Biases[L][K] = Biases[L][K] - (Scale1 * Tri_B[L][K]) * Alpha;
        }
    return Scale1 * Cost;
}

void TTraining::SGD(std::string& Result) {
    Costs.clear();
    if (OnClearLog) OnClearLog();
    FillWeights(Tri_W, 0);
    FillNeuronsValues(Tri_B, 0);
    const int32_t B = MiniBatchSize, N = TrainingRows;
    const int32_t F = N / B, R = N % B;
    const int32_t C = F + (R > 0 ? 1 : 0);
    for (int32_t E = 0; E < Epochs; ++E) {
        double Cost = 0;
        for (int32_t J = 0; J < F; ++J)
            Cost += Update_Mini_Batch_New(J * B, B, Learn_Rate);
        if (R > 0) Cost += Update_Mini_Batch_New(F * B, R, Learn_Rate);
        const double Average = C == 0 ? 0 : Cost / C;
        Costs.push_back(Average);
        if (OnEpoch) OnEpoch(E, Average);
    }
    Result = "Ok";
}

double TTraining::Predict_Y() {
    const auto T = static_cast<int32_t>(Dataset.size());
    const int32_t N = TrainingRows;
    if (N >= T) return 0;
    int32_t Correct = 0;
    auto ArgMax = [](const std::vector<double>& V) {
        size_t M = 0;
        for (size_t I = 1; I < V.size(); ++I)
            if (V[I] > V[M]) M = I;
        return M;
    };
    for (int32_t R = std::max(N, 0); R < T; ++R) {
        Feed_Forward(R);
        if (ArgMax(NeuronsResults.back()) == ArgMax(Dataset[R].Outputs)) ++Correct;
    }
    return static_cast<double>(Correct) / (T - std::max(N, 0)) * 100;
}

// ---- writing back -------------------------------------------------------------------------

void TTraining::ApplyBiases(std::string& Result) {
    for (size_t L = 1; L < RunLayers.size() && L < Biases.size(); ++L)
        for (size_t J = 0; J < RunLayers[L].size() && J < Biases[L].size(); ++J)
            if (TNeuron* N = NeuronAt(RunLayers[L][J])) N->Bias = Biases[L][J];
    Result = "Ok";
}

void TTraining::ApplyWeights(std::string& Result) {
    for (size_t L = 1; L < RunLayers.size() && L < Weights.size(); ++L)
        for (size_t J = 0; J < RunLayers[L].size() && J < Weights[L].size(); ++J) {
            TNeuron* N = NeuronAt(RunLayers[L][J]);
            if (!N) continue;
            for (size_t K = 0; K < N->Inputs.size() && K < Weights[L][J].size(); ++K)
                if (auto* W = dynamic_cast<TConnector*>(ItemAt(N->Inputs[K].FromItem)))
                    W->Value = Weights[L][J][K];
        }
    StructureChanged(); // the wires' coefficients
    Result = "Ok";
}

void TTraining::ApplyMeansAndDeviations() {
    if (RunLayers.empty()) return;
    for (size_t I = 0; I < RunLayers[0].size(); ++I) {
        TNeuron* N = NeuronAt(RunLayers[0][I]);
        if (!N) continue;
        double Mean, Dev;
        MeanAndDeviation(static_cast<int32_t>(I), Mean, Dev);
        N->Bias = -Mean;
        for (const TOutput& Out : N->Outputs)
            if (auto* W = dynamic_cast<TConnector*>(ItemAt(Out.ToItem)))
                W->Value = Dev != 0 ? W->Value / Dev : 0;
    }
}

// ---- the run ------------------------------------------------------------------------------

void TTraining::TakeNetData() {
    const TNeuralNet* Net = NeuralNet();
    RunNet = Net;
    Dataset = Net ? Net->TrainingDataset : std::vector<TTrainingRecord>{};
    RunLayers = Net ? Net->NeuronsLayers : TNeuronsLayers{};
}

std::string TTraining::CheckTrainingData() const {
    if (Dataset.empty()) return "Нет данных для обучения";
    if (MiniBatchSize < 1) return "Размер минипакета должен быть не меньше 1";
    if (Epochs < 0) return "Количество эпох не может быть отрицательным";
    if (TrainingRows < 0 || TrainingRows > static_cast<int32_t>(Dataset.size()))
        return "Обучающих строк должно быть от 0 до " + IntToStr(static_cast<int64_t>(Dataset.size()));
    if (RunLayers.size() < 2) return "В нейросети должно быть не меньше двух слоев";
    for (const auto& L : RunLayers)
        if (L.empty()) return "В каждом слое нейросети должен быть хотя бы один нейрон";
    for (const auto& R : Dataset)
        if (R.Inputs.size() != RunLayers.front().size() || R.Outputs.size() != RunLayers.back().size())
            return "Данные не соответствуют структуре нейросети";
    return "Ok";
}

std::string TTraining::StartTraining(double LearnRate, int32_t TheEpochs, int32_t TheMiniBatchSize) {
    if (Running) return TrainingBusyText;
    if (!NeuralNet()) return "Не выбрана нейросеть";
    TakeNetData();
    Epochs = TheEpochs;
    MiniBatchSize = TheMiniBatchSize;
    if (std::string Check = CheckTrainingData(); Check != "Ok") return Check;

    struct TRunning {
        bool& Flag;
        explicit TRunning(bool& F) : Flag(F) { Flag = true; }
        ~TRunning() { Flag = false; }
    } Guard(Running);
    auto Status = [this](const std::string& S) {
        if (OnStatus) OnStatus(S);
    };

    Learn_Rate = LearnRate;
    Fit_Transform_X();
    Status("Создание смещений");
    CreateNeuronsValues(Biases, ftRandom, 0);
    Status("Создание весов");
    CreateWeights(Weights, ftRandom, 0);
    CreateNeuronsValues(NeuronsSums, ftValue, 0);
    CreateNeuronsValues(NeuronsResults, ftValue, 0);
    CreateNeuronsValues(Tri_B, ftValue, 0);
    CreateWeights(Tri_W, ftValue, 0);
    CreateNeuronsValues(Delta, ftValue, 0);
    Status("Вычисления");
    const auto T0 = std::chrono::steady_clock::now();
    std::string Result;
    SGD(Result);
    Status("");
    const auto Ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0).count();
    FinishedMessage = "Обучение завершено за " + FloatToStr(static_cast<double>(Ms) / 1000) +
                      "с. Функция потерь: " + FloatToStr(Predict_Y());

    // Pending events were processed during the run: write back only into the same net with
    // the same neurons, never into elements that took their indices meanwhile.
    const TNeuralNet* Net = NeuralNet();
    const bool Same = Net && Net == RunNet && Net->NeuronsLayers == RunLayers;
    if (Same) {
        ApplyBiases(Result);
        ApplyWeights(Result);
        ApplyMeansAndDeviations();
    } else {
        Result = "Нейросеть изменилась во время обучения, результат не записан";
    }
    DeleteNeuronsValues(Delta);
    DeleteNeuronsValues(NeuronsResults);
    DeleteNeuronsValues(NeuronsSums);
    DeleteNeuronsValues(Biases);
    DeleteWeights(Weights);
    if (OnRepaint) OnRepaint();
    return Result;
}

} // namespace kelvo
