// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/files/scheme_file.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& Name) {
    return std::string(KELVO_FIXTURES) + "/" + Name;
}

void WriteAll(const fs::path& P, const std::string& Text) {
    std::ofstream F(P, std::ios::binary);
    F << Text;
}

std::string LoadText(const std::string& Text, const TLoadProgress& Progress = nullptr) {
    std::istringstream F(Text);
    return LoadSchemeFromStream(F, Progress);
}

const std::string FreeNot = "Not \"\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)";

class SchemeFileTest : public CoreFolderTest {
  protected:
    SchemeFileTest() : CoreFolderTest("kelvo_scheme_file_") {}
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> R;
        for (auto& E : fs::directory_iterator(Dir))
            R.push_back(E.path().filename().string());
        return R;
    }
    // NOT -> wire -> AND, the AND's second input free, values and names set.
    void BuildSmallScheme() {
        auto N = std::make_unique<TNot>("вход");
        N->SetX(20.5);
        N->SetY(-3);
        AddItem(std::move(N));
        auto A = std::make_unique<TAnd>("и \u00e9");
        A->SetX(100);
        A->SetY(1E-5);
        A->Inversion = true;
        AddItem(std::move(A));
        Wire(0, 0, 1, 0);
        Scheme[0]->Outputs[0].Value = 1;
        Scheme[1]->Inputs[0].Value = 0.25;
        Scheme[2]->Inputs[0].Value = 1;
        ASSERT_EQ(LinkFault(), "");
    }
};

TEST_F(SchemeFileTest, EmptySchemeRoundTripIsThreeCrLfLines) {
    fs::path P = Dir / "empty.kvo";
    ASSERT_TRUE(SaveScheme(P.string()));
    EXPECT_EQ(ReadAll(P), "Kelvo\r\n2.0\r\n0\r\n");
    AddItem(std::make_unique<TNot>("x"));
    EXPECT_EQ(LoadScheme(P.string()), "Ok");
    EXPECT_TRUE(Scheme.empty());
    EXPECT_EQ(FileVersion, "2.0");
}

TEST_F(SchemeFileTest, SaveThenLoadGivesTheSameRecordsInOrder) {
    BuildSmallScheme();
    const std::vector<std::string> Before = Records();
    fs::path P = Dir / "small.kvo";
    ASSERT_TRUE(SaveScheme(P.string()));
    const std::string Text = ReadAll(P);
    EXPECT_EQ(Text.substr(0, 3), "Kel") << "no byte-order mark";
    EXPECT_EQ(Text.find("\n"), Text.find("\r\n") + 1) << "CR LF line ends";
    DeleteScheme();
    ASSERT_EQ(LoadScheme(P.string()), "Ok");
    EXPECT_EQ(Records(), Before);
    EXPECT_EQ(LinkFault(), "");
    EXPECT_EQ(Scheme[0]->ItemName, "вход");
    EXPECT_DOUBLE_EQ(Scheme[1]->GetY(), 1E-5);
    EXPECT_DOUBLE_EQ(Scheme[1]->Inputs[0].Value, 0.25);
    EXPECT_EQ(Layers[LTConnectors], TItemsIndexes{2});
    EXPECT_EQ(Layers[LTItems], (TItemsIndexes{0, 1}));
}

TEST_F(SchemeFileTest, CrLfAndLfFilesReadAlike) {
    ASSERT_EQ(LoadScheme(Fixture("lf_only.kvo")), "Ok");
    const auto Lf = Records();
    ASSERT_EQ(Lf.size(), 1u);
    std::string CrLf = ReadAll(Fixture("lf_only.kvo"));
    for (size_t P = 0; (P = CrLf.find('\n', P)) != std::string::npos; P += 2)
        CrLf.insert(P, "\r");
    ASSERT_EQ(LoadText(CrLf), "Ok");
    EXPECT_EQ(Records(), Lf);
    EXPECT_EQ(Scheme[0]->ItemName, "lf");
}

