// SPDX-License-Identifier: GPL-3.0-or-later
// The training of a neural net: the data table shown by the training window (columns derived
// from the scheme, rows from the net's data set or computed by the scheme), its data file, and
// mini-batch gradient descent with back-propagation on plain arrays, written back into the
// scheme so that the ordinary simulation computes the trained function.
//
// The window owns one TTraining, mirrors Table in its grid, hands cell edits back through
// CellEdit, and supplies the user-interface steps (status text, event processing, chart,
// repaint) as callbacks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/elements/neural_net.h"
#include "core/model/item.h"
#include "support/translate.h"

namespace kelvo {

// Records 0 to TrainingRows - 1 train the net; the records after them are test rows.
extern int32_t TrainingRows;
// The learning rate of the last run.
extern double Learn_Rate;
// False runs the epochs compiled for the baseline instruction set even where the processor has
// AVX2 (for the tests: both must give the same doubles).
extern bool TrainingMayUseAvx2;
constexpr int32_t DefaultTrainingRows = 10;
constexpr double DefaultLearnRate = 0.25;
// How many of a new data set's Records train the net when nobody chose: all of four or fewer (a
// truth table), else all but the last fifth, which test it.
constexpr int32_t TrainingRowsFor(int32_t Records) {
    return Records <= 4 ? Records : Records - Records / 5;
}
// A data set whose rows are all test rows.
inline const char* const NoTrainingRowsText =
    KELVO_TRANSLATE_NOOP("Training", "Нет строк для обучения: все строки данных тестовые");

using TNeuronsValues = std::vector<std::vector<double>>;
using TBiases = TNeuronsValues;
using TWeights = std::vector<std::vector<std::vector<double>>>;
enum TFillType : int32_t { ftValue = 0, ftRandom = 1 };
// The start values of a run: the algorithm's own (weights and biases uniform in [0, 1)), or
// Xavier/Glorot (weights uniform in ±sqrt(6 / (inputs + outputs)) of their layer, biases 0).
enum TInitKind : int32_t { ikAlgorithm = 0, ikXavier = 1 };

// f·(1 − f) with f = Sigmoid(X).
double Deriv_Sigmoid(double X);
// The class of a row of outputs: the first largest of several; with one output, whether it
// reaches 0.5 (an arg-max over one value would always agree). The accuracy and the confusion
// matrix both count by it.
size_t ClassOf(const double* Outputs, size_t N);

// Uniform in [0, 1) from the program's generator, seeded once per run of the program.
double ProgramRandom();
// Uniform in [0, 1) from a 64-bit Mersenne Twister seeded with Seed: the top 53 bits of each draw
// scaled by 2^-53, so the same seed gives the same numbers on every platform.
std::function<double()> SeededRandom(uint64_t Seed);

// Background of the computed-output columns.
constexpr int32_t ComputedColumnColor = 12632256;
// Background of the test rows.
constexpr int32_t TestRowColor = 65535;
// Largest number of inputs the binary fill accepts (2^16 rows).
constexpr int32_t MaxBinaryInputs = 16;

struct TTableColumn {
    std::string Title;
    bool ReadOnly = false;
    int32_t Color = -1; // -1: the table's own colour
};

// The cells of the data rows, Width a row, column by column in 8 bytes a cell: a number whose
// text is the number's own (FloatToStr of it) is kept as the double, and the text is made again
// when asked; any other text ("1.50", "1e3", "-0", " 1", a word) is kept as it is, in one block of
// characters. A column whose cells are all empty (the hidden and computed columns of a data file)
// costs nothing. What a cell shows and saves is always exactly the text it was given.
class TTableCells {
  public:
    struct TRow {
        const TTableCells* T;
        size_t R;
        size_t size() const { return T->Width(); }
        std::string operator[](size_t C) const { return T->Text(R, C); }
        std::vector<std::string> Texts() const;
        operator std::vector<std::string>() const { return Texts(); }
        bool operator==(const std::vector<std::string>& O) const;
        bool operator==(const TRow& O) const;
    };

