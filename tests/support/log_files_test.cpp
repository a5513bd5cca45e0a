// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

#include "support/critical_section.h"
#include "support_test_helpers.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

const std::string Header = "Date       Time:         Thread: Level: Message";

// Strips "dd.mm.yyyy hh:mm:ss.zzz: <thread>: " so that a test reads the level and message.
std::string AfterThread(const std::string& Line) {
    size_t P = Line.find(": ");
    P = Line.find(": ", P + 2);
    return P == std::string::npos ? Line : Line.substr(P + 2);
}

using LogFiles = SupportTest;

TEST_F(LogFiles, DefaultFileIsNamedAfterExecutableAndStartTime) {
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_TRUE(LogFileCreated);
    EXPECT_TRUE(LogFileIsOpen());
    EXPECT_EQ(LogFilePath, (Dir / "prog 20251214 132001.log").string());
    EXPECT_EQ(ReadLines(LogFilePath), std::vector<std::string>{Header});
    // A missing settings file creates nothing.
    EXPECT_EQ(Files(), std::vector<std::string>{"prog 20251214 132001.log"});
}

TEST_F(LogFiles, ExecutableExtensionIsReplaced) {
    SetExecutablePath((Dir / "prog.bin").string());
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_EQ(LogFilePath, (Dir / "prog 20251214 132001.log").string());
}

