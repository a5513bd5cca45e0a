// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <deque>
#include <functional>

#include "core/elements/alu.h"
#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/generator.h"
#include "core/elements/indicator7.h"
#include "core/elements/keyboard.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/elements/switch.h"
#include "core/elements/text.h"
#include "core/elements/touchscreen.h"
#include "core/elements/voltmeter.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "gui/error_message.h"
#include "gui/forms/connector_form.h"
#include "gui/forms/gate_form.h"
#include "gui/forms/generator_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/forms/neural_net_form.h"
#include "gui/forms/text_form.h"
#include "gui/forms/touchscreen_form.h"
#include "gui/kind_commands.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

class MainWindowCommandsTest : public QObject, public TWindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void LayoutCaptionsAndShortcuts() {
        StartWindow();
        QCOMPARE(F->SchemePanel->width(), 675);
        QCOMPARE(F->HScrollBar->height(), 20);
        QCOMPARE(F->VScrollBar->width(), 20);
        QCOMPARE(F->HScrollBar->geometry().bottom(), F->SchemePanel->height() - 1);
        QCOMPARE(F->VScrollBar->geometry().right(), F->SchemePanel->width() - 1);
        QCOMPARE(Button("VoltmeterButton")->geometry(), QRect(52, 272, 68, 35));
        QCOMPARE(Button("TextButton")->geometry(), QRect(5, 440, 115, 35));
        QCOMPARE(Button("Indicator7Button")->text(), QString("Индикатор"));
        // The buttons say in one line what their elements do; the actions keep their hints.
        QCOMPARE(Button("Indicator7Button")->toolTip(),
                 QString("Семисегментный индикатор: цифра 0…F по четырём входам"));
        QCOMPARE(F->KindAction("Indicator7")->toolTip(), QString("Семисегментный индикатор"));
        QCOMPARE(Button("ALUButton")->toolTip(),
                 QString("АЛУ: сложение, вычитание, умножение и деление четырёхразрядных чисел"));
        // The neural elements are within reach from the palette, where their places are.
        QVERIFY(Button("NeuronButton")->isVisible());
        QVERIFY(Button("NeuralNetButton")->isVisible());
        QCOMPARE(Button("NeuronButton")->geometry(), QRect(5, 400, 56, 35));
        QCOMPARE(Button("NeuralNetButton")->geometry(), QRect(64, 400, 56, 35));
        QVERIFY(Button("NotButton")->isVisible());
        QCOMPARE(F->OpenAction->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(F->SaveAction->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(F->findChild<QAction*>("SaveAsAction")->text(), QString("Сохранить как..."));
        QCOMPARE(F->SimulateAction->toolTip(), QString("Запустить моделирование"));
        QVERIFY(F->SimulateAction->isEnabled());
        QVERIFY(!F->StopSimulationAction->isEnabled());
        QStringList Menus;
        for (QAction* A : F->menuBar()->actions())
            Menus << A->text();
        QCOMPARE(Menus, (QStringList{"Файл", "Правка", "Вид", "Моделирование", "?"}));
        // Tool bar order: start, zoom in, zoom out, stop.
        QList<QAction*> Tools = F->findChild<QToolBar*>("ToolBar1")->actions();
        QCOMPARE(Tools.mid(0, 4),
                 (QList<QAction*>{F->SimulateAction, F->findChild<QAction*>("ZoomInAction"),
                                  F->findChild<QAction*>("ZoomOutAction"), F->StopSimulationAction}));
        QVERIFY(!F->SimulateAction->icon().isNull());
    }

    // Clicked at the same eight places twice over: the second round never lands exactly on an
    // element already there, but beside the last of the row.
    // Tests and scripts find a command by its object name: no two of the window and the windows
    // it owns (the training window's file commands among them) share one.
    void EveryActionHasANameOfItsOwn() {
        StartWindow();
        QStringList Names, Twice;
        for (const QAction* A : F->findChildren<QAction*>()) {
            if (A->objectName().isEmpty()) continue;
            if (Names.contains(A->objectName())) Twice << A->objectName();
            Names << A->objectName();
        }
        QCOMPARE(Twice, QStringList());
        QCOMPARE(F->findChild<QAction*>("SaveAction"), F->SaveAction);
        QCOMPARE(F->findChild<QAction*>("OpenAction"), F->OpenAction);
        QVERIFY(F->findChild<QAction*>("SaveDataAction"));
        QCOMPARE(F->findChild<QAction*>("SaveDataAction")->text(), QString("Сохранить"));
    }

    void NineNotGatesCascadeAndStartAgain() {
        StartWindow();
        const QList<QPoint> Expected = {{20, 30}, {30, 40}, {40, 50},  {50, 60},  {60, 70},
                                        {70, 80}, {80, 90}, {90, 100}, {100, 110}};
        for (int I = 0; I < Expected.size(); ++I)
            Click("NotButton");
        QCOMPARE(Scheme.size(), size_t(9));
        for (int I = 0; I < Expected.size(); ++I) {
            QVERIFY(dynamic_cast<TNot*>(Scheme[I].get()));
            QCOMPARE(QPoint(int(Scheme[I]->TheX), int(Scheme[I]->TheY)), Expected[I]);
        }
        QCOMPARE(Layers[LTItems].size(), size_t(9));
        QVERIFY(SchemeChanged);
    }

    void PlacementFollowsScrollAndZoom() {
        StartWindow();
        Scale = 2;
        SchemeDX = 100;
        SchemeDY = 7;
        Click("AndButton");
        QCOMPARE(Scheme[0]->TheX, 60.0);
        QCOMPARE(Scheme[0]->TheY, 18.0); // (30 + 7) / 2 = 18.5, halves to even
    }

    void EveryPaletteButtonPlacesItsElementOnItsLayer_data() {
        QTest::addColumn<QString>("ButtonName");
        QTest::addColumn<int>("Layer");
        QTest::addColumn<std::function<bool(TItem*)>>("IsKind");
        auto Row = [](const char* Name, int Layer, std::function<bool(TItem*)> Is) {
            QTest::newRow(Name) << QString(Name) << Layer << Is;
        };
        Row("NodeButton", LTNodes, [](TItem* E) { return dynamic_cast<TNode*>(E) != nullptr; });
        Row("TextButton", LTText, [](TItem* E) { return dynamic_cast<TText*>(E) != nullptr; });
        Row("OrButton", LTItems, [](TItem* E) { return dynamic_cast<TOr*>(E) != nullptr; });
        Row("LampButton", LTItems, [](TItem* E) { return dynamic_cast<TLamp*>(E) != nullptr; });
        Row("VoltmeterButton", LTItems, [](TItem* E) { return dynamic_cast<TVoltmeter*>(E) != nullptr; });
        Row("CounterButton", LTItems, [](TItem* E) { return dynamic_cast<TCounter*>(E) != nullptr; });
        Row("GeneratorButton", LTItems, [](TItem* E) { return dynamic_cast<TGenerator*>(E) != nullptr; });
        Row("OnOffButton", LTItems, [](TItem* E) { return dynamic_cast<TOnOff*>(E) != nullptr; });
        Row("SwitchButton", LTItems, [](TItem* E) { return dynamic_cast<TSwitch*>(E) != nullptr; });
        Row("KeyboardButton", LTItems, [](TItem* E) { return dynamic_cast<TKeyb*>(E) != nullptr; });
        Row("Indicator7Button", LTItems, [](TItem* E) { return dynamic_cast<TIndicator7*>(E) != nullptr; });
        Row("ALUButton", LTItems, [](TItem* E) { return dynamic_cast<TALU*>(E) != nullptr; });
    }

    void EveryPaletteButtonPlacesItsElementOnItsLayer() {
        QFETCH(QString, ButtonName);
        QFETCH(int, Layer);
        QFETCH(std::function<bool(TItem*)>, IsKind);
        StartWindow();
        Click("NotButton");
        Click(qPrintable(ButtonName));
        QCOMPARE(Scheme.size(), size_t(2));
        QVERIFY(IsKind(Scheme[1].get()));
        QVERIFY(Scheme[1]->ItemName.empty());
        QCOMPARE(Layers[Layer].back(), 1);
        QCOMPARE(Scheme[1]->TheX, 30.0);
    }

    void PlacingWhileSimulatingIsRefused() {
        StartWindow();
        ClickTool("SimulateActionButton");
        QCOMPARE(Mode, Simulate);
        QVERIFY(F->Timer1->isActive());
        QVERIFY(F->StopSimulationAction->isEnabled());
        // The palette is disabled and says why; its buttons place nothing.
        QVERIFY(!Button("LampButton")->isEnabled());
        QCOMPARE(Button("LampButton")->toolTip(),
                 QString("Лампочка: светится, когда на входе 1 (недоступно во время моделирования: сначала "
                         "нажмите «Стоп»)"));
        Click("LampButton");
        QVERIFY(!F->Placing());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(Scheme.empty());
        ClickTool("StopSimulationActionButton");
        QVERIFY(Button("LampButton")->isEnabled());
        QCOMPARE(Button("LampButton")->toolTip(), QString("Лампочка: светится, когда на входе 1"));
        ClickTool("SimulateActionButton");
        QCOMPARE(NewItemX, 20);
        ClickTool("StopSimulationActionButton");
        QCOMPARE(Mode, Design);
        QVERIFY(!F->Timer1->isActive());
        QVERIFY(!F->StopSimulationAction->isEnabled());
        Click("LampButton");
        QCOMPARE(Scheme.size(), size_t(1));
    }

    void TouchScreenIsBuiltAfterItsDialogOrRemovedOnCancel() {
        StartWindow();
        Click("NotButton");
        TModalScript Script;
        Script.Then([this](QWidget* W) {
            QCOMPARE(W->objectName(), QString("TouchScreenForm"));
            QCOMPARE(F->findChild<TTouchScreenForm*>("TouchScreenForm")->RowsEdit->value(), 8);
            QCOMPARE(F->findChild<TTouchScreenForm*>("TouchScreenForm")->ColsEdit->value(), 8);
            F->findChild<TTouchScreenForm*>("TouchScreenForm")->RowsEdit->setValue(3);
            F->findChild<TTouchScreenForm*>("TouchScreenForm")->ColsEdit->setValue(5);
            F->findChild<TTouchScreenForm*>("TouchScreenForm")->OkBtn->click();
        });
        Script.Then(
            [this](QWidget*) { F->findChild<TTouchScreenForm*>("TouchScreenForm")->CancelBtn->click(); });
        Click("TouchScreenButton");
        QCOMPARE(Scheme.size(), size_t(2));
        auto* T = dynamic_cast<TTouchScreen*>(Scheme[1].get());
        QVERIFY(T);
        QCOMPARE(T->Rows, 3);
        QCOMPARE(T->Cols, 5);
        QCOMPARE(T->Outputs.size(), size_t(15));
        SchemeChanged = false;
        Click("TouchScreenButton");
        QVERIFY(Script.Done());
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(Layers[LTItems], (TItemsIndexes{0, 1}));
    }

    void NeuralNetCommandBuildsOrLeavesTheSchemeAsItWas() {
        StartWindow();
        Click("NotButton");
        const std::string Before = Scheme[0]->AsString();
        TModalScript Script;
        Script.Then([this](QWidget* W) {
            QCOMPARE(W->objectName(), QString("NeuralNetForm"));
            F->findChild<TNeuralNetForm*>("NeuralNetForm")->CancelBtn->click();
        });
        Click("NeuralNetButton");
        QVERIFY(Script.Done());
        QCOMPARE(Scheme.size(), size_t(1));
        QCOMPARE(Scheme[0]->AsString(), Before);
        QCOMPARE(Layers[LTItems], TItemsIndexes{0});
        Script.Then([this](QWidget*) {
            for (int R = 0; R < 3; ++R)
                F->findChild<TNeuralNetForm*>("NeuralNetForm")
                    ->ConfigurationGrid->setItem(R, 1, new QTableWidgetItem(QString::number(2 + R % 2)));
            F->findChild<TNeuralNetForm*>("NeuralNetForm")->OkBtn->click();
        });
        Click("NeuralNetButton");
        QVERIFY(Script.Done());
        auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(1));
        QVERIFY(Net);
        QVERIFY(Scheme.size() > 3); // its neurons, sockets and wires
        // The context menu over the net offers its training entries too.
        const QPoint At(Round(Net->GetX()) + 5, Round(Net->GetY()) + 5);
        ContextMenuAt(At);
        QCOMPARE(SelectedItem, 1);
        for (QAction* A : {F->DeleteAction, F->ItemPropertiesAction, F->AddToTrainingDatasetAction,
                           F->TrainSelectedNetworkAction})
            QVERIFY2(A->isVisible(), qPrintable(A->objectName()));
        F->PopupMenu1->hide();
    }