    size_t size() const { return Rows; }
    bool empty() const { return Rows == 0; }
    void clear();
    size_t Width() const { return W; }
    TRow operator[](size_t R) const { return {this, R}; }
    std::string Text(size_t R, size_t C) const;
    // The kept text of a cell that is not a number ("" for a number or an empty cell).
    std::string_view KeptText(size_t R, size_t C) const;
    // The cell's number when it is kept as one (then it is what its text reads as).
    bool Number(size_t R, size_t C, double& V) const;
    void SetText(size_t R, size_t C, std::string_view Text);
    // Appends a row of empty cells.
    void AddRow();
    void Reserve(size_t Rows);
    // Cells added or removed at the right of every row.
    void SetWidth(size_t Width);
    size_t Bytes() const;
    bool operator==(const TTableCells& O) const;

  private:
    size_t W = 0, Rows = 0, Reserved = 0;
    // W columns, each empty (all its cells empty) or Rows long.
    std::vector<std::vector<uint64_t>> Cells;
    uint64_t Cell(size_t R, size_t C) const;
    // Kept texts: a length (7 bits a byte, low first) and the characters.
    std::string Chars;
    // Bytes of Chars no cell refers to any more.
    size_t Dropped = 0;
    void Drop(uint64_t Cell);
    void Compact();
};
std::ostream& operator<<(std::ostream& S, const TTableCells::TRow& R);

// The grid's content: row 0 is the title row (the column titles); data row R (from 1) is
// Rows[R - 1]. Every data row has one cell per column.
struct TDataTable {
    std::vector<TTableColumn> Columns;
    TTableCells Rows;

    int32_t RowCount() const { return static_cast<int32_t>(Rows.size()) + 1; }
    int32_t ColCount() const { return static_cast<int32_t>(Columns.size()); }
    // "" for a cell outside the table.
    std::string Cell(int32_t Col, int32_t Row) const;
    // The cell's number without parsing its text again, when it is kept as one.
    bool CellNumber(int32_t Col, int32_t Row, double& V) const;
    // Ignored for a cell outside the table.
    void SetCell(int32_t Col, int32_t Row, std::string Text);
    // Appends an empty data row.
    void AddRow();
    // Adds or removes columns at the right; new columns have empty titles.
    void SetColCount(int32_t N);
};

struct TFilter {
    int32_t OutputNum = -1; // -1: no filter
    double Value = 0;
};

// One comma-separated line (no line end): a field with a comma, a double quote, a space or
// a control character is quoted, its quotes doubled.
std::string CsvLine(const std::vector<std::string>& Fields);
// The records of a comma-separated text; quoted fields may hold line ends; empty lines skipped.
std::vector<std::vector<std::string>> ParseCsv(std::string_view Text);
// The same reading, field by field: OnField(Record, Field, Text) for every field in order, with
// Record counting the records that are not empty lines. Answers the number of records.
size_t ForEachCsvField(std::string_view Text,
                       const std::function<void(size_t Record, size_t Field, std::string_view)>& OnField);

class TTraining {
  public:
    TTraining();

    // ---- window state ----
    int32_t NeuralNetID = -1;
    std::vector<TItemsIndexes> NetLayers;
    // The inputs of the rows last computed or loaded (after a load it shares the data set's array).
    TValueRows XS;
    TFilter Filter;
    std::string DataFileName;
    std::string Caption = Translate("Training", "Обучение нейросети");
    std::string FilterLabelText = Translate("Training", "Фильтр");
    TDataTable Table;
    // The record each data row shows (entry R - 1 for data row R); rows past its end, such as
    // the binary fill's rows, show none.
    std::vector<int32_t> RowRecords;
    // The cell last marked by SelectCell.
    int32_t SelectedRow = 0, SelectedCol = 0;

