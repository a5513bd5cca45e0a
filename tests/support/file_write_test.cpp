// SPDX-License-Identifier: GPL-3.0-or-later
// Saving onto every kind of target: nothing but a complete write changes it, nothing else is
// replaced, nothing is left behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_write.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

const std::string NewText = "Kelvo\r\n2.0\r\n0\r\n";
const std::string OldText = "old content\n";

class FileWriteTest : public ::testing::Test {
  protected:
    fs::path Dir;
    void SetUp() override {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::temp_directory_path() / ("kelvo-write-" + std::to_string(::getpid()) + "-" + Info->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override {
        SetUnnamedTemporariesAllowed(true);
        std::error_code Ec;
        fs::remove_all(Dir, Ec);
    }
    static void WriteAll(const fs::path& P, const std::string& Text) {
        std::ofstream(P, std::ios::binary) << Text;
    }
    static std::string ReadAll(const fs::path& P) {
        std::ifstream In(P, std::ios::binary);
        std::ostringstream S;
        S << In.rdbuf();
        return S.str();
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> Names;
        for (const auto& E : fs::directory_iterator(Dir))
            Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }
    // True on success; otherwise false with the answer in Error.
    static bool Save(const fs::path& P, std::string& Error, const std::string& Text = NewText) {
        const std::string R = WriteFileAtomically(P.string(), "Не удалось сохранить схему в файл ",
                                                  [&](std::ostream& F) { F << Text; });
        if (R == "Ok") return true;
        Error = R;
        return false;
    }
};

// Runs Body in a child process (so that limits, signals and kills stay there); answers its exit
// code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& Body) {
    const pid_t Child = ::fork();
    if (Child == 0) ::_exit(Body());
    int Status = 0;
    if (Child < 0 || ::waitpid(Child, &Status, 0) != Child) return -1;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

TEST_F(FileWriteTest, ARegularFileIsReplacedKeepingItsMode) {
    const fs::path P = Dir / "a.kvo";
    WriteAll(P, OldText);
    ::chmod(P.c_str(), 0640);
    std::string Error;
    ASSERT_TRUE(Save(P, Error)) << Error;
    EXPECT_EQ(ReadAll(P), NewText);
    struct stat St {};
    ASSERT_EQ(::stat(P.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.kvo"});
}

TEST_F(FileWriteTest, LinksAreFollowedToTheirFinalTargetAndStayLinks) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Links; // link (in Dir), what it holds
        bool TargetExists;
    };
    // "" stands for the target's absolute path; relative links count from their own folder.
    const TCase Cases[] = {
        {"to a file", {{"link.kvo", "sub/target.kvo"}}, true},
        {"dangling", {{"link.kvo", "sub/target.kvo"}}, false},
        {"chain of two", {{"link.kvo", "sub/middle.kvo"}, {"sub/middle.kvo", "target.kvo"}}, true},
        {"absolute, dangling", {{"link.kvo", ""}}, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        fs::remove_all(Dir);
        fs::create_directories(Dir / "sub");
        const fs::path Target = Dir / "sub" / "target.kvo";
        if (C.TargetExists) WriteAll(Target, OldText);
        for (const auto& [Link, To] : C.Links)
            fs::create_symlink(To.empty() ? Target : fs::path(To), Dir / Link);
        std::string Error;
        ASSERT_TRUE(Save(Dir / "link.kvo", Error)) << Error;
        EXPECT_TRUE(fs::is_symlink(Dir / "link.kvo"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Target)));
        EXPECT_EQ(ReadAll(Target), NewText);
        std::vector<std::string> InSub;
        for (const auto& E : fs::directory_iterator(Dir / "sub"))
            if (E.path().filename().string()[0] == '.') InSub.push_back(E.path().filename().string());
        EXPECT_TRUE(InSub.empty()) << InSub[0];
    }
}

TEST_F(FileWriteTest, ALinkLoopIsRefusedAndLeftAlone) {
    fs::create_symlink("b.kvo", Dir / "a.kvo");
    fs::create_symlink("a.kvo", Dir / "b.kvo");
    fs::create_symlink("self.kvo", Dir / "self.kvo");
    for (const char* Name : {"a.kvo", "self.kvo"}) {
        std::string Error;
        EXPECT_FALSE(Save(Dir / Name, Error));
        EXPECT_NE(Error.find("Не удалось сохранить схему в файл " + (Dir / Name).string() + ": "),
                  std::string::npos);
        EXPECT_NE(Error.find("петлю"), std::string::npos) << Error;
    }
    EXPECT_TRUE(fs::is_symlink(Dir / "a.kvo"));
    EXPECT_TRUE(fs::is_symlink(Dir / "b.kvo"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.kvo", "b.kvo", "self.kvo"}));
}

TEST_F(FileWriteTest, AHardLinkedFileKeepsItsLinks) {
    const fs::path A = Dir / "a.kvo", B = Dir / "b.kvo";
    WriteAll(A, OldText + OldText + OldText); // longer than the new content: the rest must go
    fs::create_hard_link(A, B);
    struct stat Before {};
    ASSERT_EQ(::stat(A.c_str(), &Before), 0);
    std::string Error;
    ASSERT_TRUE(Save(A, Error)) << Error;
    struct stat After {};
    ASSERT_EQ(::stat(A.c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_nlink, 2u);
    EXPECT_EQ(ReadAll(A), NewText);
    EXPECT_EQ(ReadAll(B), NewText);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.kvo", "b.kvo"}));

    // A writer that fails half-way changes neither name.
    Error = WriteFileAtomically(A.string(), "x ", [](std::ostream& F) {
        F << "half";
        throw std::runtime_error("broken");
    });
    EXPECT_NE(Error, "Ok");
    // The new content is written whole before the file is touched: nothing had to be put back.
    EXPECT_NE(Error.find("broken"), std::string::npos) << Error;
    EXPECT_EQ(Error.find("прежнее"), std::string::npos) << Error;
    EXPECT_EQ(ReadAll(B), NewText);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.kvo", "b.kvo"}));
}

TEST_F(FileWriteTest, AFifoIsWrittenThroughAndNeverWaitedOn) {
    const fs::path P = Dir / "pipe.kvo";
    ASSERT_EQ(::mkfifo(P.c_str(), 0644), 0);
    // Nobody reads: refused at once instead of waiting for a reader.
    std::string Error;
    EXPECT_FALSE(Save(P, Error));
    EXPECT_NE(Error.find("никто не читает"), std::string::npos) << Error;

    const int Reader = ::open(P.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
    ASSERT_TRUE(Save(P, Error)) << Error;
    char Buf[256];
    const ssize_t N = ::read(Reader, Buf, sizeof Buf);
    ::close(Reader);
    EXPECT_EQ(std::string(Buf, N > 0 ? static_cast<size_t>(N) : 0), NewText);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(P)));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe.kvo"});
}

TEST_F(FileWriteTest, ADeviceIsWrittenThroughNotReplaced) {
    const fs::path P = Dir / "null";
    if (::mknod(P.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "no right to make a device node";
    const fs::path Link = Dir / "out.kvo";
    fs::create_symlink(P, Link);
    for (const fs::path& Name : {P, Link}) {
        std::string Error;
        EXPECT_TRUE(Save(Name, Error)) << Error;
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(P)));
    }
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"null", "out.kvo"}));
}

TEST_F(FileWriteTest, TargetsThatAreNoFileAreRefused) {
    fs::create_directories(Dir / "folder.kvo");
    struct TCase {
        std::string Name;
        const char* Why;
    };
    for (const TCase& C : {TCase{(Dir / "folder.kvo").string(), "папка"}, TCase{"", "не указано имя"},
                           TCase{(Dir / "folder.kvo" / "").string(), "папка"}}) {
        SCOPED_TRACE(C.Name);
        std::string Error;
        EXPECT_FALSE(Save(C.Name, Error));
        EXPECT_NE(Error.find(C.Why), std::string::npos) << Error;
    }
    EXPECT_TRUE(fs::is_empty(Dir / "folder.kvo"));
}

// A save killed in the middle of its write leaves the old file and nothing else: with unnamed
// temporaries at once, with named ones after the next save.
TEST_F(FileWriteTest, AKilledSaveLeavesNothingBehind) {
    for (bool Unnamed : {true, false}) {
        SCOPED_TRACE(Unnamed ? "unnamed temporary" : "named temporary");
        const fs::path P = Dir / (Unnamed ? "u.kvo" : "n.kvo");
        WriteAll(P, OldText);
        for (int Kill = 0; Kill < 3; ++Kill) {
            const int R = InChild([&] {
                SetUnnamedTemporariesAllowed(Unnamed);
                WriteFileAtomically(P.string(), "x ", [](std::ostream& F) {
                    F << std::string(100000, 'x');
                    F.flush();
                    ::raise(SIGKILL);
                });
                return 0;
            });
            ASSERT_EQ(R, 128 + SIGKILL);
            EXPECT_EQ(ReadAll(P), OldText);
        }
        // Each save removes what the killed one before it left: at most one is there.
        const size_t Left = Entries().size() - 1;
        EXPECT_EQ(Left, Unnamed ? 0u : 1u);
        SetUnnamedTemporariesAllowed(Unnamed);
        std::string Error;
        ASSERT_TRUE(Save(P, Error)) << Error;
        EXPECT_EQ(ReadAll(P), NewText);
        EXPECT_EQ(Entries(), std::vector<std::string>{P.filename().string()});
        fs::remove(P);
    }
}

// A hard-linked file killed at each write of its save: both names hold the old content or the new
// one whole, or the old content is in a backup beside them; a later save killed before it is
// complete never removes that backup, and the first complete save removes it.
TEST_F(FileWriteTest, AHardLinkedSaveKilledAtAnyWriteLosesNothing) {
    const fs::path A = Dir / "h.kvo", B = Dir / "h2.kvo";
    // Several buffers' worth, so that the kills fall inside every copy.
    const std::string Old = std::string(150000, 'o') + "\n", New = std::string(200000, 'n') + "\n";
    int Killed = 0, Damaged = 0;
    for (long N = 1;; ++N) {
        SCOPED_TRACE("killed at write " + std::to_string(N));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        WriteAll(A, Old);
        fs::create_hard_link(A, B);
        const int R = InChild([&] {
            SetKillAtWrite(N);
            std::string Error;
            return Save(A, Error, New) ? 0 : 1;
        });
        if (R == 0) break; // the save ended before its Nth write
        ASSERT_EQ(R, 128 + SIGKILL);
        ++Killed;
        ASSERT_EQ(ReadAll(A), ReadAll(B));
        const std::string Now = ReadAll(A);
        if (Now != Old && Now != New) {
            ++Damaged;
            const auto Backups = BackupsOf(A.string());
            ASSERT_EQ(Backups.size(), 1u);
            EXPECT_EQ(ReadAll(Backups[0]), Old);
            // A second save killed at its first write keeps the backup.
            ASSERT_EQ(InChild([&] {
                          SetKillAtWrite(1);
                          std::string Error;
                          return Save(A, Error, New) ? 0 : 1;
                      }),
                      128 + SIGKILL);
            ASSERT_EQ(BackupsOf(A.string()), Backups);
            EXPECT_EQ(ReadAll(Backups[0]), Old);
        }
        std::string Error;
        ASSERT_TRUE(Save(A, Error, New)) << Error;
        EXPECT_EQ(ReadAll(B), New);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"h.kvo", "h2.kvo"}));
    }
    EXPECT_GT(Killed, 10);
    EXPECT_GT(Damaged, 0) << "no kill fell inside the copy over the file";
}