    void DeleteAsksForSeveralAndTakesHangingWires() {
        StartWindow();
        for (int I = 0; I < 4; ++I)
            Click("NotButton");
        Click("NodeButton"); // 4
        TCanvas& C = F->ViewCanvas();
        Scheme[4]->AddInput("");
        const int32_t W01 = Connect2Items(C, 0, 0, 1, 0); // 5
        const int32_t W14 = Connect2Items(C, 1, 0, 4, 0); // 6
        const int32_t W23 = Connect2Items(C, 2, 0, 3, 0); // 7
        QCOMPARE(QList<int32_t>({W01, W14, W23}), QList<int32_t>({5, 6, 7}));
        Scheme[3]->ItemName = "kept";
        Scheme[4]->ItemName = "node";

        // One selected element goes without a question, with the wires on it.
        Scheme[0]->Selected = true;
        F->UpdateEditActions(); // selected here without the mouse
        TModalScript Script;
        F->DeleteAction->trigger();
        QVERIFY(Script.Seen.isEmpty());
        QCOMPARE(Scheme.size(), size_t(6)); // NOT 0 and the wire 0 -> 1 gone

        // Three selected: the question, No keeps everything.
        for (int I : {0, 1, 2})
            Scheme[I]->Selected = true;
        F->UpdateEditActions();
        Script.Answer("Нет");
        F->DeleteAction->trigger();
        QCOMPARE(Script.Seen.value(0), QString("Предупреждение|Удалить 3 элемента?"));
        QCOMPARE(Scheme.size(), size_t(6));
        // Yes: the gates and their wires go; the node on the far end of a wire stays.
        Script.Answer("Да");
        F->DeleteAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(Scheme.size(), size_t(1));
        QCOMPARE(Scheme[0]->ItemName, std::string("node"));
        QCOMPARE(SelectedItem, -1);
    }

