// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "core/model/scheme.h"
#include "gui/error_message.h"
#include "gui/main_window.h"
#include "support/ini.h"
#include "support/log_files.h"
#include "window_fixture.h"

using namespace kelvo;

class MainWindowTest : public QObject, public kelvo::test::TTestFolder {
    Q_OBJECT

    QStringList Logs(const QString& Folder, const QString& Base) const {
        return QDir(Folder).entryList({Base + " *.log"}, QDir::Files, QDir::Name);
    }

    static QStringList ReadLines(const QString& File) {
        QFile F(File);
        if (!F.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(F.readAll()).split('\n', Qt::SkipEmptyParts);
    }

  private slots:
    void init() {
        OpenFolder();
        test::ResetEditor();
        SetNowFunction([] { return EncodeDateTime(2025, 12, 14, 13, 20, 1, 0); });
    }
    void cleanup() {
        test::ResetEditor();
        CloseFolder();
    }

    void StartsWithCaptionLogAndAutoloadFile() {
        WriteText("kelvo.ini", "[Interface]\nAutoloadFile=/home/u/адder.kvo\n");
        Scheme.clear();
        Mode = Simulate;
        test::TTestWindow F;
        QSignalSpy Started(&F, &TMainForm::StartedUp);
        // The named file does not exist: its load error comes in the error window at activation.
        QString LoadError;
        test::TModalScript Script;
        Script.Acknowledge(&LoadError);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QTRY_VERIFY(F.ProgramStarted);
        QTRY_VERIFY(Script.Done());
        QCOMPARE(Script.Seen.size(), 1);
        QVERIFY2(LoadError.contains("/home/u/адder.kvo"), qPrintable(LoadError));
        QCOMPARE(Started.count(), 1);
        QCOMPARE(F.windowTitle(), QString("Kelvo"));
        QVERIFY(!F.StartupFailed());
        QCOMPARE(F.AutoloadFile, std::string("/home/u/адder.kvo"));
        QCOMPARE(Mode, Design);
        QVERIFY(!SchemeChanged);
        // The settings file is read once and closed again, unchanged.
        QVERIFY(IniFile == nullptr);
        QCOMPARE(ReadLines(Path("kelvo.ini")).size(), 2);
        QVERIFY(LogFileCreated);
        QCOMPARE(QString::fromStdString(LogFilePath), Path("kelvo 20251214 132001.log"));
        const QStringList Log = ReadLines(Path("kelvo 20251214 132001.log"));
        QCOMPARE(Log.size(), 2);
        QCOMPARE(Log[0], QString("Date       Time:         Thread: Level: Message"));
        QVERIFY2(Log[1].contains("!!!Error!!! File /home/u/адder.kvo not found"), qPrintable(Log[1]));
        // A second show (after hiding) does not run the start-up again.
        F.hide();
        F.show();
        QCOMPARE(Started.count(), 1);
        QVERIFY(F.close());
        QVERIFY(!F.isVisible());
    }

    void MissingSettingsCreateNothingBesideTheLog() {
        test::TTestWindow F;
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QVERIFY(F.AutoloadFile.empty());
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{"kelvo 20251214 132001.log"});
        F.close();
    }

    void SetFileNameShowsTheFileInTheCaption() {
        test::TTestWindow F;
        F.SetFileName("/tmp/a.kvo");
        QCOMPARE(F.windowTitle(), QString("/tmp/a.kvo - Kelvo"));
        QCOMPARE(F.TheFileName, std::string("/tmp/a.kvo"));
        F.SetFileName("");
        QCOMPARE(F.windowTitle(), QString("Kelvo"));
    }

    void StartupFailureShowsItsMessageAndCloses_data() {
        QTest::addColumn<bool>("SettingsAlreadyOpen");
        QTest::addColumn<QString>("Expected"); // the message, or a part of it
        QTest::newRow("settings file already open") << true << QString("Ini-file already opened");
        QTest::newRow("log path cannot be created") << false << QString("blocker/sub/run ");
    }

    void StartupFailureShowsItsMessageAndCloses() {
        QFETCH(bool, SettingsAlreadyOpen);
        QFETCH(QString, Expected);
        WriteText("blocker", "a file, not a folder");
        WriteText("kelvo.ini", "[Logging]\nLogFilePath=" + Path("blocker/sub/run.log").toStdString() + "\n");
        if (SettingsAlreadyOpen) QCOMPARE(OpenIniFile(), std::string("Ok"));
        QString Shown;
        bool Answered = false;
        test::WhenModal([&](QDialog* D) {
            auto* Box = qobject_cast<QMessageBox*>(D);
            if (!Box || !Box->button(QMessageBox::Ok)) return;
            Shown = Box->text();
            Answered = true;
            Box->button(QMessageBox::Ok)->click();
        });
        test::TTestWindow F;
        F.show();
        QVERIFY(Answered);
        QVERIFY(F.StartupFailed());
        if (SettingsAlreadyOpen)
            QCOMPARE(Shown, Expected);
        else
            QVERIFY2(Shown.contains(Path(Expected)), qPrintable(Shown));
        QCOMPARE(QString::fromStdString(F.StartupError()), Shown);
        // The window closes from the event loop and, being the last one, ends the program.
        bool TimedOut = false;
        QTimer Guard;
        Guard.setSingleShot(true);
        QObject::connect(&Guard, &QTimer::timeout, [&] {
            TimedOut = true;
            QCoreApplication::quit();
        });
        Guard.start(10000);
        QCoreApplication::exec();
        QVERIFY(!TimedOut);
        QVERIFY(!F.isVisible());
        QVERIFY(IniFile == nullptr);
        QVERIFY(!LogFileCreated);
        QVERIFY(Logs(Dir->path(), "kelvo").isEmpty());
    }

    // The real program, started in a folder of its own on the offscreen platform.
    void ProgramStartsLogsAndEndsCleanly() {
        const QString Exe = Path("kelvo");
        QVERIFY(QFile::copy(KELVO_EXE, Exe));
        WriteText("kelvo.ini", "[Logging]\nLogLevel=5\n");
        QProcess P;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        P.setProcessEnvironment(Env);
        P.start(Exe, {"--screenshot", Path("shot.png")});
        QVERIFY(P.waitForFinished(30000));
        QCOMPARE(P.exitStatus(), QProcess::NormalExit);
        QCOMPARE(P.exitCode(), 0);
        QImage Shot(Path("shot.png"));
        QCOMPARE(Shot.size(), QSize(800, 581));
        const QStringList Found = Logs(Dir->path(), "kelvo");
        QCOMPARE(Found.size(), 1);
        const QStringList Lines = ReadLines(Path(Found[0]));
        QVERIFY(Lines.size() >= 3);
        QCOMPARE(Lines[0], QString("Date       Time:         Thread: Level: Message"));
        // The settings file's own traces reach a detailed log.
        QVERIFY2(Lines.join('\n').contains("TMemIni.ReadString " + Path("kelvo.ini") +
                                           ": Interface: AutoloadFile starting"),
                 qPrintable(Lines.join('\n')));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
