// SPDX-License-Identifier: GPL-3.0-or-later
#include "support_test_helpers.h"

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

using Ini = SupportTest;

TEST_F(Ini, PathIsBesideTheExecutableWhenThatFileExistsElseInTheUserConfigurationFolder) {
    struct TCase {
        const char* What;
        bool Beside;                       // a settings file beside the executable
        std::optional<std::string> Config; // XDG_CONFIG_HOME, relative to Dir when it does not start with "/"
        std::optional<std::string> Home;   // HOME, relative to Dir
        std::string Expected;              // relative to Dir
    };
    const TCase Cases[] = {
        {"the file beside wins", true, "cfg", "home", "prog.ini"},
        {"XDG_CONFIG_HOME", false, "cfg", "home", "cfg/kelvo/kelvo.ini"},
        {"no XDG_CONFIG_HOME: ~/.config", false, std::nullopt, "home", "home/.config/kelvo/kelvo.ini"},
        {"an empty XDG_CONFIG_HOME is unset", false, "", "home", "home/.config/kelvo/kelvo.ini"},
        {"a relative XDG_CONFIG_HOME is ignored", false, "./rel", "home", "home/.config/kelvo/kelvo.ini"},
        {"no folder at all: beside", false, std::nullopt, std::nullopt, "prog.ini"},
        {"an empty HOME is no folder", false, std::nullopt, "", "prog.ini"},
    };
    auto Abs = [&](const std::optional<std::string>& V) -> std::optional<std::string> {
        if (!V || V->empty() || (*V)[0] == '.') return V;
        return (Dir / *V).string();
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        fs::remove(Dir / "prog.ini");
        if (C.Beside) WriteFile(Dir / "prog.ini", "");
        TEnvGuard Config("XDG_CONFIG_HOME", Abs(C.Config));
        TEnvGuard Home("HOME", Abs(C.Home));
        EXPECT_EQ(GetIniFilePath(), (Dir / C.Expected).string());
    }
    WriteFile(Dir / "app" / "prog.ini", "");
    SetExecutablePath((Dir / "app" / "prog.exe").string());
    EXPECT_EQ(GetIniFilePath(), (Dir / "app" / "prog.ini").string()); // the extension is replaced
}

TEST_F(Ini, UserSettingsAreReadAndTheFileBesideTakesPrecedence) {
    WriteFile(Dir / "config" / "kelvo" / "kelvo.ini",
              "[Logging]\nLogLevel=3\n[Interface]\nAutoloadFile=u.kvo\n");
    ASSERT_EQ(InitLogFile(), "Ok");
    EXPECT_EQ(LogLevel, 3);
    EXPECT_EQ(IniFile->FileName(), (Dir / "config" / "kelvo" / "kelvo.ini").string());
    EXPECT_EQ(IniFile->ReadString("Interface", "AutoloadFile", ""), "u.kvo");
    ASSERT_EQ(CloseIniFile(), "Ok");

    ResetLogFiles();
    SetExecutablePath((Dir / "prog").string());
    WriteFile(Dir / "prog.ini", "[Interface]\nAutoloadFile=beside.kvo\n");
    ASSERT_EQ(OpenIniFile(), "Ok");
    EXPECT_EQ(IniFile->ReadString("Interface", "AutoloadFile", ""), "beside.kvo");
    EXPECT_EQ(IniFile->ReadInteger("Logging", "LogLevel", 1), 1); // nothing of the user's file
    ASSERT_EQ(CloseIniFile(), "Ok");
}

