// SPDX-License-Identifier: GPL-3.0-or-later
// Files made to hurt: odd line ends, parent loops, megabyte or binary error texts, untrusted
// sizes, things that are no files at all, and the element log growing without end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/scheme_file.h"
#include "support/file_write.h"
#include "support/log_files.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& Name) {
    return std::string(KELVO_FIXTURES) + "/" + Name;
}

std::string LoadText(const std::string& Text) {
    std::istringstream F(Text);
    return LoadSchemeFromStream(F);
}

std::string FreeNot(const std::string& Name, const std::string& Parent = "") {
    return "Not \"" + Name + "\": " + (Parent.empty() ? "" : "p=" + Parent + "; ") +
           "x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)";
}

class HostileFilesTest : public CoreFolderTest {
  protected:
    HostileFilesTest() : CoreFolderTest("kelvo_hostile_") {}
};

TEST_F(HostileFilesTest, ALoneCrEndsALineLikeLfAndCrLf) {
    ASSERT_EQ(LoadScheme(Fixture("lone_cr.kvo")), "Ok");
    ASSERT_EQ(Scheme.size(), 2u);
    EXPECT_EQ(Scheme[0]->ItemName, "a");
    EXPECT_EQ(Scheme[1]->ItemName, "b");
    EXPECT_EQ(Scheme[0]->Outputs.size(), 1u);
    for (const char* End : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(End)));
        const std::string E = End;
        ASSERT_EQ(LoadText("Kelvo" + E + "2.0" + E + "2" + E + FreeNot("a") + E + FreeNot("b")), "Ok");
        ASSERT_EQ(Scheme.size(), 2u);
        EXPECT_EQ(Scheme[1]->ItemName, "b");
    }
}

