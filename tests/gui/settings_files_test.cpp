// SPDX-License-Identifier: GPL-3.0-or-later
// Settings that cannot be written, through the real window: a settings folder under a file, on a
// read-only mount and on a full disk (the mounts in a private mount namespace of this test). The
// editor keeps the settings in memory, warns once and goes on; a failure thrown out of any event
// handler is reported instead of ending the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <sched.h>
#include <sys/mount.h>

#include "core/model/scheme.h"
#include "gui/guarded_application.h"
#include "gui/main_window.h"
#include "support/log_files.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

bool PrivateMounts = false;

// Fills the file system at Dir until a write fails.
void Fill(const QString& Dir) {
    std::ofstream F((Dir + "/filler").toStdString(), std::ios::binary);
    const std::string Block(4096, 'f');
    for (int I = 0; I < 100000 && F; ++I)
        F.write(Block.data(), static_cast<std::streamsize>(Block.size())).flush();
}

} // namespace

class SettingsFilesTest : public QObject, public TWindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() {
        EndTest();
        qunsetenv("XDG_CONFIG_HOME");
    }

    void SettingsThatCannotBeWrittenStayInMemoryWithOneWarning_data() {
        QTest::addColumn<QString>("How");
        QTest::newRow("folder under a file") << "under a file";
        QTest::newRow("read-only mount") << "read-only";
        QTest::newRow("full disk") << "full";
    }
    void SettingsThatCannotBeWrittenStayInMemoryWithOneWarning() {
        QFETCH(QString, How);
        QString Config = Path("config");
        QDir().mkpath(Config);
        if (How == "under a file") {
            WriteText("config/file", "x");
            Config += "/file";
        } else {
            if (!PrivateMounts) QSKIP("no private mount namespace here");
            QVERIFY(::mount("kelvo-test", Config.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0);
            if (How == "read-only")
                QVERIFY(::mount(nullptr, Config.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                                nullptr) == 0);
            else
                Fill(Config);
        }
        qputenv("XDG_CONFIG_HOME", Config.toUtf8());
        StartWindow();
        TModalScript Script;
        QString Said;
        Script.Acknowledge(&Said);
        const QString Scheme1 = QStringLiteral(KELVO_FIXTURES "/good.kvo");
        const QString Scheme2 = QStringLiteral(KELVO_FIXTURES "/feedback.kvo");
        QVERIFY(F->FileCommands.OpenFile(Scheme1));
        QTRY_VERIFY(Script.Seen.size() == 1);
        QVERIFY2(Said.contains("Не удалось сохранить настройки"), qPrintable(Said));
        QVERIFY2(Said.contains("kelvo.ini"), qPrintable(Said));
        // The work goes on: the scheme is open and the list is kept in memory.
        QVERIFY(!Scheme.empty());
        QCOMPARE(F->RecentFiles().size(), 1);
        QVERIFY(F->RecentFiles().first().endsWith("good.kvo"));
        // One warning a session: a second open says nothing more.
        QVERIFY(F->FileCommands.OpenFile(Scheme2));
        QTest::qWait(50);
        QCOMPARE(Script.Seen.size(), 1);
        QCOMPARE(F->RecentFiles().size(), 2);
        QVERIFY(!QFile::exists(Config + "/kelvo/kelvo.ini"));
        CloseWindow();
        // Logged as well.
        bool Logged = false;
        for (const QFileInfo& L : QDir(Dir->path()).entryInfoList({"*.log"}, QDir::Files))
            Logged = Logged || ReadFile(L.absoluteFilePath()).contains("Settings not written");
        QVERIFY(Logged);
        if (How != "under a file") QVERIFY(::umount(Config.toLocal8Bit().constData()) == 0);
    }

    // A failure that a handler does not catch is shown, and the program goes on.
    void AFailureOutOfAnEventHandlerIsReportedAndTheProgramGoesOn() {
        StartWindow();
        TModalScript Script;
        QString Said;
        Script.Acknowledge(&Said);
        QTimer::singleShot(0, F, [] { throw std::runtime_error("broken handler"); });
        QTRY_VERIFY(Script.Seen.size() == 1);
        QVERIFY2(Said.contains("broken handler"), qPrintable(Said));
        auto* App = static_cast<TGuardedApplication*>(QCoreApplication::instance());
        QCOMPARE(App->CaughtFailures(), 1);
        QVERIFY(F->isVisible());
    }
};

int main(int argc, char** argv) {
    // Before any thread exists: mounts made later are seen by this process alone.
    PrivateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    TGuardedApplication App(argc, argv);
    SettingsFilesTest T;
    return QTest::qExec(&T, argc, argv);
}

#include "settings_files_test.moc"
