// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/elements/socket.h"
#include "core/records/record_text.h"
#include "core/training/training.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

std::string Fixture(const std::string& Name) {
    return std::string(KELVO_FIXTURES) + "/" + Name;
}

std::string TempFile(const std::string& Name) {
    return (std::string(::testing::TempDir()) + "/kelvo_training_" + Name);
}

class TrainingTest : public CoreTest {
  public:
    TNullCanvas C;
    TTraining T;
    std::mt19937_64 Gen{12345};

    void SetUp() override {
        CoreTest::SetUp();
        T.Random = [this] { return std::uniform_real_distribution<double>(0, 1)(Gen); };
    }

    int32_t Net(const TNeuralNetConfiguration& Config) {
        const int32_t I = AddItem(std::make_unique<TNeuralNet>());
        NetAt(I).Build(C, I, Config);
        return I;
    }
    TNeuralNet& NetAt(int32_t I) { return static_cast<TNeuralNet&>(*Scheme.at(I)); }
    TNeuron& NeuronAt(int32_t I) { return static_cast<TNeuron&>(*Scheme.at(I)); }
    TConnector& WireAt(int32_t I) { return static_cast<TConnector&>(*Scheme.at(I)); }
    void Add(int32_t NetI, std::vector<double> In, std::vector<double> Out) {
        NetAt(NetI).TrainingDataset.push_back({In, std::vector<double>(In.size(), 0), Out});
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> R;
        for (const auto& Col : T.Table.Columns)
            R.push_back(Col.Title);
        return R;
    }
    // A top-level neuron whose output is its bias; feeds input Pin of the net's input socket.
    int32_t Source(int32_t NetI, int32_t Pin) {
        auto N = std::make_unique<TNeuron>("src");
        N->ActivationFunction = afLine;
        const int32_t S = AddItem(std::move(N));
        Wire(S, 0, NetAt(NetI).InputSocketID, Pin);
        return S;
    }
    // Every wire that ends on a neuron of the net.
    std::vector<double> NeuronInputWeights(int32_t NetI) {
        std::vector<double> R;
        for (const auto& L : NetAt(NetI).NeuronsLayers)
            for (int32_t I : L)
                for (const auto& In : NeuronAt(I).Inputs)
                    R.push_back(WireAt(In.FromItem).Value);
        return R;
    }
};

// The setup steps of a run, without the epochs.
void PrepareArrays(TTraining& T) {
    T.TakeNetData();
    T.Fit_Transform_X();
    T.CreateNeuronsValues(T.Biases, ftRandom, 0);
    T.CreateWeights(T.Weights, ftRandom, 0);
    T.CreateNeuronsValues(T.NeuronsSums, ftValue, 0);
    T.CreateNeuronsValues(T.NeuronsResults, ftValue, 0);
    T.CreateNeuronsValues(T.Tri_B, ftValue, 0);
    T.CreateWeights(T.Tri_W, ftValue, 0);
    T.CreateNeuronsValues(T.Delta, ftValue, 0);
}

// ---- columns and rows ------------------------------------------------------------------------

TEST_F(TrainingTest, ColumnsOfANetFollowItsLayers) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1:1", "1:2", "2:1", "2:2", "2:3", "3:1", "3:1"}));
    std::vector<bool> ReadOnly;
    for (const auto& Col : T.Table.Columns)
        ReadOnly.push_back(Col.ReadOnly);
    EXPECT_EQ(ReadOnly, (std::vector<bool>{false, false, true, true, true, true, false}));
    EXPECT_EQ(T.Table.Columns[5].Color, ComputedColumnColor);
    EXPECT_EQ(T.Table.Columns[6].Color, -1);
    EXPECT_EQ(T.FirstOutputLayerColumn(), 5);
    ASSERT_EQ(T.NetLayers.size(), 3u);
    for (size_t L = 0; L < 3; ++L)
        EXPECT_EQ(T.NetLayers[L], NetAt(N).NeuronsLayers[L]);
    EXPECT_EQ(T.Table.RowCount(), 1); // no records: title row only
    EXPECT_EQ(T.Caption, "Обучение нейросети");
    NetAt(N).ItemName = "and";
    T.SetDataFileName("/tmp/data/and.csv");
    EXPECT_EQ(T.Caption, "Обучение нейросети and - and.csv");
}

TEST_F(TrainingTest, WithoutANetTheTopLevelNeuronsGiveColumnsAndOneRowOfTheirOutputs) {
    // in -> hidden -> out, unnamed, plus a net whose neurons must not appear.
    Net({1, 1, 1});
    const int32_t In = AddItem(std::make_unique<TNeuron>(""));
    const int32_t H = AddItem(std::make_unique<TNeuron>(""));
    const int32_t O = AddItem(std::make_unique<TNeuron>(""));
    NeuronAt(In).ActivationFunction = afLine;
    NeuronAt(In).Bias = 0.25;
    NeuronAt(H).ActivationFunction = afLine;
    NeuronAt(O).ActivationFunction = afLine;
    NeuronAt(O).Bias = 1;
    Wire(In, 0, H, (NeuronAt(H).AddInput(""), 0));
    Wire(H, 0, O, (NeuronAt(O).AddInput(""), 0));
    ASSERT_EQ(ProcessItems(), psDone);
    T.Prepare(-1);
    T.FormShow();
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{IntToStr(In), "1:" + IntToStr(H), IntToStr(O), IntToStr(O)}));
    ASSERT_EQ(T.Table.RowCount(), 2);
    EXPECT_EQ(T.Table.Rows[0], (std::vector<std::string>{"0.25", "0.25", "1.25", "1.25"}));
    // Data-set commands have nothing to work on.
    T.Table.SetCell(3, 1, "7");
    T.CellEdit(3, 1);
    T.ClearData();
    std::string R;
    T.LoadData(Fixture("training_quoted.csv"), R);
    EXPECT_EQ(R, "Структура нейросети не соответствует содержимому файла");
    EXPECT_EQ(T.Table.RowCount(), 2);
}

TEST_F(TrainingTest, RowsShowTheDataSetAndTrainingRowsFollowItsSize) {
    const int32_t N = Net({2, 3, 1});
    Add(N, {0, 1}, {1});
    Add(N, {0.5, -2}, {0});
    Add(N, {3, 4}, {1});
    TrainingRows = 10;
    T.Prepare(N);
    T.FormShow();
    ASSERT_EQ(T.Table.RowCount(), 4);
    EXPECT_EQ(T.Table.Rows[1], (std::vector<std::string>{"0.5", "-2", "", "", "", "", "0"}));
    EXPECT_EQ(TrainingRows, 3);
    EXPECT_FALSE(T.IsTestRow(3));
    T.SetTrainingRows(1);
    EXPECT_TRUE(T.IsTestRow(2));
    EXPECT_FALSE(T.IsTestRow(1));
}

