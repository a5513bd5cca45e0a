// SPDX-License-Identifier: GPL-3.0-or-later
// The values a neural net computes with, as its neurons and wires hold them: every neuron's bias
// and activation and the weight of every wire into it. Used to look at a net (the weights view,
// the decision map, the confusion matrix) without running the scheme, and to export and import
// a net's weights.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"

namespace kelvo {

struct TNetValues {
    // Element index of neuron K of layer L.
    std::vector<std::vector<int32_t>> Neurons;
    std::vector<std::vector<double>> Biases;
    std::vector<std::vector<TActivationFunction>> Activations;
    // Weights[L][K][H]: the wire into input H of neuron K of layer L (for layer 0 the wires from
    // the net's input socket); Wires holds those wires' element indices (-1: the pin has none).
    std::vector<std::vector<std::vector<double>>> Weights;
    std::vector<std::vector<std::vector<int32_t>>> Wires;
    // The data set's mean and standard deviation of every input, when the net holds data: the
    // training folded them into the input neurons' biases and their wires.
    std::vector<double> Means, Deviations;

    size_t LayerCount() const { return Neurons.size(); }
    size_t InputsCount() const { return Neurons.empty() ? 0 : Neurons.front().size(); }
    size_t OutputsCount() const { return Neurons.empty() ? 0 : Neurons.back().size(); }
    // Neurons per layer, e.g. "2-3-1".
    std::string ShapeText() const;
    // The largest |weight| of the layers after the first (0 when there is none).
    double LargestWeight() const;
};

// Reads the neurons of Layers and the wires into them from the scheme. With a net, its data
// set's means and deviations too.
TNetValues ReadNetValues(const TNeuronsLayers& Layers, const TNeuralNet* Net = nullptr);

// The output of every neuron for one row of inputs (Inputs[i] is what the socket hands input
// neuron i), as the scheme's neurons compute it. Results[L][K] for neuron K of layer L.
void EvaluateNet(const TNetValues& V, const double* Inputs, std::vector<std::vector<double>>& Results);

// The values the scheme will hold once the training writes back Weights and Biases (the
// training's arrays: layer 0 standardised), with the standardisation Means and Devs folded in.
void FoldTrainingValues(TNetValues& V, const std::vector<std::vector<std::vector<double>>>& Weights,
                        const std::vector<std::vector<double>>& Biases, const std::vector<double>& Means,
                        const std::vector<double>& Devs);

// Writes the biases and weights of V into the scheme's neurons and wires (those V names).
void ApplyNetValues(const TNetValues& V);

// ---- export and import ----
// Comma-separated: a title line, "layers" with the neuron counts, then one line a value:
// bias,layer,neuron,,value / weight,layer,neuron,input,value / mean,1,input,,value /
// deviation,1,input,,value, layers and neurons counted from 1 as the table's titles count them.
std::string NetValuesToCsv(const TNetValues& V);
// {"format": "kelvo-net-weights", "layers": [...], "biases": [[...]...], "weights": [[[...]]...],
// "standardisation": {"mean": [...], "deviation": [...]}}
std::string NetValuesToJson(const TNetValues& V);
// Reads weights written by either function (told apart by the first character) into Into, whose
// shape (from ReadNetValues of the net they are for) must match: "Ok" or what does not fit.
// Numbers are read exactly as written, so an export imported back gives the same doubles.
std::string ParseNetValues(std::string_view Text, TNetValues& Into);
// A number's text that reads back as the same double: the record format when that is exact,
// otherwise the shortest exact text.
std::string ExactNumberText(double V);

// ---- classification ----
struct TConfusion {
    // Class names ("0", "1", ... the output neuron counted from 0; "0" and "1" for one output).
    std::vector<std::string> Classes;
    // Counts[Expected * Classes + Predicted].
    std::vector<int64_t> Counts;
    // Records whose predicted class differs from the expected one, in record order, with the
    // class each was given.
    std::vector<int32_t> Misclassified;
    std::vector<int32_t> MisclassifiedAs;
    int64_t Rows = 0, Correct = 0;

    int64_t At(size_t Expected, size_t Predicted) const {
        return Counts[Expected * Classes.size() + Predicted];
    }
    // Share of the rows of class C that were classified as C, in percent; -1 without rows.
    double ClassAccuracy(size_t C) const;
};

// "Ok" when the data set's expected outputs are classes: one output of 0 or 1, or several of
// which exactly one is 1 and the others 0 in every record; otherwise why not.
std::string CheckClasses(const TTrainingDataset& Data);
// ClassOf (training.h) tells a row of outputs' class, for the accuracy and the matrix alike.
// The confusion matrix of records From to To - 1, the net evaluated as the scheme computes.
std::string ComputeConfusion(const TNetValues& V, const TTrainingDataset& Data, size_t From, size_t To,
                             TConfusion& C);
// The matrix as text, rows the expected classes, columns the predicted ones, with per-class
// accuracy.
std::string ConfusionText(const TConfusion& C);

} // namespace kelvo
