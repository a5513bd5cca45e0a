#include "support_test_helpers.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

using Ini = SupportTest;

TEST_F(Ini, PathIsBesideTheExecutable) {
    EXPECT_EQ(GetIniFilePath(), (Dir / "prog.ini").string());
    SetExecutablePath("/opt/app/prog.exe");
    EXPECT_EQ(GetIniFilePath(), "/opt/app/prog.ini");
}

TEST_F(Ini, MissingFileReadsDefaultsAndCreatesNothing) {
    ASSERT_EQ(OpenIniFile(), "Ok");
    EXPECT_EQ(IniFile->ReadString("Interface", "AutoloadFile", ""), "");
    EXPECT_EQ(IniFile->ReadInteger("Logging", "LogLevel", 1), 1);
    EXPECT_FALSE(IniFile->SectionExists("Logging"));
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_EQ(LogLevel, 1);
    EXPECT_EQ(MaxLogFiles, 15);
    ASSERT_EQ(CloseIniFile(), "Ok");
    EXPECT_FALSE(fs::exists(Dir / "prog.ini"));
}

TEST_F(Ini, OpenAndCloseTwice) {
    EXPECT_EQ(CloseIniFile(), "Ini-file is not opened");
    EXPECT_EQ(OpenIniFile(), "Ok");
    EXPECT_EQ(OpenIniFile(), "Ini-file already opened");
    EXPECT_EQ(CloseIniFile(), "Ok");
    EXPECT_EQ(CloseIniFile(), "Ini-file is not opened");
    EXPECT_EQ(IniFile, nullptr);
}

TEST_F(Ini, NamesIgnoreCaseAndValuesAreKeptAsWritten) {
    WriteFile(Dir / "prog.ini", "[logging]\nloglevel=3\nLogFilePath=\"x.log\"\n"
                                "[INTERFACE]\nAutoloadFile= /home/u/my scheme.kvo \n");
    TMemIni I((Dir / "prog.ini").string());
    EXPECT_EQ(I.ReadInteger("Logging", "LogLevel", 1), 3);
    EXPECT_EQ(I.ReadString("LOGGING", "logfilepath", ""), "\"x.log\"");
    EXPECT_EQ(I.ReadString("Interface", "AutoloadFile", ""), " /home/u/my scheme.kvo ");
    EXPECT_TRUE(I.ValueExists("Logging", "LOGLEVEL"));
    EXPECT_FALSE(I.ValueExists("Interface", "LogLevel"));
}

TEST_F(Ini, IntegerValues) {
    struct TCase {
        const char* Text;
        int32_t Expected;
    };
    std::string Text = "[S]\n";
    const TCase Cases[] = {{"abc", 1},
                           {"3", 3},
                           {" 42 ", 42},
                           {"-2", -2},
                           {"+5", 5},
                           {"3x", 1},
                           {"", 1},
                           {"99999999999", 1},
                           {"2147483647", 2147483647},
                           {"0x10", 1},
                           {"1.5", 1},
                           {"-", 1},
                           {"+-5", 1},
                           {"-+5", 1},
                           {"--5", 1},
                           {"+", 1},
                           {"-2147483648", INT32_MIN},
                           {"2147483648", 1}};
    for (size_t I = 0; I < std::size(Cases); ++I)
        Text += "k" + std::to_string(I) + "=" + Cases[I].Text + "\n";
    WriteFile(Dir / "prog.ini", Text);
    TMemIni F((Dir / "prog.ini").string());
    for (size_t I = 0; I < std::size(Cases); ++I)
        EXPECT_EQ(F.ReadInteger("S", "k" + std::to_string(I), 1), Cases[I].Expected) << Cases[I].Text;
}