// A new data set keeps its last fifth as test rows, a truth table of four rows or fewer none; a
// count chosen for the data set the window shows stays, one that does not fit it gives way.
TEST_F(TrainingTest, NewDataSetsKeepAFifthForTesting) {
    const struct { int32_t Rows, Training; } Loaded[] = {{1, 1}, {4, 4}, {5, 4}, {9, 8}, {10, 8}, {100, 80}};
    const int32_t N = Net({2, 3, 1});
    const std::string File = (std::filesystem::temp_directory_path() / "kelvo_training_rows.csv").string();
    for (const auto& Case : Loaded) {
        {
            std::ofstream F(File);
            for (int32_t R = 0; R < Case.Rows; ++R)
                F << R << ",1,,,,,0\n";
        }
        TrainingRows = 0; // every row a test row, as a window opened on no data left it
        T.Prepare(N);
        T.FormShow();
        std::string R;
        T.LoadData(File, R);
        ASSERT_EQ(R, "Ok");
        EXPECT_EQ(TrainingRows, Case.Training) << Case.Rows << " rows";
        EXPECT_FALSE(T.IsTestRow(Case.Training));
        EXPECT_EQ(T.IsTestRow(Case.Rows), Case.Training < Case.Rows) << Case.Rows << " rows";
    }
    std::remove(File.c_str());

    // Opening the window: 100 records now.
    const struct {
        int32_t Before, After;
    } Opened[] = {{0, 80}, {-3, 80}, {101, 80}, {100, 100}, {37, 37}, {1, 1}};
    for (const auto& Case : Opened) {
        TrainingRows = Case.Before;
        T.Prepare(N);
        T.FormShow();
        EXPECT_EQ(TrainingRows, Case.After) << Case.Before;
    }
}

TEST_F(TrainingTest, FilterMapsRowsToTheMatchingRecords) {
    TDialogsScope Dlg;
    const int32_t N = Net({2, 3, 1});
    Add(N, {1, 1}, {1});
    Add(N, {2, 2}, {0});
    Add(N, {3, 3}, {1});
    Add(N, {4, 4}, {0});
    T.Prepare(N);
    T.FormShow();
    T.SetFilter(6, 1); // expected output of row 1, value 1
    EXPECT_EQ(T.FilterLabelText, "Фильтр: выход 0=1");
    ASSERT_EQ(T.Table.RowCount(), 3);
    EXPECT_EQ(T.Table.Cell(0, 2), "3");
    EXPECT_EQ(T.VisibleRowsNum(), 2);

    // Row 2 shows record 2, not record 1.
    T.Table.SetCell(0, 2, "30");
    T.CellEdit(0, 2);
    EXPECT_EQ(NetAt(N).TrainingDataset[2].Inputs[0], 30);
    EXPECT_EQ(NetAt(N).TrainingDataset[1].Inputs[0], 2);

    // A bad value leaves the filter and the rows.
    T.Table.SetCell(6, 1, "x");
    T.SetFilter(6, 1);
    EXPECT_EQ(Dlg.D.Errors, (std::vector<std::string>{"Неверное значение x"}));
    EXPECT_EQ(T.FilterLabelText, "Фильтр: выход 0=1");
    EXPECT_EQ(T.Table.RowCount(), 3);

    // A bad edit leaves the record.
    T.Table.SetCell(6, 1, "1,5");
    T.CellEdit(6, 1);
    EXPECT_EQ(Dlg.D.Errors.back(), "Неверное значение 1,5");
    EXPECT_EQ(NetAt(N).TrainingDataset[0].Outputs[0], 1);

    T.ZeroOuts(2);
    EXPECT_EQ(NetAt(N).TrainingDataset[2].Outputs[0], 0);
    EXPECT_EQ(T.Table.Cell(6, 2), "0");

    T.ResetFilter();
    EXPECT_EQ(T.FilterLabelText, "Нет фильтра");
    EXPECT_EQ(T.Table.RowCount(), 5);

    T.ClearData();
    EXPECT_TRUE(NetAt(N).TrainingDataset.empty());
    EXPECT_EQ(T.Table.RowCount(), 1);
}

TEST_F(TrainingTest, EditsInRowsWithoutARecordChangeOnlyTheTable) {
    const int32_t N = Net({2, 1, 1});
    Add(N, {1, 1}, {1});
    T.Prepare(N);
    T.FormShow();
    T.Table.AddRow();
    T.Table.SetCell(0, 2, "5");
    T.CellEdit(0, 2);
    T.ZeroOuts(2);
    EXPECT_EQ(T.Table.Cell(4, 2), "0");
    ASSERT_EQ(NetAt(N).TrainingDataset.size(), 1u);
    EXPECT_EQ(NetAt(N).TrainingDataset[0].Inputs, (std::vector<double>{1, 1}));
    EXPECT_EQ(NetAt(N).TrainingDataset[0].Outputs, (std::vector<double>{1}));
}

// Rows that are not the data set's filtered view must not be taken for records: the binary
// fill's rows, and a loaded file's rows (one per record in file order) while a filter is set.
TEST_F(TrainingTest, EditsReachOnlyTheRecordARowReallyShows) {
    TDialogsScope Dlg;
    const int32_t N = Net({2, 1, 1});
    Add(N, {7, 7}, {1});
    Add(N, {8, 8}, {0});
    Add(N, {9, 9}, {1});
    const auto Before = NetAt(N).TrainingDataset;
    T.Prepare(N);
    T.FormShow();
    T.FillInputsWithBinary();
    ASSERT_EQ(T.Table.RowCount(), 5);
    T.Table.SetCell(0, 1, "5");
    T.CellEdit(0, 1);
    T.Table.SetCell(4, 2, "0.5");
    T.CellEdit(4, 2);
    T.ZeroOuts(3);
    EXPECT_EQ(T.Table.Cell(0, 1), "5");
    EXPECT_EQ(T.Table.Cell(4, 3), "0");
    for (size_t J = 0; J < Before.size(); ++J) {
        EXPECT_EQ(NetAt(N).TrainingDataset[J].Inputs, Before[J].Inputs) << J;
        EXPECT_EQ(NetAt(N).TrainingDataset[J].Outputs, Before[J].Outputs) << J;
    }

    // Filter on output 0 = 0, then load a file: its row 2 is record 1, whatever the filter.
    T.FillRowsFromNeuralNet();
    T.SetFilter(4, 2);
    ASSERT_EQ(T.Filter.OutputNum, 0);
    const std::string File = TempFile("filtered_load.csv");
    std::ofstream(File, std::ios::binary) << "1,1,,0,0\n2,2,,0,1\n3,3,,0,1\n";
    std::string R;
    T.LoadData(File, R);
    ASSERT_EQ(R, "Ok");
    T.Table.SetCell(0, 2, "20");
    T.CellEdit(0, 2);
    T.ZeroOuts(3);
    const auto& D = NetAt(N).TrainingDataset;
    ASSERT_EQ(D.size(), 3u);
    EXPECT_EQ(D[0].Inputs, (std::vector<double>{1, 1}));
    EXPECT_EQ(D[1].Inputs, (std::vector<double>{20, 2}));
    EXPECT_EQ(D[1].Outputs, (std::vector<double>{1}));
    EXPECT_EQ(D[2].Outputs, (std::vector<double>{0}));
    EXPECT_TRUE(Dlg.D.Errors.empty());
    std::remove(File.c_str());
}

