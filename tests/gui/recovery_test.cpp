// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave and recovery: an editor with unsaved work is killed; the next start offers the work back.
// The killed editor is this test program run again as a child ("--editor DIR"): it opens the real
// main window, places a gate with a real click on the palette and waits to be killed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "gui/main_window.h"
#include "gui/recovery.h"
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
    test::TTestWindow F;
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
            auto* List = W->findChild<QListWidget*>("RecoveryList");
            QVERIFY(List);
            QCOMPARE(List->count(), 1);
            QVERIFY2(List->item(0)->text().contains("схема без имени"), qPrintable(List->item(0)->text()));
            for (QPushButton* B : W->findChildren<QPushButton*>())
                if (B->text() == "Восстановить") return B->click();
        });
        {
            test::TTestWindow F;
            F.show();
            QVERIFY(QTest::qWaitForWindowExposed(&F));
            F.FormActivate();
            QVERIFY(Script.Done());
            QCOMPARE(Script.Seen, QStringList{"RecoveryBox"});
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
            test::TTestWindow F;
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

    // Every leftover is offered with its time, size and file; only what is restored or deleted
    // goes, a file that does not load is set aside as .bad, and the restored scheme takes its file
    // back. Names whose number is no process id are offered too; other names are not ours.
    void EveryLeftoverIsOfferedAndOnlyWhatIsChosenGoes() {
        const QString Folder = Dir->filePath("state/kelvo");
        QVERIFY(QDir().mkpath(Folder));
        std::vector<qint64> Dead;
        for (int I = 0; I < 2; ++I) {
            const pid_t P = ::fork();
            if (P == 0) ::_exit(0);
            ::waitpid(P, nullptr, 0);
            Dead.push_back(P);
        }
        const std::string Good = "Kelvo\r\n2.0\r\n1\r\nNot \"g\": x=1; y=2; Inputs:(\"\", 0, -1, -1); "
                                 "Outputs:(\"\", 0, -1, -1)\r\n";
        const QString Lab = Dir->filePath("lab.kvo");
        std::ofstream(Lab.toStdString()) << Good;
        struct TLeft {
            QString Name;
            std::string Text;
            int AgeSeconds;
        };
        const TLeft Made[] = {
            {QString("recovery-%1.kvo").arg(Dead[0]), Good, 300},     // belongs to lab.kvo
            {QString("recovery-%1.kvo").arg(Dead[1]), "garbage", 10}, // newest, does not load
            {"recovery-4294967295.kvo", Good, 200},
            {"recovery-99999999999.kvo", Good, 100},
        };
        for (const TLeft& L : Made) {
            std::ofstream((Folder + "/" + L.Name).toStdString(), std::ios::binary) << L.Text;
            QFile F(Folder + "/" + L.Name);
            QVERIFY(F.open(QIODevice::ReadWrite));
            QVERIFY(F.setFileTime(QDateTime::currentDateTime().addSecs(-L.AgeSeconds),
                                  QFileDevice::FileModificationTime));
        }
        QCOMPARE(QString::fromStdString(WriteRecoveryInfo(Folder + "/" + Made[0].Name, Lab, StampOf(Lab))),
                 QString("Ok"));
        for (const char* NotOurs : {"recovery-+5.kvo", "recovery-12a.kvo", "recovery-.kvo"})
            std::ofstream((Folder + "/" + NotOurs).toStdString()) << Good;

        TModalScript Script;
        QStringList Rows;
        QString LoadError;
        Script.Then([&](QWidget* W) {
            auto* List = W->findChild<QListWidget*>("RecoveryList");
            for (int I = 0; I < List->count(); ++I)
                Rows << List->item(I)->text();
            // The garbage one (newest, first): restoring it fails, it is set aside. Queued: the
            // error window it opens is answered by the next step of the script.
            List->setCurrentRow(0);
            QMetaObject::invokeMethod(W->findChild<QPushButton*>("RecoveryRestore"), "click",
                                      Qt::QueuedConnection);
        });
        Script.Acknowledge(&LoadError);
        Script.Then([&](QWidget* W) {
            auto* List = W->findChild<QListWidget*>("RecoveryList");
            QCOMPARE(List->count(), 3);
            // Declined: recovery-99999999999 (now first) is deleted.
            List->setCurrentRow(0);
            W->findChild<QPushButton*>("RecoveryDelete")->click();
            QCOMPARE(List->count(), 2);
            // The one of lab.kvo, now the last row, is restored.
            List->setCurrentRow(1);
            W->findChild<QPushButton*>("RecoveryRestore")->click();
        });
        test::TTestWindow F;
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        F.FormActivate();
        QVERIFY(Script.Done());
        QCOMPARE(Rows.size(), 4);
        QVERIFY2(Rows[0].contains("7 Б: схема без имени"), qPrintable(Rows[0]));
        QVERIFY2(Rows[3].contains("схема файла " + Lab), qPrintable(Rows[3]));
        QVERIFY(!Rows[3].contains("изменён"));
        QVERIFY2(LoadError.contains(Folder + "/" + Made[1].Name + ".bad"), qPrintable(LoadError));
        // Restored under its own file name, still to be saved there.
        QCOMPARE(QString::fromStdString(F.TheFileName), Lab);
        QVERIFY(SchemeChanged);
        QCOMPARE(F.windowTitle(), "*" + Lab + " - Kelvo");
        QCOMPARE(Scheme.size(), size_t(1));
        QStringList Expected{Made[2].Name,    Made[1].Name + ".bad", "recovery-+5.kvo",
                             "recovery-.kvo", "recovery-12a.kvo",    F.RecoveryFile().section('/', -1)};
        QStringList Now = QDir(Folder).entryList({"recovery-*.kvo", "recovery-*.bad"}, QDir::Files);
        Expected.sort();
        Now.sort();
        QCOMPARE(Now, Expected);
        // Save writes it back to its own file at once: that file did not change on disk meanwhile.
        TModalScript Save;
        QVERIFY(F.FileCommands.DoSaveAction());
        QCOMPARE(Save.Seen, QStringList());
        QVERIFY(!SchemeChanged);
        QCOMPARE(F.windowTitle(), Lab + " - Kelvo");
        SchemeChanged = false;
    }

    // "Позже" keeps every leftover; a file that changed on disk since is said so.
    void LaterKeepsEverythingAndAChangedFileIsSaid() {
        const QString Folder = Dir->filePath("state/kelvo");
        QVERIFY(QDir().mkpath(Folder));
        const QString Lab = Dir->filePath("lab.kvo"), Left = Folder + "/recovery-999999999.kvo";
        std::ofstream(Lab.toStdString()) << "old";
        std::ofstream(Left.toStdString()) << "Kelvo\r\n2.0\r\n0\r\n";
        QCOMPARE(QString::fromStdString(WriteRecoveryInfo(Left, Lab, StampOf(Lab))), QString("Ok"));
        std::ofstream(Lab.toStdString()) << "changed since";
        TModalScript Script;
        QString Row;
        Script.Then([&](QWidget* W) {
            Row = W->findChild<QListWidget*>("RecoveryList")->item(0)->text();
            W->findChild<QPushButton*>("RecoveryLater")->click();
        });
        test::TTestWindow F;
        F.show();
        F.FormActivate();
        QVERIFY(Script.Done());
        QVERIFY2(Row.contains("файл изменён на диске после этого"), qPrintable(Row));
        QVERIFY(QFile::exists(Left));
        QVERIFY(QFile::exists(RecoveryInfoFile(Left)));
        QVERIFY(Scheme.empty());
    }

    // Autosave of a scheme opened from a file records that file beside the recovery file.
    void TheRecoveryFileRecordsTheSchemesFile() {
        const QString Lab = Dir->filePath("lab.kvo");
        std::ofstream(Lab.toStdString(), std::ios::binary) << "Kelvo\r\n2.0\r\n0\r\n";
        test::TTestWindow F;
        F.show();
        F.FormActivate();
        QVERIFY(F.FileCommands.OpenFile(Lab));
        QTest::mouseClick(F.findChild<QPushButton*>("NotButton"), Qt::LeftButton);
        QTest::mouseClick(F.SchemePanel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        F.AutosaveTimerTimer();
        // As the next start reads it, once this run is gone: its file renamed to a dead process's.
        const QString Dead = Dir->filePath("state/kelvo/recovery-999999999.kvo");
        QVERIFY(QFile::rename(F.RecoveryFile(), Dead));
        QVERIFY(QFile::rename(RecoveryInfoFile(F.RecoveryFile()), RecoveryInfoFile(Dead)));
        const std::vector<TRecoveryEntry> Seen = LeftoverRecoveryFiles(Dir->filePath("state/kelvo"), -1);
        QCOMPARE(Seen.size(), size_t(1));
        QCOMPARE(Seen[0].SchemeFile, Lab);
        QVERIFY(!Seen[0].SchemeFileChanged);
        SchemeChanged = false;
    }

    // A save takes the recovery file away, and a recovery file is never the scheme's own file.
    void SavingRemovesTheRecoveryFile() {
        const QString State = Dir->filePath("state");
        test::TTestWindow F;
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
