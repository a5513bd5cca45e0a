// SPDX-License-Identifier: GPL-3.0-or-later
// Test vectors in the core: what a run does to the scheme, how passes are counted, and the texts.
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/elements/on_off.h"
#include "core/elements/switch.h"
#include "core/files/scheme_file.h"
#include "core/simulation/test_vectors.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

using TestVectorsTest = CoreTest;

TVectorTable Bound(const std::string& Text) {
    TVectorTable T;
    EXPECT_EQ(ParseVectorTable(Text, T), "Ok");
    EXPECT_EQ(BindVectorTable(T), "Ok");
    return T;
}

TEST_F(TestVectorsTest, InputsAreRestoredAfterTheRun) {
    ASSERT_EQ(LoadScheme(KELVO_FIXTURES "/sources_all.kvo"), "Ok");
    auto* En = dynamic_cast<TOnOff*>(Scheme[2].get());
    auto* Sel = dynamic_cast<TSwitch*>(Scheme[4].get());
    ASSERT_TRUE(En && Sel);
    const TVectorReport R = RunVectorTable(Bound("passes,en,sel,V,b3\n1,2,F,2,1\n"), {});
    ASSERT_EQ(R.Rows.size(), 1u);
    EXPECT_TRUE(R.Rows[0].Passed()) << DescribeFailedRow(R.Rows[0]);
    EXPECT_EQ(En->Position, 0);
    EXPECT_EQ(En->Value, 3.5);
    EXPECT_EQ(Sel->Value, 5);
}

TEST_F(TestVectorsTest, RowsSettleOnThePassThatChangesNothing) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/half_adder.kvo"), "Ok");
    // The first three rows change pins in their first pass (the file holds 0 on the inverter's
    // output) and settle in the second; row 4 repeats row 3, so its first pass changes nothing.
    const TVectorReport R = RunVectorTable(Bound("A,B,S,C\n0,0,0,0\n1,0,1,0\n1,1,0,1\n1,1,0,1\n"), {});
    ASSERT_EQ(R.Rows.size(), 4u);
    const std::vector<int32_t> Passes{2, 2, 2, 1};
    for (size_t I = 0; I < R.Rows.size(); ++I) {
        EXPECT_TRUE(R.Rows[I].Passed()) << I;
        EXPECT_EQ(R.Rows[I].Passes, Passes[I]) << I;
        EXPECT_EQ(R.Rows[I].Line, static_cast<int32_t>(I) + 2);
    }
    EXPECT_EQ(R.Failed, 0);
}

TEST_F(TestVectorsTest, DontCaresAreNotCompared) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/half_adder.kvo"), "Ok");
    const TVectorReport R = RunVectorTable(Bound("A,B,S,C\n1,1,x,1\n1,0,1,\n"), {});
    ASSERT_EQ(R.Rows.size(), 2u);
    ASSERT_EQ(R.Rows[0].Checks.size(), 1u);
    EXPECT_EQ(R.Rows[0].Checks[0].Column, "C");
    ASSERT_EQ(R.Rows[1].Checks.size(), 1u);
    EXPECT_EQ(R.Rows[1].Checks[0].Column, "S");
}

TEST_F(TestVectorsTest, ProgressCanStopTheRun) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/counter.kvo"), "Ok");
    std::vector<size_t> Told;
    TVectorOptions O;
    // Row 2 runs 10000 passes: progress comes before each row and every 4096 passes.
    O.Progress = [&](size_t Done, size_t Rows) {
        EXPECT_EQ(Rows, 3u);
        Told.push_back(Done);
        return Told.size() < 4;
    };
    const TVectorReport R = RunVectorTable(Bound("passes,cnt\n1,0\n10000,x\n1,x\n"), O);
    EXPECT_EQ(Told, (std::vector<size_t>{0, 1, 1, 1}));
    EXPECT_EQ(R.Error, "Проверка прервана");
    EXPECT_EQ(R.Rows.size(), 1u);
}

TEST_F(TestVectorsTest, ParseErrors) {
    const std::vector<std::pair<std::string, std::string>> Cases{
        {"", "Таблица пуста: нет строки заголовка"},
        {"# only a comment\n\n", "Таблица пуста: нет строки заголовка"},
        {"A,,B\n", "Пустое имя столбца в заголовке таблицы"},
        {"A,B\n1,2,3\n", "В строке 2 3 знач., а в заголовке 2 столбц."},
    };
    for (const auto& [Text, Error] : Cases) {
        TVectorTable T;
        EXPECT_EQ(ParseVectorTable(Text, T), Error) << Text;
    }
    TVectorTable T;
    ASSERT_EQ(ParseVectorTable("\xEF\xBB\xBF\"a,b\",\"c\"\"d\"\n", T), "Ok");
    ASSERT_EQ(T.Columns.size(), 2u);
    EXPECT_EQ(T.Columns[0].Name, "a,b");
    EXPECT_EQ(T.Columns[1].Name, "c\"d");
}

