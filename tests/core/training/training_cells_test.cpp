// SPDX-License-Identifier: GPL-3.0-or-later
// The compact layout of the training data: table cells kept as doubles when their text is the
// number's own and as text otherwise, data set records in flat arrays shared by copies.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "core/elements/neural_net.h"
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
    return std::string(::testing::TempDir()) + "/kelvo_cells_" + Name;
}

class TrainingCellsTest : public CoreTest {
  public:
    TNullCanvas C;
    TTraining T;

    int32_t Net(const TNeuralNetConfiguration& Config) {
        const int32_t I = AddItem(std::make_unique<TNeuralNet>());
        NetAt(I).Build(C, I, Config);
        return I;
    }
    TNeuralNet& NetAt(int32_t I) { return static_cast<TNeuralNet&>(*Scheme.at(I)); }
};

// Every text comes back exactly; only a number's own text is kept as the number.
TEST_F(TrainingCellsTest, ACellShowsExactlyTheTextItWasGiven) {
    struct TCase {
        std::string Text;
        bool Number; // kept as a double
    };
    const std::vector<TCase> Cases{
        {"0", true},
        {"1", true},
        {"-2.5", true},
        {"1E-5", true},
        {"1E15", true},
        {"123456789012345", true},
        {"0.1", true},
        {"INF", true},
        {"-INF", true},
        {"", false},
        {"1.50", false},
        {"1e3", false},
        {"1E3", false},
        {"-0", false},
        {"-0.0", false},
        {"+1", false},
        {"007", false},
        {"1.0", false},
        {".5", false},
        {"0.30000000000000004", false},
        {"1e-5", false},
        {" 1", false},
        {"1 ", false},
        {"NAN", false},
        {"nan", false},
        {"inf", false},
        {"1E400", false},
        {"abc", false},
        {"two\nlines", false},
        {"Ж", false},
        {std::string(300, '7'), false},
        {std::string(20000, 'x'), false},
    };
    TTableCells Cells;
    Cells.SetWidth(3);
    for (size_t I = 0; I < Cases.size(); ++I)
        Cells.AddRow();
    for (size_t I = 0; I < Cases.size(); ++I) {
        Cells.SetText(I, 1, Cases[I].Text);
        Cells.SetText(I, 2, "filler");
    }
    for (size_t I = 0; I < Cases.size(); ++I) {
        const TCase& K = Cases[I];
        EXPECT_EQ(Cells.Text(I, 1), K.Text) << I;
        EXPECT_EQ(Cells.Text(I, 0), "") << I;
        EXPECT_EQ(Cells.Text(I, 2), "filler") << I;
        double V = 0;
        EXPECT_EQ(Cells.Number(I, 1, V), K.Number) << K.Text;
        double Parsed = 0;
        if (K.Number) {
            ASSERT_TRUE(TryStrToFloat(K.Text, Parsed)) << K.Text;
            EXPECT_EQ(std::bit_cast<uint64_t>(V), std::bit_cast<uint64_t>(Parsed)) << K.Text;
        }
    }
    // Overwriting in either direction.
    for (size_t I = 0; I < Cases.size(); ++I)
        Cells.SetText(I, 1, Cases[Cases.size() - 1 - I].Text);
    for (size_t I = 0; I < Cases.size(); ++I)
        EXPECT_EQ(Cells.Text(I, 1), Cases[Cases.size() - 1 - I].Text) << I;
    // Columns added keep the others; columns removed take their texts with them.
    Cells.SetWidth(5);
    Cells.SetText(0, 4, "e");
    Cells.SetWidth(2);
    for (size_t I = 0; I < Cases.size(); ++I)
        EXPECT_EQ(Cells[I], (std::vector<std::string>{"", Cases[Cases.size() - 1 - I].Text})) << I;
    Cells.SetWidth(5);
    EXPECT_EQ(Cells.Text(0, 4), "");
}

// Every number's own text is kept as the number and made again the same, whole numbers near the
// digit limit and the exponent form included.
TEST_F(TrainingCellsTest, ANumbersOwnTextComesBackTheSame) {
    std::vector<double> Values{0,
                               1,
                               -1,
                               7,
                               1E14,
                               999999999999999,
                               -999999999999999,
                               1E15,
                               -1E15,
                               1E16,
                               123456789012345678.0,
                               0.5,
                               -0.125,
                               1E-5,
                               1.5E-300,
                               1E308};
    std::mt19937_64 G(11);
    for (int K = 0; K < 3000; ++K) {
        Values.push_back(static_cast<double>(static_cast<int64_t>(G() >> (G() % 64))) * (K % 2 ? 1 : -1));
        Values.push_back(std::ldexp(static_cast<double>(G() >> 11), static_cast<int>(G() % 200) - 100));
    }
    TTableCells Cells;
    Cells.SetWidth(1);
    for (double V : Values) {
        Cells.AddRow();
        const std::string Text = FloatToStr(V);
        Cells.SetText(Cells.size() - 1, 0, Text);
        double Kept = 0;
        EXPECT_TRUE(Cells.Number(Cells.size() - 1, 0, Kept)) << Text;
        EXPECT_EQ(Cells.Text(Cells.size() - 1, 0), Text);
    }
}