    // Closing asks only about unsaved changes: an empty or unchanged scheme closes at once.
    void CloseAsksOnlyWhenTheSchemeHasUnsavedChanges() {
        StartWindow();
        {
            TModalScript Script;
            QVERIFY(F->close());
            QVERIFY(Script.Seen.isEmpty());
        }
        F->show();
        Click("NotButton");
        SchemeChanged = false;
        {
            TModalScript Script;
            QVERIFY(F->close());
            QVERIFY(Script.Seen.isEmpty());
        }
        F->show();
        SchemeChanged = true;
        TModalScript Script;
        Script.Answer("Отмена");
        QVERIFY(!F->close());
        QVERIFY(F->isVisible());
        QCOMPARE(Script.Seen.value(0), QString("Предупреждение|Сохранить изменения в схеме?"));
        // Yes with a failed save (the dialog cancelled) keeps the window open.
        F->FileCommands.ChooseSaveFile = [] { return QString(); };
        Script.Answer("Да");
        QVERIFY(!F->close());
        // Yes with a file: saved, then closed.
        const QString File = Path("closing.kvo");
        F->FileCommands.ChooseSaveFile = [File] { return File; };
        Script.Answer("Да");
        QVERIFY(F->close());
        QVERIFY(QFile::exists(File));
        F->show();
        SchemeChanged = true;
        Script.Answer("Нет");
        QVERIFY(F->close());
        QVERIFY(Script.Done());
        QCOMPARE(Script.Seen.size(), 4);
    }