TEST_F(TrainingTest, TestRowsWithTheLargestTrainingRowCount) {
    const struct {
        int32_t TrainingRows, Row;
        bool Test;
    } Cases[] = {
        {INT32_MAX, 5, false}, {INT32_MAX, INT32_MAX, false}, {0, 1, true}, {3, 3, false}, {3, 4, true}};
    for (const auto& Case : Cases) {
        TrainingRows = Case.TrainingRows;
        EXPECT_EQ(T.IsTestRow(Case.Row), Case.Test) << Case.TrainingRows << " " << Case.Row;
    }
}

// ---- scheme evaluation --------------------------------------------------------------------------

TEST_F(TrainingTest, BinaryFillComputesEveryInputCombinationWithTheScheme) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow();
    T.FillInputsWithBinary();
    ASSERT_EQ(T.Table.RowCount(), 5);
    const std::vector<std::vector<double>> Expected{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(T.XS, Expected);
    for (int32_t R = 1; R <= 4; ++R) {
        const double X = Expected[R - 1][0] + Expected[R - 1][1];
        const double Out = Sigmoid(3 * Sigmoid(X)); // unit weights, zero biases
        EXPECT_EQ(T.Table.Cell(0, R), FloatToStr(Expected[R - 1][0]));
        EXPECT_EQ(T.Table.Cell(2, R), FloatToStr(Sigmoid(X)));
        EXPECT_EQ(T.Table.Cell(5, R), FloatToStr(Out));
        EXPECT_EQ(T.Table.Cell(6, R), FloatToStr(Out));
    }
    for (int32_t I : T.NetLayers[0])
        EXPECT_FALSE(NeuronAt(I).IgnoreInputs);
    EXPECT_TRUE(NetAt(N).TrainingDataset.empty()); // the rows are not records
}

TEST_F(TrainingTest, AFailingPassStopsTheFillAndReleasesTheInputs) {
    TDialogsScope Dlg;
    const int32_t N = Net({2, 1, 1});
    const int32_t Broken = AddItem(std::make_unique<TTestInverter>());
    Scheme[Broken]->Inputs[0].FromItem = 999;
    Scheme[Broken]->Inputs[0].FromOutput = 0;
    T.Prepare(N);
    T.FormShow();
    T.FillInputsWithBinary();
    EXPECT_EQ(Dlg.D.Errors, (std::vector<std::string>{"Не удается выполнить вычисления"}));
    EXPECT_EQ(T.Table.RowCount(), 1);
    for (int32_t I : T.NetLayers[0])
        EXPECT_FALSE(NeuronAt(I).IgnoreInputs);

    Add(N, {1, 0}, {1});
    T.FormShow();
    std::string R;
    T.RecalcData(R);
    EXPECT_EQ(R, "Не удается выполнить вычисления");
    for (int32_t I : T.NetLayers[0])
        EXPECT_FALSE(NeuronAt(I).IgnoreInputs);
}

TEST_F(TrainingTest, BinaryFillRefusesTooManyInputs) {
    TDialogsScope Dlg;
    const int32_t N = Net({MaxBinaryInputs + 1, 1, 1});
    Add(N, std::vector<double>(MaxBinaryInputs + 1, 0), {1});
    T.Prepare(N);
    T.FormShow();
    T.FillInputsWithBinary();
    ASSERT_EQ(Dlg.D.Errors.size(), 1u);
    EXPECT_EQ(T.Table.RowCount(), 2);
    EXPECT_TRUE(T.XS.empty());
}

TEST_F(TrainingTest, WeightAndBiasCommandsRecomputeTheShownRows) {
    TDialogsScope Dlg;
    int Repaints = 0;
    T.OnRepaint = [&] { ++Repaints; };
    const int32_t N = Net({2, 3, 1});
    Add(N, {1, 0}, {1});
    Add(N, {1, 1}, {0});
    for (int32_t I : NetAt(N).NeuronsLayers[1])
        NeuronAt(I).Bias = 2;
    T.Prepare(N);
    T.FormShow();

    T.SetConnectorsTo(0);
    for (double W : NeuronInputWeights(N))
        EXPECT_EQ(W, 0);
    EXPECT_EQ(T.Table.Cell(5, 1), FloatToStr(Sigmoid(0)));
    EXPECT_EQ(T.Table.Cell(2, 1), ""); // middle columns are not written

    T.SetConnectorsTo(1);
    for (double W : NeuronInputWeights(N))
        EXPECT_EQ(W, 1);
    EXPECT_EQ(T.Table.Cell(5, 2), FloatToStr(Sigmoid(3 * Sigmoid(2 + 2))));

    T.SetBiasesTo0();
    for (const auto& L : NetAt(N).NeuronsLayers)
        for (int32_t I : L)
            EXPECT_EQ(NeuronAt(I).Bias, 0);
    EXPECT_EQ(T.Table.Cell(5, 2), FloatToStr(Sigmoid(3 * Sigmoid(2))));
    EXPECT_EQ(Repaints, 3);
    EXPECT_TRUE(Dlg.D.Errors.empty());

    // A cell that is not a number is reported and marked.
    int32_t MarkedRow = -1, MarkedCol = -1;
    T.OnSelectCell = [&](int32_t R, int32_t Col) { MarkedRow = R, MarkedCol = Col; };
    T.Table.SetCell(1, 2, "a b");
    T.SetBiasesTo0();
    // Where it is, counted as the data file's lines and columns (the table's row 0 is the header).
    EXPECT_EQ(Dlg.D.Errors, (std::vector<std::string>{"Неверное значение a b (строка 3, столбец 2)"}));
    EXPECT_EQ(MarkedRow, 2);
    EXPECT_EQ(MarkedCol, 1);
}