TEST_F(Ini, BadLogLevelInSettingsKeepsDefault) {
    WriteFile(Dir / "prog.ini", "[Logging]\nLogLevel=abc\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_EQ(LogLevel, 1);
    EXPECT_TRUE(LogFileIsOpen());
}

TEST_F(Ini, MalformedLinesAreSkipped) {
    std::string Text = "\xEF\xBB\xBF"
                       "orphan=before any section\r\n"
                       "[Logging\r\n"
                       "garbage line\r\n"
                       "=no key\r\n"
                       "; LogLevel=9\r\n"
                       "[]\r\n"
                       "[Logging]\r\n"
                       "  LogLevel  =4\r\n"
                       "LogLevel=5\r\n";
    Text += std::string("\0\xff\xfe=\x01", 5) + "\n[Interface]\nAutoloadFile=a.kvo";
    WriteFile(Dir / "prog.ini", Text);
    TMemIni I((Dir / "prog.ini").string());
    EXPECT_EQ(I.ReadInteger("Logging", "LogLevel", 1), 4); // the first of duplicates
    EXPECT_EQ(I.ReadString("Logging", "garbage line", "d"), "d");
    EXPECT_EQ(I.ReadString("", "orphan", "d"), "d");
    EXPECT_EQ(I.ReadString("Interface", "AutoloadFile", ""), "a.kvo");
}

TEST_F(Ini, WrittenValuesAreSavedOnClose) {
    const std::string Original = "; settings\n[Logging]\nLogLevel=2\n\n[Interface]\nAutoloadFile=a.kvo\n";
    WriteFile(Dir / "prog.ini", Original);
    ASSERT_EQ(OpenIniFile(), "Ok");
    EXPECT_FALSE(IniFile->NeedUpdate);
    IniFile->ReadString("Interface", "AutoloadFile", "");
    ASSERT_EQ(CloseIniFile(), "Ok");
    EXPECT_EQ(ReadFile(Dir / "prog.ini"), Original); // reading alone does not rewrite

    ASSERT_EQ(OpenIniFile(), "Ok");
    IniFile->WriteString("interface", "autoloadfile", "b.kvo");
    IniFile->WriteInteger("New", "Count", 7);
    EXPECT_TRUE(IniFile->NeedUpdate);
    EXPECT_EQ(IniFile->ReadString("Interface", "AutoloadFile", ""), "b.kvo");
    ASSERT_EQ(CloseIniFile(), "Ok");
    EXPECT_EQ(ReadFile(Dir / "prog.ini"),
              "; settings\n[Logging]\nLogLevel=2\n\n[Interface]\nAutoloadFile=b.kvo\n[New]\nCount=7\n");
}

TEST_F(Ini, OperationsAreTracedOnceTheLogHasStarted) {
    WriteFile(Dir / "prog.ini", "[Logging]\nLogLevel=5\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    const std::string Name = (Dir / "prog.ini").string();
    IniFile->ReadString("Interface", "AutoloadFile", "");
    ASSERT_EQ(CloseIniFile(), "Ok");
    std::vector<std::string> Messages;
    for (const auto& L : LogBody()) {
        size_t P = L.find(": ", L.find(": ", L.find(": ") + 2) + 2);
        Messages.push_back(L.substr(P + 2));
    }
    EXPECT_EQ(Messages,
              (std::vector<std::string>{
                  "TMemIni.ReadString " + Name + ": Interface: AutoloadFile starting",
                  "TMemIni.ReadString " + Name + ": Interface: AutoloadFile finished in 00:00:00.000",
                  "TMemIni.Destroy " + Name + " starting",
                  "TMemIni.Destroy " + Name + " finished in 00:00:00.000",
              }));
}

TEST_F(Ini, LogThatCannotBeWrittenFailsReadsButClosingStillReleases) {
    WriteFile(Dir / "prog.ini", "[Logging]\nLogLevel=5\nLogFilePath=logs/run.log\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    fs::remove_all(Dir / "logs");
    EXPECT_THROW(IniFile->ReadString("Interface", "AutoloadFile", ""), std::runtime_error);
    EXPECT_EQ(CloseIniFile(), "Ok");
    EXPECT_EQ(IniFile, nullptr);
    // Opening again fails the same way and leaves nothing half open.
    EXPECT_THROW(OpenIniFile(), std::runtime_error);
    EXPECT_EQ(IniFile, nullptr);
}

} // namespace
} // namespace kelvo::test