    void ContextMenuEntriesFollowWhatIsUnderTheMouse() {
        StartWindow();
        Click("NotButton");  // 0 at (20, 30)
        Click("LampButton"); // 1 at (30, 40)
        Scheme[1]->TheX = 300;
        Scheme[1]->TheY = 200;
        F->RepaintView();
        struct TCase {
            QPoint At;
            bool Delete, Properties;
            int32_t Selected;
        };
        const TCase Cases[] = {
            {{500, 400}, false, false, -1},
            {{30, 45}, true, true, 0}, // the NOT gate's name
            {{315, 215}, true, true, 1},
        };
        for (const TCase& K : Cases) {
            ContextMenuAt(K.At);
            // A menu without entries is not shown at all.
            QCOMPARE(F->PopupMenu1->isVisible(), K.Delete);
            if (K.Delete) QVERIFY(F->DeleteAction->isVisible());
            QCOMPARE(F->ItemPropertiesAction->isVisible(), K.Properties);
            QVERIFY(!F->AddToTrainingDatasetAction->isVisible());
            QVERIFY(!F->TrainSelectedNetworkAction->isVisible());
            QCOMPARE(SelectedItem, K.Selected);
            F->PopupMenu1->hide();
            // Menu or not, the delete command is left to the Delete key, enabled when there is
            // something to delete.
            QVERIFY(F->DeleteAction->isVisible());
            QCOMPARE(F->DeleteAction->isEnabled(), K.Selected >= 0);
        }
    }

    void PropertiesOpenTheDialogOfTheSelectedKind() {
        StartWindow();
        Click("LampButton");
        Click("TextButton");
        Click("GeneratorButton");
        Click("NotButton");
        Connect2Items(F->ViewCanvas(), 2, 0, 0, 0); // 4
        const QList<QPair<int32_t, QString>> Cases = {
            {0, "LampForm"}, {1, "TextForm"}, {2, "GeneratorForm"}, {3, "NotForm"}, {4, "ConnectorForm"}};
        for (const auto& [Index, Form] : Cases) {
            SelectedItem = Index;
            QWidget* Shown = nullptr;
            TModalScript Script;
            Script.Then([&Shown](QWidget* W) {
                Shown = W;
                qobject_cast<QDialog*>(W)->reject();
            });
            F->ItemPropertiesAction->trigger();
            QVERIFY(Script.Done());
            QVERIFY(Shown);
            QCOMPARE(Shown, F->findChild<QWidget*>(Form));
        }
        // Nothing selected does nothing.
        for (int32_t Index : {-1}) {
            SelectedItem = Index;
            F->ItemPropertiesAction->trigger();
            QVERIFY(QApplication::activeModalWidget() == nullptr);
        }
    }