// ---- data files ---------------------------------------------------------------------------------

TEST(CsvTest, FieldsRoundTripWithQuotingWhereNeeded) {
    const std::vector<std::pair<std::string, std::string>> Cases{
        {"0.25", "0.25"},
        {"", ""},
        {"a b", "\"a b\""},
        {"1,5", "\"1,5\""},
        {"q\"t", "\"q\"\"t\""},
        {"tab\t", "\"tab\t\""},
        {"two\nlines", "\"two\nlines\""},
        {"Ж", "Ж"},
    };
    for (const auto& [Field, Text] : Cases) {
        EXPECT_EQ(CsvLine({Field}), Text) << Field;
        const auto Back = ParseCsv(CsvLine({"x", Field, "y"}) + "\r\n");
        ASSERT_EQ(Back.size(), 1u) << Field;
        EXPECT_EQ(Back[0], (std::vector<std::string>{"x", Field, "y"})) << Field;
    }
    EXPECT_EQ(ParseCsv("1,2\n\n\r\n3\r\n\"\"\n,"),
              (std::vector<std::vector<std::string>>{{"1", "2"}, {"3"}, {""}, {"", ""}}));
}

TEST_F(TrainingTest, DataFileRoundTripsTheRecords) {
    const int32_t N = Net({2, 3, 1});
    Add(N, {0, 1}, {1});
    Add(N, {1E-5, -0.125}, {0});
    Add(N, {123456789012345, 2.5}, {0.75});
    T.Prepare(N);
    T.FormShow();
    const std::string File = TempFile("roundtrip.csv");
    std::string R;
    T.SaveData(File, R);
    ASSERT_EQ(R, "Ok");
    EXPECT_EQ(ReadAll(File), "0,1,,,,,1\r\n1E-5,-0.125,,,,,0\r\n123456789012345,2.5,,,,,0.75\r\n");

    const auto Saved = NetAt(N).TrainingDataset;
    const int32_t M = Net({2, 3, 1});
    Add(M, {9, 9}, {9}); // replaced by the file's rows
    TTraining U;
    U.Prepare(M);
    U.FormShow();
    TrainingRows = 10;
    U.LoadData(File, R);
    ASSERT_EQ(R, "Ok");
    ASSERT_EQ(NetAt(M).TrainingDataset.size(), Saved.size());
    for (size_t J = 0; J < Saved.size(); ++J) {
        EXPECT_EQ(NetAt(M).TrainingDataset[J].Inputs, Saved[J].Inputs);
        EXPECT_EQ(NetAt(M).TrainingDataset[J].Outputs, Saved[J].Outputs);
    }
    EXPECT_EQ(U.XS, (std::vector<std::vector<double>>{{0, 1}, {1E-5, -0.125}, {123456789012345, 2.5}}));
    EXPECT_EQ(TrainingRows, 3);
    std::remove(File.c_str());
}

TEST_F(TrainingTest, QuotedFieldsAndEmptyLinesLoad) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow(); // no records: TrainingRows becomes 0
    TrainingRows = 10;
    std::string R;
    T.LoadData(Fixture("training_quoted.csv"), R);
    ASSERT_EQ(R, "Ok");
    const auto& D = NetAt(N).TrainingDataset;
    ASSERT_EQ(D.size(), 3u);
    EXPECT_EQ(D[0].Inputs, (std::vector<double>{0.5, -1}));
    EXPECT_EQ(D[1].Inputs, (std::vector<double>{1E-5, 2}));
    EXPECT_EQ(D[2].Outputs, (std::vector<double>{0.25}));
    EXPECT_EQ(T.Table.Cell(5, 2), " "); // the computed column keeps the file's text
    EXPECT_EQ(TrainingRows, 3);
}

struct TBadFileCase {
    const char* Name;
    std::string File;   // a fixture, or a path made by the test
    std::string Answer; // the start of the answer
};

void PrintTo(const TBadFileCase& C, std::ostream* OS) {
    *OS << C.Name;
}

class BadDataFileTest : public TrainingTest, public ::testing::WithParamInterface<TBadFileCase> {};