TEST_F(LogFiles, RelativePathIsTakenInsideTheExecutableFolder) {
    WriteFile(Dir / "prog.ini", "[Logging]\nLogFilePath=logs/run.log\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_EQ(LogFilePath, (Dir / "logs" / "run 20251214 132001.log").string());
    EXPECT_EQ(ReadLines(LogFilePath).at(0), Header);
}

TEST_F(LogFiles, OldFilesBeyondMaxAreRemovedOldestFirst) {
    // 20 earlier runs, created in an order unrelated to their names.
    std::vector<std::string> Old;
    for (int I = 20; I >= 1; --I) {
        char Name[64];
        std::snprintf(Name, sizeof Name, "prog 202501%02d 080000.log", I);
        Old.push_back(Name);
        WriteFile(Dir / Name, "old\n");
    }
    WriteFile(Dir / "other 20200101 000000.log", "not ours\n");
    WriteFile(Dir / "prog 20200101 000000.txt", "not a log\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    std::vector<std::string> Expected{"other 20200101 000000.log", "prog 20200101 000000.txt"};
    for (int I = 6; I <= 20; ++I) {
        char Name[64];
        std::snprintf(Name, sizeof Name, "prog 202501%02d 080000.log", I);
        Expected.push_back(Name);
    }
    Expected.push_back("prog 20251214 132001.log");
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Files(), Expected);
}

TEST_F(LogFiles, MaxLogFilesFromSettingsKeepsThatMany) {
    struct TCase {
        const char* Setting;
        int32_t Max;
        size_t Kept; // of the three older files, the newest ones stay
    };
    const std::vector<std::string> Older{"prog 20250101 000000.log", "prog 20250102 000000.log",
                                         "prog 20250103 000000.log"};
    for (TCase C : {TCase{"2", 2, 2}, TCase{"1", 1, 1}, TCase{"3", 3, 3}, TCase{"9", 9, 3}, TCase{"0", 0, 0},
                    TCase{"-3", -3, 0}, TCase{"-2147483648", INT32_MIN, 0}}) {
        SCOPED_TRACE(C.Setting);
        ResetLogFiles();
        SetExecutablePath((Dir / "prog").string());
        SetNowFunction([this] { return Clock; });
        for (const auto& F : Files())
            fs::remove(Dir / F);
        WriteFile(Dir / "prog.ini", std::string("[Logging]\nMaxLogFiles=") + C.Setting + "\n");
        for (const auto& N : Older)
            WriteFile(Dir / N, "");
        ASSERT_EQ(InitLogFile(), "Ok");
        EXPECT_EQ(MaxLogFiles, C.Max);
        std::vector<std::string> Expected(Older.end() - static_cast<std::ptrdiff_t>(C.Kept), Older.end());
        Expected.push_back("prog 20251214 132001.log");
        Expected.push_back("prog.ini");
        EXPECT_EQ(Files(), Expected);
    }
}

TEST_F(LogFiles, LevelZeroInSettingsTurnsTheFileOff) {
    WriteFile(Dir / "prog.ini", "[Logging]\nLogLevel=0\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_TRUE(LogFileCreated);
    EXPECT_FALSE(LogFileIsOpen());
    // Errors pass the level test but have no file to go to: nothing is created, nothing fails.
    WriteErrorToLog("Proc", "boom", 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"prog.ini"});
    EXPECT_EQ(LogCacheBlocks[0].Entries[0], "Proc: Error!!! boom");
}

TEST_F(LogFiles, EmptyConfiguredPathTurnsTheFileOff) {
    WriteFile(Dir / "prog.ini", "[Logging]\nLogFilePath=\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_TRUE(LogFileCreated);
    EXPECT_FALSE(LogFileIsOpen());
    WriteToLog(1, "x", 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"prog.ini"});
}

TEST_F(LogFiles, NothingIsWrittenBeforeStartButMessagesAreCached) {
    WriteToLog(1, "early", 0);
    WriteErrorToLog("P", "early error", 0);
    EXPECT_TRUE(Files().empty());
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteErrorToLog("P", "later", 0);
    auto Body = LogBody();
    ASSERT_EQ(Body.size(), 5u);
    EXPECT_EQ(AfterThread(Body[0]), "00: P: Error!!! later");
    EXPECT_EQ(Body[1], "---LogCache:");
    EXPECT_EQ(Body[2], "early");
    EXPECT_EQ(Body[3], "P: Error!!! early error");
    EXPECT_EQ(Body[4], "P: Error!!! later");
}

TEST_F(LogFiles, ExplicitPathThatCannotBeCreatedAnswersItsMessage) {
    WriteFile(Dir / "blocker", "a file, not a folder");
    WriteFile(Dir / "prog.ini",
              "[Logging]\nLogFilePath=" + (Dir / "blocker" / "sub" / "x.log").string() + "\n");
    const std::string R = InitLogFile();
    EXPECT_NE(R, "Ok");
    EXPECT_NE(R.find((Dir / "blocker" / "sub" / "x ").string()), std::string::npos) << R;
    EXPECT_FALSE(LogFileCreated);
    EXPECT_FALSE(LogFileIsOpen());
}

TEST_F(LogFiles, DefaultPathThatCannotBeCreatedFallsBackToStateFolder) {
    // The executable sits "inside" a regular file, so its folder can never be written, even by root.
    WriteFile(Dir / "blocker", "x");
    SetExecutablePath((Dir / "blocker" / "kelvo").string());
    const char* OldXdg = std::getenv("XDG_STATE_HOME");
    const std::string Saved = OldXdg ? OldXdg : "";
    setenv("XDG_STATE_HOME", (Dir / "state").c_str(), 1);
    const std::string R = InitLogFile();
    if (OldXdg)
        setenv("XDG_STATE_HOME", Saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(R, "Ok");
    EXPECT_EQ(LogFilePath, (Dir / "state" / "kelvo" / "kelvo 20251214 132001.log").string());
    WriteToLog(1, "hello", 0);
    EXPECT_EQ(AfterThread(LogBody().at(0)), "01: hello");
}

TEST_F(LogFiles, LineLayoutWithDateTimeThreadAndLevel) {
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteToLog(1, "File /s.kvo loaded", 4567);
    WriteToLog(1, "mine", 0);
    auto Body = LogBody();
    ASSERT_EQ(Body.size(), 2u);
    EXPECT_EQ(Body[0], "14.12.2025 13:20:01.123: 4567: 01: File /s.kvo loaded");
    EXPECT_EQ(Body[1], "14.12.2025 13:20:01.123: " + std::to_string(CurrentThreadID()) + ": 01: mine");
}

struct TLevelCase {
    int32_t Level;
    int32_t Digits;
    std::string Text;
};

class LevelPadding : public SupportTest, public ::testing::WithParamInterface<TLevelCase> {};

TEST_P(LevelPadding, LevelIsZeroPaddedAndNeverCut) {
    ASSERT_EQ(InitLogFile(), "Ok");
    LogLevel = 1000;
    MaxLogLevelDigits = GetParam().Digits;
    WriteToLog(GetParam().Level, "m", 7);
    EXPECT_EQ(AfterThread(LogBody().at(0)), GetParam().Text + ": m");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPadding,
                         ::testing::Values(TLevelCase{7, 2, "07"}, TLevelCase{123, 2, "123"},
                                           TLevelCase{0, 2, "00"}, TLevelCase{5, 4, "0005"},
                                           TLevelCase{12, 1, "12"}));

TEST_F(LogFiles, MessagesAboveLevelAreOnlyInTheCacheDump) {
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteToLog(1, "x", 0);
    WriteToLog(2, "y", 0);
    WriteErrorToLog("Proc", "bad", 0);
    auto Body = LogBody();
    ASSERT_EQ(Body.size(), 6u);
    EXPECT_EQ(AfterThread(Body[0]), "01: x");
    EXPECT_EQ(AfterThread(Body[1]), "00: Proc: Error!!! bad");
    EXPECT_EQ(Body[2], "---LogCache:");
    EXPECT_EQ(Body[3], "x");
    EXPECT_EQ(Body[4], "y");
    EXPECT_EQ(Body[5], "Proc: Error!!! bad");
}

TEST_F(LogFiles, CacheDumpWithAndWithoutWrap) {
    struct TCase {
        int Messages;
        int First, Last; // the numbers listed
        bool Wrapped;
    };
    for (TCase C : {TCase{3, 1, 3, false}, TCase{99, 1, 99, false}, TCase{100, 1, 100, true},
                    TCase{150, 1, 150, true}, TCase{200, 101, 200, true}, TCase{250, 101, 250, true}}) {
        SCOPED_TRACE(C.Messages);
        ResetLogFiles();
        SetExecutablePath((Dir / "prog").string());
        SetNowFunction([this] { return Clock; });
        for (const auto& F : Files())
            fs::remove(Dir / F);
        ASSERT_EQ(InitLogFile(), "Ok");
        LogLevel = 0; // keep the lines out of the file; the cache gets them all
        for (int I = 1; I <= C.Messages; ++I)
            WriteToLog(1, "m" + std::to_string(I), 0);
        WriteLogCache();
        std::vector<std::string> Expected{"---LogCache:"};
        for (int I = C.First; I <= C.Last; ++I)
            Expected.push_back("m" + std::to_string(I));
        if (C.Wrapped) Expected.push_back("---LogCache end");
        EXPECT_EQ(LogBody(), Expected);
    }
}

TEST_F(LogFiles, NestedTracesAreIndentedAndTimed) {
    LogLevel = 3;
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteFunctionStartToLog(3, "A", "p1", 0);
    Advance(250);
    WriteFunctionStartToLog(3, "B", "", 0);
    WriteToLog(1, "inside", 0);
    Advance(1500);
    EXPECT_EQ(WriteFunctionEndToLog(3, "B", "", 0), "Ok");
    EXPECT_EQ(WriteFunctionEndToLog(3, "A", "p1", 0), "Ok");
    WriteToLog(1, "after", 0);
    std::vector<std::string> Got;
    for (const auto& L : LogBody())
        Got.push_back(AfterThread(L));
    EXPECT_EQ(Got, (std::vector<std::string>{
                       "03: A p1 starting",
                       "03:   B  starting",
                       "01:     inside",
                       "03:   B finished in 00:00:01.500",
                       "03: A p1 finished in 00:00:01.750",
                       "01: after",
                   }));
    EXPECT_EQ(LogBody().at(3).substr(0, 23), "14.12.2025 13:20:02.873");
}

TEST_F(LogFiles, TracesAboveLevelGoToCacheWithoutIndenting) {
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteFunctionStartToLog(4, "Quiet", "q", 0);
    WriteToLog(1, "x", 0);
    EXPECT_EQ(WriteFunctionEndToLog(4, "Quiet", "q", 0), "Ok");
    EXPECT_EQ(WriteFunctionExitOnErrorToLog(4, "Quiet", "e", 0), "Ok");
    EXPECT_EQ(AfterThread(LogBody().at(0)), "01: x");
    EXPECT_EQ(LogCacheBlocks[0].Entries[0], "Quiet q starting");
    EXPECT_EQ(LogCacheBlocks[0].Entries[2], "Quiet finished");
    EXPECT_EQ(LogCacheBlocks[0].Entries[3], "Quiet error: e");
    ASSERT_EQ(ThreadNum(CurrentThreadID()), 0);
    EXPECT_TRUE(Threads[0].FunctionCallingStack.empty());
}

TEST_F(LogFiles, MismatchedEndIsReportedAndLeavesStackAlone) {
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteFunctionStartToLog(1, "A", "", 0);
    const std::string Expected =
        "Error in logging!!! Function B WriteFinish calling when last function in logging stack is A";
    EXPECT_EQ(WriteFunctionEndToLog(1, "B", "", 0), Expected);
    EXPECT_EQ(AfterThread(LogBody().at(1)), "01:   " + Expected);
    // A is still the innermost routine and still indented.
    EXPECT_EQ(WriteFunctionEndToLog(1, "A", "", 0), "Ok");
    EXPECT_EQ(AfterThread(LogBody().at(2)), "01: A finished in 00:00:00.000");
    // With nothing open the last name is empty.
    EXPECT_EQ(WriteFunctionEndToLog(1, "C", "", 0),
              "Error in logging!!! Function C WriteFinish calling when last function in logging stack is ");
}

TEST_F(LogFiles, ExitOnErrorWritesErrorLineAndDumpsCache) {
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteFunctionStartToLog(1, "Load", "f.kvo", 0);
    Advance(1000);
    EXPECT_EQ(WriteFunctionExitOnErrorToLog(1, "Load", "bad line", 0), "Ok");
    auto Body = LogBody();
    ASSERT_EQ(Body.size(), 5u);
    EXPECT_EQ(AfterThread(Body[1]), "00: Load: Error!!! bad line (after 00:00:01.000)");
    EXPECT_EQ(Body[2], "---LogCache:");
    EXPECT_EQ(Body[3], "Load f.kvo starting");
    EXPECT_EQ(Body[4], "Load: Error!!! bad line (after 00:00:01.000)");
}

TEST_F(LogFiles, ThreadsHaveTheirOwnIndentation) {
    ASSERT_EQ(InitLogFile(), "Ok");
    WriteFunctionStartToLog(1, "A", "", 11);
    WriteToLog(1, "t11", 11);
    WriteToLog(1, "t22", 22);
    auto Body = LogBody();
    EXPECT_EQ(AfterThread(Body.at(1)), "01:   t11");
    EXPECT_EQ(AfterThread(Body.at(2)), "01: t22");
    EXPECT_EQ(ThreadNum(11), 0);
    EXPECT_EQ(ThreadNum(22), 1);
    EXPECT_EQ(ThreadNum(33), -1);
}

TEST(RunningTime, Formats) {
    const double Ms = 1.0 / 86400000.0;
    EXPECT_EQ(RunningTimeToText(0), "00:00:00.000");
    EXPECT_EQ(RunningTimeToText(1500 * Ms), "00:00:01.500");
    EXPECT_EQ(RunningTimeToText((3600000.0 * 23 + 59 * 60000 + 59999) * Ms), "23:59:59.999");
    EXPECT_EQ(RunningTimeToText(1 + 2000 * Ms), "99-12-31 00:00:02.000");
    EXPECT_EQ(RunningTimeToText(3), "00-01-02 00:00:00.000");
    EXPECT_EQ(RunningTimeToText(-1), "00:00:00.000");
}

TEST(DateTime, EncodeAndDecodeRoundTrip) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1970, 1, 1, 12, 0, 0, 0), 25569.5);
    for (auto [Y, M, D] : {std::tuple{2024, 2, 29}, std::tuple{2025, 12, 31}, std::tuple{2000, 1, 1}}) {
        const TDateTime T = EncodeDateTime(Y, M, D, 23, 59, 59, 999);
        const TDateTimeParts P = DecodeDateTime(T);
        EXPECT_EQ(std::tuple(P.Year, P.Month, P.Day, P.Hour, P.Minute, P.Second, P.MilliSecond),
                  std::tuple(Y, M, D, 23, 59, 59, 999));
    }
    EXPECT_EQ(DateTimeToLogText(EncodeDateTime(2025, 3, 4, 5, 6, 7, 8)), "04.03.2025 05:06:07.008");
}