TEST_F(Ini, WritingTheUserSettingsCreatesTheirFolders) {
    TEnvGuard Config("XDG_CONFIG_HOME", (Dir / "new" / "deeper").string());
    ASSERT_EQ(OpenIniFile(), "Ok");
    EXPECT_FALSE(fs::exists(Dir / "new")); // opening alone creates nothing
    IniFile->WriteString("Interface", "AutoloadFile", "a.kvo");
    ASSERT_EQ(CloseIniFile(), "Ok");
    EXPECT_EQ(ReadFile(Dir / "new" / "deeper" / "kelvo" / "kelvo.ini"), "[Interface]\nAutoloadFile=a.kvo\n");
    EXPECT_FALSE(fs::exists(Dir / "prog.ini"));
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
    EXPECT_FALSE(fs::exists(Dir / "config"));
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

TEST_F(Ini, ALoneCrEndsALineLikeLfAndCrLf) {
    for (const char* Text :
         {"[Logging]\rLogLevel=3\rMaxLogFiles=4\r", "[Logging]\r\nLogLevel=3\r\nMaxLogFiles=4",
          "[Logging]\nLogLevel=3\nMaxLogFiles=4\n", "\xEF\xBB\xBF[Logging]\rLogLevel=3\nMaxLogFiles=4"}) {
        SCOPED_TRACE(Text);
        WriteFile(Dir / "prog.ini", Text);
        TMemIni I((Dir / "prog.ini").string());
        EXPECT_EQ(I.ReadInteger("Logging", "LogLevel", 1), 3);
        EXPECT_EQ(I.ReadInteger("Logging", "MaxLogFiles", 15), 4);
    }
}

// Only a regular file of a sensible size is read as settings; anything else is answered at once.
TEST_F(Ini, SettingsThatAreNoFileAreRefusedWithAText) {
    struct TCase {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        const char* Why;
    };
    const TCase Cases[] = {
        {"folder", [](const fs::path& P) { fs::create_directories(P); }, "is not a regular file"},
        {"FIFO", [](const fs::path& P) { ::mkfifo(P.c_str(), 0644); }, "is not a regular file"},
        {"link to a device", [](const fs::path& P) { fs::create_symlink("/dev/zero", P); },
         "is not a regular file"},
        {"2 MiB", [](const fs::path& P) { WriteFile(P, "[Logging]\n" + std::string(2 << 20, ';')); },
         "is larger than"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const fs::path P = Dir / "prog.ini";
        fs::remove_all(P);
        C.Make(P);
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            ::alarm(10);
            const std::string R = OpenIniFile();
            ::_exit(R.find(P.string()) != std::string::npos && R.find(C.Why) != std::string::npos && !IniFile
                        ? 0
                        : 1);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "a signal means it read on and on";
    }
}

// The write-back goes through a temporary file: a write cut by the file-size limit keeps the
// old settings, and a link to the settings stays a link.
TEST_F(Ini, WriteBackNeverDamagesTheOldFile) {
    const std::string Old = "[Interface]\nAutoloadFile=a.kvo\n" + std::string(100, ';') + "\n";
    WriteFile(Dir / "real.ini", Old);
    fs::create_symlink("real.ini", Dir / "prog.ini");
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit Small{};
        ::getrlimit(RLIMIT_FSIZE, &Small);
        Small.rlim_cur = 200;
        if (::setrlimit(RLIMIT_FSIZE, &Small) != 0) ::_exit(3);
        OpenIniFile();
        IniFile->WriteString("Interface", "AutoloadFile", std::string(1000, 'x'));
        try {
            IniFile->UpdateFile();
        } catch (const std::exception&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    EXPECT_EQ(ReadFile(Dir / "real.ini"), Old);

    ASSERT_EQ(OpenIniFile(), "Ok");
    IniFile->WriteString("Interface", "AutoloadFile", "b.kvo");
    ASSERT_EQ(CloseIniFile(), "Ok");
    EXPECT_TRUE(fs::is_symlink(Dir / "prog.ini"));
    EXPECT_NE(ReadFile(Dir / "real.ini").find("AutoloadFile=b.kvo"), std::string::npos);
    std::vector<std::string> Expected{"prog.ini", "real.ini"};
    EXPECT_EQ(Files(), Expected);
}

// A settings file that is a link is written through only to the user's own regular settings file;
// any other target is refused with a reason and left exactly as it was.
TEST_F(Ini, ALinkedSettingsFileIsWrittenOnlyThroughToTheUsersOwnSettings) {
    struct TCase {
        const char* What;
        std::string Target;                        // the link's text; relative to Dir unless absolute
        std::function<bool(const fs::path&)> Make; // false: cannot be made here (not root)
        const char* Why;                           // nullptr: written through
    };
    const std::string Passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/bin/sh\n";
    const TCase Cases[] = {
        {"the user's own dotfile", "dots/kelvo.ini",
         [](const fs::path& P) {
             WriteFile(P, "; mine\n[Interface]\nAutoloadFile=a.kvo\n");
             return true;
         },
         nullptr},
        {"the user's own dotfile with a byte-order mark before its first section", "dots/bom.ini",
         [](const fs::path& P) {
             WriteFile(P, "\xEF\xBB\xBF[Interface]\n; mine\nAutoloadFile=a.kvo\n");
             return true;
         },
         nullptr},
        {"a dotfile yet to be made", "dots/new.ini", [](const fs::path&) { return true; }, nullptr},
        {"a text that is no settings file", "etc/passwd",
         [&](const fs::path& P) {
             WriteFile(P, Passwd);
             return true;
         },
         "which is not a settings file"},
        {"another user's settings", "other/kelvo.ini",
         [](const fs::path& P) {
             WriteFile(P, "[Interface]\nAutoloadFile=a.kvo\n");
             return ::chown(P.c_str(), 65534, 65534) == 0;
         },
         "which belongs to another user"},
        {"a folder of another user", "otherdir/x.ini",
         [](const fs::path& P) {
             fs::create_directories(P.parent_path());
             return ::chown(P.parent_path().c_str(), 65534, 65534) == 0;
         },
         "in a folder of another user"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        const fs::path Link = Dir / "config" / "kelvo" / "kelvo.ini", Target = Dir / C.Target;
        fs::remove_all(Dir / "config");
        fs::create_directories(Link.parent_path());
        fs::create_directories(Target.parent_path());
        if (!C.Make(Target)) {
            std::printf("skipped (only root can give a file away): %s\n", C.What);
            continue;
        }
        fs::create_symlink(Target, Link);
        const bool Existed = fs::exists(Target);
        const std::string Before = Existed ? ReadFile(Target) : "";
        const std::string R =
            UpdateSettingsFile([](TMemIni& I) { I.WriteString("RecentFiles", "File1", "/tmp/x.kvo"); });
        EXPECT_TRUE(fs::is_symlink(Link));
        if (!C.Why) {
            EXPECT_EQ(R, "Ok");
            EXPECT_NE(ReadFile(Target).find("File1=/tmp/x.kvo"), std::string::npos);
            if (Existed) {
                EXPECT_NE(ReadFile(Target).find("; mine"), std::string::npos);
            }
            continue;
        }
        EXPECT_NE(R.find(C.Why), std::string::npos) << R;
        EXPECT_NE(R.find(Link.string()), std::string::npos) << R;
        EXPECT_EQ(fs::exists(Target), Existed);
        if (Existed) {
            EXPECT_EQ(ReadFile(Target), Before);
        }
    }
}

// A link to a device or a FIFO is refused before anything is read or written.
TEST_F(Ini, ALinkToADeviceIsNeitherReadNorWritten) {
    const fs::path Link = Dir / "config" / "kelvo" / "kelvo.ini";
    fs::create_directories(Link.parent_path());
    fs::create_symlink("/dev/null", Link);
    const std::string R = UpdateSettingsFile([](TMemIni& I) { I.WriteString("RecentFiles", "File1", "x"); });
    EXPECT_NE(R.find("is not a regular file"), std::string::npos) << R;
    struct stat St {};
    ASSERT_EQ(::stat("/dev/null", &St), 0);
    EXPECT_TRUE(S_ISCHR(St.st_mode));
}

// A settings file that cannot be written answers why, never throws, and keeps the values written in
// memory; the file that was there stays as it was.
TEST_F(Ini, SettingsThatCannotBeWrittenAnswerWhyAndStayInMemory) {
    WriteFile(Dir / "blocker", "x");
    TMemIni I((Dir / "blocker" / "kelvo.ini").string());
    I.WriteString("Interface", "AutoloadFile", "a.kvo");
    const std::string R = I.TryUpdateFile();
    EXPECT_NE(R.find("blocker/kelvo.ini"), std::string::npos) << R;
    EXPECT_EQ(I.ReadString("Interface", "AutoloadFile", ""), "a.kvo");
    EXPECT_TRUE(I.NeedUpdate);
    EXPECT_EQ(ReadFile(Dir / "blocker"), "x");
    // Closing the open settings file answers the failure instead of throwing it.
    ASSERT_EQ(OpenIniFile(), "Ok");
    IniFile->WriteString("Interface", "AutoloadFile", "b.kvo");
    fs::remove_all(Dir / "config");
    WriteFile(Dir / "config", "not a folder");
    const std::string Closed = CloseIniFile();
    EXPECT_NE(Closed.find("Cannot write file"), std::string::npos) << Closed;
    EXPECT_EQ(IniFile, nullptr);
}

} // namespace
} // namespace kelvo::test
