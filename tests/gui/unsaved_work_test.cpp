// SPDX-License-Identifier: GPL-3.0-or-later
// Work is never lost without a question: what changes the scheme marks it changed and is one undo
// step, what only shows it does not, and saving says before it overwrites what it should not.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>

#include "core/elements/gates.h"
#include "core/elements/neural_net.h"
#include "core/elements/on_off.h"
#include "core/elements/switch.h"
#include "core/elements/touchscreen.h"
#include "core/model/command_stack.h"
#include "core/model/scheme.h"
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
        if (!QFile::copy(QString(KELVO_EXAMPLES) + "/" + Name, Copy))
            qWarning("cannot copy %s", qPrintable(Name));
        QFile::setPermissions(Copy, QFile::ReadOwner | QFile::WriteOwner);
        return Copy;
    }

  private slots:
    void init() { StartIsolatedTest(); }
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
        T->AskOpenFileName = [Name] { return QString(KELVO_EXAMPLES) + "/" + Name + ".data.csv"; };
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
        TModalWatch Finish([&](QWidget* W) {
            auto* Box = qobject_cast<QMessageBox*>(W);
            if (!Box || Box->objectName() != "TrainingFinishedBox") return;
            Finish.Stop();
            Box->buttons().first()->click();
            QTimer::singleShot(0, T, [T] { T->close(); });
        });
        SelectedItem = Net;
        F->TrainSelectedNetworkAction->trigger();
        QVERIFY(Script.Done());
        QVERIFY(!Finish.Active());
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

    // Save as to a file that exists: the file dialog asks once whether to replace it, No goes
    // back to the dialog for another name, and nothing asks again after Yes.
    void SaveAsAsksOnceBeforeReplacingAFile() {
        StartWindow();
        WriteText("other.kvo", "old");
        const QString Other = Path("other.kvo");
        Click("NotButton");
        QStringList Boxes;
        int Dialogs = 0;
        QString OldKept;
        TModalWatch Drive([&](QWidget* W) {
            if (auto* D = qobject_cast<QFileDialog*>(W)) {
                if (D->property("typed").toBool()) return;
                D->setProperty("typed", true);
                ++Dialogs;
                auto* Name = D->findChild<QLineEdit*>("fileNameEdit");
                QVERIFY(Name);
                Name->setText(Other);
                auto* Buttons = D->findChild<QDialogButtonBox*>("buttonBox");
                QVERIFY(Buttons);
                QPushButton* Save = Buttons->button(QDialogButtonBox::Save);
                QVERIFY(Save);
                QTimer::singleShot(0, Save, [Save] { Save->click(); });
            } else if (auto* B = qobject_cast<QMessageBox*>(W)) {
                if (B->property("answered").toBool()) return;
                B->setProperty("answered", true);
                Boxes << B->text();
                // Asked by the file dialog itself: No first, then Yes.
                QVERIFY(qobject_cast<QFileDialog*>(B->parentWidget()));
                QAbstractButton* Answer = B->button(Boxes.size() == 1 ? QMessageBox::No : QMessageBox::Yes);
                QVERIFY(Answer);
                if (Boxes.size() == 1)
                    QTimer::singleShot(0, B, [this, B, Answer, &OldKept] {
                        OldKept = ReadText("other.kvo");
                        // Back in the dialog, the name is given again.
                        if (auto* Dialog = qobject_cast<QFileDialog*>(B->parentWidget()))
                            Dialog->setProperty("typed", false);
                        Answer->click();
                    });
                else
                    QTimer::singleShot(0, Answer, [Answer] { Answer->click(); });
            }
        });
        KeyClick(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        Drive.Stop();
        QCOMPARE(Dialogs, 2);
        QCOMPARE(Boxes.size(), 2);
        QVERIFY2(Boxes[0].contains("other.kvo"), qPrintable(Boxes[0]));
        QCOMPARE(OldKept, QString("old"));
        QVERIFY(ReadText("other.kvo").startsWith("Kelvo\r\n2.0\r\n1\r\nNot "));
        QCOMPARE(F->windowTitle(), Other + " - Kelvo");
        QVERIFY(!SchemeChanged);
    }

    // The scheme's own file is saved at once; a file another program changed meanwhile is
    // asked about, with No as the default that keeps the other program's work.
    void SaveToItsOwnFileAsksOnlyWhenChangedOnDisk() {
        StartWindow();
        const QString File = Example("half_adder.kvo");
        F->OpenSchemeFile(File.toStdString());
        TModalScript Script;
        Drag(QPoint(40, 60), QPoint(60, 80)); // the source A moves
        QCOMPARE(F->windowTitle(), "*" + File + " - Kelvo");
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Script.Seen, QStringList());
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
        const QString Saved = ReadFile(File);
        QVERIFY(Saved.contains("OnOff \"A\": x=40; y=60;"));
        // Another program saves the file.
        WriteText("half_adder.kvo", "Kelvo\r\n2.0\r\n0\r\n");
        Drag(QPoint(60, 80), QPoint(80, 100));
        Script.Then([](QWidget* W) {
            auto* B = qobject_cast<QMessageBox*>(W);
            QVERIFY(B);
            // Enter takes the default: the file stays as the other program left it.
            QTest::keyClick(B, Qt::Key_Return);
        });
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QCOMPARE(Script.Seen, QStringList{"Предупреждение|Файл изменён другой программой. Перезаписать?"});
        QCOMPARE(ReadFile(File), QString("Kelvo\r\n2.0\r\n0\r\n"));
        QCOMPARE(F->windowTitle(), "*" + File + " - Kelvo");
        Script.Answer("Да");
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QVERIFY(ReadFile(File).contains("OnOff \"A\": x=60; y=80;"));
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
    }

    // The half adder as a student saves it: sources clicked during the run are undo steps and mark
    // the scheme changed, and the reopened file shows its switches where they were, consistent with
    // its lit lamp, also in the next run.
    // The right button during a run asks for the context menu: the source under it keeps its
    // position, and nothing is changed or made an undo step.
    void ARightClickDuringARunSwitchesNothing() {
        StartWindow();
        F->OpenSchemeFile(Example("half_adder.kvo").toStdString());
        KeyClick(Qt::Key_F5);
        F->Timer1->stop(); // ticks by hand
        const QPoint A(40, 60);
        TItem* Source = nullptr;
        for (auto& E : Scheme)
            if (E->ItemName == "A") Source = E.get();
        QVERIFY(Source);
        const size_t Steps = CommandStack.Size();
        QTest::mousePress(View(), Qt::RightButton, Qt::NoModifier, A);
        QTest::mouseRelease(View(), Qt::RightButton, Qt::NoModifier, A);
        SendContextMenu(A);
        QVERIFY(F->PopupMenu1->isVisible());
        F->PopupMenu1->hide();
        QCOMPARE(static_cast<TOnOff*>(Source)->Position, 0);
        QVERIFY(!SchemeChanged);
        QCOMPARE(CommandStack.Size(), Steps);
        KeyClick(Qt::Key_F6);
    }

    void SourcesClickedDuringARunAreSavedAndUndone() {
        StartWindow();
        const QString File = Example("half_adder.kvo");
        F->OpenSchemeFile(File.toStdString());
        auto Named = [](const std::string& Name) -> TItem& {
            for (auto& E : Scheme)
                if (E->ItemName == Name) return *E;
            qFatal("no element %s", Name.c_str());
        };
        auto Position = [&](const char* Name) { return static_cast<TOnOff&>(Named(Name)).Position; };
        auto Lit = [&](const char* Name) { return Named(Name).Inputs.at(0).Value >= Logical1Bottom; };
        auto Ticks = [this] {
            for (int I = 0; I < 6; ++I)
                F->Timer1Timer();
        };
        KeyClick(Qt::Key_F5);
        F->Timer1->stop(); // ticks by hand
        Ticks();
        QVERIFY(!SchemeChanged);
        const QPoint A(40, 60), B(40, 180);
        Click(A);
        QCOMPARE(Position("A"), 1);
        QVERIFY(SchemeChanged);
        QCOMPARE(F->windowTitle(), "*" + File + " - Kelvo");
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()), QString("переключение «A»"));
        Click(B);
        Click(B);
        QCOMPARE(CommandStack.Size(), size_t(3));
        Ticks();
        QVERIFY(Lit("S") && !Lit("C"));
        // Stopped: each click is undone and redone on its own.
        KeyClick(Qt::Key_F6);
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Position("B"), 1);
        QCOMPARE(Position("A"), 1);
        KeyClick(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Position("B"), 0);
        // Saved and opened again: A on, B off, S lit, and the next run agrees.
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!SchemeChanged);
        QVERIFY(ReadFile(File).contains("OnOff \"A\": x=20; y=40; Value=1; Position=1; Inputs:;"));
        QVERIFY(ReadFile(File).contains("OnOff \"B\": x=20; y=160; Value=1; Inputs:;"));
        F->OpenSchemeFile(File.toStdString());
        QCOMPARE(Position("A"), 1);
        QCOMPARE(Position("B"), 0);
        QVERIFY(Lit("S") && !Lit("C"));
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
        KeyClick(Qt::Key_F5);
        F->Timer1->stop();
        Ticks();
        QVERIFY(Lit("S") && !Lit("C"));
        KeyClick(Qt::Key_F6);
    }

    // A switch turned during a run is an undo step too; a press on an element that keeps nothing
    // (a gate) is none.
    void SwitchTurnedDuringARunIsOneStep() {
        StartWindow();
        const int32_t S = Add(std::make_unique<TSwitch>("sel"), 100, 300);
        Add(std::make_unique<TNot>(""), 300, 300);
        CommandStack.Clear();
        SchemeChanged = false;
        KeyClick(Qt::Key_F5);
        F->Timer1->stop();
        Click(QPoint(320, 320)); // the gate
        QCOMPARE(CommandStack.Size(), size_t(0));
        Click(QPoint(150, 310)); // just right of the top of the knob
        QCOMPARE(static_cast<TSwitch&>(At(S)).Value, 1);
        QCOMPARE(CommandStack.Size(), size_t(1));
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()), QString("переключение «sel»"));
        QVERIFY(SchemeChanged);
        KeyClick(Qt::Key_F6);
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(static_cast<TSwitch&>(At(S)).Value, 0);
        QVERIFY(!SchemeChanged);
    }

    // A stroke on the touchscreen during a run is one undo step, and the cells drawn are saved.
    void TouchscreenStrokeIsOneStepAndIsSaved() {
        StartWindow();
        const QString File = Example("digits.kvo");
        F->OpenSchemeFile(File.toStdString());
        auto Screen = [] {
            for (auto& E : Scheme)
                if (auto* T = dynamic_cast<TTouchScreen*>(E.get())) return T;
            return static_cast<TTouchScreen*>(nullptr);
        };
        QVERIFY(Screen());
        KeyClick(Qt::Key_F5);
        F->Timer1->stop();
        // The grid at (20, 40), 25 units a cell: along the first row, a pass in the middle.
        Press(QPoint(30, 50));
        F->Timer1Timer();
        Move(QPoint(55, 50), Qt::LeftButton);
        F->Timer1Timer();
        Move(QPoint(80, 50), Qt::LeftButton);
        Release(QPoint(80, 50));
        QCOMPARE(CommandStack.Size(), size_t(1));
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()),
                 QString("рисование на тачскрине «экран»"));
        QVERIFY(SchemeChanged);
        QCOMPARE(Screen()->Data[0], (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0}));
        KeyClick(Qt::Key_F6);
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        F->OpenSchemeFile(File.toStdString());
        QCOMPARE(Screen()->Data[0], (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(Screen()->Data[1], std::vector<int32_t>(8, 0));
        // Undone after the run: the grid is blank again.
        KeyClick(Qt::Key_F5);
        F->Timer1->stop();
        Press(QPoint(130, 150));
        Release(QPoint(130, 150));
        KeyClick(Qt::Key_F6);
        QCOMPARE(Screen()->Data[4][4], 1);
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Screen()->Data[4][4], 0);
        QCOMPARE(Screen()->Data[0][0], 1);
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
            {"zoom in", [this] { F->findChild<QAction*>("ZoomInAction")->trigger(); }},
            {"zoom out", [this] { F->findChild<QAction*>("ZoomOutAction")->trigger(); }},
            {"fit", [this] { F->findChild<QAction*>("ZoomFitAction")->trigger(); }},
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