TEST_F(HostileFilesTest, ParentLoopsAreRefusedAtLoad) {
    EXPECT_EQ(LoadScheme(Fixture("parent_cycle.kvo")), "Parent chain of element 2 (TNot) leads back to it");
    EXPECT_TRUE(Scheme.empty());

    struct TCase {
        const char* Name;
        std::vector<std::string> Parents; // one element each
        std::string Answer;
    };
    std::vector<std::string> Ring(5000), Chain(5000);
    for (size_t I = 0; I < Ring.size(); ++I) {
        Ring[I] = std::to_string((I + 1) % Ring.size());
        Chain[I] = I + 1 < Chain.size() ? std::to_string(I + 1) : "";
    }
    const TCase Cases[] = {
        {"own parent", {"", "1"}, "Parent chain of element 1 (TNot) leads back to it"},
        {"ring of 5000", Ring, "Parent chain of element 4999 (TNot) leads back to it"},
        {"chain of 5000", Chain, "Ok"},
        {"tree", {"", "0", "0", "1", "3"}, "Ok"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::string Text = "Kelvo\n2.0\n" + std::to_string(C.Parents.size()) + "\n";
        for (size_t I = 0; I < C.Parents.size(); ++I)
            Text += FreeNot("e" + std::to_string(I), C.Parents[I]) + "\n";
        EXPECT_EQ(LoadText(Text), C.Answer);
        EXPECT_EQ(Scheme.size(), C.Answer == "Ok" ? C.Parents.size() : 0u);
    }

    // A load that stops at a line without a space keeps the elements before it: without the loop.
    EXPECT_EQ(LoadText("Kelvo\n2.0\n3\n" + FreeNot("a", "1") + "\n" + FreeNot("b", "0") + "\nbroken\n"),
              "\" \" not found in broken");
    ASSERT_EQ(Scheme.size(), 2u);
    EXPECT_TRUE(Scheme[0]->ParentItem == -1 || Scheme[1]->ParentItem == -1);
}

TEST_F(HostileFilesTest, LoadErrorsQuoteABoundedVisibleExcerpt) {
    struct TCase {
        const char* Name;
        std::string Version, Record;
        std::string Answer;
    };
    const std::string Long(200, 'x');
    const TCase Cases[] = {
        {"a megabyte without a space", "2.0", std::string(1 << 20, 'x'), "\" \" not found in " + Long + "…"},
        {"a long keyword", "2.0", std::string(5000, 'k') + " rest",
         "Unknown item type " + std::string(200, 'k') + "…"},
        {"binary", "2.0", std::string("Wid\x01\x80\xFF\tget\x7F", 11),
         "\" \" not found in Wid\\x01\\x80\\xFF\\tget\\x7F"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "2.0",
         FreeNot("a"), "Неподдерживаемая версия файла <BOM>2.0"},
        {"a bad, long record", "2.0",
         "Not \"n\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:" + std::string(100000, '\x02'), ""},
        {"Cyrillic is kept", "2.0", "Элемент x", "Unknown item type Элемент"},
        {"cut UTF-8", "2.0", "Эле\xD0 x", "Unknown item type Эле\\xD0"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string R = LoadText("Kelvo\r\n" + C.Version + "\r\n1\r\n" + C.Record + "\r\n");
        if (!C.Answer.empty()) {
            EXPECT_EQ(R, C.Answer);
            continue;
        }
        // A parser's answer: its own words, then at most about 200 characters of the record.
        EXPECT_LT(R.size(), 300u * 4);
        EXPECT_EQ(R.substr(R.size() - std::string("…").size()), "…") << R;
        EXPECT_NE(R.find("\\x02\\x02"), std::string::npos) << R;
        EXPECT_EQ(R.find('\x02'), std::string::npos);
    }
}

TEST_F(HostileFilesTest, PinListsTakeTheMemoryOfWhatTheyHold) {
    // Every "(" inside a pin name once counted as a pin, and the list kept that capacity.
    const std::string Name(100000, '(');
    TTestInverter A(0, 0);
    ASSERT_EQ(A.GetInputsFromString("(\"" + Name + "\", 0, -1, -1)"), "Ok");
    ASSERT_EQ(A.Inputs.size(), 1u);
    EXPECT_EQ(A.Inputs.capacity(), 1u);
    EXPECT_EQ(A.Inputs[0].Name, Name);

    ASSERT_EQ(LoadText("Kelvo\n2.0\n1\nNot \"\": x=1; y=2; Inputs:(\"" + Name +
                       "\", 0, -1, -1); Outputs:(\"((((\", 0, -1, -1)\n"),
              "Ok");
    ASSERT_EQ(Scheme.size(), 1u);
    EXPECT_EQ(Scheme[0]->Inputs.capacity(), 1u);
    EXPECT_EQ(Scheme[0]->Outputs.capacity(), 1u);
}

TEST_F(HostileFilesTest, WhatIsNoRegularFileIsRefusedWithAClearText) {
    ASSERT_EQ(::mkfifo((Dir / "pipe.kvo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", Dir / "zero.kvo");
    fs::create_directories(Dir / "folder.kvo");
    struct TCase {
        std::string File;
        std::string Answer;
    };
    const TCase Cases[] = {
        {(Dir / "folder.kvo").string(),
         "File " + (Dir / "folder.kvo").string() + " is a folder, not a scheme file"},
        {"/dev/zero", "File /dev/zero is not a regular file"},
        {(Dir / "zero.kvo").string(), "File " + (Dir / "zero.kvo").string() + " is not a regular file"},
        {(Dir / "pipe.kvo").string(), "File " + (Dir / "pipe.kvo").string() + " is not a regular file"},
        {(Dir / "none.kvo").string(), "File " + (Dir / "none.kvo").string() + " not found"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(LoadScheme(C.File), C.Answer);
}

// The element debug log is off at the ordinary log level and bounded when on.
TEST_F(HostileFilesTest, TheElementLogIsOffByDefaultAndBounded) {
    const fs::path Old = fs::current_path();
    fs::current_path(Dir);
    WriteToLog(1, "not wanted");
    const bool WrittenByDefault = fs::exists(Dir / LogFileName);

    LogLevel = ElementLogMinLogLevel;
    ElementLogMaxSize = 400;
    for (int I = 0; I < 200; ++I)
        WriteToLog(1, "line " + std::to_string(I));
    std::vector<std::string> Names;
    for (const auto& E : fs::directory_iterator(Dir))
        Names.push_back(E.path().filename().string());
    std::sort(Names.begin(), Names.end());
    std::ifstream F(Dir / LogFileName);
    std::string Last;
    for (std::string L; std::getline(F, L);)
        Last = L;

    // A FIFO in the log's place is left alone instead of waited on.
    fs::remove(Dir / LogFileName);
    ASSERT_EQ(::mkfifo((Dir / LogFileName).c_str(), 0644), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::alarm(10);
        WriteToLog(1, "into a FIFO");
        ::_exit(0);
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    fs::current_path(Old);

    EXPECT_FALSE(WrittenByDefault);
    EXPECT_EQ(Names, (std::vector<std::string>{"kelvo.log", "kelvo.log.1"}));
    EXPECT_LE(fs::file_size(Dir / "kelvo.log.1"), 400u);
    EXPECT_NE(Last.find(": line 199"), std::string::npos) << Last;
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "a signal means it waited on the FIFO";
}

// A save of a hard-linked scheme killed while it copies the new content over the file leaves the
// file damaged: loading it then says where the old content is.
TEST_F(HostileFilesTest, ADamagedHardLinkedSchemeNamesItsBackupAtLoad) {
    std::ifstream In(Fixture("good.kvo"), std::ios::binary);
    const std::string Old((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const fs::path A = Dir / "lab.kvo";
    bool Damaged = false;
    for (long N = 1; N < 40 && !Damaged; ++N) {
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        std::ofstream(A, std::ios::binary) << Old;
        fs::create_hard_link(A, Dir / "copy.kvo");
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            SetKillAtWrite(N);
            WriteFileAtomically(A.string(), "x ", [](std::ostream& F) { F << std::string(300000, '#'); });
            ::_exit(0);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        const std::string R = LoadScheme(A.string());
        if (R == "Ok" || !BackupsOf(A.string()).size()) continue;
        Damaged = true;
        EXPECT_NE(R.find("Прежнее содержимое файла сохранено в " + (Dir / ".lab.kvo.bak").string()),
                  std::string::npos)
            << R;
        std::ifstream B(BackupsOf(A.string()).front(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(B)), std::istreambuf_iterator<char>()), Old);
    }
    EXPECT_TRUE(Damaged) << "no kill fell inside the copy over the file";
}

} // namespace
} // namespace kelvo::test