TEST(DateTime, SystemClockIsCloseToTheRealTime) {
    ResetLogFiles();
    const std::time_t T = std::time(nullptr);
    std::tm Tm{};
    localtime_r(&T, &Tm);
    const TDateTime Expected =
        EncodeDateTime(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec, 0);
    EXPECT_NEAR(Now(), Expected, 5.0 / 86400);
}

TEST_F(LogFiles, ConcurrentWritersNeverInterleaveLines) {
    ASSERT_EQ(InitLogFile(), "Ok");
    const std::string Long(200, 'z');
    std::vector<std::thread> Workers;
    for (uint32_t T = 1; T <= 4; ++T)
        Workers.emplace_back([&, T] {
            for (int I = 0; I < 100; ++I)
                WriteToLog(1, Long, T);
        });
    for (auto& W : Workers)
        W.join();
    auto Body = LogBody();
    ASSERT_EQ(Body.size(), 400u);
    for (const auto& L : Body)
        ASSERT_EQ(AfterThread(L), "01: " + Long);
}

TEST(FileCriticalSection, IsReentrantAndExcludesOtherThreads) {
    InitCriticalSection();
    InitCriticalSection();
    EXPECT_TRUE(CriticalSectionInitialized);
    EnterFileCriticalSection();
    EnterFileCriticalSection();
    std::atomic<bool> Entered{false};
    std::thread Other([&] {
        TFileLockGuard G;
        Entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    LeaveFileCriticalSection();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(Entered);
    LeaveFileCriticalSection();
    Other.join();
    EXPECT_TRUE(Entered);
}

TEST(Paths, ChangeFileExtAndFolder) {
    EXPECT_EQ(ChangeFileExt("/opt/app/prog", ".ini"), "/opt/app/prog.ini");
    EXPECT_EQ(ChangeFileExt("/opt/app/prog.exe", ".ini"), "/opt/app/prog.ini");
    EXPECT_EQ(ChangeFileExt("/opt/app.d/prog", ".log"), "/opt/app.d/prog.log");
    EXPECT_EQ(ChangeFileExt("/a/b.c.log", ""), "/a/b.c");
    EXPECT_EQ(ExtractFileDir("/opt/app/prog"), "/opt/app");
    EXPECT_EQ(ExtractFileDir("/prog"), "/");
    EXPECT_EQ(ExtractFileDir("prog"), "");
}

// Old-log removal deletes only names the program itself gives its files (prefix, date, time), and
// only files: a settings path without a name part must not turn it on every "*.log" of a folder.
TEST_F(LogFiles, OldLogRemovalTakesOnlyTheProgramsOwnNames) {
    struct TCase {
        const char* Setting; // LogFilePath; the executable is Dir/prog
        std::vector<std::string> Own;
        std::vector<std::string> Others;
    };
    const TCase Cases[] = {
        {"logs/.log",
         {"logs/ 20250101 000000.log", "logs/ 20250102 235959.log"},
         {"logs/notes.log", "logs/a.log", "logs/ 2025.log", "logs/x 20250101 000000.log",
          "logs/ 20250101 000000.log.bak", "logs/ 2025010a 000000.log", "logs/ 20250101  00000.log"}},
        {"prog.log",
         {"prog 20250101 000000.log"},
         {"prog notes.log", "prog 20250101 000000 (copy).log", "prog.log", "program 20250101 000000.log",
          "prog 20250101 000000.LOG", "prog.ini"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Setting);
        ResetLogFiles();
        SetExecutablePath((Dir / "prog").string());
        SetNowFunction([this] { return Clock; });
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        WriteFile(Dir / "prog.ini", std::string("[Logging]\nMaxLogFiles=0\nLogFilePath=") + C.Setting + "\n");
        for (const auto& N : C.Own)
            WriteFile(Dir / N, "old run\n");
        for (const auto& N : C.Others)
            if (N != "prog.ini") WriteFile(Dir / N, "not a log of this program\n");
        // A folder named like a log is not a log either.
        fs::create_directories(Dir / fs::path(C.Own[0]).parent_path() / " 20240101 000000.log" / "inside");
        ASSERT_EQ(InitLogFile(), "Ok");
        for (const auto& N : C.Own)
            EXPECT_FALSE(fs::exists(Dir / N)) << N;
        for (const auto& N : C.Others)
            EXPECT_TRUE(fs::exists(Dir / N)) << N;
        EXPECT_TRUE(fs::exists(Dir / fs::path(C.Own[0]).parent_path() / " 20240101 000000.log" / "inside"));
        EXPECT_TRUE(fs::exists(LogFilePath));
    }
}

// Whatever stands at the log's path, start-up and every line go on without waiting.
TEST_F(LogFiles, AFifoInPlaceOfTheLogIsRefusedNotWaitedOn) {
    // A configured path: the default one would fall back to the user's state folder.
    WriteFile(Dir / "prog.ini", "[Logging]\nLogFilePath=prog.log\n");
    ASSERT_EQ(::mkfifo((Dir / "prog 20251214 132001.log").c_str(), 0644), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        ::alarm(10);
        const std::string R = InitLogFile();
        ::_exit(R != "Ok" && R.find("prog 20251214 132001.log") != std::string::npos ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "a signal means it waited on the FIFO";
}

} // namespace
} // namespace kelvo::test