// A refused file changes nothing: not the data set, not the table, not TrainingRows.
TEST_P(BadDataFileTest, ARefusedFileChangesNothing) {
    const TBadFileCase& P = GetParam();
    const int32_t N = Net({2, 3, 1});
    for (int32_t J = 0; J < 5; ++J)
        Add(N, {7, double(J)}, {1});
    TrainingRows = 4;
    T.Prepare(N);
    T.FormShow();
    const auto Rows = T.Table.Rows;
    const auto Records = NetAt(N).TrainingDataset;
    std::string R;
    T.LoadData(P.File, R);
    EXPECT_EQ(R.rfind(P.Answer, 0), 0u) << R;
    EXPECT_EQ(T.Table.Rows, Rows);
    ASSERT_EQ(NetAt(N).TrainingDataset.size(), Records.size());
    for (size_t J = 0; J < Records.size(); ++J) {
        EXPECT_EQ(NetAt(N).TrainingDataset[J].Inputs, Records[J].Inputs);
        EXPECT_EQ(NetAt(N).TrainingDataset[J].Outputs, Records[J].Outputs);
    }
    EXPECT_EQ(TrainingRows, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFileTest,
    ::testing::Values(
        TBadFileCase{"SixFields", Fixture("training_six_fields.csv"), "Структура нейросети не соответствует"},
        TBadFileCase{"BadLastCell", Fixture("training_bad_value.csv"),
                     "Неверное значение abc (строка 2, столбец 7)"},
        TBadFileCase{"BadFirstCell", Fixture("training_bad_first_cell.csv"),
                     "Неверное значение abc (строка 1, столбец 1)"},
        TBadFileCase{"NaN", Fixture("training_nan.csv"), "Неверное значение nan (строка 2, столбец 2)"},
        TBadFileCase{"Infinity", Fixture("training_inf.csv"), "Неверное значение inf (строка 2, столбец 1)"},
        TBadFileCase{"Overflow", Fixture("training_overflow.csv"),
                     "Неверное значение 1e400 (строка 2, столбец 7)"},
        // File text in a message is escaped: a NUL or a terminal escape shows as \xNN.
        TBadFileCase{"NulCell", Fixture("training_nul_cell.csv"),
                     "Неверное значение \\x00 (строка 2, столбец 2)"},
        TBadFileCase{"ControlCell", Fixture("training_control_cell.csv"),
                     "Неверное значение \\x1B[2J (строка 1, столбец 2)"},
        TBadFileCase{"Folder", KELVO_FIXTURES, "Не удается прочитать файл"},
        TBadFileCase{"Device", "/dev/zero", "Не удается прочитать файл /dev/zero: это не обычный файл"},
        TBadFileCase{"Missing", "/nonexistent/none.csv", "Не удается открыть файл "}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TrainingTest, AByteOrderMarkIsSkipped) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow();
    std::string R;
    T.LoadData(Fixture("training_bom.csv"), R);
    ASSERT_EQ(R, "Ok");
    ASSERT_EQ(NetAt(N).TrainingDataset.size(), 2u);
    EXPECT_EQ(NetAt(N).TrainingDataset[0].Inputs, (std::vector<double>{0.5, 2}));
}

TEST_F(TrainingTest, AFailedSaveKeepsTheOldFile) {
    const int32_t N = Net({2, 3, 1});
    Add(N, {1, 2}, {1});
    T.Prepare(N);
    T.FormShow();
    std::string R;
    T.SaveData(TempFile("missing/none.csv"), R);
    EXPECT_EQ(R.rfind("Не удается записать файл ", 0), 0u) << R;
    // A write that fails half-way (as on a full disk: here the file-size limit stops it) leaves
    // the old file whole.
    for (int32_t J = 0; J < 2000; ++J)
        Add(N, {double(J), 0.5}, {0});
    T.FormShow();
    const std::string File = TempFile("full_disk.csv");
    { std::ofstream(File, std::ios::binary) << "old content\r\n"; }
    rlimit Old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    rlimit Small = Old;
    Small.rlim_cur = 4096;
    auto* OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    T.SaveData(File, R);
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(R.rfind("Не удается записать файл ", 0), 0u) << R;
    EXPECT_EQ(ReadAll(File), "old content\r\n");
    T.SaveData(File, R);
    EXPECT_EQ(R, "Ok");
    EXPECT_EQ(ReadAll(File).substr(0, 13), "1,2,,,,,1\r\n0,");
    std::remove(File.c_str());
}

// ---- the algorithm ------------------------------------------------------------------------------

TEST_F(TrainingTest, StandardisationUsesAllRecordsAndZeroForAConstantColumn) {
    const int32_t N = Net({2, 2, 1});
    Add(N, {1, 3}, {0});
    Add(N, {3, 3}, {1});
    Add(N, {5, 3}, {1});
    Add(N, {7, 3}, {0});
    TrainingRows = 2; // test rows are standardised too
    T.Prepare(N);
    T.TakeNetData();
    T.Fit_Transform_X();
    const double Dev = std::sqrt(5.0); // population deviation of 1, 3, 5, 7
    const auto& D = NetAt(N).TrainingDataset;
    EXPECT_DOUBLE_EQ(D[0].TransformedInputs[0], -3 / Dev);
    EXPECT_DOUBLE_EQ(D[3].TransformedInputs[0], 3 / Dev);
    for (const auto& Rec : D)
        EXPECT_EQ(Rec.TransformedInputs[1], 0);

    ASSERT_EQ(T.StartTraining(0.5, 3, 1), "Ok");
    const TNeuron& In1 = NeuronAt(NetAt(N).NeuronsLayers[0][1]);
    EXPECT_EQ(In1.Bias, -3);
    ASSERT_EQ(In1.Outputs.size(), 2u);
    for (const auto& Out : In1.Outputs)
        EXPECT_EQ(WireAt(Out.ToItem).Value, 0);
    EXPECT_EQ(NeuronAt(NetAt(N).NeuronsLayers[0][0]).Bias, -4);
}

TEST_F(TrainingTest, BackPropagationGivesTheGradientOfHalfTheSquaredError) {
    EXPECT_EQ(Deriv_Sigmoid(0), 0.25);
    const int32_t N = Net({2, 3, 2});
    Add(N, {0.3, 1.7}, {1, 0});
    Add(N, {-1, 0.4}, {0, 1});
    T.Prepare(N);
    PrepareArrays(T);
    auto Error = [&] {
        T.Feed_Forward(1);
        double E = 0;
        for (size_t I = 0; I < 2; ++I)
            E += 0.5 * std::pow(T.Dataset[1].Outputs[I] - T.NeuronsResults[2][I], 2);
        return E;
    };
    const TWeights W0 = T.Weights;
    const TBiases B0 = T.Biases;
    TWeights Numeric = W0;
    TBiases NumericB = B0;
    const double Eps = 1e-6;
    for (size_t L = 1; L < 3; ++L)
        for (size_t K = 0; K < W0[L].size(); ++K) {
            for (size_t H = 0; H < W0[L][K].size(); ++H) {
                T.Weights[L][K][H] = W0[L][K][H] + Eps;
                const double Up = Error();
                T.Weights[L][K][H] = W0[L][K][H] - Eps;
                Numeric[L][K][H] = (Up - Error()) / (2 * Eps);
                T.Weights[L][K][H] = W0[L][K][H];
            }
            T.Biases[L][K] = B0[L][K] + Eps;
            const double Up = Error();
            T.Biases[L][K] = B0[L][K] - Eps;
            NumericB[L][K] = (Up - Error()) / (2 * Eps);
            T.Biases[L][K] = B0[L][K];
        }
    const double Cost = T.Update_Mini_Batch_New(1, 1, 1.0);
    T.Feed_Forward(1); // the cost is the norm at the weights before the step
    for (size_t L = 1; L < 3; ++L)
        for (size_t K = 0; K < W0[L].size(); ++K) {
            for (size_t H = 0; H < W0[L][K].size(); ++H)
                EXPECT_NEAR(W0[L][K][H] - T.Weights[L][K][H], Numeric[L][K][H], 1e-7) << L << K << H;
            EXPECT_NEAR(B0[L][K] - T.Biases[L][K], NumericB[L][K], 1e-7) << L << K;
        }
    EXPECT_EQ(T.Biases[0], B0[0]); // the input layer's biases never change
    T.Weights = W0;
    T.Biases = B0;
    T.Feed_Forward(1);
    EXPECT_DOUBLE_EQ(Cost, T.LinalgNorm(1));
}

struct TBatchCase {
    int32_t Rows, Batch;
    std::vector<std::vector<int32_t>> Batches;
};

void PrintTo(const TBatchCase& C, std::ostream* OS) {
    *OS << C.Rows << " rows, batch " << C.Batch;
}

class BatchTest : public TrainingTest, public ::testing::WithParamInterface<TBatchCase> {};

TEST_P(BatchTest, EveryTrainingRowIsUsedOncePerEpochInOrderedBatches) {
    const TBatchCase& P = GetParam();
    const int32_t N = Net({1, 2, 1});
    for (int32_t J = 0; J < P.Rows + 2; ++J)
        Add(N, {static_cast<double>(J * J)}, {J % 3 == 0 ? 1.0 : 0.0});
    TrainingRows = P.Rows; // the two records after them must not take part
    T.Prepare(N);
    PrepareArrays(T);
    std::vector<double> Norm;
    for (int32_t J = 0; J < P.Rows + 2; ++J) {
        T.Feed_Forward(J);
        Norm.push_back(T.LinalgNorm(J));
    }
    double Expected = 0;
    for (const auto& B : P.Batches) {
        double S = 0;
        for (int32_t J : B)
            S += Norm[J];
        Expected += S / static_cast<double>(B.size());
    }
    Expected /= static_cast<double>(P.Batches.size());
    Learn_Rate = 0; // the weights stay, so every batch's cost is known
    T.Epochs = 2;
    T.MiniBatchSize = P.Batch;
    EXPECT_EQ(T.SGD(), "Ok");
    ASSERT_EQ(T.Costs.size(), 2u);
    EXPECT_DOUBLE_EQ(T.Costs[0], Expected);
    EXPECT_DOUBLE_EQ(T.Costs[1], Expected);
}

INSTANTIATE_TEST_SUITE_P(Batches, BatchTest,
                         ::testing::Values(TBatchCase{10, 3, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9}}},
                                           TBatchCase{10, 10, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
                                           TBatchCase{4, 1, {{0}, {1}, {2}, {3}}}));

