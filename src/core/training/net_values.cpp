// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, evaluating, exporting and importing the values of a neural net, and its confusion matrix.
#include "core/training/net_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/elements/connector.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/training/training.h"
#include "support/translate.h"

namespace kelvo {

namespace {

double Activate(TActivationFunction F, double S) {
    if (F == afStep) return S >= Logical1Bottom ? 1.0 : 0.0;
    if (F == afSigmoid) return Sigmoid(S);
    return S;
}

std::string Join(const std::vector<int32_t>& Sizes, const char* Sep) {
    std::string R;
    for (size_t I = 0; I < Sizes.size(); ++I)
        R += (I ? Sep : "") + IntToStr(Sizes[I]);
    return R;
}

std::vector<int32_t> SizesOf(const TNetValues& V) {
    std::vector<int32_t> S;
    for (const auto& L : V.Neurons)
        S.push_back(static_cast<int32_t>(L.size()));
    return S;
}

} // namespace

std::string TNetValues::ShapeText() const {
    return Join(SizesOf(*this), "-");
}

double TNetValues::LargestWeight() const {
    double M = 0;
    for (size_t L = 1; L < Weights.size(); ++L)
        for (const auto& K : Weights[L])
            for (double W : K)
                M = std::max(M, std::fabs(W));
    return M;
}

TNetValues ReadNetValues(const TNeuronsLayers& NetLayers, const TNeuralNet* Net) {
    TNetValues V;
    V.Neurons = NetLayers;
    const size_t NL = NetLayers.size();
    V.Biases.resize(NL), V.Activations.resize(NL), V.Weights.resize(NL), V.Wires.resize(NL);
    for (size_t L = 0; L < NL; ++L) {
        const size_t NK = NetLayers[L].size();
        V.Biases[L].assign(NK, 0), V.Activations[L].assign(NK, afLine);
        V.Weights[L].resize(NK), V.Wires[L].resize(NK);
        for (size_t K = 0; K < NK; ++K) {
            const auto* N = dynamic_cast<const TNeuron*>(ItemAt(NetLayers[L][K]));
            if (!N) continue;
            V.Biases[L][K] = N->Bias;
            V.Activations[L][K] = N->ActivationFunction;
            // A neuron of a later layer has one input per neuron of the layer before it.
            const size_t Pins =
                L == 0 ? N->Inputs.size() : std::min(N->Inputs.size(), NetLayers[L - 1].size());
            for (size_t H = 0; H < Pins; ++H) {
                const auto* W = dynamic_cast<const TConnector*>(ItemAt(N->Inputs[H].FromItem));
                V.Weights[L][K].push_back(W ? W->Value : 0.0);
                V.Wires[L][K].push_back(W ? N->Inputs[H].FromItem : -1);
            }
            if (L > 0)
                while (V.Weights[L][K].size() < NetLayers[L - 1].size()) {
                    V.Weights[L][K].push_back(0);
                    V.Wires[L][K].push_back(-1);
                }
        }
    }
    if (Net && !Net->TrainingDataset.empty() && Net->TrainingDataset.InputsCount() == V.InputsCount()) {
        const TTrainingDataset& D = Net->TrainingDataset;
        const double N = static_cast<double>(D.size());
        V.Means.assign(D.InputsCount(), 0), V.Deviations.assign(D.InputsCount(), 0);
        // The same sums as the training's standardisation.
        for (size_t R = 0; R < D.size(); ++R)
            for (size_t I = 0; I < D.InputsCount(); ++I)
                V.Means[I] += D.Input(R, I);
        for (double& M : V.Means)
            M /= N;
        for (size_t R = 0; R < D.size(); ++R)
            for (size_t I = 0; I < D.InputsCount(); ++I)
                V.Deviations[I] += (D.Input(R, I) - V.Means[I]) * (D.Input(R, I) - V.Means[I]);
        for (double& S : V.Deviations)
            S = std::sqrt(S / N);
    }
    return V;
}

void EvaluateNet(const TNetValues& V, const double* Inputs, std::vector<std::vector<double>>& Results) {
    Results.resize(V.LayerCount());
    for (size_t L = 0; L < V.LayerCount(); ++L) {
        Results[L].resize(V.Neurons[L].size());
        for (size_t K = 0; K < V.Neurons[L].size(); ++K) {
            double Sum = 0;
            const auto& W = V.Weights[L][K];
            for (size_t H = 0; H < W.size(); ++H)
                Sum += (L == 0 ? Inputs[K] : Results[L - 1][H]) * W[H];
            Results[L][K] = Activate(V.Activations[L][K], V.Biases[L][K] + Sum);
        }
    }
}

void FoldTrainingValues(TNetValues& V, const std::vector<std::vector<std::vector<double>>>& Weights,
                        const std::vector<std::vector<double>>& Biases, const std::vector<double>& Means,
                        const std::vector<double>& Devs) {
    for (size_t L = 1; L < V.LayerCount() && L < Weights.size() && L < Biases.size(); ++L)
        for (size_t K = 0; K < V.Neurons[L].size() && K < Weights[L].size(); ++K) {
            if (K < Biases[L].size()) V.Biases[L][K] = Biases[L][K];
            for (size_t H = 0; H < V.Weights[L][K].size() && H < Weights[L][K].size(); ++H) {
                double W = Weights[L][K][H];
                // As the write-back does: the weights out of an input neuron are divided by its
                // input's deviation.
                if (L == 1) W = H < Devs.size() && Devs[H] != 0 ? W / Devs[H] : 0;
                V.Weights[L][K][H] = W;
            }
        }
    if (!V.Biases.empty())
        for (size_t K = 0; K < V.Biases[0].size() && K < Means.size(); ++K)
            V.Biases[0][K] = -Means[K];
}

void ApplyNetValues(const TNetValues& V) {
    for (size_t L = 0; L < V.LayerCount(); ++L)
        for (size_t K = 0; K < V.Neurons[L].size(); ++K) {
            if (auto* N = dynamic_cast<TNeuron*>(ItemAt(V.Neurons[L][K]))) N->Bias = V.Biases[L][K];
            for (size_t H = 0; H < V.Wires[L][K].size(); ++H)
                if (auto* W = dynamic_cast<TConnector*>(ItemAt(V.Wires[L][K][H])))
                    W->Value = V.Weights[L][K][H];
        }
    StructureChanged(); // the wires' coefficients
}

// ---- export -------------------------------------------------------------------------------

std::string ExactNumberText(double V) {
    std::string S = FloatToStr(V);
    double Back = 0;
    if (!std::isfinite(V) || (TryStrToFloat(S, Back) && Back == V && std::signbit(Back) == std::signbit(V)))
        return S;
    char Buf[40];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
    S.assign(Buf, R.ptr);
    std::replace(S.begin(), S.end(), 'e', 'E');
    return S;
}

std::string NetValuesToCsv(const TNetValues& V) {
    std::string S = "kind,layer,neuron,input,value\r\nlayers," + Join(SizesOf(V), ",") + "\r\n";
    auto Line = [&](const char* Kind, size_t L, size_t K, const std::string& H, double X) {
        S += std::string(Kind) + "," + IntToStr(static_cast<int64_t>(L + 1)) + "," +
             IntToStr(static_cast<int64_t>(K + 1)) + "," + H + "," + ExactNumberText(X) + "\r\n";
    };
    for (size_t L = 0; L < V.LayerCount(); ++L)
        for (size_t K = 0; K < V.Neurons[L].size(); ++K) {
            Line("bias", L, K, "", V.Biases[L][K]);
            for (size_t H = 0; H < V.Weights[L][K].size(); ++H)
                Line("weight", L, K, IntToStr(static_cast<int64_t>(H + 1)), V.Weights[L][K][H]);
        }
    for (size_t I = 0; I < V.Means.size(); ++I)
        Line("mean", 0, I, "", V.Means[I]);
    for (size_t I = 0; I < V.Deviations.size(); ++I)
        Line("deviation", 0, I, "", V.Deviations[I]);
    return S;
}

namespace {
std::string JsonList(const std::vector<double>& V) {
    std::string S = "[";
    for (size_t I = 0; I < V.size(); ++I)
        S += (I ? ", " : "") + ExactNumberText(V[I]);
    return S + "]";
}
} // namespace

std::string NetValuesToJson(const TNetValues& V) {
    std::string S = "{\n  \"format\": \"kelvo-net-weights\",\n  \"layers\": [" + Join(SizesOf(V), ", ") +
                    "],\n  \"biases\": [";
    for (size_t L = 0; L < V.LayerCount(); ++L)
        S += std::string(L ? "," : "") + "\n    " + JsonList(V.Biases[L]);
    S += "\n  ],\n  \"weights\": [";
    for (size_t L = 0; L < V.LayerCount(); ++L) {
        S += std::string(L ? "," : "") + "\n    [";
        for (size_t K = 0; K < V.Weights[L].size(); ++K)
            S += std::string(K ? "," : "") + "\n      " + JsonList(V.Weights[L][K]);
        S += "\n    ]";
    }
    S += "\n  ]";
    if (!V.Means.empty())
        S += ",\n  \"standardisation\": {\"mean\": " + JsonList(V.Means) +
             ", \"deviation\": " + JsonList(V.Deviations) + "}";
    return S + "\n}\n";
}

// ---- import -------------------------------------------------------------------------------

namespace {

// A small JSON reader: just what the export writes (objects, arrays, numbers, strings).
struct TJsonMember;
struct TJson {
    enum TKind { jNull, jNumber, jString, jArray, jObject } Kind = jNull;
    double Number = 0;
    std::string Text;
    std::vector<TJson> Items;
    // A vector of a type still incomplete here is allowed; a pair of one is not.
    std::vector<TJsonMember> Members;
    const TJson* Member(std::string_view Name) const;
};
struct TJsonMember {
    std::string Name;
    TJson Value;
};

const TJson* TJson::Member(std::string_view Name) const {
    for (const TJsonMember& M : Members)
        if (M.Name == Name) return &M.Value;
    return nullptr;
}

class TJsonReader {
  public:
    explicit TJsonReader(std::string_view T) : S(T) {}
    std::string Error;
    bool Read(TJson& J, int Depth = 0) {
        Skip();
        if (Depth > 16) return Fail(Translate("NetValues", "слишком глубокая вложенность"));
        if (P >= S.size()) return Fail(Translate("NetValues", "неожиданный конец текста"));
        const char C = S[P];
        if (C == '{') {
            J.Kind = TJson::jObject;
            ++P;
            Skip();
            if (P < S.size() && S[P] == '}') return ++P, true;
            for (;;) {
                TJson Key;
                Skip();
                if (P >= S.size() || S[P] != '"' || !ReadString(Key.Text))
                    return Fail(Translate("NetValues", "ожидалось имя поля"));
                Skip();
                if (P >= S.size() || S[P] != ':') return Fail(Translate("NetValues", "ожидалось «:»"));
                ++P;
                TJson Value;
                if (!Read(Value, Depth + 1)) return false;
                J.Members.push_back({Key.Text, std::move(Value)});
                Skip();
                if (P < S.size() && S[P] == ',') {
                    ++P;
                    continue;
                }
                if (P < S.size() && S[P] == '}') return ++P, true;
                return Fail(Translate("NetValues", "ожидалось «,» или «}»"));
            }
        }
        if (C == '[') {
            J.Kind = TJson::jArray;
            ++P;
            Skip();
            if (P < S.size() && S[P] == ']') return ++P, true;
            for (;;) {
                TJson Item;
                if (!Read(Item, Depth + 1)) return false;
                J.Items.push_back(std::move(Item));
                Skip();
                if (P < S.size() && S[P] == ',') {
                    ++P;
                    continue;
                }
                if (P < S.size() && S[P] == ']') return ++P, true;
                return Fail(Translate("NetValues", "ожидалось «,» или «]»"));
            }
        }
        if (C == '"') {
            J.Kind = TJson::jString;
            return ReadString(J.Text) || Fail(Translate("NetValues", "незакрытая строка"));
        }
        const size_t Start = P;
        while (P < S.size() &&
               (std::isalnum(static_cast<unsigned char>(S[P])) || S[P] == '-' || S[P] == '+' || S[P] == '.'))
            ++P;
        const std::string_view Word = S.substr(Start, P - Start);
        if (Word == "null") return true;
        J.Kind = TJson::jNumber;
        if (Word.empty() || !TryStrToFloat(Word, J.Number))
            return Fail(Translate("NetValues", "неверное число «") + std::string(Word.substr(0, 40)) + "»");
        return true;
    }
    bool AtEnd() {
        Skip();
        return P >= S.size();
    }

