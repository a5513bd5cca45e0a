// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli's option parsing and progress line, without starting the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli_options.h"

using namespace kelvo::cli;

namespace {

int NoRun(const TCommandLine&) {
    return 0;
}

const TCommand Sample{
    "sample",
    "FILE",
    "A command for the tests.",
    {{"passes", "N", "passes"}, {"probe", "NAME", "probe", true}, {"stats", nullptr, "stats"}},
    NoRun};

struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> Operands;
    std::string Passes; // the value of --passes, "" when absent
    size_t Probes;      // how many --probe values
    bool Stats;
};

} // namespace

TEST(CliOptions, ParsesBothFormsAnywhere) {
    const std::vector<TCase> Cases{
        {{"f.kvo", "--passes", "10"}, {"f.kvo"}, "10", 0, false},
        {{"f.kvo", "--passes=10"}, {"f.kvo"}, "10", 0, false},
        {{"--passes", "10", "f.kvo"}, {"f.kvo"}, "10", 0, false},
        {{"--pass=7", "f.kvo"}, {"f.kvo"}, "7", 0, false},        // a unique abbreviation
        {{"--passes", "-1", "f.kvo"}, {"f.kvo"}, "-1", 0, false}, // the command checks the value
        {{"--passes=", "f.kvo"}, {"f.kvo"}, "", 0, false},
        {{"f.kvo", "--probe", "a", "--probe=b", "--stats"}, {"f.kvo"}, "", 2, true},
        {{"--", "--passes", "-"}, {"--passes", "-"}, "", 0, false},
        {{"a", "b"}, {"a", "b"}, "", 0, false},
    };
    for (const TCase& C : Cases) {
        std::string Shown;
        for (const std::string& A : C.Args)
            Shown += A + " ";
        TCommandLine L;
        ASSERT_EQ(ParseCommandLine(Sample, C.Args, L), "Ok") << Shown;
        EXPECT_EQ(L.Operands, C.Operands) << Shown;
        EXPECT_EQ(L.Value("passes"), C.Passes) << Shown;
        EXPECT_EQ(L.All("probe").size(), C.Probes) << Shown;
        EXPECT_EQ(L.Has("stats"), C.Stats) << Shown;
    }
}

TEST(CliOptions, RefusesBadLinesWithOneMessage) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> Cases{
        {{"f.kvo", "--passes"}, "--passes needs a value"},
        {{"f.kvo", "--frob"}, "unknown option --frob for sample"},
        {{"f.kvo", "--frob=3"}, "unknown option --frob for sample"},
        {{"f.kvo", "--p", "1"}, "ambiguous option --p (--passes, --probe)"},
        {{"f.kvo", "--stats=1"}, "--stats takes no value"},
        {{"f.kvo", "-x"}, "unknown option -x"},
        {{"--passes", "1", "--passes", "2"}, "--passes is given more than once"},
    };
    for (const auto& [Args, Answer] : Cases) {
        TCommandLine L;
        EXPECT_EQ(ParseCommandLine(Sample, Args, L), Answer) << Args.back();
    }
}

TEST(CliOptions, ParsingTwiceStartsAfresh) {
    // getopt keeps its place in globals: a second parse must not carry on from the first.
    TCommandLine A, B;
    ASSERT_EQ(ParseCommandLine(Sample, {"x", "--passes", "3", "y"}, A), "Ok");
    ASSERT_EQ(ParseCommandLine(Sample, {"--stats", "z"}, B), "Ok");
    EXPECT_EQ(B.Operands, std::vector<std::string>{"z"});
    EXPECT_FALSE(B.Has("passes"));
    // An empty value is still a value given.
    ASSERT_EQ(ParseCommandLine(Sample, {"--passes=", "z"}, B), "Ok");
    EXPECT_TRUE(B.Has("passes"));
}

TEST(CliOptions, ValuesAreCheckedWithOneWording) {
    TCommandLine L;
    L.Values["passes"] = {"x"};
    L.Values["rate"] = {"0"};
    L.Values["tolerance"] = {"-1"};
    L.Values["out"] = {""};
    L.Values["seed"] = {"-3"};
    std::string E;
    int32_t N = 5;
    EXPECT_FALSE(WholeValue(L, "passes", 0, N, E));
    EXPECT_EQ(E, "--passes needs a whole number of 0 or more, not \"x\"");
    EXPECT_EQ(N, 5);
    double X = 1;
    EXPECT_FALSE(NumberValue(L, "rate", 0, false, X, E));
    EXPECT_EQ(E, "--rate needs a positive number, not \"0\"");
    EXPECT_FALSE(NumberValue(L, "tolerance", 0, true, X, E));
    EXPECT_EQ(E, "--tolerance needs a number of 0 or more, not \"-1\"");
    std::string F = "kept";
    EXPECT_FALSE(FileValue(L, "out", F, E));
    EXPECT_EQ(E, "--out needs a file name");
    uint64_t S = 0;
    EXPECT_FALSE(WholeValue64(L, "seed", S, E));
    EXPECT_EQ(E, "--seed needs a whole number of 0 or more, not \"-3\"");
    // An absent option leaves the default.
    EXPECT_TRUE(WholeValue(L, "limit", 1, N, E));
    EXPECT_EQ(N, 5);
    L.Values["passes"] = {"12"};
    EXPECT_TRUE(WholeValue(L, "passes", 0, N, E));
    EXPECT_EQ(N, 12);
}

TEST(CliOptions, HelpListsEveryOptionWithItsValue) {
    const std::string H = CommandHelp(Sample);
    EXPECT_EQ(H.rfind("Usage: kelvo-cli sample FILE [OPTIONS]\n", 0), 0u) << H;
    for (const char* Line : {"\n  --passes N ", "\n  --probe NAME ", "\n  --stats ", "\n  --help "})
        EXPECT_NE(H.find(Line), std::string::npos) << Line << "\n" << H;
}

namespace {
std::string Written(std::FILE* F) {
    std::fflush(F);
    std::rewind(F);
    std::string S;
    for (int C; (C = std::fgetc(F)) != EOF;)
        S += static_cast<char>(C);
    return S;
}
} // namespace

TEST(CliProgress, ShowsAtMostOncePerIntervalAndWipesAtTheEnd) {
    std::FILE* F = std::tmpfile();
    ASSERT_NE(F, nullptr);
    {
        TProgress P(true, F, 60); // an interval no test run reaches
        P.Show("pass", 0, 200);
        P.Show("pass", 100, 200); // too soon: not shown
        EXPECT_EQ(P.Shown(), 1);
    }
    EXPECT_EQ(Written(F), "\rpass 0 of 200 (0%)\033[K\r\033[K");
    std::fclose(F);

    F = std::tmpfile();
    ASSERT_NE(F, nullptr);
    TProgress Often(true, F, 0.001);
    Often.Show("row", 1, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Often.Show("row", 3, 4);
    Often.Done();
    Often.Done(); // wiped once
    EXPECT_EQ(Written(F), "\rrow 1 of 4 (25%)\033[K\rrow 3 of 4 (75%)\033[K\r\033[K");
    std::fclose(F);

    F = std::tmpfile();
    ASSERT_NE(F, nullptr);
    {
        TProgress Off(false, F);
        Off.Show("pass", 1, 2);
    }
    EXPECT_EQ(Written(F), "");
    std::fclose(F);
}