// The records are read in blocks of 256 KiB: a line end of every style, and a CR LF split
// between two blocks, must read alike wherever they fall, as must a long line across a block.
TEST_F(SchemeFileTest, LineEndsReadAlikeAcrossTheReadersBlocks) {
    constexpr size_t Block = 1 << 18;
    const std::string Head = "Kelvo\r\n2.0\r\n3\r\n"; // the first block starts after the version line
    const std::string Tail = "\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)";
    for (const std::string End : {"\r\n", "\n", "\r"})
        for (size_t Shift = 0; Shift < 6; ++Shift) {
            // The first record's line end starts Shift - 3 bytes from the block's last byte.
            const size_t Before = std::string("3\r\nNot \"").size() + Tail.size();
            const std::string Name(Block - 3 + Shift - Before, 'n');
            const std::string Text = Head + "Not \"" + Name + Tail + End + "Not \"b" + Tail + End +
                                     "Not \"c" + Tail + (Shift % 2 ? End : "");
            SCOPED_TRACE(testing::Message() << "line end " << End.size() << " bytes, shift " << Shift);
            ASSERT_EQ(LoadText(Text), "Ok");
            ASSERT_EQ(Scheme.size(), 3u);
            EXPECT_EQ(Scheme[0]->ItemName, Name);
            EXPECT_EQ(Scheme[1]->ItemName, "b");
            EXPECT_EQ(Scheme[2]->ItemName, "c");
        }
    // A record three blocks long is one line.
    const std::string Long(3 * Block, 'x');
    ASSERT_EQ(LoadText(Head + "Not \"" + Long + Tail + "\r\nNot \"b" + Tail + "\r\nNot \"c" + Tail), "Ok");
    ASSERT_EQ(Scheme.size(), 3u);
    EXPECT_EQ(Scheme[0]->ItemName, Long);
    EXPECT_EQ(Scheme[2]->ItemName, "c");
}

TEST_F(SchemeFileTest, FileFrameErrors) {
    AddItem(std::make_unique<TNot>("kept"));
    EXPECT_EQ(LoadScheme((Dir / "nope.kvo").string()), "File " + (Dir / "nope.kvo").string() + " not found");
    ASSERT_EQ(Scheme.size(), 1u);

    EXPECT_EQ(LoadScheme(Fixture("version3.kvo")), "Неподдерживаемая версия файла 3.0");
    EXPECT_EQ(FileVersion, "3.0");
    ASSERT_EQ(Scheme.size(), 1u) << "an unsupported version keeps the scheme";
    EXPECT_EQ(Scheme[0]->ItemName, "kept");

    EXPECT_EQ(LoadScheme(Fixture("two_lines.kvo")), "Unexpected end of file");
    EXPECT_TRUE(Scheme.empty());
}

TEST_F(SchemeFileTest, UnknownKeywordEmptiesTheScheme) {
    EXPECT_EQ(LoadScheme(Fixture("unknown_keyword.kvo")), "Unknown item type Widget");
    EXPECT_TRUE(Scheme.empty());
    EXPECT_TRUE(Layers[LTItems].empty());
    // Keywords are compared case-sensitively.
    EXPECT_EQ(LoadText("Kelvo\n2.0\n1\nnot \"\": x=1\n"), "Unknown item type not");
}

TEST_F(SchemeFileTest, RecordErrorEmptiesTheSchemeAndAnswersTheParserText) {
    const std::string Text = ReadAll(Fixture("bad_record.kvo"));
    std::string Rest = Text.substr(Text.find("Not ") + 4);
    Rest.erase(Rest.find('\r'));
    TNot Parser("");
    const std::string Expected = Parser.GetFromString(Rest);
    ASSERT_NE(Expected, "Ok");
    AddItem(std::make_unique<TNot>("old"));
    EXPECT_EQ(LoadScheme(Fixture("bad_record.kvo")), Expected);
    EXPECT_TRUE(Scheme.empty());
}

TEST_F(SchemeFileTest, LineWithoutSpaceKeepsTheElementsBefore) {
    // The kept NOT pointed at the element that was never read: that link is cut.
    const std::string Text = "Kelvo\r\n2.0\r\n3\r\n"
                             "Not \"a\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, 1, 0)\r\n"
                             "\r\n" +
                             FreeNot + "\r\n";
    EXPECT_EQ(LoadText(Text), "\" \" not found in ");
    ASSERT_EQ(Scheme.size(), 1u);
    EXPECT_EQ(Scheme[0]->ItemName, "a");
    EXPECT_EQ(Scheme[0]->Outputs[0].ToItem, -1);
    EXPECT_EQ(Scheme[0]->Outputs[0].ToInput, -1);
}

TEST_F(SchemeFileTest, ProgressEveryHundredElements) {
    std::string Text = "Kelvo\n2.0\n250\n";
    for (int I = 0; I < 250; ++I)
        Text += FreeNot + "\n";
    std::vector<std::string> Texts;
    ASSERT_EQ(LoadText(Text, [&](const std::string& T) { Texts.push_back(T); }), "Ok");
    EXPECT_EQ(Texts, (std::vector<std::string>{"Загружено элементов: 100", "Загружено элементов: 200"}));
    EXPECT_EQ(Scheme.size(), 250u);
}

TEST_F(SchemeFileTest, TheCountLineIsNotTrusted) {
    for (const char* Count : {"-5", "99999999999999999999", "2147483647", "zero", ""}) {
        SCOPED_TRACE(Count);
        EXPECT_EQ(LoadText("Kelvo\n2.0\n" + std::string(Count) + "\n" + FreeNot + "\n" + FreeNot + "\n"),
                  "Ok");
        EXPECT_EQ(Scheme.size(), 2u);
    }
}

