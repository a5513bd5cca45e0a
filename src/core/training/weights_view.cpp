// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/training/weights_view.h"

#include <algorithm>
#include <cmath>

#include "core/elements/connector.h"
#include "core/elements/neuron.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/training/net_values.h"
#include "support/translate.h"

namespace kelvo {

TWeightsView WeightsView;

namespace {

// The neuron a wire feeds, or nullptr.
const TNeuron* TargetNeuron(const TConnector& W) {
    if (W.Outputs.empty()) return nullptr;
    return dynamic_cast<const TNeuron*>(ItemAt(W.Outputs[0].ToItem));
}

double WireValue(const TConnector& W) {
    if (WeightsView.LiveWeights.empty()) return W.Value;
    if (const auto It = WeightsView.LiveWeights.find(&W); It != WeightsView.LiveWeights.end())
        return It->second;
    return W.Value;
}

double BiasValue(const TNeuron& N) {
    if (WeightsView.LiveBiases.empty()) return N.Bias;
    if (const auto It = WeightsView.LiveBiases.find(&N); It != WeightsView.LiveBiases.end())
        return It->second;
    return N.Bias;
}

int32_t Blend(int32_t C, double T) {
    T = std::clamp(T, 0.0, 1.0);
    int32_t R = 0;
    for (int Shift = 0; Shift <= 16; Shift += 8) {
        const double Part = static_cast<double>((C >> Shift) & 0xFF);
        R |= static_cast<int32_t>(std::lround(255 + (Part - 255) * T)) << Shift;
    }
    return R;
}

} // namespace

void PrepareWeightsView() {
    WeightsView.Scales.clear();
    for (size_t I = 0; I < Scheme.size(); ++I) {
        if (const auto* W = dynamic_cast<const TConnector*>(Scheme[I].get())) {
            if (const TNeuron* N = TargetNeuron(*W)) {
                double& M = WeightsView.Scales[N->ParentItem].Weight;
                M = std::max(M, std::fabs(WireValue(*W)));
            }
        } else if (auto* N = dynamic_cast<TNeuron*>(Scheme[I].get())) {
            auto& S = WeightsView.Scales[N->ParentItem];
            double& M = N->IsInputNeuron() ? S.InputBias : S.Bias;
            M = std::max(M, std::fabs(BiasValue(*N)));
        }
    }
}

void SetLiveWeights(const TNetValues& V) {
    for (size_t L = 0; L < V.LayerCount(); ++L)
        for (size_t K = 0; K < V.Neurons[L].size(); ++K) {
            if (const TItem* N = ItemAt(V.Neurons[L][K])) WeightsView.LiveBiases[N] = V.Biases[L][K];
            for (size_t H = 0; H < V.Wires[L][K].size(); ++H)
                if (const TItem* W = ItemAt(V.Wires[L][K][H]))
                    WeightsView.LiveWeights[W] = V.Weights[L][K][H];
        }
}

void ClearLiveWeights() {
    WeightsView.LiveWeights.clear();
    WeightsView.LiveBiases.clear();
}

bool ShownWeight(const TConnector& W, double& Weight, double& Largest) {
    const TNeuron* N = TargetNeuron(W);
    if (!N) return false;
    Weight = WireValue(W);
    const auto It = WeightsView.Scales.find(N->ParentItem);
    Largest = It == WeightsView.Scales.end() ? std::fabs(Weight) : It->second.Weight;
    return true;
}

double ShownBias(TNeuron& N, double& Largest) {
    const double B = BiasValue(N);
    const auto It = WeightsView.Scales.find(N.ParentItem);
    Largest = It == WeightsView.Scales.end() ? std::fabs(B)
                                             : (N.IsInputNeuron() ? It->second.InputBias : It->second.Bias);
    return B;
}

int32_t WeightColor(double Weight) {
    return Weight < 0 ? NegativeWeightColor : PositiveWeightColor;
}

int32_t WeightPenWidth(double Weight, double Largest) {
    if (!(Largest > 0) || !std::isfinite(Weight)) return 1;
    return 1 + static_cast<int32_t>(
                   std::lround(std::min(1.0, std::fabs(Weight) / Largest) * (MaxWeightPenWidth - 1)));
}

int32_t BiasFillColor(double Bias, double Largest) {
    if (!(Largest > 0) || !std::isfinite(Bias) || Bias == 0) return clWhite;
    // At most three quarters of the colour, so that the activation glyph stays visible.
    return Blend(WeightColor(Bias), 0.75 * std::fabs(Bias) / Largest);
}

std::string WeightsViewHint(int32_t Index) {
    TItem* E = ItemAt(Index);
    if (!E) return "";
    if (const auto* W = dynamic_cast<const TConnector*>(E)) {
        double V = 0, M = 0;
        if (!ShownWeight(*W, V, M)) return "";
        const TItem* From = W->Inputs.empty() ? nullptr : ItemAt(W->Inputs[0].FromItem);
        const TItem* To = ItemAt(W->Outputs[0].ToItem);
        auto Name = [](const TItem* I) { return I && !I->ItemName.empty() ? I->ItemName : std::string("?"); };
        return Translate("WeightsView", "Вес ") + Name(From) + " → " + Name(To) + ": " + ExactNumberText(V);
    }
    if (auto* N = dynamic_cast<TNeuron*>(E)) {
        double M = 0;
        const double B = ShownBias(*N, M);
        return Translate("WeightsView", "Нейрон ") + (N->ItemName.empty() ? std::string("?") : N->ItemName) +
               Translate("WeightsView", ", смещение: ") + ExactNumberText(B);
    }
    return "";
}

} // namespace kelvo