TEST_F(TestVectorsTest, FailedRowText) {
    TVectorRowResult R;
    R.Line = 7;
    R.Passes = 100;
    R.Settled = false;
    R.Checks = {{"S", "1", "0", false}, {"C", "0", "0", true}};
    EXPECT_FALSE(R.Passed());
    EXPECT_EQ(DescribeFailedRow(R),
              "Строка 7: выходы не установились за 100 проходов; S: ожидалось 1, получено 0");
}

// Every line-end convention reads as the same table, a lone CR included.
TEST_F(TestVectorsTest, EveryLineEndReadsTheSameRows) {
    for (const char* End : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(End)));
        const std::string E = End;
        TVectorTable T;
        ASSERT_EQ(ParseVectorTable("A,B" + E + "# note" + E + "0,1" + E + E + "1,0" + E, T), "Ok");
        ASSERT_EQ(T.Rows.size(), 2u);
        EXPECT_EQ(T.Rows[1], (std::vector<std::string>{"1", "0"}));
        EXPECT_EQ(T.RowLines, (std::vector<int32_t>{3, 5}));
    }
    TVectorTable T;
    ASSERT_EQ(ParseVectorTable("A,B\r0,1\n1,0\r\n1,1", T), "Ok");
    EXPECT_EQ(T.RowLines, (std::vector<int32_t>{2, 3, 4}));
}

// Tables made to hurt: each is refused with a short message that says what and where, never with
// the file's raw bytes.
TEST_F(TestVectorsTest, HostileTablesAreRefusedWithBoundedEscapedTexts) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/half_adder.kvo"), "Ok");
    struct TCase {
        const char* What;
        std::string Text;
        std::string Says; // a part of the answer
    };
    const std::string Huge(1 << 20, 'z');
    std::string Wide;
    for (int I = 0; I < 100000; ++I)
        Wide += "c" + std::to_string(I) + ",";
    std::string Tall = "A,S\n";
    for (int I = 0; I < 1000001; ++I)
        Tall += "0,0\n";
    const TCase Cases[] = {
        {"passes beyond the cap", "passes,A,B,S\n2147483647,0,0,0\n", "число проходов больше 1000000"},
        {"a NUL cell", std::string("A,B,S\n0,0,\0\n", 12),
         "строка 2, столбец «S»: ожидается 0, 1 или x, а не «\\x00»"},
        {"a megabyte cell", "A,B,S\n0,0," + Huge + "\n", "строка 2, столбец «S»"},
        {"a megabyte name", Huge + "\n0\n", "В схеме нет входа или выхода с именем «zzz"},
        {"control bytes in a name", "A,B,\x1b[2J\n0,0,0\n", "«\\x1B[2J»"},
        {"100000 columns, the first twice", Wide + "c0\n", "Столбец «c0» указан в заголовке дважды"},
        {"more cells than the cap", Tall, "Таблица слишком велика: больше 2000000 ячеек"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TVectorTable T;
        std::string R = ParseVectorTable(C.Text, T);
        if (R == "Ok") R = BindVectorTable(T);
        EXPECT_NE(R.find(C.Says), std::string::npos) << R.substr(0, 300);
        EXPECT_LT(R.size(), 700u);
    }
}

// What is no regular file, or is too large, is refused before it is read.
TEST_F(TestVectorsTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const std::string Dir = ::testing::TempDir() + "kelvo_vectors_" + std::to_string(::getpid());
    std::filesystem::create_directories(Dir);
    const std::string Big = Dir + "/big.csv", Fifo = Dir + "/fifo.csv";
    std::ofstream(Big) << "A,B\n";
    std::filesystem::resize_file(Big, MaxVectorFileBytes + 1); // sparse: costs no disk
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
    const std::vector<std::pair<std::string, std::string>> Cases{
        {"/dev/zero", "это не обычный файл"},
        {Fifo, "это не обычный файл"},
        {Dir, "это папка"},
        {Big, "слишком велик для таблицы проверки (больше 16 МБ)"},
        {Dir + "/none.csv", "Не удалось открыть файл"},
        {Dir + "/\x01\xFF.csv", "\\x01\\xFF.csv"},
    };
    for (const auto& [File, Says] : Cases) {
        SCOPED_TRACE(File);
        TVectorTable T;
        const std::string R = ReadVectorFile(File, T);
        EXPECT_NE(R.find(Says), std::string::npos) << R;
        EXPECT_TRUE(T.Columns.empty());
    }
    std::filesystem::remove_all(Dir);
}

} // namespace
} // namespace kelvo::test