// Two programs saving one hard-linked file at once take turns: the file is always one save whole.
TEST_F(FileWriteTest, ConcurrentSavesOfAHardLinkedFileTakeTurns) {
    const fs::path A = Dir / "c.kvo";
    WriteAll(A, OldText);
    fs::create_hard_link(A, Dir / "c2.kvo");
    const std::string One = std::string(300000, '1'), Two = std::string(200000, '2');
    for (int Round = 0; Round < 20; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        pid_t Children[2];
        for (int C = 0; C < 2; ++C) {
            Children[C] = ::fork();
            if (Children[C] == 0) {
                std::string Error;
                ::_exit(Save(A, Error, C == 0 ? One : Two) ? 0 : 1);
            }
        }
        for (pid_t C : Children) {
            int Status = 0;
            ASSERT_EQ(::waitpid(C, &Status, 0), C);
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
        }
        const std::string Now = ReadAll(A);
        ASSERT_TRUE(Now == One || Now == Two) << "interleaved: " << Now.size() << " bytes";
    }
}

// A save that cannot have the file's lock in time fails with a message and changes nothing.
TEST_F(FileWriteTest, ASaveWaitsForTheLockOnlyAWhile) {
    for (bool Linked : {false, true}) {
        SCOPED_TRACE(Linked ? "hard-linked" : "one name");
        const fs::path A = Dir / (Linked ? "l.kvo" : "s.kvo");
        WriteAll(A, OldText);
        if (Linked) fs::create_hard_link(A, Dir / "l2.kvo");
        const int Held = ::open(A.c_str(), O_RDONLY);
        ASSERT_GE(Held, 0);
        ASSERT_EQ(::flock(Held, LOCK_EX), 0);
        SetSaveLockTimeout(200);
        std::string Error;
        EXPECT_FALSE(Save(A, Error));
        EXPECT_NE(Error.find("файл занят"), std::string::npos) << Error;
        EXPECT_EQ(ReadAll(A), OldText);
        ::close(Held);
        EXPECT_TRUE(Save(A, Error)) << Error;
        EXPECT_EQ(ReadAll(A), NewText);
        SetSaveLockTimeout(5000);
    }
}

