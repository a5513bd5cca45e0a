// SPDX-License-Identifier: GPL-3.0-or-later
// Mini-batch gradient descent with back-propagation on plain arrays, and writing the result
// back into the scheme's neurons and wires.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <random>

#include "core/elements/connector.h"
#include "core/elements/neuron.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/training/training.h"
#include "support/translate.h"

// The vector helpers are always inlined, so their argument passing never crosses a boundary.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kelvo {

double Learn_Rate = DefaultLearnRate;
bool TrainingMayUseAvx2 = true;

const char* const StoppedText =
    KELVO_TRANSLATE_NOOP("Training", "Обучение остановлено, веса и смещения не изменены");

double Deriv_Sigmoid(double X) {
    const double F = Sigmoid(X);
    return F * (1 - F);
}

double ProgramRandom() {
    static std::mt19937_64 Generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator);
}

std::function<double()> SeededRandom(uint64_t Seed) {
    return [G = std::mt19937_64(Seed)]() mutable { return static_cast<double>(G() >> 11) * 0x1p-53; };
}

size_t ClassOf(const double* V, size_t N) {
    if (N == 1) return V[0] >= 0.5 ? 1 : 0;
    size_t M = 0;
    for (size_t I = 1; I < N; ++I)
        if (V[I] > V[M]) M = I;
    return M;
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

void TTraining::ScaleToXavier(TWeights& W) const {
    // Uniform in [-a, a) with a = sqrt(6 / (inputs + outputs)) of the layer, from the same draws.
    for (size_t L = 1; L < W.size(); ++L) {
        const double A = std::sqrt(6.0 / static_cast<double>(RunLayers[L - 1].size() + RunLayers[L].size()));
        for (auto& Row : W[L])
            for (double& V : Row)
                V = (2 * V - 1) * A;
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
    auto At = [this, NeuronNum](size_t R) {
        return static_cast<size_t>(NeuronNum) < Dataset.InputsCount() ? Dataset.Input(R, NeuronNum) : 0.0;
    };
    double Sum = 0;
    for (size_t R = 0; R < Dataset.size(); ++R)
        Sum += At(R);
    Mean = Sum / N;
    double Sq = 0;
    for (size_t R = 0; R < Dataset.size(); ++R)
        Sq += (At(R) - Mean) * (At(R) - Mean);
    Deviation = std::sqrt(Sq / N);
}

void TTraining::ColumnStatistics(std::vector<double>& Means, std::vector<double>& Devs) const {
    // MeanAndDeviation for every input at once: each column's sums still add the records in order.
    const size_t Inputs = RunLayers.empty() ? 0 : RunLayers[0].size();
    Means.assign(Inputs, 0);
    Devs.assign(Inputs, 0);
    if (Dataset.empty()) return;
    const double N = static_cast<double>(Dataset.size());
    const size_t Width = Dataset.InputsCount();
    const double* X = Dataset.InputRows().data();
    auto At = [&](size_t R, size_t I) { return I < Width ? X[R * Width + I] : 0.0; };
    std::vector<double> Sum(Inputs, 0), Sq(Inputs, 0);
    for (size_t R = 0; R < Dataset.size(); ++R)
        for (size_t I = 0; I < Inputs; ++I)
            Sum[I] += At(R, I);
    for (size_t I = 0; I < Inputs; ++I)
        Means[I] = Sum[I] / N;
    for (size_t R = 0; R < Dataset.size(); ++R)
        for (size_t I = 0; I < Inputs; ++I)
            Sq[I] += (At(R, I) - Means[I]) * (At(R, I) - Means[I]);
    for (size_t I = 0; I < Inputs; ++I)
        Devs[I] = std::sqrt(Sq[I] / N);
}

void TTraining::Fit_Transform_X() {
    ReportChanges();
    std::vector<double> Means, Devs;
    ColumnStatistics(Means, Devs);
    const size_t Width = Dataset.InputsCount();
    TValueRows T(Width, Dataset.size());
    if (double* TV = T.MutableData(); TV)
        for (size_t R = 0; R < Dataset.size(); ++R)
            for (size_t I = 0; I < Means.size() && I < Width; ++I)
                TV[R * Width + I] = Devs[I] != 0 ? (Dataset.Input(R, I) - Means[I]) / Devs[I] : 0;
    Dataset.SetTransformed(T);
    // The net keeps the standardised inputs of the last run (the same array).
    if (TNeuralNet* Net = NeuralNet(); Net && Net == RunNet &&
                                       Net->TrainingDataset.size() == Dataset.size() &&
                                       Net->TrainingDataset.InputsCount() == Width)
        Net->TrainingDataset.SetTransformed(T);
}

// ---- one row ------------------------------------------------------------------------------

void TTraining::Feed_Forward(int32_t XLineNum) {
    const TTrainingRecordView R = Dataset[static_cast<size_t>(XLineNum)];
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
    const TValuesView Y = Dataset[static_cast<size_t>(YLineNum)].Outputs;
    const size_t Last = NeuronsResults.size() - 1;
    for (size_t I = 0; I < TheDelta.size(); ++I)
        TheDelta[I] = -(Y[I] - NeuronsResults[Last][I]) * Deriv_Sigmoid(NeuronsSums[Last][I]);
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
    const TValuesView Y = Dataset[static_cast<size_t>(YLineNum)].Outputs;
    const auto& H = NeuronsResults.back();
    double S = 0;
    for (size_t I = 0; I < H.size(); ++I)
        S += (Y[I] - H[I]) * (Y[I] - H[I]);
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

namespace {

// W doubles side by side: 4 where the code is compiled for AVX2, 2 on the baseline.
template <int W> struct TVec {
    using T [[gnu::vector_size(8 * W)]] = double;
    [[gnu::always_inline]] static T Load(const double* P) {
        T V;
        std::memcpy(&V, P, sizeof V);
        return V;
    }
    [[gnu::always_inline]] static void Store(double* P, T V) { std::memcpy(P, &V, sizeof V); }
};

// Out[I] = Init[I] (0 without Init), then Out[I] = M[J·MStride + I]·C[J·CStride] + Out[I] for
// J = 0 to NC − 1 in that order, for I < NO: each output's sum is formed exactly as one at a time,
// but 8·W, W or 1 outputs side by side in registers.
template <int W>
[[gnu::always_inline]] inline void Combine(const double* Init, const double* C, size_t CStride,
                                           const double* M, size_t MStride, size_t NC, size_t NO,
                                           double* Out) {
    using V = TVec<W>;
    using VT = typename V::T;
    size_t I = 0;
    for (; I + 8 * W <= NO; I += 8 * W) {
        VT Acc[8];
        for (int K = 0; K < 8; ++K)
            Acc[K] = Init ? V::Load(Init + I + W * K) : VT{};
        for (size_t J = 0; J < NC; ++J) {
            const double CJ = C[J * CStride];
            const double* Row = M + J * MStride + I;
            for (int K = 0; K < 8; ++K)
                Acc[K] = V::Load(Row + W * K) * CJ + Acc[K];
        }
        for (int K = 0; K < 8; ++K)
            V::Store(Out + I + W * K, Acc[K]);
    }
    for (; I + W <= NO; I += W) {
        VT Acc = Init ? V::Load(Init + I) : VT{};
        for (size_t J = 0; J < NC; ++J)
            Acc = V::Load(M + J * MStride + I) * C[J * CStride] + Acc;
        V::Store(Out + I, Acc);
    }
    for (; I < NO; ++I) {
        double Acc = Init ? Init[I] : 0.0;
        for (size_t J = 0; J < NC; ++J)
            Acc = M[J * MStride + I] * C[J * CStride] + Acc;
        Out[I] = Acc;
    }
}

// Combine for two rows of coefficients (C0 into Out0, C1 into Out1) over the same matrix, so that
// each matrix row is read once for both.
template <int W>
[[gnu::always_inline]] inline void Combine2(const double* Init, const double* C0, const double* C1,
                                            const double* M, size_t MStride, size_t NC, size_t NO,
                                            double* Out0, double* Out1) {
    using V = TVec<W>;
    using VT = typename V::T;
    size_t I = 0;
    for (; I + 4 * W <= NO; I += 4 * W) {
        VT A0[4], A1[4];
        for (int K = 0; K < 4; ++K)
            A0[K] = A1[K] = Init ? V::Load(Init + I + W * K) : VT{};
        for (size_t J = 0; J < NC; ++J) {
            const double X0 = C0[J], X1 = C1[J];
            const double* Row = M + J * MStride + I;
            for (int K = 0; K < 4; ++K) {
                const VT R = V::Load(Row + W * K);
                A0[K] = R * X0 + A0[K];
                A1[K] = R * X1 + A1[K];
            }
        }
        for (int K = 0; K < 4; ++K) {
            V::Store(Out0 + I + W * K, A0[K]);
            V::Store(Out1 + I + W * K, A1[K]);
        }
    }
    if (I < NO) {
        Combine<W>(Init ? Init + I : nullptr, C0, 1, M + I, MStride, NC, NO - I, Out0 + I);
        Combine<W>(Init ? Init + I : nullptr, C1, 1, M + I, MStride, NC, NO - I, Out1 + I);
    }
}

// The epochs on flat arrays. Every sum is formed in the algorithm's order, so the results are the
// same doubles as those of Update_Mini_Batch_New; what differs is the layout: the weights of a
// layer both as rows per neuron (for the errors) and transposed (for the forward pass and the
// gradient sums), the rows of a mini-batch side by side so that a weight row is read once per
// batch, the sigmoids of a whole layer at once, and every buffer allocated before the first epoch.
class TFlatTrainer {
  public:
    // Data's arrays are read where they are (its widths are the layers'; its inputs standardised),
    // so a run copies none of the records.
    TFlatTrainer(const TNeuronsLayers& Layers, const TTrainingDataset& Data, int32_t MaxBatch,
                 const TWeights& Weights, const TBiases& Biases)
        : L(static_cast<int32_t>(Layers.size())), Batch(MaxBatch), X(Data.TransformedRows().data()),
          Y(Data.OutputRows().data()) {
        for (const auto& Layer : Layers)
            N.push_back(static_cast<int32_t>(Layer.size()));
        W.resize(L), WT.resize(L), TT.resize(L), B.resize(L), TB.resize(L), S.resize(L), A.resize(L),
            D.resize(L);
        for (int32_t K = 1; K < L; ++K) {
            const size_t Rows_ = N[K], Cols = N[K - 1];
            W[K].resize(Rows_ * Cols);
            WT[K].resize(Rows_ * Cols);
            TT[K].resize(Rows_ * Cols);
            for (size_t J = 0; J < Rows_; ++J)
                for (size_t H = 0; H < Cols; ++H)
                    W[K][J * Cols + H] = Weights[K][J][H];
            Transpose(K);
            B[K] = Biases[K];
            TB[K].resize(Rows_);
            S[K].resize(static_cast<size_t>(Batch) * Rows_);
            A[K].resize(static_cast<size_t>(Batch) * Rows_);
            D[K].resize(static_cast<size_t>(Batch) * Rows_);
        }
    }

    // Writes the weights and biases back into the algorithm's arrays.
    void Store(TWeights& Weights, TBiases& Biases) const {
        for (int32_t K = 1; K < L; ++K) {
            const size_t NK = N[K], NP = N[K - 1];
            for (size_t J = 0; J < NK; ++J)
                for (size_t H = 0; H < NP; ++H)
                    Weights[K][J][H] = WT[K][H * NK + J];
            Biases[K] = B[K];
        }
    }

    // The forward pass of Len rows of standardised inputs In (one row after another): the sum of
    // neuron J of row R starts at its bias and adds W·h in input order.
    template <int Lanes> [[gnu::always_inline]] void Forward(const double* In, int32_t Len) {
        const double* Prev = In;
        for (int32_t K = 1; K < L; ++K) {
            const size_t NK = N[K], NP = N[K - 1];
            double* SK = S[K].data();
            int32_t R = 0;
            for (; R + 2 <= Len; R += 2)
                Combine2<Lanes>(B[K].data(), Prev + R * NP, Prev + (R + 1) * NP, WT[K].data(), NK, NP, NK,
                                SK + R * NK, SK + (R + 1) * NK);
            for (; R < Len; ++R)
                Combine<Lanes>(B[K].data(), Prev + R * NP, 1, WT[K].data(), NK, NP, NK, SK + R * NK);
            Sigmoids(SK, A[K].data(), static_cast<size_t>(Len) * NK);
            Prev = A[K].data();
        }
    }

    // Predict_Y on the trained weights: the share of records From to the end whose class the net
    // gets right, in percent (the same forward pass, so the same outputs).
    double Accuracy(int32_t Records, int32_t From);

    // The mean norm of the errors of records From to the end (the test rows), for looking only:
    // the forward pass's buffers are refilled by the next mini-batch.
    double TestCost(int32_t Records, int32_t From);
    // Runs the forward pass over records From to Records a mini-batch at a time, then calls
    // Row(K, Out) for each of its rows: K the record, Out the net's outputs for it.
    template <class TRow> void ForEachForwardRow(int32_t Records, int32_t From, TRow Row);

    // One mini-batch of Len rows from record Start: answers (1 / Len) · the sum of the rows' norms.
    double MiniBatch(int32_t Start, int32_t Len, double Alpha);
    // The same, compiled once for every processor and once with AVX2 (MiniBatch picks).
    template <int Lanes>
    [[gnu::always_inline]] double MiniBatchKernel(int32_t Start, int32_t Len, double Alpha) {
        Forward<Lanes>(X + static_cast<size_t>(Start) * N[0], Len);
        // The output layer's errors and the cost; f·(1 − f) from the stored output is the same
        // double as Deriv_Sigmoid of the sum.
        const int32_t Last = L - 1;
        const size_t NO = N[Last];
        double Cost = 0;
        for (int32_t R = 0; R < Len; ++R) {
            const double* YR = &Y[static_cast<size_t>(Start + R) * NO];
            const double* AR = &A[Last][R * NO];
            double* DR = &D[Last][R * NO];
            double Sq = 0;
            for (size_t I = 0; I < NO; ++I) {
                const double F = AR[I];
                DR[I] = -(YR[I] - F) * (F * (1 - F));
                Sq += (YR[I] - F) * (YR[I] - F);
            }
            Cost += std::sqrt(Sq);
        }
        // Hidden errors, from the last hidden layer down: v = Σ over the next layer in order.
        for (int32_t K = Last - 1; K >= 1; --K) {
            const size_t NK = N[K], NN = N[K + 1];
            for (int32_t R = 0; R < Len; ++R) {
                double* DR = &D[K][R * NK];
                Combine<Lanes>(nullptr, &D[K + 1][R * NN], 1, W[K + 1].data(), NK, NN, NK, DR);
                const double* AR = &A[K][R * NK];
                for (size_t I = 0; I < NK; ++I)
                    DR[I] = (AR[I] * (1 - AR[I])) * DR[I];
            }
        }
        // Gradient sums (each adds its rows in order, from 0) and the step, transposed: entry
        // (H, J) of layer K is the weight from neuron H of layer K − 1 to neuron J.
        const double Scale1 = 1.0 / Len;
        for (int32_t K = 1; K < L; ++K) {
            const size_t NK = N[K], NP = N[K - 1];
            const double* H0 = K == 1 ? X + static_cast<size_t>(Start) * NP : A[K - 1].data();
            double* T = TT[K].data();
            for (size_t H = 0; H < NP; ++H)
                Combine<Lanes>(nullptr, H0 + H, NP, D[K].data(), NK, static_cast<size_t>(Len), NK,
                               T + H * NK);
            double* WTK = WT[K].data();
            for (size_t I = 0; I < WT[K].size(); ++I)
                WTK[I] = WTK[I] - (Scale1 * T[I]) * Alpha;
            double* TBK = TB[K].data();
            std::fill(TBK, TBK + NK, 0.0);
            for (int32_t R = 0; R < Len; ++R) {
                const double* DR = &D[K][R * NK];
                for (size_t J = 0; J < NK; ++J)
                    TBK[J] = DR[J] + TBK[J];
            }
            for (size_t J = 0; J < NK; ++J)
                B[K][J] = B[K][J] - (Scale1 * TBK[J]) * Alpha;
            if (K >= 2) Untranspose(K);
        }
        return Scale1 * Cost;
    }

  private:
    int32_t L, Batch;
    std::vector<int32_t> N;
    // The standardised inputs and the outputs of every record, row by row.
    const double *X, *Y;
    std::vector<std::vector<double>> W, WT, TT, B, TB, S, A, D;

    void Transpose(int32_t K) {
        const size_t NK = N[K], NP = N[K - 1];
        for (size_t J = 0; J < NK; ++J)
            for (size_t H = 0; H < NP; ++H)
                WT[K][H * NK + J] = W[K][J * NP + H];
    }
    void Untranspose(int32_t K) {
        const size_t NK = N[K], NP = N[K - 1];
        for (size_t J = 0; J < NK; ++J)
            for (size_t H = 0; H < NP; ++H)
                W[K][J * NP + H] = WT[K][H * NK + J];
    }
};

// Without fused multiply-adds (-ffp-contract=off), so both give the same doubles.
[[gnu::target("avx2")]] double MiniBatchAvx2(TFlatTrainer& T, int32_t Start, int32_t Len, double Alpha) {
    return T.MiniBatchKernel<4>(Start, Len, Alpha);
}

double MiniBatchPlain(TFlatTrainer& T, int32_t Start, int32_t Len, double Alpha) {
    return T.MiniBatchKernel<2>(Start, Len, Alpha);
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");

bool UseAvx2() {
    return HasAvx2 && TrainingMayUseAvx2;
}

double TFlatTrainer::MiniBatch(int32_t Start, int32_t Len, double Alpha) {
    return UseAvx2() ? MiniBatchAvx2(*this, Start, Len, Alpha) : MiniBatchPlain(*this, Start, Len, Alpha);
}

[[gnu::target("avx2")]] void ForwardAvx2(TFlatTrainer& T, const double* In, int32_t Len) {
    T.Forward<4>(In, Len);
}

void ForwardPlain(TFlatTrainer& T, const double* In, int32_t Len) {
    T.Forward<2>(In, Len);
}

template <class TRow> void TFlatTrainer::ForEachForwardRow(int32_t Records, int32_t From, TRow Row) {
    const size_t In = N[0], NO = N[L - 1];
    for (int32_t First = From; First < Records; First += Batch) {
        const int32_t Len = std::min(Batch, Records - First);
        const double* Rows = X + static_cast<size_t>(First) * In;
        if (UseAvx2())
            ForwardAvx2(*this, Rows, Len);
        else
            ForwardPlain(*this, Rows, Len);
        for (int32_t R = 0; R < Len; ++R)
            Row(First + R, &A[L - 1][static_cast<size_t>(R) * NO]);
    }
}

double TFlatTrainer::Accuracy(int32_t Records, int32_t From) {
    From = std::max(From, 0);
    if (From >= Records) return 0;
    const size_t NO = N[L - 1];
    int32_t Correct = 0;
    ForEachForwardRow(Records, From, [&](int32_t K, const double* Out) {
        Correct += ClassOf(Out, NO) == ClassOf(Y + static_cast<size_t>(K) * NO, NO);
    });
    return static_cast<double>(Correct) / (Records - From) * 100;
}

double TFlatTrainer::TestCost(int32_t Records, int32_t From) {
    From = std::max(From, 0);
    if (From >= Records) return 0;
    const size_t NO = N[L - 1];
    double Cost = 0;
    ForEachForwardRow(Records, From, [&](int32_t K, const double* Out) {
        const double* YR = Y + static_cast<size_t>(K) * NO;
        double Sq = 0;
        for (size_t I = 0; I < NO; ++I)
            Sq += (YR[I] - Out[I]) * (YR[I] - Out[I]);
        Cost += std::sqrt(Sq);
    });
    return Cost / (Records - From);
}

} // namespace

std::string TTraining::SGD() {
    Costs.clear();
    TestCosts.clear();
    TestCostEpochs.clear();
    using Clock = std::chrono::steady_clock;
    const auto RunStart = Clock::now();
    // The first look, too, waits as long as the last one (of an earlier run) needs.
    auto Spacing = [this](Clock::duration Look) {
        return std::max<Clock::duration>(
            std::chrono::milliseconds(LiveIntervalMs),
            std::chrono::duration_cast<Clock::duration>(Look * (1 / WatchShare - 1)));
    };
    auto NextLive = RunStart + Spacing(LastLook);
    Clock::duration Watched{};
    Stopped = false;
    LastAccuracy = -1;
    if (OnClearLog) OnClearLog();
    FillWeights(Tri_W, 0);
    FillNeuronsValues(Tri_B, 0);
    const int32_t B = MiniBatchSize, N = TrainingRows;
    const int32_t F = N / B, R = N % B;
    const int32_t C = F + (R > 0 ? 1 : 0);
    if (Epochs <= 0 || C == 0) {
        for (int32_t E = 0; E < Epochs; ++E) {
            Costs.push_back(0);
            if (OnEpoch) OnEpoch(E, 0);
        }
        return "Ok";
    }
    TFlatTrainer Flat(RunLayers, Dataset, std::min(B, N), Weights, Biases);
    auto LastPoll = std::chrono::steady_clock::now();
    // Pending events are let through now and then between mini-batches, so that a stop request
    // is seen within a fraction of a second.
    auto Stop = [&] {
        if (OnPoll) {
            const auto Now = std::chrono::steady_clock::now();
            if (Now - LastPoll > std::chrono::milliseconds(100)) {
                LastPoll = Now;
                OnPoll();
            }
        }
        return StopRequested;
    };
    for (int32_t E = 0; E < Epochs && !Stopped; ++E) {
        double Cost = 0;
        for (int32_t J = 0; J < F && !Stopped; ++J) {
            if (Stop())
                Stopped = true;
            else
                Cost += Flat.MiniBatch(J * B, B, Learn_Rate);
        }
        if (R > 0 && !Stopped) {
            if (Stop())
                Stopped = true;
            else
                Cost += Flat.MiniBatch(F * B, R, Learn_Rate);
        }
        if (Stopped) break;
        const double Average = Cost / C;
        Costs.push_back(Average);
        if (OnEpoch) OnEpoch(E, Average);
        // Watching costs at most WatchShare of the run's time: the test cost is worked out after
        // the first and the last epoch and whenever its time so far is within that share of the
        // time trained; after a look at the current values the next waits (1 / WatchShare - 1)
        // times as long as it took (the budget leaves room for what watching costs the caches).
        const auto Records = static_cast<int32_t>(Dataset.size());
        const auto Now = Clock::now();
        if (OnTestCost && N < Records &&
            (E == 0 || E + 1 == Epochs || Watched <= (Now - RunStart - Watched) * WatchShare)) {
            TestCosts.push_back(Flat.TestCost(Records, N));
            TestCostEpochs.push_back(E);
            OnTestCost(E, TestCosts.back());
            Watched += Clock::now() - Now;
        }
        if (OnLiveValues && Now >= NextLive) {
            const auto Start = Clock::now();
            Flat.Store(Weights, Biases);
            OnLiveValues();
            const auto After = Clock::now();
            Watched += After - Start;
            LastLook = After - Start;
            NextLive = After + Spacing(LastLook);
        }
        if (StopRequested && E + 1 < Epochs) Stopped = true;
    }
    Flat.Store(Weights, Biases);
    if (!Stopped) LastAccuracy = Flat.Accuracy(static_cast<int32_t>(Dataset.size()), N);
    return Stopped ? Translate("Training", StoppedText) : "Ok";
}

double TTraining::Predict_Y() {
    const auto T = static_cast<int32_t>(Dataset.size());
    const int32_t N = TrainingRows;
    if (N >= T) return 0;
    int32_t Correct = 0;
    for (int32_t R = std::max(N, 0); R < T; ++R) {
        Feed_Forward(R);
        const std::vector<double> Y = Dataset[static_cast<size_t>(R)].Outputs;
        Correct += ClassOf(NeuronsResults.back().data(), NeuronsResults.back().size()) ==
                   ClassOf(Y.data(), Y.size());
    }
    return static_cast<double>(Correct) / (T - std::max(N, 0)) * 100;
}

// ---- writing back -------------------------------------------------------------------------

void TTraining::ApplyBiases() {
    ReportChanges();
    for (size_t L = 1; L < RunLayers.size() && L < Biases.size(); ++L)
        for (size_t J = 0; J < RunLayers[L].size() && J < Biases[L].size(); ++J)
            if (TNeuron* N = NeuronAt(RunLayers[L][J])) N->Bias = Biases[L][J];
}

void TTraining::ApplyWeights() {
    ReportChanges();
    for (size_t L = 1; L < RunLayers.size() && L < Weights.size(); ++L)
        for (size_t J = 0; J < RunLayers[L].size() && J < Weights[L].size(); ++J) {
            TNeuron* N = NeuronAt(RunLayers[L][J]);
            if (!N) continue;
            for (size_t K = 0; K < N->Inputs.size() && K < Weights[L][J].size(); ++K)
                if (auto* W = dynamic_cast<TConnector*>(ItemAt(N->Inputs[K].FromItem)))
                    W->Value = Weights[L][J][K];
        }
    StructureChanged(); // the wires' coefficients
}

void TTraining::ApplyMeansAndDeviations() {
    ReportChanges();
    if (RunLayers.empty()) return;
    std::vector<double> Means, Devs;
    ColumnStatistics(Means, Devs);
    for (size_t I = 0; I < RunLayers[0].size(); ++I) {
        TNeuron* N = NeuronAt(RunLayers[0][I]);
        if (!N) continue;
        const double Mean = Means[I], Dev = Devs[I];
        N->Bias = -Mean;
        for (const TOutput& Out : N->Outputs)
            if (auto* W = dynamic_cast<TConnector*>(ItemAt(Out.ToItem)))
                W->Value = Dev != 0 ? W->Value / Dev : 0;
    }
    StructureChanged(); // the wires' coefficients
}

// ---- the run ------------------------------------------------------------------------------

void TTraining::TakeNetData() {
    const TNeuralNet* Net = NeuralNet();
    RunNet = Net;
    Dataset = Net ? Net->TrainingDataset : TTrainingDataset{};
    RunLayers = Net ? Net->NeuronsLayers : TNeuronsLayers{};
}

std::string TTraining::CheckTrainingData() const {
    if (Dataset.empty()) return Translate("Training", "Нет данных для обучения");
    if (MiniBatchSize < 1) return Translate("Training", "Размер минипакета должен быть не меньше 1");
    if (Epochs < 0) return Translate("Training", "Количество эпох не может быть отрицательным");
    if (TrainingRows < 0 || TrainingRows > static_cast<int32_t>(Dataset.size()))
        return Translate("Training", "Обучающих строк должно быть от 1 до ") +
               IntToStr(static_cast<int64_t>(Dataset.size()));
    // It would train on nothing and report the untrained net's accuracy as a result.
    if (TrainingRows == 0) return Translate("Training", NoTrainingRowsText);
    if (RunLayers.size() < 2) return Translate("Training", "В нейросети должно быть не меньше двух слоев");
    for (const auto& L : RunLayers)
        if (L.empty())
            return Translate("Training", "В каждом слое нейросети должен быть хотя бы один нейрон");
    if (Dataset.InputsCount() != RunLayers.front().size() ||
        Dataset.OutputsCount() != RunLayers.back().size())
        return Translate("Training", "Данные не соответствуют структуре нейросети");
    return "Ok";
}

std::string TTraining::StartTraining(double LearnRate, int32_t TheEpochs, int32_t TheMiniBatchSize) {
    if (Running) return Translate("Training", TrainingBusyText);
    if (!NeuralNet()) return Translate("Training", "Не выбрана нейросеть");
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
    StopRequested = Stopped = false;
    const int32_t RunRows = TrainingRows;
    std::string Result;
    auto T0 = std::chrono::steady_clock::now();
    try {
        Fit_Transform_X();
        if (OnLiveValues) ColumnStatistics(RunMeans, RunDevs);
        Status(Translate("Training", "Создание смещений"));
        CreateNeuronsValues(Biases, Init == ikXavier ? ftValue : ftRandom, 0);
        Status(Translate("Training", "Создание весов"));
        CreateWeights(Weights, ftRandom, 0);
        if (Init == ikXavier) ScaleToXavier(Weights);
        CreateNeuronsValues(NeuronsSums, ftValue, 0);
        CreateNeuronsValues(NeuronsResults, ftValue, 0);
        CreateNeuronsValues(Tri_B, ftValue, 0);
        CreateWeights(Tri_W, ftValue, 0);
        CreateNeuronsValues(Delta, ftValue, 0);
        Status(Translate("Training", "Вычисления"));
        T0 = std::chrono::steady_clock::now();
        Result = SGD();
    } catch (const std::bad_alloc&) {
        // Nothing has been written back: release what was made and say why.
        for (TBiases* B : {&Delta, &NeuronsResults, &NeuronsSums, &Biases, &Tri_B})
            DeleteNeuronsValues(*B);
        DeleteWeights(Weights);
        DeleteWeights(Tri_W);
        Status("");
        return Translate("Training", "Недостаточно памяти для обучения");
    }
    Status("");
    const auto Ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0).count();
    // The decimal separator of the user's language: "," in Russian.
    const char Point = Translate("Training", ",").front();
    const std::string Seconds =
        DecimalsText(static_cast<double>(Ms) / 1000, 1, Point) + Translate("Training", " с");
    FinishedAccuracy = -1;
    if (Stopped) {
        FinishedMessage = Translate("Training", "Обучение остановлено за ") + Seconds +
                          Translate("Training", " (завершено эпох: ") +
                          IntToStr(static_cast<int64_t>(Costs.size())) +
                          Translate("Training", "); веса и смещения не изменены");
    } else {
        if (RunRows < static_cast<int32_t>(Dataset.size()))
            FinishedAccuracy = LastAccuracy >= 0 ? LastAccuracy : Predict_Y();
        FinishedMessage = Translate("Training", "Обучение завершено за ") + Seconds +
                          Translate("Training", ". Функция потерь: ") +
                          (Costs.empty() ? std::string(Translate("Training", "нет эпох"))
                                         : SignificantText(Costs.back(), 3, Point)) +
                          Translate("Training", ". Точность: ") +
                          (FinishedAccuracy < 0 ? std::string(Translate("Training", "нет тестовых строк"))
                                                : DecimalsText(FinishedAccuracy, 1, Point) + " %");
    }

    // Pending events were processed during the run: write back only into the same net with
    // the same neurons, never into elements that took their indices meanwhile.
    const TNeuralNet* Net = NeuralNet();
    const bool Same = Net && Net == RunNet && Net->NeuronsLayers == RunLayers;
    if (Stopped) {
        Result = Translate("Training", StoppedText);
    } else if (Same) {
        ApplyBiases();
        ApplyWeights();
        ApplyMeansAndDeviations();
    } else {
        Result = Translate("Training", "Нейросеть изменилась во время обучения, результат не записан");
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