  private:
    std::string_view S;
    size_t P = 0;
    void Skip() {
        while (P < S.size() && (S[P] == ' ' || S[P] == '\t' || S[P] == '\r' || S[P] == '\n'))
            ++P;
    }
    bool ReadString(std::string& Out) {
        ++P;
        while (P < S.size() && S[P] != '"') {
            if (S[P] == '\\' && P + 1 < S.size()) ++P;
            Out += S[P++];
        }
        if (P >= S.size()) return false;
        ++P;
        return true;
    }
    bool Fail(const std::string& Why) {
        if (Error.empty())
            Error = Why + Translate("NetValues", " (символ ") + IntToStr(static_cast<int64_t>(P + 1)) + ")";
        return false;
    }
};

std::string ShapeMismatch(const std::vector<int32_t>& Theirs, const TNetValues& Into) {
    return Translate("NetValues", "Веса рассчитаны на сеть ") + Join(Theirs, "-") +
           Translate("NetValues", ", а у этой сети ") + Into.ShapeText() +
           Translate("NetValues", ": число слоев и нейронов должно совпадать");
}

std::string ParseJson(std::string_view Text, TNetValues& Into) {
    TJsonReader R(Text);
    TJson J;
    if (!R.Read(J) || !R.AtEnd())
        return Translate("NetValues", "Файл весов не читается как JSON: ") +
               (R.Error.empty() ? Translate("NetValues", "лишний текст в конце") : R.Error);
    if (J.Kind != TJson::jObject) return Translate("NetValues", "Файл весов должен содержать объект JSON");
    const TJson* Layers = J.Member("layers");
    const TJson* Biases = J.Member("biases");
    const TJson* Weights = J.Member("weights");
    if (!Layers || !Biases || !Weights)
        return Translate("NetValues", "В файле весов нет полей layers, biases и weights");
    std::vector<int32_t> Sizes;
    for (const TJson& L : Layers->Items)
        Sizes.push_back(L.Kind == TJson::jNumber ? static_cast<int32_t>(L.Number) : -1);
    if (Sizes != SizesOf(Into)) return ShapeMismatch(Sizes, Into);
    TNetValues V = Into;
    auto Where = [](size_t L, size_t K) {
        return Translate("NetValues", " (слой ") + IntToStr(static_cast<int64_t>(L + 1)) +
               Translate("NetValues", ", нейрон ") + IntToStr(static_cast<int64_t>(K + 1)) + ")";
    };
    if (Biases->Items.size() != V.LayerCount())
        return Translate("NetValues", "В поле biases должно быть по списку на каждый слой");
    if (Weights->Items.size() != V.LayerCount())
        return Translate("NetValues", "В поле weights должно быть по списку на каждый слой");
    for (size_t L = 0; L < V.LayerCount(); ++L) {
        const TJson& BL = Biases->Items[L];
        const TJson& WL = Weights->Items[L];
        if (BL.Items.size() != V.Neurons[L].size() || WL.Items.size() != V.Neurons[L].size())
            return Translate("NetValues", "Число смещений или весов не совпадает с числом нейронов") +
                   Where(L, 0);
        for (size_t K = 0; K < V.Neurons[L].size(); ++K) {
            if (BL.Items[K].Kind != TJson::jNumber)
                return Translate("NetValues", "Смещение должно быть числом") + Where(L, K);
            V.Biases[L][K] = BL.Items[K].Number;
            const TJson& WK = WL.Items[K];
            if (WK.Items.size() != V.Weights[L][K].size())
                return WithArgs(Translate("NetValues", "У нейрона %1 входов, а в файле весов %2"),
                                {IntToStr(static_cast<int64_t>(V.Weights[L][K].size())),
                                 IntToStr(static_cast<int64_t>(WK.Items.size()))}) +
                       Where(L, K);
            for (size_t H = 0; H < WK.Items.size(); ++H) {
                if (WK.Items[H].Kind != TJson::jNumber)
                    return Translate("NetValues", "Вес должен быть числом") + Where(L, K);
                V.Weights[L][K][H] = WK.Items[H].Number;
            }
        }
    }
    Into = std::move(V);
    return "Ok";
}

std::string ParseCsvValues(std::string_view Text, TNetValues& Into) {
    const auto Records = ParseCsv(Text);
    TNetValues V = Into;
    bool HasLayers = false;
    std::vector<std::vector<std::vector<bool>>> Seen(V.LayerCount());
    std::vector<std::vector<bool>> SeenBias(V.LayerCount());
    for (size_t L = 0; L < V.LayerCount(); ++L) {
        SeenBias[L].assign(V.Neurons[L].size(), false);
        Seen[L].resize(V.Neurons[L].size());
        for (size_t K = 0; K < V.Neurons[L].size(); ++K)
            Seen[L][K].assign(V.Weights[L][K].size(), false);
    }
    for (size_t I = 0; I < Records.size(); ++I) {
        const auto& F = Records[I];
        const std::string LineNo =
            Translate("NetValues", " (строка ") + IntToStr(static_cast<int64_t>(I + 1)) + ")";
        if (F.empty() || F[0] == "kind") continue;
        if (F[0] == "layers") {
            std::vector<int32_t> Sizes;
            for (size_t J = 1; J < F.size(); ++J) {
                int32_t N = 0;
                if (!TryStrToInt(F[J], N))
                    return Translate("NetValues", "Неверное число нейронов «") + F[J] + "»" + LineNo;
                Sizes.push_back(N);
            }
            if (Sizes != SizesOf(V)) return ShapeMismatch(Sizes, V);
            HasLayers = true;
            continue;
        }
        if (!HasLayers)
            return Translate("NetValues",
                             "Файл весов должен начинаться со строки layers с числом нейронов в слоях");
        if (F.size() != 5) return Translate("NetValues", "В строке должно быть 5 полей") + LineNo;
        int32_t L = 0, K = 0, H = 0;
        double X = 0;
        if (!TryStrToInt(F[1], L) || !TryStrToInt(F[2], K))
            return Translate("NetValues", "Неверный номер слоя или нейрона") + LineNo;
        if (!TryStrToFloat(F[4], X))
            return Translate("NetValues", "Неверное значение «") + F[4] + "»" + LineNo;
        --L, --K;
        if (F[0] == "mean" || F[0] == "deviation") continue; // kept in the net's biases and wires
        if (L < 0 || static_cast<size_t>(L) >= V.LayerCount() || K < 0 ||
            static_cast<size_t>(K) >= V.Neurons[static_cast<size_t>(L)].size())
            return Translate("NetValues", "В сети нет нейрона ") + F[1] + ":" + F[2] + LineNo;
        const auto UL = static_cast<size_t>(L), UK = static_cast<size_t>(K);
        if (F[0] == "bias") {
            V.Biases[UL][UK] = X;
            SeenBias[UL][UK] = true;
        } else if (F[0] == "weight") {
            if (!TryStrToInt(F[3], H) || H < 1 || static_cast<size_t>(H) > V.Weights[UL][UK].size())
                return Translate("NetValues", "У нейрона ") + F[1] + ":" + F[2] +
                       Translate("NetValues", " нет входа «") + F[3] + "»" + LineNo;
            V.Weights[UL][UK][static_cast<size_t>(H - 1)] = X;
            Seen[UL][UK][static_cast<size_t>(H - 1)] = true;
        } else {
            return Translate("NetValues", "Неизвестный вид строки «") + F[0] + "»" + LineNo;
        }
    }
    if (!HasLayers)
        return Translate("NetValues",
                         "Файл весов должен начинаться со строки layers с числом нейронов в слоях");
    for (size_t L = 0; L < V.LayerCount(); ++L)
        for (size_t K = 0; K < V.Neurons[L].size(); ++K) {
            const std::string Name =
                IntToStr(static_cast<int64_t>(L + 1)) + ":" + IntToStr(static_cast<int64_t>(K + 1));
            if (!SeenBias[L][K]) return Translate("NetValues", "В файле весов нет смещения нейрона ") + Name;
            for (bool S : Seen[L][K])
                if (!S) return Translate("NetValues", "В файле весов не хватает весов нейрона ") + Name;
        }
    Into = std::move(V);
    return "Ok";
}

} // namespace

std::string ParseNetValues(std::string_view Text, TNetValues& Into) {
    size_t P = 0;
    while (P < Text.size() && std::isspace(static_cast<unsigned char>(Text[P])))
        ++P;
    if (P < Text.size() && Text[P] == '{') return ParseJson(Text, Into);
    return ParseCsvValues(Text, Into);
}

// ---- classification -----------------------------------------------------------------------

double TConfusion::ClassAccuracy(size_t C) const {
    int64_t Total = 0;
    for (size_t P = 0; P < Classes.size(); ++P)
        Total += At(C, P);
    return Total == 0 ? -1 : static_cast<double>(At(C, C)) / static_cast<double>(Total) * 100;
}

std::string CheckClasses(const TTrainingDataset& Data) {
    const size_t NO = Data.OutputsCount();
    if (Data.empty() || NO == 0) return Translate("NetValues", "Нет данных с выходами");
    for (size_t R = 0; R < Data.size(); ++R) {
        int Ones = 0;
        for (size_t K = 0; K < NO; ++K) {
            const double Y = Data.Output(R, K);
            if (Y != 0 && Y != 1)
                return Translate("NetValues",
                                 "Выходы сети не классы: ожидаемые значения должны быть 0 или 1");
            Ones += Y == 1;
        }
        if (NO > 1 && Ones != 1)
            return Translate("NetValues", "Выходы сети не классы: в каждой строке ровно один выход должен "
                                          "быть равен 1 (строка ") +
                   IntToStr(static_cast<int64_t>(R + 1)) + ")";
    }
    return "Ok";
}

std::string ComputeConfusion(const TNetValues& V, const TTrainingDataset& Data, size_t From, size_t To,
                             TConfusion& C) {
    C = TConfusion{};
    if (std::string R = CheckClasses(Data); R != "Ok") return R;
    if (Data.InputsCount() != V.InputsCount() || Data.OutputsCount() != V.OutputsCount())
        return Translate("NetValues", "Данные не соответствуют структуре нейросети");
    const size_t NO = V.OutputsCount();
    const size_t NC = NO == 1 ? 2 : NO;
    for (size_t K = 0; K < NC; ++K)
        C.Classes.push_back(IntToStr(static_cast<int64_t>(K)));
    C.Counts.assign(NC * NC, 0);
    To = std::min(To, Data.size());
    std::vector<std::vector<double>> Results;
    std::vector<double> In(Data.InputsCount()), Y(NO);
    for (size_t R = From; R < To; ++R) {
        for (size_t I = 0; I < In.size(); ++I)
            In[I] = Data.Input(R, I);
        for (size_t K = 0; K < NO; ++K)
            Y[K] = Data.Output(R, K);
        EvaluateNet(V, In.data(), Results);
        const size_t P = ClassOf(Results.back().data(), NO), E = ClassOf(Y.data(), NO);
        ++C.Counts[E * NC + P];
        ++C.Rows;
        if (P == E) {
            ++C.Correct;
        } else {
            C.Misclassified.push_back(static_cast<int32_t>(R));
            C.MisclassifiedAs.push_back(static_cast<int32_t>(P));
        }
    }
    return "Ok";
}

std::string ConfusionText(const TConfusion& C) {
    const size_t N = C.Classes.size();
    size_t W = 5;
    for (int64_t V : C.Counts)
        W = std::max(W, IntToStr(V).size() + 1);
    auto Pad = [W](const std::string& S) { return std::string(W > S.size() ? W - S.size() : 0, ' ') + S; };
    std::string S = "confusion (rows: expected class, columns: predicted class)\n" + Pad("");
    for (size_t P = 0; P < N; ++P)
        S += Pad(C.Classes[P]);
    S += "  accuracy\n";
    for (size_t E = 0; E < N; ++E) {
        S += Pad(C.Classes[E]);
        for (size_t P = 0; P < N; ++P)
            S += Pad(IntToStr(C.At(E, P)));
        const double A = C.ClassAccuracy(E);
        S += "  " + (A < 0 ? std::string("-") : FloatToStr(std::round(A * 100) / 100) + " %") + "\n";
    }
    S += "correct " + IntToStr(C.Correct) + " of " + IntToStr(C.Rows) + "\n";
    return S;
}

} // namespace kelvo