TEST_F(FileWriteTest, OnlyStaleTemporariesOfTheSameTargetAreRemoved) {
    SetUnnamedTemporariesAllowed(false);
    const std::vector<std::string> Kept{".a.kvo.tmp",    ".a.kvo.tmp12x", ".a.kvo.tmpHeld",
                                        ".b.kvo.tmp123", "a.kvo",         "a.kvo.tmp1"};
    for (const auto& N : Kept)
        WriteAll(Dir / N, "keep");
    WriteAll(Dir / ".a.kvo.tmp4711", "stale");
    // One a living save still holds.
    WriteAll(Dir / ".a.kvo.tmp99", "held");
    const int Held = ::open((Dir / ".a.kvo.tmp99").c_str(), O_RDONLY);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(::flock(Held, LOCK_EX), 0);
    std::string Error;
    ASSERT_TRUE(Save(Dir / "a.kvo", Error)) << Error;
    ::close(Held);
    std::vector<std::string> Expected = Kept;
    Expected.push_back(".a.kvo.tmp99");
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Entries(), Expected);
}

// With SIGXFSZ ignored, a write beyond the file-size limit fails with a message and the old
// content stays, for a replaced and for a hard-linked file alike.
TEST_F(FileWriteTest, TheFileSizeLimitEndsTheSaveWithAMessage) {
    const fs::path A = Dir / "a.kvo", B = Dir / "b.kvo", C = Dir / "c.kvo";
    WriteAll(A, OldText);
    WriteAll(B, OldText);
    fs::create_hard_link(B, C);
    for (const fs::path& P : {A, B}) {
        SCOPED_TRACE(P.filename().string());
        const int R = InChild([&] {
            IgnoreFileSizeSignal();
            rlimit Small{};
            ::getrlimit(RLIMIT_FSIZE, &Small);
            Small.rlim_cur = 4096;
            if (::setrlimit(RLIMIT_FSIZE, &Small) != 0) return 3;
            std::string Error;
            if (Save(P, Error, std::string(100000, 'x'))) return 1;
            // The new content is cut in its temporary: neither kind of file is touched.
            const bool Restored = Error.find("прежнее содержимое") != std::string::npos;
            return Error.find("превысил допустимый размер") != std::string::npos && !Restored ? 0 : 2;
        });
        EXPECT_EQ(R, 0) << "1: saved, 2: wrong message, 3: no limit, above 128: killed by a signal";
        EXPECT_EQ(ReadAll(P), OldText);
    }
    EXPECT_EQ(ReadAll(C), OldText);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.kvo", "b.kvo", "c.kvo"}));
}

TEST_F(FileWriteTest, AppendsGoOnlyToRegularFiles) {
    const fs::path P = Dir / "x.log";
    EXPECT_EQ(AppendToRegularFile(P.string(), "one\n"), "Ok");
    EXPECT_EQ(AppendToRegularFile(P.string(), "two\n"), "Ok");
    EXPECT_EQ(ReadAll(P), "one\ntwo\n");
    EXPECT_EQ(AppendToRegularFile(P.string(), "new\n", true), "Ok");
    EXPECT_EQ(ReadAll(P), "new\n");
    const fs::path Fifo = Dir / "fifo.log";
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
    // A reader is there, so an open would succeed: the append must still refuse the FIFO.
    const int Reader = ::open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_NE(AppendToRegularFile(Fifo.string(), "x\n"), "Ok");
    char Buf[8];
    EXPECT_LE(::read(Reader, Buf, sizeof Buf), 0);
    ::close(Reader);
    EXPECT_NE(AppendToRegularFile(Dir.string(), "x\n"), "Ok");
}

} // namespace
} // namespace kelvo::test