    // ---- user-interface steps, all optional ----
    // Marks a cell and focuses the grid.
    std::function<void(int32_t Row, int32_t Col)> OnSelectCell;
    // Shows a status text and lets pending events be processed.
    std::function<void(const std::string&)> OnStatus;
    // Clears the training log and the chart.
    std::function<void()> OnClearLog;
    // One finished epoch: adds the chart point and lets pending events be processed.
    std::function<void(int32_t Epoch, double AverageCost)> OnEpoch;
    // Repaints the main window after weights or biases changed.
    std::function<void()> OnRepaint;
    // Called between mini-batches at most every 100 ms: lets pending events (a stop) through.
    std::function<void()> OnPoll;
    // After an epoch, when there are test rows: the mean error norm of the test rows under the
    // epoch's weights, worked out apart from the training (its numbers stay the same). Called after
    // the first and the last epoch and as often between as WatchShare allows.
    std::function<void(int32_t Epoch, double TestCost)> OnTestCost;
    // After an epoch, at most every LiveIntervalMs and as often as WatchShare allows: Weights and
    // Biases hold the run's current values (RunMeans and RunDevs its standardisation), to be
    // looked at. The window shows the final values itself once the run has written them back.
    std::function<void()> OnLiveValues;
    // The largest share of the run's time the two callbacks above may take (about).
    double WatchShare = 0.025;
    // How long the last look at the current values took (kept from run to run).
    std::chrono::steady_clock::duration LastLook{};
    int32_t LiveIntervalMs = 40;
    // Uniform random numbers in [0, 1) for the initial weights and biases.
    std::function<double()> Random = ProgramRandom;

    // The net, or nullptr when NeuralNetID names none.
    TNeuralNet* NeuralNet() const;
    // Reports what the training may write (the net and its inner elements, or the top-level
    // neurons and their wires: biases, wire values, training data) to the open action of the
    // history; the window calls it before a command, a cell edit carried back or a run.
    void ReportChanges() const;

    // Opening for a net (or -1 for the scheme's top-level neurons) and showing the window.
    void Prepare(int32_t TheNeuralNetID);
    void FormShow();

    // ---- the table ----
    void BuildNeuronsGridCaption();
    void AddNetLayer();
    bool LayerHasNeuron(int32_t LayerNum, int32_t NeuronNum) const;
    void AddNeuronsToLayer(const TItemsIndexes& Neurons, int32_t LayerNum);
    void ClearNetLayers();
    int32_t FirstOutputLayerColumn() const;
    void FillNeuronsGrid();
    int32_t VisibleRowsNum() const;
    void FillRowsFromNeuralNet();
    void AddRowToNeuronsGrid();
    // "Ok", or "Неверное значение " + the first cell that is not a number.
    std::string StoreRowsToNeuralNet();
    void Get_X(std::string& Result);
    void RecalcData(std::string& Result);
    void DisconnectInputNeurons();
    void ConnectInputNeurons();
    void SelectCell(int32_t R, int32_t C);
    // The index of the record shown in data row Row, or -1 when the row shows none.
    int32_t RecordOfRow(int32_t Row) const;
    bool IsTestRow(int32_t Row) const { return Row > TrainingRows; }

    // ---- commands; errors go to ShowError ----
    void FillInputsWithBinary();
    void SetConnectorsTo(double Value);
    void SetBiasesTo0();
    void ZeroOuts(int32_t Row);
    void SetFilter(int32_t Col, int32_t Row);
    void ResetFilter();
    void ClearData();
    // The cell's new text is already in Table.
    void CellEdit(int32_t Col, int32_t Row);
    void SetTrainingRows(int32_t N) { TrainingRows = N; }

    // ---- data file ----
    void SaveData(const std::string& FileName, std::string& Result);
    void LoadData(const std::string& FileName, std::string& Result);
    void SetDataFileName(const std::string& FileName);

