// A three-layer neural net built from ordinary scheme elements (two sockets, neurons, wires)
// nested in it; the net itself only lays them out, keeps its layer lists and its training data.
#pragma once

#include <vector>

#include "../item.h"

namespace kelvo {

class TSocket;

using TNeuronsLayer = std::vector<int32_t>;
using TNeuronsLayers = std::vector<TNeuronsLayer>;
using TNeuralNetConfiguration = std::vector<int32_t>;
using TInputs = std::vector<double>;
using TOutputs = std::vector<double>;

struct TTrainingRecord {
    TInputs Inputs;
    TInputs TransformedInputs;
    TOutputs Outputs;
};

constexpr int32_t NeuronsVDistance = 10;
constexpr int32_t MinNetLayers = 3;

class TNeuralNet : public TItem {
  public:
    explicit TNeuralNet(std::string TheName = "");
    std::string ItemType() const override { return "TNeuralNet"; }

    double TheWidth = 0;
    double TheHeight = 0;
    int32_t InputSocketID = -1;
    int32_t OutputSocketID = -1;
    TNeuronsLayers NeuronsLayers;
    std::vector<TTrainingRecord> TrainingDataset;

    // The sockets, looked up by index (nullptr when the index names no socket of this net).
    TSocket* InputSocket() const;
    TSocket* OutputSocket() const;

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override;
    int32_t Height(TCanvas&) override;
    bool PullsInputs() const override { return false; }
    TProcessState Calculate() override { return psDone; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
    void RenumberIndices(const std::function<int32_t(int32_t)>& NewIndex) override;

    // Lays out sockets, neurons and wires inside the net at index NetID (already in Scheme).
    void Build(TCanvas& Canvas, int32_t NetID, const TNeuralNetConfiguration& Configuration);
    void Rebuild(TCanvas& Canvas, int32_t NetID, const TNeuralNetConfiguration& Configuration);
    // Removes every element nested in the net, the layer lists and the training data.
    void Clear(TCanvas& Canvas);
    void BuildNeuronsLayers();
    void ClearNeuronsLayers() { NeuronsLayers.clear(); }
    void ClearTrainingDataset() { TrainingDataset.clear(); }
    int32_t NeuronsCount() const;
    void AddTrainingSets(int32_t Num);
    void DelTrainingSets(int32_t Num);
    void CopyStateToTrainingDataset();
};

} // namespace kelvo
