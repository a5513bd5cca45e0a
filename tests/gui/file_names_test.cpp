// SPDX-License-Identifier: GPL-3.0-or-later
// File names that are not UTF-8 keep their bytes through Qt: opened from the command line, exported
// under the name given, saved back to the file they came from.
#include <QApplication>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/model/scheme.h"
#include "gui/file_names.h"
#include "gui/main_window.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Runs the real program with these argument bytes; answers its exit code.
int RunKelvo(const std::vector<std::string>& Args) {
    const pid_t Child = ::fork();
    if (Child == 0) {
        std::vector<char*> Argv{const_cast<char*>(KELVO_EXE)};
        for (const std::string& A : Args)
            Argv.push_back(const_cast<char*>(A.c_str()));
        Argv.push_back(nullptr);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(KELVO_EXE, Argv.data());
        ::_exit(127);
    }
    int Status = 0;
    if (Child < 0 || ::waitpid(Child, &Status, 0) != Child) return -1;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

std::string Fixture(const char* Name) {
    std::ifstream In(std::string(KELVO_FIXTURES) + "/" + Name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

} // namespace

class FileNamesTest : public QObject, public TWindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void NamesRoundTripEveryByte_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::newRow("Latin-1") << QByteArray("/tmp/caf\xe9.kvo");
        QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf\xff\xfe");
        QTest::newRow("UTF-8 Cyrillic") << QByteArray("/tmp/схема.kvo");
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xb2\x80z");
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80.kvo");
        QTest::newRow("cut sequence at the end") << QByteArray("x\xd0");
    }
    void NamesRoundTripEveryByte() {
        QFETCH(QByteArray, Bytes);
        const std::string B = Bytes.toStdString();
        QCOMPARE(NameFromQt(NameToQt(B)), B);
        // Valid text is plain text in Qt.
        if (QString::fromUtf8(Bytes).toUtf8() == Bytes) QCOMPARE(NameToQt(B), QString::fromUtf8(Bytes));
    }

    // The real program opens a scheme whose name is not UTF-8 and exports under such a name.
    void TheProgramOpensAndExportsUnderTheGivenBytes() {
        const std::string Folder = Path("").toStdString();
        const std::string Scheme = Folder + "/lab\xff\xfe.kvo", Svg = Folder + "/out\xe9.svg";
        std::ofstream(Scheme, std::ios::binary) << Fixture("good.kvo");
        QCOMPARE(RunKelvo({Scheme, "--export", Svg}), 0);
        QVERIFY(std::filesystem::exists(Svg));
        std::vector<std::string> Names;
        for (const auto& E : std::filesystem::directory_iterator(Folder))
            Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        QCOMPARE(Names, (std::vector<std::string>{"lab\xff\xfe.kvo", "out\xe9.svg"}));
    }

    // Opened through the window, the scheme is saved back to the very same bytes.
    void AnOpenedSchemeIsSavedToItsOwnBytes() {
        StartWindow();
        const std::string File = Path("").toStdString() + "/\xc0\xc1-lab.kvo";
        std::ofstream(File, std::ios::binary) << Fixture("good.kvo");
        F->OpenSchemeFile(File);
        QCOMPARE(F->TheFileName, File);
        QVERIFY(!::kelvo::Scheme.empty());
        SchemeChanged = true;
        TModalScript Script;
        Script.Answer("Да"); // should the save ask before replacing its own file
        QVERIFY(F->FileCommands.DoSaveAction());
        std::vector<std::string> Names;
        for (const auto& E : std::filesystem::directory_iterator(Path("").toStdString()))
            if (E.path().extension() == ".kvo") Names.push_back(E.path().filename().string());
        QCOMPARE(Names, std::vector<std::string>{"\xc0\xc1-lab.kvo"});
    }
};

QTEST_MAIN(FileNamesTest)
#include "file_names_test.moc"