    // ---- training ----
    // The data of the run, taken from the net at its start: it shares the net's arrays, and an
    // edit made while pending events are processed gives the net a copy of its own, so nothing
    // can reach the arrays of the run.
    TTrainingDataset Dataset;
    TNeuronsLayers RunLayers;
    TBiases Biases;
    TWeights Weights;
    TBiases NeuronsSums;
    TBiases NeuronsResults;
    TWeights Tri_W;
    TBiases Tri_B;
    TBiases Delta;
    // The values of the edits for the run.
    int32_t Epochs = 1;
    int32_t MiniBatchSize = 1;
    TInitKind Init = ikAlgorithm;
    // Average cost of every epoch of the last run.
    std::vector<double> Costs;
    // The test rows' costs worked out in the last run and the epochs they were worked out after.
    std::vector<double> TestCosts;
    std::vector<int32_t> TestCostEpochs;
    // The standardisation of the run (set only when OnLiveValues is).
    std::vector<double> RunMeans, RunDevs;
    // The text of the message box that ends a run, its numbers rounded for reading.
    std::string FinishedMessage;
    // The test accuracy in per cent that message reports, unrounded; -1 when it reports none
    // (no test rows, or the run was stopped).
    double FinishedAccuracy = -1;

    bool Training() const { return Running; }
    // Set (by the window's stop button) to end the run before its next mini-batch; a stopped run
    // writes nothing back. Cleared when a run starts.
    bool StopRequested = false;
    // Whether the last run was stopped.
    bool Stopped = false;
    // Predict_Y of the weights SGD ended with, computed on its flat arrays; -1 when SGD ran no
    // epoch on them (no training rows or none asked) or was stopped.
    double LastAccuracy = -1;

    // The whole run: "Ok" (FinishedMessage then holds the message box text) or why it cannot start.
    std::string StartTraining(double LearnRate, int32_t TheEpochs, int32_t TheMiniBatchSize);
    // Takes the net's data set (shared) and layer lists for a run.
    void TakeNetData();

    void Fit_Transform_X();
    void MeanAndDeviation(int32_t NeuronNum, double& Mean, double& Deviation) const;
    // The same for every input neuron in one pass over the records (the same doubles).
    void ColumnStatistics(std::vector<double>& Means, std::vector<double>& Devs) const;
    void CreateNeuronsValues(TNeuronsValues& ValuesArray, TFillType FillType, double Value);
    void CreateWeights(TWeights& WeightsArray, TFillType FillType, double Value);
    // Turns weights drawn uniform in [0, 1) into the Xavier/Glorot start.
    void ScaleToXavier(TWeights& W) const;
    static void FillNeuronsValues(TNeuronsValues& ValuesArray, double Value);
    static void FillWeights(TWeights& WeightsArray, double Value);
    static void DeleteNeuronsValues(TNeuronsValues& B) { B.clear(); }
    static void DeleteWeights(TWeights& W) { W.clear(); }
    // The epoch loop: "Ok", or the stopped text when the run was stopped.
    std::string SGD();
    double Update_Mini_Batch_New(int32_t Mini_Batch_Start, int32_t Mini_Batch_Len, double Alpha);
    void Feed_Forward(int32_t XLineNum);
    void Calculate_Out_Layer_Delta(int32_t YLineNum, std::vector<double>& TheDelta);
    void Calculate_Hidden_Delta(int32_t LayerNum, std::vector<double>& TheDelta);
    void CalcTri_W(int32_t LevelNum);
    void CalcTri_B(int32_t LevelNum);
    double LinalgNorm(int32_t YLineNum) const;
    double Predict_Y();
    void ApplyBiases();
    void ApplyWeights();
    void ApplyMeansAndDeviations();

  private:
    bool Running = false;
    // The net the run was started for, to check it is still the same at the end.
    const TItem* RunNet = nullptr;
    int32_t InputsCount() const;
    int32_t OutputsCount() const;
    std::string CheckTrainingData() const;
};

// The answer of a stopped run.
extern const char* const StoppedText;
// Why a command that changes the data waits.
inline constexpr const char* TrainingBusyText =
    KELVO_TRANSLATE_NOOP("Training", "Дождитесь окончания обучения");

} // namespace kelvo
