// SPDX-License-Identifier: GPL-3.0-or-later
// A three-layer neural net built from ordinary scheme elements (two sockets, neurons, wires)
// nested in it; the net itself only lays them out, keeps its layer lists and its training data.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "core/model/item.h"

namespace kelvo {

class TSocket;

using TNeuronsLayer = std::vector<int32_t>;
using TNeuronsLayers = std::vector<TNeuronsLayer>;
using TNeuralNetConfiguration = std::vector<int32_t>;
using TInputs = std::vector<double>;
using TOutputs = std::vector<double>;

// One record as it is built or handed over: its values, its standardised inputs, its outputs.
struct TTrainingRecord {
    TInputs Inputs;
    TInputs TransformedInputs;
    TOutputs Outputs;
};

// Rows of Width doubles each in one flat array. A copy shares the array until either side changes
// it, so that a run, the undo history and the training window can hold a million rows for free.
class TValueRows {
  public:
    TValueRows() = default;
    // Rows zeros.
    TValueRows(size_t Width, size_t Rows);

    size_t Width() const { return W; }
    size_t size() const { return N; }
    bool empty() const { return N == 0; }
    void clear() { V.reset(), N = 0; }
    // Row-major values; nullptr when there are none.
    const double* data() const { return V && !V->empty() ? V->data() : nullptr; }
    const double* Row(size_t R) const { return data() + R * W; }
    double At(size_t R, size_t K) const { return (*V)[R * W + K]; }
    // The values to change (the array is copied first while another copy shares it).
    double* MutableData();
    void Set(size_t R, size_t K, double X) { MutableData()[R * W + K] = X; }
    // New rows are zeros.
    void Resize(size_t Rows);
    // Width values from P.
    void PushRow(const double* P);
    void Reserve(size_t Rows);
    bool SharesWith(const TValueRows& O) const { return V == O.V; }
    size_t Bytes() const { return V ? V->capacity() * sizeof(double) : 0; }

    bool operator==(const TValueRows& O) const;
    bool operator==(const std::vector<std::vector<double>>& O) const;

  private:
    size_t W = 0, N = 0;
    std::shared_ptr<std::vector<double>> V;
};

// N values of a record; without P they are all zeros (standardised inputs not made yet).
struct TValuesView {
    const double* P = nullptr;
    size_t N = 0;

    size_t size() const { return N; }
    bool empty() const { return N == 0; }
    double operator[](size_t I) const { return P ? P[I] : 0.0; }
    std::vector<double> ToVector() const;
    operator std::vector<double>() const { return ToVector(); }
    bool operator==(const TValuesView& O) const;
    bool operator==(const std::vector<double>& O) const;
};
std::ostream& operator<<(std::ostream& S, const TValuesView& V);

struct TTrainingRecordView {
    TValuesView Inputs, TransformedInputs, Outputs;
};

// The records of a net: every record has as many inputs and outputs as the others, so the values
// lie in flat arrays (inputs, standardised inputs, outputs), 8 bytes a value.
class TTrainingDataset {
  public:
    TTrainingDataset() = default;
    // Records of equal widths (the standardised inputs are kept only when every record has them).
    TTrainingDataset(const std::vector<TTrainingRecord>& Records);
    // Inputs and outputs with as many rows each.
    TTrainingDataset(TValueRows Inputs, TValueRows Outputs)
        : In(std::move(Inputs)), Out(std::move(Outputs)) {}

    size_t size() const { return In.size(); }
    bool empty() const { return In.empty(); }
    // Also forgets the widths: the next record sets them.
    void clear() { *this = TTrainingDataset(); }
    size_t InputsCount() const { return In.Width(); }
    size_t OutputsCount() const { return Out.Width(); }

    TTrainingRecordView operator[](size_t R) const;
    struct TIterator {
        const TTrainingDataset* D;
        size_t R;
        TTrainingRecordView operator*() const { return (*D)[R]; }
        TIterator& operator++() { return ++R, *this; }
        bool operator==(const TIterator& O) const { return R == O.R; }
    };
    TIterator begin() const { return {this, 0}; }
    TIterator end() const { return {this, size()}; }

    // Appends a record; false (and nothing added) when its widths differ from the records'.
    bool push_back(const TTrainingRecord& R);
    // Rows added or removed at the end; an empty set takes the widths given.
    void Resize(size_t Rows, size_t Inputs, size_t Outputs);

    double Input(size_t R, size_t K) const { return In.At(R, K); }
    double Output(size_t R, size_t K) const { return Out.At(R, K); }
    void SetInput(size_t R, size_t K, double V) { In.Set(R, K, V); }
    void SetOutput(size_t R, size_t K, double V) { Out.Set(R, K, V); }
    const TValueRows& InputRows() const { return In; }
    const TValueRows& OutputRows() const { return Out; }
    // Empty until a run standardised the inputs.
    const TValueRows& TransformedRows() const { return Tr; }
    // Rows as many as the records, InputsCount wide; empty to drop them.
    void SetTransformed(TValueRows T) { Tr = std::move(T); }

    // The same values (the standardised inputs included).
    bool operator==(const TTrainingDataset& O) const;
    size_t Bytes() const { return sizeof(*this) + In.Bytes() + Tr.Bytes() + Out.Bytes(); }

  private:
    TValueRows In, Tr, Out;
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
    TTrainingDataset TrainingDataset;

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
    bool KeepsDataBeside() const override { return true; }
    std::shared_ptr<const TTrainingDataset> CopyDataBeside() const override;
    void SetDataBeside(const std::shared_ptr<const TTrainingDataset>& D) override;
    void MoveDataBesideTo(TItem& Other) override;
    bool SameDataBeside(const TTrainingDataset* D) const override;

    // Lays out sockets, neurons and wires inside the net at index NetID (already in Scheme).
    void Build(TCanvas& Canvas, int32_t NetID, const TNeuralNetConfiguration& Configuration);
    void Rebuild(TCanvas& Canvas, int32_t NetID, const TNeuralNetConfiguration& Configuration);
    // Removes every element nested in the net, the layer lists and the training data.
    void Clear(TCanvas& Canvas);
    void BuildNeuronsLayers();
    void RebuildFromScheme() override { BuildNeuronsLayers(); }
    void ClearNeuronsLayers() { NeuronsLayers.clear(); }
    void ClearTrainingDataset() { TrainingDataset.clear(); }
    int32_t NeuronsCount() const;
    void AddTrainingSets(int32_t Num);
    void DelTrainingSets(int32_t Num);
    // False (and nothing added) when the data set's records have other widths than the net's layers.
    bool CopyStateToTrainingDataset();
};

} // namespace kelvo