// A text edited again and again leaves its old characters behind only for a while.
TEST_F(TrainingCellsTest, EditedTextsDoNotPileUp) {
    TTableCells Cells;
    Cells.SetWidth(2);
    for (int R = 0; R < 100; ++R) {
        Cells.AddRow();
        Cells.SetText(R, 1, "keep " + std::to_string(R));
    }
    const std::string Long(1000, 'a');
    for (int K = 0; K < 20000; ++K)
        Cells.SetText(K % 100, 0, Long + std::to_string(K));
    EXPECT_LT(Cells.Bytes(), size_t{4} << 20); // 20 MB were written
    for (int R = 0; R < 100; ++R) {
        EXPECT_EQ(Cells.Text(R, 0), Long + std::to_string(19900 + R));
        EXPECT_EQ(Cells.Text(R, 1), "keep " + std::to_string(R));
    }
}

// A file whose numbers are not written the program's way loads their values, shows their texts,
// and saves byte for byte what it read, also after edits.
TEST_F(TrainingCellsTest, NumberTextsOfAFileSurviveLoadEditAndSave) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow();
    std::string R;
    const std::string Source = Fixture("training_number_texts.csv");
    T.LoadData(Source, R);
    ASSERT_EQ(R, "Ok");
    const TTrainingDataset& D = NetAt(N).TrainingDataset;
    ASSERT_EQ(D.size(), 4u);
    EXPECT_EQ(D[0].Inputs, (std::vector<double>{1.5, 1000}));
    EXPECT_TRUE(D[0].Outputs[0] == 0 && std::signbit(D[0].Outputs[0])); // "-0" stays negative zero
    EXPECT_EQ(D[1].Inputs, (std::vector<double>{2, 7}));
    EXPECT_EQ(D[1].Outputs, (std::vector<double>{1}));
    EXPECT_EQ(D[2].Inputs, (std::vector<double>{0.30000000000000004, 1E-5}));
    EXPECT_EQ(D[2].Outputs, (std::vector<double>{1000}));
    EXPECT_TRUE(D[3].Inputs[1] == 0 && std::signbit(D[3].Inputs[1]));
    EXPECT_EQ(T.XS, (std::vector<std::vector<double>>{
                        {1.5, 1000}, {2, 7}, {0.30000000000000004, 1E-5}, {0.5, -0.0}}));
    EXPECT_EQ(T.Table.Rows[0], (std::vector<std::string>{"1.50", "1e3", "", "x", "", "  ", "-0"}));
    EXPECT_EQ(T.Table.Rows[2],
              (std::vector<std::string>{"0.30000000000000004", "1E-5", "", "", "", "0.5", "1E3"}));
    EXPECT_EQ(T.Table.Cell(5, 4), "a \"b\"");

    const std::string Copy = TempFile("copy.csv");
    T.SaveData(Copy, R);
    ASSERT_EQ(R, "Ok");
    EXPECT_EQ(ReadAll(Copy), ReadAll(Source));

    // Edits: the table keeps the typed text, the record takes its value.
    struct TEdit {
        int32_t Col, Row;
        std::string Text;
        double Value; // of the record behind the cell
    };
    const std::vector<TEdit> Edits{
        {0, 1, "2.50", 2.5}, {1, 1, "3", 3}, {6, 2, "1e-1", 0.1}, {0, 3, "-0", -0.0}, {1, 4, "0.0", 0},
    };
    for (const TEdit& E : Edits) {
        T.Table.SetCell(E.Col, E.Row, E.Text);
        T.CellEdit(E.Col, E.Row);
        EXPECT_EQ(T.Table.Cell(E.Col, E.Row), E.Text);
        const double V = E.Col == 6 ? D.Output(E.Row - 1, 0) : D.Input(E.Row - 1, E.Col);
        EXPECT_EQ(std::bit_cast<uint64_t>(V), std::bit_cast<uint64_t>(E.Value)) << E.Text;
    }
    T.SaveData(Copy, R);
    ASSERT_EQ(R, "Ok");
    EXPECT_EQ(ReadAll(Copy), "2.50,3,,x,,\"  \",-0\r\n+2,007,,,,,1e-1\r\n-0,1E-5,,,,0.5,1E3\r\n"
                             ".5,0.0,,,,\"a \"\"b\"\"\",0.25\r\n");

    // What was saved loads again as it was.
    TTraining U;
    const int32_t M = Net({2, 3, 1});
    U.Prepare(M);
    U.FormShow();
    U.LoadData(Copy, R);
    ASSERT_EQ(R, "Ok");
    EXPECT_EQ(U.Table.Rows, T.Table.Rows);
    EXPECT_TRUE(NetAt(M).TrainingDataset == NetAt(N).TrainingDataset);
    std::remove(Copy.c_str());
}