    void TickIntervalFollowsTheMeasuredDuration() {
        StartWindow();
        Click("NotButton");
        ClickTool("SimulateActionButton");
        F->Timer1->stop(); // ticks are driven by hand below
        std::deque<int64_t> Clock;
        F->TickClock = [&Clock] {
            const int64_t T = Clock.front();
            Clock.pop_front();
            return T;
        };
        struct TCase {
            int64_t Start, End;
            int Interval;
        };
        const TCase Cases[] = {
            {1000, 1250, 250}, {2000, 2040, 100}, {3000, 3150, 150}, {4000, 4100, 150}, {5000, 5099, 100}};
        for (const TCase& K : Cases) {
            Clock = {K.Start, K.End};
            F->Timer1Timer();
            QCOMPARE(F->Timer1->interval(), K.Interval);
        }
        QCOMPARE(Scheme[0]->Outputs[0].Value, 1.0); // the pass ran: NOT of a free input
    }

    void TheRunTimerRunsPassesAndStopsOnError() {
        StartWindow();
        Click("NotButton");
        ClickTool("SimulateActionButton");
        QTRY_COMPARE(Scheme[0]->Outputs[0].Value, 1.0);
        // A broken link makes the pass fail: the run stops and says so.
        Scheme[0]->Inputs[0].FromItem = 42;
        Scheme[0]->Inputs[0].FromOutput = 0;
        StructureChanged(); // written directly, not through an edit
        TModalScript Script;
        Script.Acknowledge();
        QTRY_VERIFY(Script.Done());
        QCOMPARE(Script.Seen.value(0), QString("Ошибка|Ошибка моделирования"));
        QCOMPARE(Mode, Design);
        QVERIFY(!F->Timer1->isActive());
        QVERIFY(!F->StopSimulationAction->isEnabled());
    }

    void EmptySchemeRunsWithoutError() {
        StartWindow();
        ClickTool("SimulateActionButton");
        F->Timer1Timer();
        QCOMPARE(ProcessItems(), psNone);
        QCOMPARE(Mode, Simulate);
        QVERIFY(F->Timer1->isActive());
    }

