// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave and recovery: an editor with unsaved work is killed; the next start offers the work back.
// The killed editor is this test program run again as a child ("--editor DIR"): it opens the real
// main window, places a gate with a real click on the palette and waits to be killed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/elements/gates.h"
#include "core/scheme.h"
#include "gui/main_window.h"
#include "support/log_files.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

QStringList RecoveryFiles(const QString& State) {
    return QDir(State + "/kelvo").entryList({"recovery-*.kvo"}, QDir::Files);
}

// The child: a real editor window that autosaves every 0.01 minutes.
int RunEditor(int argc, char** argv, const QString& DirPath) {
    QApplication App(argc, argv);
    SetExecutablePath((DirPath + "/kelvo").toStdString());
    TMainForm F;
    F.show();
    F.FormActivate();
    // Each palette element is placed by a click on the view.
    QTest::mouseClick(F.findChild<QPushButton*>("NotButton"), Qt::LeftButton);
    QTest::mouseClick(F.SchemePanel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseClick(F.findChild<QPushButton*>("AndButton"), Qt::LeftButton);
    QTest::mouseClick(F.SchemePanel, Qt::LeftButton, Qt::NoModifier, QPoint(90, 30));
    std::printf("placed %zu\n", Scheme.size());
    std::fflush(stdout);
    return App.exec();
}

} // namespace

class RecoveryTest : public QObject, public TTestFolder {
    Q_OBJECT

  private slots:
    void init() {
        OpenFolder();
        qputenv("XDG_STATE_HOME", Path("state").toUtf8());
        WriteText("kelvo.ini", "[Interface]\nAutosaveMinutes=0,01\n");
        ResetEditor();
    }
    void cleanup() {
        ResetEditor();
        CloseFolder();
    }

    void KilledEditorsWorkIsOfferedAtTheNextStart() {
        const QString State = Dir->filePath("state");
        QProcess Child;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert("XDG_STATE_HOME", State);
        Child.setProcessEnvironment(Env);
        Child.start(QCoreApplication::applicationFilePath(), {"--editor", Dir->path()});
        QVERIFY(Child.waitForStarted());
        QVERIFY(Child.waitForReadyRead(20000));
        QCOMPARE(Child.readLine().trimmed(), QByteArray("placed 2"));
        // The autosave (0.6 s) writes the changed scheme to the state folder, not anywhere else.
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles(State).size(), 1, 10000);
        const QString Recovery = RecoveryFiles(State).first();
        QCOMPARE(Recovery, QString("recovery-%1.kvo").arg(Child.processId()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile(State + "/kelvo/" + Recovery).size() > 0, 5000);
        ::kill(static_cast<pid_t>(Child.processId()), SIGKILL);
        QVERIFY(Child.waitForFinished(10000));
        QCOMPARE(Child.exitStatus(), QProcess::CrashExit);

        // The next start offers the work; Yes brings it back as an unsaved scheme.
        TModalScript Script;
        QWidget* AskedOver = nullptr;
        Script.Then([&](QWidget* W) {
            AskedOver = W->parentWidget();
            for (QPushButton* B : W->findChildren<QPushButton*>())
                if (B->text() == "Да") return B->click();
        });
        {
            TMainForm F;
            F.show();
            QVERIFY(QTest::qWaitForWindowExposed(&F));
            F.FormActivate();
            QVERIFY(Script.Done());
            QCOMPARE(Script.Seen, QStringList{"Восстановление|Восстановить несохранённую схему?"});
            // Over the main window, so that it cannot hide behind it.
            QCOMPARE(AskedOver, static_cast<QWidget*>(&F));
            QCOMPARE(Scheme.size(), size_t(2));
            QVERIFY(dynamic_cast<TNot*>(Scheme[0].get()));
            QVERIFY(dynamic_cast<TAnd*>(Scheme[1].get()));
            QVERIFY(SchemeChanged);
            QCOMPARE(F.windowTitle(), QString("*Kelvo"));
            // The killed run's file is gone; this run keeps its own until it ends normally.
            QCOMPARE(RecoveryFiles(State), QStringList{F.RecoveryFile().section('/', -1)});
            Script.Answer("Нет"); // do not save
            QVERIFY(F.close());
            QVERIFY(Script.Done());
            QVERIFY(RecoveryFiles(State).isEmpty());
        }
        // Nothing left: the start after a normal end asks nothing.
        ResetEditor();
        {
            TModalScript Quiet;
            TMainForm F;
            F.show();
            F.FormActivate();
            QVERIFY(Quiet.Seen.isEmpty());
            QVERIFY(Scheme.empty());
        }
    }

    // A run nobody answers (the real program's screenshot mode) leaves a recovery file alone.
    void TheScreenshotModeAsksNothingAndKeepsTheFile() {
        const QString Folder = Dir->filePath("state/kelvo");
        QVERIFY(QDir().mkpath(Folder));
        // Left by a process that no longer runs (no pid is that large).
        const QString Left = Folder + "/recovery-999999999.kvo";
        std::ofstream(Left.toStdString()) << "Kelvo\r\n2.0\r\n0\r\n";
        QProcess P;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert("XDG_STATE_HOME", Dir->filePath("state"));
        P.setProcessEnvironment(Env);
        P.start(KELVO_EXE, {"--screenshot", Dir->filePath("shot.png")});
        QVERIFY(P.waitForFinished(30000));
        QCOMPARE(P.exitCode(), 0);
        QVERIFY(QFile::exists(Left));
    }

    // A save takes the recovery file away, and a recovery file is never the scheme's own file.
    void SavingRemovesTheRecoveryFile() {
        const QString State = Dir->filePath("state");
        TMainForm F;
        F.show();
        F.FormActivate();
        QTest::mouseClick(F.findChild<QPushButton*>("NotButton"), Qt::LeftButton);
        QTest::mouseClick(F.SchemePanel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        F.AutosaveTimerTimer();
        QCOMPARE(RecoveryFiles(State).size(), 1);
        QVERIFY(F.TheFileName.empty());
        const QString File = Dir->filePath("mine.kvo");
        F.FileCommands.ChooseSaveFile = [File] { return File; };
        QVERIFY(F.FileCommands.DoSaveAsAction());
        QVERIFY(RecoveryFiles(State).isEmpty());
        // Unchanged: the autosave writes nothing.
        F.AutosaveTimerTimer();
        QVERIFY(RecoveryFiles(State).isEmpty());
        QVERIFY(QFile::exists(File));
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--editor") == 0)
        return RunEditor(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication App(argc, argv);
    RecoveryTest T;
    return QTest::qExec(&T, argc, argv);
}

#include "recovery_test.moc"