// A short record lacks cells: the first data column it lacks is named.
TEST_F(TrainingCellsTest, AShortRecordNamesTheFirstMissingDataCell) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow();
    const std::string File = TempFile("short.csv");
    struct TCase {
        std::string Text, Answer;
    };
    const std::vector<TCase> Cases{
        {"1,2,,,,,3\r\n4\r\n", "Неверное значение  (строка 2, столбец 2)"},
        {"1,2,,,,,3\r\n4,5,,,\r\n", "Неверное значение  (строка 2, столбец 7)"},
        {"1,2,,,,,3\r\n4,5,,,,,6\r\n7,8", "Неверное значение  (строка 3, столбец 7)"},
        {"1,2\r\n4,5,,,,,x\r\n", "Неверное значение  (строка 1, столбец 7)"},
        {"1,2,,,,,3\r\n4,5,,,,,6\r\n7,8,,,,,1\r\n", "Ok"},
    };
    for (const TCase& K : Cases) {
        std::ofstream(File, std::ios::binary) << K.Text;
        std::string R;
        T.LoadData(File, R);
        EXPECT_EQ(R, K.Answer) << K.Text;
    }
    std::remove(File.c_str());
}

// A copy of a data set shares its arrays until one side changes; a change never shows in the other.
TEST_F(TrainingCellsTest, CopiesOfADataSetAreIndependent) {
    TTrainingDataset A;
    for (int R = 0; R < 5; ++R)
        ASSERT_TRUE(A.push_back({{double(R), 1}, {0, 0}, {0.5}}));
    EXPECT_FALSE(A.push_back({{1}, {0}, {1}})); // other widths
    EXPECT_FALSE(A.push_back({{1, 2}, {0, 0}, {}}));
    ASSERT_EQ(A.size(), 5u);
    TTrainingDataset B = A;
    EXPECT_TRUE(B.InputRows().SharesWith(A.InputRows()));
    B.SetInput(2, 0, 20);
    B.SetOutput(4, 0, 1);
    EXPECT_EQ(A[2].Inputs, (std::vector<double>{2, 1}));
    EXPECT_EQ(A[4].Outputs, (std::vector<double>{0.5}));
    EXPECT_EQ(B[2].Inputs, (std::vector<double>{20, 1}));
    EXPECT_FALSE(A == B);
    B.Resize(7, 9, 9); // grows with the set's own widths
    EXPECT_EQ(B[6].Inputs, (std::vector<double>{0, 0}));
    EXPECT_EQ(A.size(), 5u);
    B.Resize(0, 0, 0);
    EXPECT_TRUE(B.empty());
    EXPECT_TRUE(B.push_back({{1}, {0}, {1, 2}})); // an empty set takes the next record's widths
}

// The net's data changed while a run goes on (events are processed between mini-batches): the run
// trains on the data as it was at Start, exactly as a run without the change.
TEST_F(TrainingCellsTest, ARunIsNotReachedByChangesToTheNetsData) {
    auto Run = [this](bool Change) {
        ResetGlobals();
        const int32_t N = Net({2, 3, 1});
        for (int R = 0; R < 40; ++R)
            NetAt(N).TrainingDataset.push_back(
                {{double(R % 2), double(R / 2 % 2)}, {0, 0}, {double(R % 3 == 0)}});
        TrainingRows = 30;
        TTraining U;
        U.Random = SeededRandom(7);
        U.Prepare(N);
        U.FormShow();
        U.OnEpoch = [&, N](int32_t, double) {
            if (!Change) return;
            TTrainingDataset& D = NetAt(N).TrainingDataset;
            for (size_t R = 0; R < D.size(); ++R)
                D.SetInput(R, 0, 100.0 + static_cast<double>(R)), D.SetOutput(R, 0, 0.5);
        };
        EXPECT_EQ(U.StartTraining(0.5, 5, 4), "Ok");
        return U.Costs;
    };
    const std::vector<double> Plain = Run(false);
    ASSERT_EQ(Plain.size(), 5u);
    EXPECT_EQ(Run(true), Plain);
}

// What a loaded file costs: a cell 8 bytes at most, an empty column nothing, a value of the data
// set 8 bytes (and its standardised input 8 more once a run made them).
TEST_F(TrainingCellsTest, ALoadedFileCostsItsCellsDoubles) {
    const int32_t N = Net({2, 3, 1});
    T.Prepare(N);
    T.FormShow();
    const std::string File = TempFile("big.csv");
    constexpr size_t Rows = 20000;
    {
        std::ofstream F(File, std::ios::binary);
        std::mt19937 G(3);
        for (size_t R = 0; R < Rows; ++R) {
            const unsigned A = G() % 2, B = G() % 2;
            F << A << "," << B << ",,,,," << (A ^ B) << "\r\n";
        }
    }
    std::string R;
    T.LoadData(File, R);
    ASSERT_EQ(R, "Ok");
    ASSERT_EQ(T.Table.Rows.size(), Rows);
    const size_t Doubles = Rows * 3 * sizeof(double); // two inputs and an output
    EXPECT_LE(T.Table.Rows.Bytes(), Doubles + 4096);
    EXPECT_LE(NetAt(N).TrainingDataset.Bytes(), Doubles + 4096);
    EXPECT_TRUE(T.XS.SharesWith(NetAt(N).TrainingDataset.InputRows()));
    std::remove(File.c_str());
}

} // namespace