    void ItemsListAndAboutOpenFromTheirMenus() {
        StartWindow();
        Click("NotButton");
        QString Listed, Title;
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            Listed = W->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
            qobject_cast<QDialog*>(W)->accept();
        });
        Script.Then([&](QWidget* W) {
            Title = W->windowTitle();
            W->findChild<QPushButton*>("BitBtn1")->click();
        });
        F->findChild<QAction*>("ItemsListAction")->trigger();
        F->findChild<QAction*>("AboutAction")->trigger();
        QVERIFY(Script.Done());
        QVERIFY(Listed.startsWith("0: Not \"\": x=20; y=30;"));
        QVERIFY(Listed.endsWith("; Layer=0; Number=0"));
        QCOMPARE(Title, QString("О программе"));
    }

    void ZoomSteps() {
        StartWindow();
        for (int I = 0; I < 3; ++I)
            ClickTool("ZoomInActionButton");
        QCOMPARE(Scale, 1.953125);
        Scale = 1;
        ClickTool("ZoomInActionButton");
        ClickTool("ZoomOutActionButton");
        QCOMPARE(Scale, 1.0);
    }

    void ScrollRangeFollowsTheSchemeExtent() {
        StartWindow();
        Click("NotButton");
        TCanvas& C = F->ViewCanvas();
        Scheme[0]->TheX += 1000 - RightPoint(C);
        QCOMPARE(RightPoint(C), 1000.0);
        F->CorrectScrollBars();
        QCOMPARE(F->HScrollBar->maximum(), 355);
        QCOMPARE(F->HScrollBar->pageStep(), 34);
        // A scheme that fits: maximum 10 or less, never a negative minimum.
        const int32_t M = Round(BottomPoint(C)) - (F->SchemePanel->height() - 20) + 10;
        QCOMPARE(F->VScrollBar->maximum(), std::max(0, M));
        QCOMPARE(F->VScrollBar->minimum(), 0);
        // Scrolling moves the view; zoom keeps the view's centre where it is and widens the range.
        F->HScrollBar->setValue(100);
        QCOMPARE(SchemeDX, 100);
        ClickTool("ZoomInActionButton");
        const int CX = (F->SchemePanel->width() - 20) / 2;
        QCOMPARE(SchemeDX, static_cast<int32_t>(std::round((100 + CX) * 1.25 - CX)));
        QCOMPARE(F->HScrollBar->maximum(), Round(1000 * 1.25) - 655 + 10);
    }

    void PaintingDrawsLayersInOrderAndOnlyWhatIsVisible() {
        StartWindow();
        Click("TextButton"); // 0, text layer
        Click("NodeButton"); // 1, nodes layer
        Click("NotButton");  // 2, items layer
        Click("NotButton");  // 3, far away
        Scheme[3]->TheX = 5000;
        Scheme[1]->AddInput("");
        Connect2Items(F->ViewCanvas(), 2, 0, 1, 0); // 4, wires layer
        F->RepaintView();
        QApplication::processEvents(); // the repaint comes through the event loop
        QCOMPARE(F->SchemePanel->LastPainted(), (std::vector<int32_t>{2, 4, 1, 0}));
        F->CorrectScrollBars();
        F->HScrollBar->setValue(F->HScrollBar->maximum());
        QApplication::processEvents();
        QVERIFY(SchemeDX > 4000);
        QCOMPARE(F->SchemePanel->LastPainted(), (std::vector<int32_t>{3}));
    }

    // The loose end of a wire being drawn follows the mouse on whole scheme units, also with the
    // view scrolled to the far end of the 32-bit range.
    void LooseEndFollowsTheMouse_data() {
        QTest::addColumn<double>("Zoom");
        QTest::addColumn<int>("DX");
        QTest::addColumn<double>("GateX");
        QTest::addColumn<QPoint>("Mouse");
        QTest::addColumn<QPointF>("End");
        QTest::newRow("scale 1") << 1.0 << 0 << 100.0 << QPoint(250, 180) << QPointF(250, 180);
        QTest::newRow("scale 2, halves to even") << 2.0 << 0 << 20.0 << QPoint(101, 61) << QPointF(50, 30);
        QTest::newRow("scale 2, scrolled") << 2.0 << 10 << 20.0 << QPoint(103, 63) << QPointF(56, 32);
        QTest::newRow("scale 0.8") << 0.8 << 0 << 20.0 << QPoint(100, 100) << QPointF(125, 125);
        // Scrolled to the end: the offset plus the mouse pixel passes the 32-bit range.
        QTest::newRow("far end") << 1.0 << -1 << 2147483500.0 << QPoint(600, 100)
                                 << QPointF(2147483602.0, 100);
    }

    void LooseEndFollowsTheMouse() {
        QFETCH(double, Zoom);
        QFETCH(int, DX);
        QFETCH(double, GateX);
        QFETCH(QPoint, Mouse);
        QFETCH(QPointF, End);
        StartWindow();
        Click("NotButton");
        Scheme[0]->TheX = GateX;
        Scale = Zoom;
        if (DX < 0) {
            // A second gate far beyond the 32-bit range makes the extent saturate.
            Click("NotButton");
            Scheme[1]->TheX = 1e12;
        }
        F->CorrectScrollBars();
        if (DX < 0) {
            // The extent is past the 32-bit range: the maximum stays the last reachable one.
            QCOMPARE(F->HScrollBar->maximum(), 2147483647 - 655 + 10);
            F->HScrollBar->setValue(F->HScrollBar->maximum());
            QApplication::processEvents();
            QCOMPARE(F->SchemePanel->LastPainted(), std::vector<int32_t>{0});
        } else {
            SchemeDX = DX;
        }
        ConnectFrom = FromOutput;
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Inputs[0].FromItem = 0;
        NewConnector->Inputs[0].FromOutput = 0;
        QMouseEvent Move(QEvent::MouseMove, Mouse, F->SchemePanel->mapToGlobal(Mouse), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(F->SchemePanel, &Move);
        QApplication::processEvents(); // the loose end is laid out when it is painted
        QCOMPARE(F->MouseX, Mouse.x());
        double X = 0, Y = 0;
        QVERIFY(NewConnector->StartPoint(F->ViewCanvas(), X, Y));
        for (const TSegment& S : NewConnector->Segments)
            X += S.DX, Y += S.DY;
        QVERIFY2(QPointF(X, Y) == End, qPrintable(QString("%1 %2").arg(X, 0, 'f', 1).arg(Y)));
        NewConnector.reset();
    }

    // A view narrowed to less than its scroll bar's width still gets a sound range for a far scheme.
    void NarrowViewKeepsTheScrollRangeInBounds() {
        StartWindow();
        Click("NotButton");
        Scheme[0]->TheX = 1e12;
        Scheme[0]->TheY = 1e12;
        F->SchemePanel->resize(10, 10);
        QCOMPARE(F->HScrollBar->maximum(), 2147483647);
        QCOMPARE(F->VScrollBar->maximum(), 2147483647);
        QCOMPARE(F->HScrollBar->minimum(), 0);
    }

    // Deleting from a menu opened with the keyboard, while a wire is being drawn, throws the wire
    // away: its start pin would otherwise name another element after the renumbering.
    void DeleteThrowsAwayTheWireBeingDrawn() {
        StartWindow();
        for (int I = 0; I < 3; ++I)
            Click("NotButton");
        const QPoint Places[] = {{100, 100}, {300, 100}, {100, 300}}; // A, B, C
        for (int I = 0; I < 3; ++I) {
            Scheme[I]->TheX = Places[I].x();
            Scheme[I]->TheY = Places[I].y();
        }
        F->RepaintView();
        // A wire from B's output, then the menu over A from the keyboard, then Delete.
        QTest::mouseClick(F->SchemePanel, Qt::LeftButton, Qt::NoModifier, QPoint(345, 125));
        QVERIFY(NewConnector);
        QContextMenuEvent E(QContextMenuEvent::Keyboard, QPoint(120, 120),
                            F->SchemePanel->mapToGlobal(QPoint(120, 120)));
        QApplication::sendEvent(F->SchemePanel, &E);
        QVERIFY(F->DeleteAction->isVisible());
        F->PopupMenu1->hide();
        F->DeleteAction->trigger();
        QCOMPARE(Scheme.size(), size_t(2));
        QVERIFY(!NewConnector);
        // A click on C's input now starts a wire there instead of joining C to itself.
        QTest::mouseClick(F->SchemePanel, Qt::LeftButton, Qt::NoModifier, QPoint(95, 325));
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(Scheme[1]->Inputs[0].FromItem, -1);
        QCOMPARE(Scheme[1]->Outputs[0].ToItem, -1);
        NewConnector.reset();
    }

    // Rebuilding a net from its dialog renumbers the elements after it: a wire being drawn goes.
    void RebuildingANetThrowsAwayTheWireBeingDrawn() {
        StartWindow();
        TModalScript Script;
        auto Configure = [this](int Neurons) {
            for (int R = 0; R < 3; ++R)
                F->findChild<TNeuralNetForm*>("NeuralNetForm")
                    ->ConfigurationGrid->setItem(R, 1, new QTableWidgetItem(QString::number(Neurons)));
            F->findChild<TNeuralNetForm*>("NeuralNetForm")->OkBtn->click();
        };
        Script.Then([&](QWidget*) { Configure(3); });
        Click("NeuralNetButton");
        QVERIFY(Script.Done());
        QVERIFY(dynamic_cast<TNeuralNet*>(ItemAt(0)));
        Click("NotButton");
        const int32_t Gate = static_cast<int32_t>(Scheme.size()) - 1;
        ConnectFrom = FromOutput;
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Inputs[0].FromItem = Gate;
        NewConnector->Inputs[0].FromOutput = 0;
        SelectedItem = 0;
        Script.Then([&](QWidget*) { Configure(2); });
        F->ItemPropertiesAction->trigger();
        QVERIFY(Script.Done());
        QVERIFY(static_cast<int32_t>(Scheme.size()) - 1 < Gate);
        QVERIFY(!NewConnector);
        NewConnector.reset();
    }

    void OpenCommandWithTheDialogReplaced() {
        StartWindow();
        const QString File = QString(KELVO_EXAMPLES) + "/half_adder.kvo";
        int Asked = 0;
        F->FileCommands.ChooseOpenFile = [&] {
            ++Asked;
            return File;
        };
        Key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Asked, 1);
        QVERIFY(Scheme.size() > 5);
        QCOMPARE(F->windowTitle(), File + " - Kelvo");
        QCOMPARE(F->TheFileName, File.toStdString());
        QVERIFY(!SchemeChanged);
        // Save goes to the same file without a dialog.
        F->FileCommands.ChooseSaveFile = [] {
            qWarning("unexpected save dialog");
            return QString();
        };
        Click("NotButton");
        const QString Copy = Path("copy.kvo");
        QVERIFY(QFile::copy(File, Copy));
        F->SetFileName(Copy.toStdString());
        TModalScript Script;
        Script.Answer("Да"); // overwrite
        Key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QVERIFY(!SchemeChanged);
        QFile Saved(Copy);
        QVERIFY(Saved.open(QIODevice::ReadOnly));
        QVERIFY(Saved.readAll().contains("\nNot "));
    }

    void AutoloadAtFirstActivationKeepsNoFileName() {
        const QString File = QString(KELVO_EXAMPLES) + "/counter.kvo";
        WriteText("kelvo.ini", "[Interface]\nAutoloadFile=" + File.toStdString() + "\n");
        StartWindow();
        QVERIFY(!Scheme.empty());
        QCOMPARE(F->windowTitle(), QString("Kelvo"));
        QVERIFY(F->TheFileName.empty());
        const size_t N = Scheme.size();
        F->FormActivate(); // later activations load nothing
        QCOMPARE(Scheme.size(), N);
    }

    // The real program opens a file named on its command line, and its screenshot shows it.
    void CommandLineFileIsOpenedAndShownInTheScreenshot() {
        const QString Exe = Path("kelvo");
        QVERIFY(QFile::copy(KELVO_EXE, Exe));
        auto Shot = [&](const QStringList& Args, const QString& Image) {
            QProcess P;
            QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
            Env.insert("QT_QPA_PLATFORM", "offscreen");
            P.setProcessEnvironment(Env);
            P.start(Exe, QStringList{"--screenshot", Image} + Args);
            if (!P.waitForFinished(30000) || P.exitCode() != 0) return -1;
            QImage I(Image);
            int Dark = 0;
            // The view: right of the palette, under the tool bar.
            for (int Y = 80; Y < 500; ++Y)
                for (int X = 140; X < 760; ++X)
                    if (qGray(I.pixel(X, Y)) < 100) ++Dark;
            return Dark;
        };
        const int Empty = Shot({}, Path("empty.png"));
        const int Loaded = Shot({QString(KELVO_EXAMPLES) + "/half_adder.kvo"}, Path("loaded.png"));
        QCOMPARE(Empty, 0);
        QVERIFY2(Loaded > 500, qPrintable(QString::number(Loaded)));
    }

    // A load is cancelled by the status bar's button or by Escape at its first progress report:
    // the scheme, its file and its changed flag are as before, the status bar says so, and no
    // error is shown.
    void CancellingALoadGivesTheSchemeBack() {
        StartWindow();
        std::string Many = "Kelvo\r\n2.0\r\n1000\r\n";
        for (int I = 0; I < 1000; ++I)
            Many += "Not \"\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)\r\n";
        WriteText("many.kvo", Many);
        WriteText("old.kvo", "Kelvo\r\n2.0\r\n2\r\n"
                             "Not \"a\": x=10; y=20; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, 1, 0)\r\n"
                             "Not \"b\": x=90; y=20; Inputs:(\"\", 0, 0, 0); Outputs:(\"\", 0, -1, -1)\r\n");
        const QString Old = Path("old.kvo");
        QPushButton* Cancel = Button("CancelLoadButton");
        QVERIFY(Cancel);
        QCOMPARE(Cancel->text(), QString("Прервать"));
        for (const bool ByKey : {false, true}) {
            F->OpenSchemeFile(Old.toStdString());
            const std::string Before = SchemeText();
            // The progress comes every 100 elements; the clock moves 30 ms between reports.
            int64_t Now = 0;
            F->FileCommands.LoadClock = [&] { return Now += 30; };
            QStringList Status;
            bool ShownWhileLoading = false;
            const auto Show = F->FileCommands.ShowStatus;
            F->FileCommands.ShowStatus = [&](const QString& S) {
                Show(S);
                Status << S;
                if (Status.size() > 1) return;
                ShownWhileLoading = Cancel->isVisible();
                // Delivered by the events the load processes after this report.
                QTimer::singleShot(0, F, [&] {
                    if (ByKey)
                        QTest::keyClick(F, Qt::Key_Escape);
                    else
                        QTest::mouseClick(Cancel, Qt::LeftButton);
                });
            };
            QStringList Modal;
            TModalWatch Watch([&](QWidget* W) {
                Modal << W->objectName();
                W->close();
            });
            F->FileCommands.ChooseOpenFile = [&] { return Path("many.kvo"); };
            F->OpenAction->trigger();
            F->FileCommands.ShowStatus = Show;
            QVERIFY(ShownWhileLoading);
            QCOMPARE(Status, (QStringList{"Загружено элементов: 100", "Загрузка прервана"}));
            QCOMPARE(F->StatusPanel->text(), QString("Загрузка прервана"));
            QVERIFY(F->FileCommands.LoadCancelled());
            QVERIFY(!Cancel->isVisible());
            QCOMPARE(SchemeText(), Before);
            QCOMPARE(F->FileCommands.TheFileName, Old);
            QVERIFY(!SchemeChanged);
            QVERIFY(F->OpenAction->isEnabled());
            QCOMPARE(Modal, QStringList());
            QVERIFY(!F->FileCommands.Loading());
            F->FileCommands.LoadClock = nullptr;
        }
        // Not cancelled: the file is loaded as ever.
        F->OpenSchemeFile(Path("many.kvo").toStdString());
        QVERIFY(!F->FileCommands.LoadCancelled());
        QCOMPARE(Scheme.size(), size_t{1000});
    }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