TEST_F(TrainingTest, TestAccuracyTakesTheFirstLargestOutput) {
    const int32_t N = Net({1, 1, 2});
    Add(N, {0}, {0, 1}); // training row, not counted
    Add(N, {0}, {0, 1}); // (0.2, 0.9) against (0, 1): correct
    Add(N, {0}, {1, 1}); // expected class 0: wrong
    Add(N, {0}, {1, 0}); // wrong
    Add(N, {0}, {0, 1}); // correct
    T.Prepare(N);
    PrepareArrays(T);
    TTraining::FillWeights(T.Weights, 0);
    T.Biases[2] = {std::log(0.2 / 0.8), std::log(0.9 / 0.1)};
    TrainingRows = 1;
    EXPECT_DOUBLE_EQ(T.Predict_Y(), 50);
    EXPECT_NEAR(T.NeuronsResults[2][0], 0.2, 1e-12);
    TrainingRows = 5;
    EXPECT_EQ(T.Predict_Y(), 0);
}

TEST_F(TrainingTest, OneOutputIsClassifiedByTheHalfThreshold) {
    const int32_t N = Net({1, 1, 1});
    Add(N, {0}, {1});   // training row, not counted
    Add(N, {0}, {0});   // output 0.2 against 0: correct
    Add(N, {0}, {1});   // wrong
    Add(N, {0}, {0.4}); // expected below 0.5: correct
    Add(N, {0}, {1});   // wrong
    T.Prepare(N);
    PrepareArrays(T);
    TTraining::FillWeights(T.Weights, 0);
    T.Biases[2] = {std::log(0.2 / 0.8)};
    TrainingRows = 1;
    EXPECT_DOUBLE_EQ(T.Predict_Y(), 50);
    T.Biases[2] = {std::log(0.7 / 0.3)};
    EXPECT_DOUBLE_EQ(T.Predict_Y(), 50); // now rows 2 and 4 are right
    TrainingRows = 0;
    EXPECT_DOUBLE_EQ(T.Predict_Y(), 60);
}

