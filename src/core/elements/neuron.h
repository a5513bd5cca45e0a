// SPDX-License-Identifier: GPL-3.0-or-later
// A neuron: the sum of its inputs plus its bias through an activation function, on every output.
// Weights live in the wires that feed it. Pins come and go with their wires.
#pragma once

#include "core/model/item.h"
#include "core/model/scheme.h"

namespace kelvo {

enum TActivationFunction : int32_t { afStep = 0, afSigmoid = 1, afLine = 2 };

constexpr int32_t NeuronRadius = 20;

// 1 / (e^-X + 1) evaluated in extended precision and rounded to double; exactly 1 or 0 from
// |X| >= 138 on.
double ExtendedSigmoid(double X);
// The same double as ExtendedSigmoid, computed mostly in double-double arithmetic (sigmoid.cpp).
double Sigmoid(double X);
// Y[I] = Sigmoid(X[I]) for I < N, several at a time where the processor allows.
void Sigmoids(const double* X, double* Y, size_t N);
// The same through one way of computing it each, whatever the processor offers (for the tests):
// two at a time on the baseline instruction set, and four at a time with AVX2 but without fused
// multiply-adds (the baseline where the processor has no AVX2).
void SigmoidsBaseline(const double* X, double* Y, size_t N);
void SigmoidsAvx2(const double* X, double* Y, size_t N);

class TNeuron;
// A neuron's output for the N input values In (its Sum is set on the way); shared with the
// compiled pass.
double NeuronValue(TNeuron& E, const double* In, size_t N);

class TNeuron : public TItem {
  public:
    explicit TNeuron(std::string TheItemName);
    std::string ItemType() const override { return "TNeuron"; }

    double Sum = 0;
    double Bias = 0;
    TActivationFunction ActivationFunction = afStep;
    double Error = 0;
    bool IgnoreInputs = false;
    // With IgnoreInputs: the input sum is ForcedSum instead of the outputs staying as they are, so
    // that bias and activation still apply (the training table forces its inputs this way).
    bool SumForced = false;
    double ForcedSum = 0;

    void Draw(TCanvas& Canvas) override;
    // Finishes the editor's wire on the neuron (TakeWire with EditorWire()).
    void MouseDown(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    // A wire in hand drawn from an output ends on a new input of the neuron.
    void TakeWire(TCanvas& Canvas, TWireInHand W);
    int32_t Width(TCanvas&) override { return 2 * NeuronRadius; }
    int32_t Height(TCanvas&) override { return 2 * NeuronRadius; }
    TDisconnectResult DisconnectInput(TCanvas& Canvas, int32_t InpNum) override;
    TDisconnectResult DisconnectOutput(int32_t OutpNum) override;
    void DisconnectInputsConnectedTo(TCanvas& Canvas, int32_t ItemNum) override;
    void DisconnectOutputsConnectedTo(int32_t ItemNum) override;
    double OutputY(TCanvas& Canvas, int32_t N) override;
    bool PullsInputs() const override { return !IgnoreInputs; }
    bool OutputPerWire() const override { return true; }
    int32_t OutputForNewWire() override { return GetFreeOutput(); }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

    // The first free output, or a new one when all are connected.
    int32_t GetFreeOutput();
    // Re-routes every wire into the neuron to its input pin's current position.
    void CorrectInputs(TCanvas& Canvas);
    TItemsIndexes NextLayerNeurons();
    bool IsInputNeuron();
    bool IsOutputNeuron();
    void SetOutputs(double V);
};

} // namespace kelvo