// Links naming missing elements or pins are refused at load, so nothing downstream ever
// follows them.
TEST_F(SchemeFileTest, MalformedFilesAreRefusedWithoutHarm) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::string Answer; // "" when only "not Ok" matters
    };
    const std::string Head = "Kelvo\n2.0\n1\n";
    const std::vector<TCase> Cases{
        {"missing element", ReadAll(Fixture("missing_element.kvo")),
         "Input 0 of element 0 (TNot) names output 0 of element 7, which does not exist"},
        {"missing pin", ReadAll(Fixture("missing_pin.kvo")),
         "Output 0 of element 0 (TNot) names input 3 of element 1, which does not exist"},
        {"negative pin", Head + "Not \"\": x=1; y=2; Inputs:(\"\", 0, 0, -4); Outputs:(\"\", 0, 0, 0)\n",
         "Input 0 of element 0 (TNot) names output -4 of element 0, which does not exist"},
        {"huge index",
         Head + "Not \"\": x=1; y=2; Inputs:(\"\", 0, 2147483647, 0); Outputs:(\"\", 0, -1, -1)\n", ""},
        {"index past 32 bits",
         Head + "Not \"\": x=1; y=2; Inputs:(\"\", 0, 4294967296, 0); Outputs:(\"\", 0, -1, -1)\n", ""},
        {"parent missing",
         Head + "Not \"\": p=3; x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)\n",
         "Parent 3 of element 0 (TNot) does not exist"},
        {"binary junk", Head + std::string("\x00\xff\xfe (\x01\"", 7) + "\n\x7f\x80", ""},
        {"long line", Head + "Not \"\": x=1; y=2; Inputs:" + std::string(3 << 20, '(') + "\n",
         "Line 4 is longer than 1048576 characters"},
        {"half a record", Head + "Not \"", ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        AddItem(std::make_unique<TNot>("old"));
        std::string R = LoadText(C.Text);
        if (C.Answer.empty())
            EXPECT_NE(R, "Ok");
        else
            EXPECT_EQ(R, C.Answer);
        EXPECT_TRUE(Scheme.empty());
    }
}

TEST_F(SchemeFileTest, AFileWithA100MegabyteLineIsRefused) {
    fs::path P = Dir / "long.kvo";
    {
        std::ofstream F(P, std::ios::binary);
        F << "Kelvo\r\n2.0\r\n1\r\nNot \"";
        const std::string Chunk(1 << 20, 'x');
        for (int I = 0; I < 100; ++I)
            F << Chunk;
        F << "\": x=1\r\n";
    }
    EXPECT_EQ(LoadScheme(P.string()), "Line 4 is longer than 1048576 characters");
    EXPECT_TRUE(Scheme.empty());
}

TEST_F(SchemeFileTest, OlderVersionsReadNamelessAndNamedLines) {
    ASSERT_EQ(LoadScheme(Fixture("version1.kvo")), "Ok");
    EXPECT_EQ(FileVersion, "1.1");
    ASSERT_EQ(Scheme.size(), 2u);
    EXPECT_EQ(Scheme[0]->ItemName, "");
    EXPECT_DOUBLE_EQ(Scheme[0]->GetX(), 20);
    EXPECT_EQ(Scheme[1]->ItemName, "второй");
    EXPECT_DOUBLE_EQ(Scheme[1]->GetX(), 80);
    EXPECT_EQ(LinkFault(), "");

    // Voltmeter came with version 2.0.
    EXPECT_EQ(LoadText("Kelvo\n1.0\nNot: x=1; y=1; Inputs:; Outputs:\nVoltmeter: x=1\n"),
              "Unknown item type Voltmeter");
    EXPECT_TRUE(Scheme.empty());
    EXPECT_EQ(LoadText("Kelvo\n1.0\nNot: x=1; y=oops; Inputs:; Outputs:\n"),
              "TNot.GetFromString: Unknown error");
    EXPECT_TRUE(Scheme.empty());
    EXPECT_EQ(LoadText("Kelvo\n1.0\n" + FreeNot + "\n"), "Unknown item type Not \"\"");
}

