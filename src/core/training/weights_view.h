// SPDX-License-Identifier: GPL-3.0-or-later
// The weights view: a neural net's wires drawn in a colour for the sign of their weight and a
// width for its size, its neurons filled with a shade for their bias. While a training runs it
// shows the run's current values without writing them into the scheme.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kelvo {

class TConnector;
class TItem;
class TNeuron;
struct TNetValues;

// Colour-blind safe pair (0x00BBGGRR): blue for positive, orange for negative values.
constexpr int32_t PositiveWeightColor = 0xB27200; // #0072B2
constexpr int32_t NegativeWeightColor = 0x009FE6; // #E69F00
constexpr int32_t MaxWeightPenWidth = 7;

struct TWeightsView {
    bool Show = false;
    // Values to show instead of the scheme's (a training run's current ones), by element.
    std::unordered_map<const TItem*, double> LiveWeights, LiveBiases;
    // Per group of neurons (their common parent, -1 for top-level ones): the largest |weight| of
    // the wires into them, the largest |bias| of the neurons that are not input neurons, and that
    // of the input neurons (their bias is the standardisation's shift, of another size).
    struct TScale {
        double Weight = 0, Bias = 0, InputBias = 0;
    };
    std::unordered_map<int32_t, TScale> Scales;
    // The neuron a decision map points at (drawn with a thick outline); only compared, never read.
    const TItem* Highlighted = nullptr;
};
extern TWeightsView WeightsView;

// Works out the scales from the scheme (and the live values); called before painting.
void PrepareWeightsView();
// Shows V's values (the scheme's elements V names) until ClearLiveWeights.
void SetLiveWeights(const TNetValues& V);
void ClearLiveWeights();

// The weight of a wire into a neuron and its group's largest: false for any other wire.
bool ShownWeight(const TConnector& W, double& Weight, double& Largest);
// The neuron's bias as shown and the largest it is scaled to.
double ShownBias(TNeuron& N, double& Largest);
int32_t WeightColor(double Weight);
int32_t WeightPenWidth(double Weight, double Largest);
// White for 0, towards the sign's colour as |Bias| nears Largest.
int32_t BiasFillColor(double Bias, double Largest);
// The tooltip text of a wire or neuron in the weights view, "" for other elements.
std::string WeightsViewHint(int32_t Index);

} // namespace kelvo
