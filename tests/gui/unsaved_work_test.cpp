// Work is never lost without a question: what changes the scheme marks it changed and is one undo
// step, what only shows it does not, and saving says before it overwrites what it should not.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>

#include "core/command_stack.h"
#include "core/elements/neural_net.h"
#include "core/scheme.h"
#include "gui/main_window.h"
#include "gui/training_form.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

int32_t FirstNet() {
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) return static_cast<int32_t>(I);
    return -1;
}

} // namespace

class UnsavedWorkTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // A key to the main window, made active first: short-cuts go only to the active window.
    void KeyClick(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QApplication::setActiveWindow(F);
        QTest::keyClick(F, K, M);
    }
    // A copy of an example in the test's folder.
    QString Example(const QString& Name) {
        const QString Copy = Path(Name);
        QFile::remove(Copy);
        if (!QFile::copy(QString(KELVO_EXAMPLES) + "/" + Name, Copy)) qWarning("cannot copy %s", qPrintable(Name));
        QFile::setPermissions(Copy, QFile::ReadOwner | QFile::WriteOwner);
        return Copy;
    }

  private slots:
    void init() {
        StartTest();
        qputenv("XDG_STATE_HOME", Path("state").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        PlainMouseEvents = true;
    }
    void cleanup() { EndTest(); }

    // Training a net from its context menu writes weights, biases and the standardisation into
    // the scheme: the caption shows it changed, quitting asks, and undo takes the run back whole.
    void TrainingMarksTheSchemeChanged_data() {
        QTest::addColumn<QString>("Name");
        QTest::newRow("xor") << "xor_net";
        QTest::newRow("digits") << "digits";
    }
    void TrainingMarksTheSchemeChanged() {
        QFETCH(QString, Name);
        StartWindow();
        const QString File = Example(Name + ".kvo");
        F->OpenSchemeFile(File.toStdString());
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
        const std::string Before = SchemeText();
        const int32_t Net = FirstNet();
        QVERIFY(Net >= 0);
        TTrainingForm* T = F->TrainingForm;
        T->AskOpenFileName = [Name] { return QString(KELVO_EXAMPLES) + "/" + Name + ".csv"; };
        TModalScript Script;
        Script.Then([T](QWidget* W) {
            QCOMPARE(W, T);
            T->OpenAction->trigger();
            T->EpochsEdit->setValue(2);
            T->MiniBatchSizeEdit->setValue(10);
            QTimer::singleShot(0, T->StartBtn, [T] { T->StartBtn->click(); });
        });
        // The run processes events, its window staying the modal one: its closing message is
        // waited for, acknowledged, and the window closed.
        QTimer Finish;
        QObject::connect(&Finish, &QTimer::timeout, [&] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box || Box->objectName() != "TrainingFinishedBox") return;
            Finish.stop();
            Box->buttons().first()->click();
            QTimer::singleShot(0, T, [T] { T->close(); });
        });
        Finish.start(5);
        SelectedItem = Net;
        F->TrainSelectedNetworkAction->trigger();
        QVERIFY(Script.Done());
        QVERIFY(!Finish.isActive());
        QVERIFY(SchemeText() != Before);
        QVERIFY(SchemeChanged);
        QCOMPARE(F->windowTitle(), "*" + File + " - Kelvo");
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()), QString("обучение нейросети"));
        // Quitting asks; Cancel keeps the window.
        Script.Answer("Отмена");
        KeyClick(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QVERIFY(F->isVisible());
        QCOMPARE(Script.Seen.last(), QString("Предупреждение|Сохранить изменения в схеме?"));
        // One undo step takes the whole run back, to the file as it was opened.
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
        QVERIFY(!SchemeChanged);
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
    }

    // The training window's weight command changes the scheme: the main window's caption says so
    // at once, and undo takes it back.
    void WeightCommandMarksTheSchemeChanged() {
        StartWindow();
        const QString File = Example("xor_net.kvo");
        F->OpenSchemeFile(File.toStdString());
        const std::string Before = SchemeText();
        QString Caption;
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            auto* T = qobject_cast<TTrainingForm*>(W);
            QVERIFY(T);
            T->SetConnectorsTo1Action->trigger();
            Caption = F->windowTitle();
            T->close();
        });
        SelectedItem = FirstNet();
        F->TrainSelectedNetworkAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(Caption, "*" + File + " - Kelvo");
        QVERIFY(SchemeText() != Before);
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()), QString("установить веса связей в 1"));
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
    }

    // Opening a file, and then only looking at it, leaves it unchanged, also when the scheme
    // before had unsaved changes that were thrown away, and also for a large file.
    void OpeningAndLookingMarkNothingChanged_data() {
        QTest::addColumn<int>("Elements");
        QTest::newRow("small") << 3;
        QTest::newRow("100000 elements") << 100000;
    }
    void OpeningAndLookingMarkNothingChanged() {
        QFETCH(int, Elements);
        std::string Text = "Kelvo\r\n2.0\r\n" + std::to_string(Elements) + "\r\n";
        for (int I = 0; I < Elements; ++I)
            Text += "Not \"\": x=" + std::to_string(I % 300 * 60) + "; y=" + std::to_string(I / 300 * 60) +
                    "; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 1, -1, -1)\r\n";
        WriteText("big.kvo", Text);
        const QString File = Path("big.kvo");
        const QString Clean = File + " - Kelvo";
        StartWindow();
        Click("NotButton");
        QCOMPARE(F->windowTitle(), QString("*Kelvo"));
        TModalScript Script;
        Script.Answer("Нет"); // the new gate is not saved
        F->FileCommands.ChooseOpenFile = [File] { return File; };
        KeyClick(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QCOMPARE(Scheme.size(), size_t(Elements));
        QCOMPARE(F->windowTitle(), Clean);
        // Looking: zoom, fit, scroll, a click that only selects.
        const struct {
            const char* Name;
            std::function<void()> Look;
        } Looks[] = {
            {"events", [] { QApplication::processEvents(); }},
            {"zoom in", [this] { F->ZoomInAction->trigger(); }},
            {"zoom out", [this] { F->ZoomOutAction->trigger(); }},
            {"fit", [this] { F->ZoomFitAction->trigger(); }},
            {"wheel zoom", [this] { Wheel(120, Qt::ControlModifier); }},
            {"scroll", [this] { Wheel(-120); }},
            {"select", [this] { Click(QPoint(40, 40)); }},
        };
        for (const auto& L : Looks) {
            L.Look();
            QApplication::processEvents();
            QVERIFY2(!SchemeChanged, L.Name);
            QVERIFY2(F->windowTitle() == Clean, qPrintable(QString(L.Name) + ": " + F->windowTitle()));
        }
        QVERIFY(!CommandStack.CanUndo());
        QCOMPARE(SchemeText(), Text);
    }
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