TEST_F(SchemeFileTest, OverwriteQuestionAnsweredNoWritesNothing) {
    TDialogsScope Scope;
    fs::path P = Dir / "old.kvo";
    WriteAll(P, "old content");
    BuildSmallScheme();
    Scope.D.Answers = {mrNo};
    EXPECT_FALSE(SaveScheme(P.string()));
    EXPECT_EQ(ReadAll(P), "old content");
    ASSERT_EQ(Scope.D.Questions.size(), 1u);
    EXPECT_EQ(Scope.D.Questions[0], "Файл " + P.string() + " уже существует. Перезаписать его?");

    Scope.D.Answers = {mrYes};
    EXPECT_TRUE(SaveScheme(P.string()));
    EXPECT_EQ(Scope.D.Questions.size(), 2u);
    EXPECT_EQ(ReadAll(P).substr(0, 12), "Kelvo\r\n2.0\r\n");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"old.kvo"}) << "no temporary file left";
}

TEST_F(SchemeFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    TDialogsScope Scope;
    fs::path P = Dir / "keep.kvo";
    const std::string Old = "Kelvo\r\n2.0\r\n0\r\n";
    WriteAll(P, Old);
    for (int I = 0; I < 200; ++I)
        AddItem(std::make_unique<TNot>("element"));
    SchemeChanged = true;
    const auto Before = Records();

    // The file size limit makes the write fail like a full disk, even for root.
    rlimit Saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    Small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    Scope.D.Answers = {mrYes};
    const bool R = SaveScheme(P.string());
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(R);
    EXPECT_EQ(ReadAll(P), Old);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"keep.kvo"});
    ASSERT_EQ(Scope.D.Errors.size(), 1u);
    EXPECT_EQ(Scope.D.Errors[0].rfind("Не удалось сохранить схему в файл " + P.string() + ": ", 0), 0u)
        << Scope.D.Errors[0];
    EXPECT_EQ(Records(), Before);
    EXPECT_TRUE(SchemeChanged);
}

// The atomic save renames over the target, which the folder allows even when the file itself
// is write-protected; such a file must be refused like a plain write would be. Run by an
// ordinary user (root writes anything), in a child process when the tests run as root.
TEST_F(SchemeFileTest, WriteProtectedFileIsNotReplaced) {
    fs::path P = Dir / "protected.kvo";
    const std::string Old = "Kelvo\r\n2.0\r\n0\r\n";
    WriteAll(P, Old);
    fs::permissions(P, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(Dir, fs::perms::all);
    AddItem(std::make_unique<TNot>("new"));
    auto Attempt = [&]() -> int {
        const std::string Error = WriteSchemeFile(P.string());
        if (Error == "Ok") return 1;
        return Error.rfind("Не удалось сохранить схему в файл " + P.string() + ": ", 0) == 0 ? 0 : 2;
    };
    int R = -1;
    if (::geteuid() != 0) {
        R = Attempt();
    } else {
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            ::_exit(Attempt());
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        ASSERT_TRUE(WIFEXITED(Status));
        R = WEXITSTATUS(Status);
    }
    EXPECT_EQ(R, 0) << "1: replaced, 2: wrong message, 3: could not drop root";
    EXPECT_EQ(ReadAll(P), Old);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"protected.kvo"});
}

TEST_F(SchemeFileTest, SaveIntoAMissingFolderFailsCleanly) {
    TDialogsScope Scope;
    AddItem(std::make_unique<TNot>(""));
    EXPECT_FALSE(SaveScheme((Dir / "no" / "such.kvo").string()));
    ASSERT_EQ(Scope.D.Errors.size(), 1u);
    EXPECT_FALSE(fs::exists(Dir / "no"));
    EXPECT_EQ(Scheme.size(), 1u);
}

TEST_F(SchemeFileTest, SavingThroughALinkReplacesItsTarget) {
    TDialogsScope Scope;
    fs::path Target = Dir / "target.kvo", LinkPath = Dir / "link.kvo";
    WriteAll(Target, "old");
    fs::create_symlink(Target, LinkPath);
    Scope.D.Answers = {mrYes};
    ASSERT_TRUE(SaveScheme(LinkPath.string()));
    EXPECT_TRUE(fs::is_symlink(LinkPath));
    EXPECT_EQ(ReadAll(Target), "Kelvo\r\n2.0\r\n0\r\n");
}

TEST_F(SchemeFileTest, LoadedSchemesRunTheirPasses) {
    ASSERT_EQ(LoadScheme(Fixture("feedback.kvo")), "Ok");
    StartProcess();
    std::vector<double> Outs;
    for (int I = 0; I < 4; ++I) {
        ClearProcessedFlags();
        ASSERT_EQ(ProcessItems(), psDone);
        Outs.push_back(Scheme[0]->Outputs[0].Value);
    }
    EXPECT_EQ(Outs, (std::vector<double>{1, 0, 1, 0}));

    ASSERT_EQ(LoadScheme(Fixture("no_pins.kvo")), "Ok");
    StartProcess();
    ClearProcessedFlags();
    EXPECT_EQ(ProcessItems(), psError);
}

} // namespace
} // namespace kelvo::test
