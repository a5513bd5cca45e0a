// SPDX-License-Identifier: GPL-3.0-or-later
// The real editor started for a screenshot or for its usage text: it never waits for anyone,
// reports every error on standard error and in the log, and answers with its exit code.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

class BatchModeTest : public QObject {
    Q_OBJECT

    QTemporaryDir* Dir = nullptr;
    QString Path(const QString& Name) const { return Dir->filePath(Name); }

    struct TRun {
        bool Finished = false;
        int Code = -1;
        QString Out, Err;
    };
    // Runs a copy of the program in the test's folder (its settings file lives beside it).
    TRun Run(const QStringList& Args, bool WithDisplay = true) {
        QProcess P;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.remove("DISPLAY");
        Env.remove("WAYLAND_DISPLAY");
        if (WithDisplay)
            Env.insert("QT_QPA_PLATFORM", "offscreen");
        else
            Env.remove("QT_QPA_PLATFORM");
        P.setProcessEnvironment(Env);
        P.setWorkingDirectory(Dir->path());
        P.start(Path("kelvo"), Args);
        TRun R;
        R.Finished = P.waitForFinished(30000);
        if (!R.Finished) {
            P.kill();
            P.waitForFinished();
        }
        R.Code = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
        R.Out = QString::fromUtf8(P.readAllStandardOutput());
        R.Err = QString::fromUtf8(P.readAllStandardError());
        return R;
    }
    static QByteArray ReadAll(const QString& File) {
        QFile F(File);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    QString LogText() const {
        QString All;
        for (const QString& F : QDir(Dir->path()).entryList({"kelvo*.log"}, QDir::Files)) {
            QFile L(Path(F));
            if (L.open(QIODevice::ReadOnly)) All += QString::fromUtf8(L.readAll());
        }
        return All;
    }

  private slots:
    void init() {
        Dir = new QTemporaryDir;
        QVERIFY(Dir->isValid());
        QVERIFY(QFile::copy(KELVO_EXE, Path("kelvo")));
    }
    void cleanup() {
        delete Dir;
        Dir = nullptr;
    }

    void HelpNeedsNoDisplay() {
        for (const char* A : {"--help", "-h"}) {
            const TRun R = Run({A, "whatever.kvo"}, false);
            QVERIFY(R.Finished);
            QCOMPARE(R.Code, 0);
            QVERIFY2(R.Out.startsWith("Usage: kelvo [--screenshot IMAGE.png] [FILE.kvo]"), qPrintable(R.Out));
            QVERIFY(R.Out.contains("--help"));
        }
        const TRun V = Run({"--version"}, false);
        QCOMPARE(V.Code, 0);
        QVERIFY2(V.Out.startsWith(QString("kelvo (Kelvo) %1\nLicense GPL-3.0-or-later").arg(KELVO_VERSION_4)),
                 qPrintable(V.Out));
    }

    // A bad command line: one message and exit code 1, still without a display.
    void BadCommandLineNeedsNoDisplay_data() {
        QTest::addColumn<QStringList>("Args");
        QTest::addColumn<QString>("Message");
        QTest::newRow("unknown option")
            << QStringList{"--no-such-option"} << "Unknown option 'no-such-option'.";
        QTest::newRow("missing value")
            << QStringList{"x.kvo", "--screenshot"} << "Missing value after '--screenshot'.";
        QTest::newRow("empty value") << QStringList{"x.kvo", "--export="} << "--export needs a file name";
        QTest::newRow("two files") << QStringList{"a.kvo", "b.kvo"} << "more than one scheme file given";
        QTest::newRow("given twice") << QStringList{"--screenshot=a.png", "--screenshot", "b.png"}
                                     << "--screenshot is given more than once";
    }
    void BadCommandLineNeedsNoDisplay() {
        QFETCH(QStringList, Args);
        QFETCH(QString, Message);
        const TRun Bad = Run(Args, false);
        QCOMPARE(Bad.Code, 1);
        QCOMPARE(Bad.Out, QString());
        QCOMPARE(Bad.Err, "kelvo: " + Message + "\n(kelvo --help shows the usage)\n");
    }

    // Both forms of a value, and Qt's own options left to Qt.
    void ValueAfterEqualsAndQtOptions() {
        const TRun R = Run({"-style", "fusion", "--screenshot=" + Path("shot.png")});
        QCOMPARE(R.Code, 0);
        QVERIFY(QImage(Path("shot.png")).width() > 0);
    }

    // The usage text and the version that cannot be written are no success.
    void HelpThatCannotBeWrittenFails() {
        if (!QFile::exists("/dev/full")) QSKIP("no /dev/full here");
        for (const char* A : {"--help", "--version"}) {
            QProcess P;
            P.setStandardOutputFile("/dev/full");
            P.start(Path("kelvo"), {A});
            QVERIFY(P.waitForFinished(30000));
            QCOMPARE(P.exitCode(), 1);
            QVERIFY2(QString::fromUtf8(P.readAllStandardError()).contains("cannot write to standard output"),
                     A);
        }
    }

    // With no display and no platform named, the batch switches draw off screen by themselves.
    void BatchSwitchesNeedNoDisplay() {
        const QString Good = QString(KELVO_FIXTURES) + "/good.kvo";
        const TRun Export = Run({Good, "--export", Path("out.svg")}, false);
        QVERIFY2(Export.Finished, "the program waited");
        QCOMPARE(Export.Code, 0);
        QVERIFY2(ReadAll(Path("out.svg")).contains("<svg"), qPrintable(Export.Err));
        const TRun Shot = Run({Good, "--screenshot", Path("shot.png")}, false);
        QVERIFY2(Shot.Finished, "the program waited");
        QCOMPARE(Shot.Code, 0);
        QVERIFY2(!QImage(Path("shot.png")).isNull(), qPrintable(Shot.Err));
    }

    // Each failure that used to open a modal box (and leave the screenshot run waiting for ever)
    // ends the run with exit code 1 and the message on standard error and, where there is one,
    // in the log.
    void ScreenshotNeverWaitsOnABox_data() {
        QTest::addColumn<QString>("Settings");
        QTest::addColumn<QStringList>("Args");
        QTest::addColumn<int>("Code");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<bool>("Logged");
        const QString Log = "[Logging]\nLogLevel=1\n";
        QTest::newRow("scheme file missing")
            << Log << QStringList{"no_such.kvo"} << 1 << "Ошибка загрузки схемы из файла no_such.kvo" << true;
        QTest::newRow("scheme file bad") << Log << QStringList{QString(KELVO_FIXTURES) + "/bad_record.kvo"}
                                         << 1 << "param is invalid" << true;
        QTest::newRow("autoload fails") << Log + "[Interface]\nAutoloadFile=/no/such/autoload.kvo\n"
                                        << QStringList{} << 1 << "/no/such/autoload.kvo" << true;
        QTest::newRow("log file cannot be created") << "[Logging]\nLogLevel=5\nLogFilePath=/proc/kelvo.log\n"
                                                    << QStringList{} << 1 << "Cannot create file" << false;
        QTest::newRow("good file") << Log << QStringList{QString(KELVO_FIXTURES) + "/good.kvo"} << 0 << ""
                                   << false;
        // Sizes a net cannot have are refused at load; huge and far-out elements paint.
        QTest::newRow("net of NaN width") << Log << QStringList{QString(KELVO_FIXTURES) + "/nan_net.kvo"} << 1
                                          << "Bad width value (not a finite number) in NaN" << true;
        QTest::newRow("huge elements")
            << Log << QStringList{QString(KELVO_FIXTURES) + "/huge_elements.kvo"} << 0 << "" << false;
        // A wire feeding a wire used to send the editor into endless recursion right after loading.
        QTest::newRow("wire feeds wire")
            << Log << QStringList{QString(KELVO_FIXTURES) + "/wire_feeds_wire.kvo"} << 0 << "" << false;
    }
    void ScreenshotNeverWaitsOnABox() {
        QFETCH(QString, Settings);
        QFETCH(QStringList, Args);
        QFETCH(int, Code);
        QFETCH(QString, Message);
        QFETCH(bool, Logged);
        std::ofstream(Path("kelvo.ini").toStdString()) << Settings.toStdString();
        const TRun R = Run(Args + QStringList{"--screenshot", Path("shot.png")});
        QVERIFY2(R.Finished, "the program waited");
        QCOMPARE(R.Code, Code);
        if (Message.isEmpty()) {
            QVERIFY2(!R.Err.contains("kelvo: "), qPrintable(R.Err));
            QVERIFY(!QImage(Path("shot.png")).isNull());
            return;
        }
        QVERIFY2(R.Err.contains(Message), qPrintable(R.Err));
        if (Logged) {
            const QString L = LogText();
            QVERIFY2(L.contains("!!!Error!!!") && L.contains(Message), qPrintable(L));
        }
    }
};

QTEST_GUILESS_MAIN(BatchModeTest)
#include "batch_mode_test.moc"