TEST_F(TrainingTest, ARunReportsItsStepsAndEpochs) {
    const int32_t N = Net({2, 2, 1});
    for (int32_t J = 0; J < 4; ++J)
        Add(N, {double(J / 2), double(J % 2)}, {double(J / 2 | J % 2)});
    TrainingRows = 4;
    std::vector<std::string> Steps;
    std::vector<int32_t> Epochs;
    int Cleared = 0, Repaints = 0;
    T.OnStatus = [&](const std::string& S) { Steps.push_back(S); };
    T.OnEpoch = [&](int32_t E, double) { Epochs.push_back(E); };
    T.OnClearLog = [&] { ++Cleared; };
    T.OnRepaint = [&] { ++Repaints; };
    T.Prepare(N);
    ASSERT_EQ(T.StartTraining(0.75, 3, 2), "Ok");
    EXPECT_EQ(Learn_Rate, 0.75);
    EXPECT_EQ(Steps, (std::vector<std::string>{"Создание смещений", "Создание весов", "Вычисления", ""}));
    EXPECT_EQ(Epochs, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(T.Costs.size(), 3u);
    EXPECT_EQ(Cleared, 1);
    EXPECT_EQ(Repaints, 1);
    // The time in seconds with one decimal, the last epoch's cost to three significant digits,
    // and no accuracy figure without test rows; decimal commas.
    EXPECT_TRUE(
        std::regex_match(T.FinishedMessage, std::regex("Обучение завершено за [0-9]+(,[0-9])? с\\. .*")))
        << T.FinishedMessage;
    const std::string Tail =
        " с. Функция потерь: " + SignificantText(T.Costs.back(), 3) + ". Точность: нет тестовых строк";
    EXPECT_EQ(T.FinishedMessage.substr(T.FinishedMessage.size() - Tail.size()), Tail) << T.FinishedMessage;
    EXPECT_EQ(T.FinishedAccuracy, -1);
    EXPECT_TRUE(T.Weights.empty() && T.Biases.empty() && T.Delta.empty());
    EXPECT_FALSE(T.Training());
}

TEST_F(TrainingTest, TheTrainedSchemeComputesAndOfItsInputs) {
    // Two one-hot outputs: (1, 0) for false, (0, 1) for true.
    auto Fill = [this](int32_t N) {
        for (int32_t Rep = 0; Rep < 5; ++Rep)
            for (int32_t J = 0; J < 4; ++J) {
                const bool V = J == 3;
                Add(N, {double(J / 2), double(J % 2)}, {V ? 0.0 : 1.0, V ? 1.0 : 0.0});
            }
    };
    const int32_t N = Net({2, 3, 2});
    Fill(N);
    const int32_t S0 = Source(N, 0), S1 = Source(N, 1);
    TrainingRows = 16;
    T.Prepare(N);
    ASSERT_EQ(T.StartTraining(1.0, 400, 2), "Ok");
    EXPECT_LT(T.Costs.back(), T.Costs.front());
    const std::string Tail = ". Точность: 100 %";
    EXPECT_EQ(T.FinishedMessage.substr(T.FinishedMessage.size() - Tail.size()), Tail) << T.FinishedMessage;
    EXPECT_EQ(T.FinishedAccuracy, 100);

    // The same run on the arrays alone, from the same random numbers.
    Gen.seed(12345);
    TTraining Ref;
    Ref.Random = T.Random;
    Ref.Prepare(N);
    PrepareArrays(Ref);
    Ref.Epochs = 400;
    Ref.MiniBatchSize = 2;
    Ref.SGD();
    // The accuracy the run reported came from its flat arrays; the per-row routine agrees.
    EXPECT_EQ(Ref.LastAccuracy, Ref.Predict_Y());
    EXPECT_EQ(T.LastAccuracy, Ref.Predict_Y());

    const TNeuralNet& Net_ = NetAt(N);
    for (int32_t J = 0; J < 4; ++J) {
        NeuronAt(S0).Bias = J / 2;
        NeuronAt(S1).Bias = J % 2;
        ASSERT_EQ(ProcessItems(), psDone);
        const double Out0 = NeuronAt(Net_.NeuronsLayers[2][0]).Outputs[0].Value;
        const double Out1 = NeuronAt(Net_.NeuronsLayers[2][1]).Outputs[0].Value;
        Ref.Feed_Forward(J);
        EXPECT_NEAR(Out0, Ref.NeuronsResults[2][0], 1e-12) << J;
        EXPECT_NEAR(Out1, Ref.NeuronsResults[2][1], 1e-12) << J;
        EXPECT_EQ(Out1 > Out0, J == 3) << J << ": " << Out0 << " " << Out1;
        // The output socket carries the result out of the net.
        EXPECT_EQ(Scheme[Net_.OutputSocketID]->Outputs[1].Value, Out1);
    }
}

struct TRefusalCase {
    const char* Name;
    std::function<void(TrainingTest&, int32_t)> Spoil;
    int32_t Batch, Epochs;
    std::string Text;
};

void PrintTo(const TRefusalCase& C, std::ostream* OS) {
    *OS << C.Name;
}

class RefusalTest : public TrainingTest, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(RefusalTest, TrainingDoesNotStartOnDataItCannotUse) {
    const TRefusalCase& P = GetParam();
    const int32_t N = Net({2, 2, 1});
    Add(N, {0, 1}, {1});
    Add(N, {1, 1}, {0});
    TrainingRows = 2;
    T.Prepare(N);
    P.Spoil(*this, N);
    const std::string R = T.StartTraining(0.5, P.Epochs, P.Batch);
    EXPECT_EQ(R.rfind(P.Text, 0), 0u) << R;
    for (double W : NeuronInputWeights(N))
        EXPECT_EQ(W, 1);
    EXPECT_FALSE(T.Training());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        TRefusalCase{"NoRecords", [](TrainingTest& F, int32_t N) { F.NetAt(N).ClearTrainingDataset(); }, 1, 1,
                     "Нет данных для обучения"},
        TRefusalCase{"ZeroBatch", [](TrainingTest&, int32_t) {}, 0, 1, "Размер минипакета"},
        TRefusalCase{"NegativeEpochs", [](TrainingTest&, int32_t) {}, 1, -1, "Количество эпох"},
        TRefusalCase{"TooManyRows", [](TrainingTest&, int32_t) { TrainingRows = 3; }, 1, 1,
                     "Обучающих строк"},
        TRefusalCase{"OnlyTestRows", [](TrainingTest&, int32_t) { TrainingRows = 0; }, 1, 1,
                     NoTrainingRowsText},
        TRefusalCase{"ShortRecord",
                     [](TrainingTest& F, int32_t N) {
                         // Records that lack the output the net has.
                         auto& D = F.NetAt(N).TrainingDataset;
                         D = TTrainingDataset(std::vector<TTrainingRecord>(D.size(), {{0, 0}, {0, 0}, {}}));
                     },
                     1, 1, "Данные не соответствуют"},
        TRefusalCase{"EmptyLayer", [](TrainingTest& F, int32_t N) { F.NetAt(N).NeuronsLayers[1].clear(); }, 1,
                     1, "В каждом слое"},
        TRefusalCase{"NoNet", [](TrainingTest& F, int32_t) { F.T.NeuralNetID = -1; }, 1, 1,
                     "Не выбрана нейросеть"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TrainingTest, CommandsDuringARunLeaveItsDataAlone) {
    TDialogsScope Dlg;
    const int32_t N = Net({2, 2, 1});
    for (int32_t J = 0; J < 4; ++J)
        Add(N, {double(J / 2), double(J % 2)}, {double(J == 3)});
    TrainingRows = 4;
    T.Prepare(N);
    T.FormShow();
    std::vector<std::string> Answers;
    T.OnEpoch = [&](int32_t E, double) {
        if (E != 0) return;
        EXPECT_TRUE(T.Training());
        Answers.push_back(T.StartTraining(0.5, 1, 1));
        std::string R;
        T.LoadData(Fixture("training_quoted.csv"), R);
        Answers.push_back(R);
        T.ClearData();
        T.Table.SetCell(5, 1, "5");
        T.CellEdit(5, 1);
        T.ZeroOuts(4);
    };
    ASSERT_EQ(T.StartTraining(0.5, 2, 1), "Ok");
    EXPECT_EQ(Answers, (std::vector<std::string>{TrainingBusyText, TrainingBusyText}));
    EXPECT_EQ(Dlg.D.Errors.size(), 3u);
    ASSERT_EQ(NetAt(N).TrainingDataset.size(), 4u);
    EXPECT_EQ(NetAt(N).TrainingDataset[3].Outputs[0], 1);
    EXPECT_EQ(NetAt(N).TrainingDataset[0].Outputs[0], 0);
    EXPECT_EQ(T.Table.Cell(5, 1), "0"); // the refused edit is undone in the table
}

TEST_F(TrainingTest, ANetDeletedDuringARunIsNotWrittenTo) {
    TNullCanvas Canvas;
    const int32_t Other = Net({1, 1, 1});
    const int32_t N = Net({1, 1, 1});
    Add(N, {0}, {0});
    Add(N, {1}, {1});
    TrainingRows = 2;
    T.Prepare(N);
    T.OnEpoch = [&](int32_t E, double) {
        if (E != 0) return;
        AddToDeleteList(N);
        DeleteAllWhatInDeleteList(Canvas);
    };
    EXPECT_EQ(T.StartTraining(0.5, 2, 1).rfind("Нейросеть изменилась", 0), 0u);
    for (double W : NeuronInputWeights(Other))
        EXPECT_EQ(W, 1);
    for (const auto& L : NetAt(Other).NeuronsLayers)
        for (int32_t I : L)
            EXPECT_EQ(NeuronAt(I).Bias, 0);
}

} // namespace

// ---- the table after training ---------------------------------------------------------------

TEST_F(TrainingTest, EveryRowTheTableComputesIsTheSchemesPassWithThoseInputs) {
    const int32_t N = Net({2, 3, 1});
    for (int32_t J = 0; J < 4; ++J)
        Add(N, {double(J / 2), double(J % 2)}, {double((J / 2) ^ (J % 2))});
    const int32_t S0 = Source(N, 0), S1 = Source(N, 1);
    TrainingRows = 4;
    T.Prepare(N);
    T.FormShow();
    ASSERT_EQ(T.StartTraining(2.0, 3000, 1), "Ok");
    const TNeuralNet& Net_ = NetAt(N);
    // The input neurons now carry the standardisation as their bias (−mean).
    ASSERT_NE(NeuronAt(Net_.NeuronsLayers[0][0]).Bias, 0);
    const int32_t Out = Net_.NeuronsLayers[2][0];
    const int32_t First = T.FirstOutputLayerColumn();
    // What the scheme computes with inputs X0, X1 on the sources.
    auto Pass = [&](double X0, double X1) {
        NeuronAt(S0).Bias = X0;
        NeuronAt(S1).Bias = X1;
        EXPECT_EQ(ProcessItems(), psDone);
        return NeuronAt(Out).Outputs[0].Value;
    };
    auto CheckRows = [&](const char* After) {
        ASSERT_GE(T.Table.RowCount(), 5) << After;
        for (int32_t Row = 1; Row < T.Table.RowCount(); ++Row) {
            double X0, X1, Y;
            ASSERT_TRUE(TryStrToFloat(T.Table.Cell(0, Row), X0)) << After;
            ASSERT_TRUE(TryStrToFloat(T.Table.Cell(1, Row), X1)) << After;
            ASSERT_TRUE(TryStrToFloat(T.Table.Cell(First, Row), Y)) << After << " row " << Row;
            EXPECT_NEAR(Y, Pass(X0, X1), 1e-12) << After << " row " << Row;
        }
    };
    std::string R;
    T.RecalcData(R);
    ASSERT_EQ(R, "Ok");
    CheckRows("recalculation");
    // The trained net separates XOR: the scheme's own pass says so as well.
    EXPECT_LT(Pass(0, 0), 0.5);
    EXPECT_GT(Pass(0, 1), 0.5);
    T.FillInputsWithBinary();
    CheckRows("binary fill");
    T.SetConnectorsTo(1);
    CheckRows("weights set to 1");
}

TEST_F(TrainingTest, AStoppedRunWritesNothingBack) {
    const int32_t N = Net({2, 2, 1});
    for (int32_t J = 0; J < 4; ++J)
        Add(N, {double(J / 2), double(J % 2)}, {double(J == 3)});
    TrainingRows = 4;
    T.Prepare(N);
    T.OnEpoch = [&](int32_t E, double) {
        if (E == 1) T.StopRequested = true;
    };
    EXPECT_EQ(T.StartTraining(0.5, 10, 1), StoppedText);
    EXPECT_TRUE(T.Stopped);
    EXPECT_EQ(T.Costs.size(), 2u);
    EXPECT_TRUE(std::regex_match(
        T.FinishedMessage, std::regex("Обучение остановлено за [0-9]+(,[0-9])? с \\(завершено эпох: 2\\); "
                                      "веса и смещения не изменены")))
        << T.FinishedMessage;
    EXPECT_EQ(T.FinishedAccuracy, -1);
    for (double W : NeuronInputWeights(N))
        EXPECT_EQ(W, 1);
    for (const auto& L : NetAt(N).NeuronsLayers)
        for (int32_t I : L)
            EXPECT_EQ(NeuronAt(I).Bias, 0);
    // The next run starts afresh and finishes.
    T.OnEpoch = nullptr;
    EXPECT_EQ(T.StartTraining(0.5, 3, 1), "Ok");
    EXPECT_FALSE(T.Stopped);
    EXPECT_EQ(T.Costs.size(), 3u);
}

TEST_F(TrainingTest, XavierStartIsScaledPerLayerWithZeroBiases) {
    const int32_t N = Net({3, 5, 2});
    for (int32_t J = 0; J < 6; ++J)
        Add(N, {double(J), double(J % 2), double(J % 3)}, {double(J % 2), double(1 - J % 2)});
    TrainingRows = 6;
    T.Prepare(N);
    T.Init = ikXavier;
    ASSERT_EQ(T.StartTraining(0.5, 0, 1), "Ok"); // no epochs: the start values are written back
    const TNeuralNet& Net_ = NetAt(N);
    const double A = std::sqrt(6.0 / (5 + 2));
    bool Negative = false;
    for (int32_t I : Net_.NeuronsLayers[2]) {
        EXPECT_EQ(NeuronAt(I).Bias, 0);
        for (const auto& In : NeuronAt(I).Inputs) {
            const double W = WireAt(In.FromItem).Value;
            EXPECT_LE(std::fabs(W), A);
            Negative |= W < 0;
        }
    }
    for (int32_t I : Net_.NeuronsLayers[1])
        EXPECT_EQ(NeuronAt(I).Bias, 0);
    EXPECT_TRUE(Negative);
}

TEST_F(TrainingTest, AFileWithTooManyCellsIsRefusedBeforeItIsParsed) {
    const int32_t N = Net({2, 3, 1});
    Add(N, {1, 2}, {1});
    T.Prepare(N);
    T.FormShow();
    const std::string File = TempFile("many_cells.csv");
    {
        std::ofstream F(File, std::ios::binary);
        const std::string Line = "0,0,,,,,1\r\n"; // 7 cells, 7 separators
        for (int32_t J = 0; J < 10'000'000 / 7 + 1; ++J)
            F << Line;
    }
    std::string R;
    T.LoadData(File, R);
    EXPECT_NE(R.find("слишком велик для данных обучения"), std::string::npos) << R;
    ASSERT_EQ(NetAt(N).TrainingDataset.size(), 1u);
    EXPECT_EQ(NetAt(N).TrainingDataset[0].Inputs, (std::vector<double>{1, 2}));
    std::remove(File.c_str());
}
