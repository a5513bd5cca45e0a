// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a new user meets it: context commands after a load, texts that must survive a
// save, a refused file, unsaved changes, drags and Escape, a load during a run, drawing details,
// Russian windows, and the short-cuts, recent files, decimal commas, run status and steps.
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QValueAxis>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/keyboard.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/switch.h"
#include "core/elements/text.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "gui/bus_line_form.h"
#include "gui/forms/alu_form.h"
#include "gui/forms/connector_form.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/gate_form.h"
#include "gui/forms/generator_form.h"
#include "gui/forms/indicator7_form.h"
#include "gui/forms/keyboard_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/forms/neural_net_form.h"
#include "gui/forms/neuron_form.h"
#include "gui/forms/on_off_form.h"
#include "gui/forms/switch_form.h"
#include "gui/forms/text_form.h"
#include "gui/forms/touchscreen_form.h"
#include "gui/forms/voltmeter_form.h"
#include "gui/kind_commands.h"
#include "gui/main_window.h"
#include "gui/number_text.h"
#include "gui/scheme_view.h"
#include "gui/training_form.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Closes an error window or message box, whichever is up.
void Dismiss(QWidget* W) {
    if (auto* E = qobject_cast<TErrorMessage*>(W)) return E->BitBtn1->click();
    if (auto* B = qobject_cast<QMessageBox*>(W)) return B->buttons().first()->click();
    QFAIL(qPrintable("not a message: " + W->objectName()));
}

bool HasCyrillic(const QString& S) {
    for (QChar C : S)
        if (C.unicode() >= 0x400 && C.unicode() <= 0x4FF) return true;
    return false;
}

} // namespace

class EditorUsabilityTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // A key to the main window; activated first, since a closed question box leaves no window
    // active on the offscreen platform and short-cuts go only to the active one.
    void KeyClick(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QApplication::setActiveWindow(F);
        QTest::keyClick(F, K, M);
    }
    // A NOT gate at (100, 100) and a lamp at (300, 200), saved to File.
    void SaveGateAndLamp(const QString& Name) {
        Click("NotButton");
        Click("LampButton");
        Scheme[0]->TheX = 100;
        Scheme[0]->TheY = 100;
        Scheme[1]->TheX = 300;
        Scheme[1]->TheY = 200;
        QCOMPARE(WriteSchemeFile(Path(Name).toStdString()), std::string("Ok"));
    }

  private slots:
    void init() { StartIsolatedTest(); }
    void cleanup() { EndTest(); }

    // ---- defects -----------------------------------------------------------------------------

    // A right click on empty canvas hides the context commands; a load in between must not leave
    // them disabled once they are shown again.
    void ContextCommandsStayUsableAfterAnOpen() {
        StartWindow();
        SaveGateAndLamp("a.kvo");
        ResetEditor();
        ContextMenuAt(QPoint(600, 450)); // nothing there
        F->FileCommands.ChooseOpenFile = [this] { return Path("a.kvo"); };
        KeyClick(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(2));
        struct TCase {
            QPoint At;
            QList<QAction*> Shown;
        };
        const TCase Cases[] = {{{120, 120}, {F->DeleteAction}},
                               {{315, 215}, {F->DeleteAction, F->ItemPropertiesAction}}};
        for (const TCase& K : Cases) {
            ContextMenuAt(K.At);
            QVERIFY(F->PopupMenu1->isVisible());
            for (QAction* A : K.Shown) {
                QVERIFY2(A->isVisible(), qPrintable(A->objectName()));
                QVERIFY2(A->isEnabled(), qPrintable(A->objectName()));
            }
            F->PopupMenu1->hide();
        }
        // The entry works: the lamp goes.
        ContextMenuAt(QPoint(315, 215));
        F->PopupMenu1->hide();
        F->DeleteAction->trigger();
        QCOMPARE(Scheme.size(), size_t(1));
    }

    // Every free text a dialog takes must come back from the file as it was typed, or be refused
    // in the dialog with a message and nothing changed.
    void TextsThatARecordCannotCarryAreRefused_data() {
        QTest::addColumn<QString>("Kind");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Message");
        QTest::newRow("lamp ;") << "lamp"
                                << "x;y: (z)"
                                << "Текст лампы не может содержать символ \";\"";
        QTest::newRow("lamp a;b") << "lamp"
                                  << "a;b"
                                  << "Текст лампы не может содержать символ \";\"";
        QTest::newRow("lamp line break") << "lamp"
                                         << "a\nb"
                                         << "Текст лампы не может содержать переводов строки";
        QTest::newRow("name line break") << "switch"
                                         << "a\nb"
                                         << "Имя не может содержать переводов строки";
        QTest::newRow("name quote") << "switch"
                                    << "a\"b"
                                    << "Имя не должно содержать кавычек";
        QTest::newRow("label line break") << "text"
                                          << "a\rb"
                                          << "Текст не может содержать переводов строки";
        QTest::newRow("key line break") << "keyboard"
                                        << "a\nb"
                                        << "Надпись клавиши не может содержать переводов строки";
        QTest::newRow("first key blank") << "keyboard"
                                         << " a"
                                         << "Надпись клавиши 0 не может начинаться с пробела";
    }

    void TextsThatARecordCannotCarryAreRefused() {
        QFETCH(QString, Kind);
        QFETCH(QString, Typed);
        QFETCH(QString, Message);
        StartWindow();
        Click(Kind == "lamp"     ? "LampButton"
              : Kind == "switch" ? "SwitchButton"
              : Kind == "text"   ? "TextButton"
                                 : "KeyboardButton");
        const std::string Before = Scheme[0]->AsString();
        SelectedItem = 0;
        QString Shown;
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            if (Kind == "lamp") {
                F->findChild<TLampForm*>("LampForm")->Edit1->setText(Typed);
                ClickLater(F->findChild<TLampForm*>("LampForm")->BitBtn1);
            } else if (Kind == "switch") {
                F->findChild<TSwitchForm*>("SwitchForm")->NameEdit->setText(Typed);
                ClickLater(F->findChild<TSwitchForm*>("SwitchForm")->OkBtn);
            } else if (Kind == "text") {
                F->findChild<TTextForm*>("TextForm")->Edit1->setText(Typed);
                ClickLater(F->findChild<TTextForm*>("TextForm")->OkBtn);
            } else {
                F->findChild<TKeybForm*>("KeybForm")->StringGrid1->item(0, 1)->setText(Typed);
                ClickLater(F->findChild<TKeybForm*>("KeybForm")->OkBtn);
            }
            Q_UNUSED(W);
        });
        Script.Then([&](QWidget* W) {
            if (auto* E = qobject_cast<TErrorMessage*>(W)) Shown = E->Memo1->toPlainText();
            if (auto* B = qobject_cast<QMessageBox*>(W)) Shown = B->text();
            Dismiss(W);
        });
        // The dialog is still open: cancel it.
        Script.Then([](QWidget* W) { qobject_cast<QDialog*>(W)->reject(); });
        F->ItemPropertiesAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(Shown, Message);
        QCOMPARE(Scheme[0]->AsString(), Before);
    }

    // What the dialogs accept survives the file: a saved scheme loads back identical.
    void AcceptedTextsComeBackFromTheFile() {
        StartWindow();
        Click("LampButton");
        Click("TextButton");
        Click("KeyboardButton");
        Click("SwitchButton");
        SelectedItem = 0;
        TModalScript Script;
        Script.Then([&](QWidget*) {
            F->findChild<TLampForm*>("LampForm")->Edit1->setText("x=y: (z) \"q\" #");
            F->findChild<TLampForm*>("LampForm")->BitBtn1->click();
        });
        Script.Then([&](QWidget*) {
            F->findChild<TTextForm*>("TextForm")->Edit1->setText("a;b=c; \"d\": (e)");
            F->findChild<TTextForm*>("TextForm")->OkBtn->click();
        });
        Script.Then([&](QWidget*) {
            F->findChild<TKeybForm*>("KeybForm")->StringGrid1->item(0, 1)->setText("x y");
            F->findChild<TKeybForm*>("KeybForm")->StringGrid1->item(1, 1)->setText(" =: (");
            F->findChild<TKeybForm*>("KeybForm")->OkBtn->click();
        });
        Script.Then([&](QWidget*) {
            F->findChild<TSwitchForm*>("SwitchForm")->NameEdit->setText("a;b: (c)");
            F->findChild<TSwitchForm*>("SwitchForm")->OkBtn->click();
        });
        for (int32_t I = 0; I < 4; ++I) {
            SelectedItem = I;
            F->ItemPropertiesAction->trigger();
        }
        QVERIFY(Script.Done());
        QCOMPARE(dynamic_cast<TLamp&>(*Scheme[0]).Text, std::string("x=y: (z) \"q\" #"));
        std::vector<std::string> Records;
        for (const auto& E : Scheme)
            Records.push_back(E->AsString());
        const QString File = Path("texts.kvo");
        F->FileCommands.ChooseSaveFile = [File] { return File; };
        QVERIFY(F->FileCommands.DoSaveAsAction());
        ResetEditor();
        QCOMPARE(LoadScheme(File.toStdString()), std::string("Ok"));
        QCOMPARE(Scheme.size(), Records.size());
        for (size_t I = 0; I < Records.size(); ++I)
            QCOMPARE(Scheme[I]->AsString(), Records[I]);
    }

    // A refused file leaves the scheme, its file and the caption as they were, so that the next
    // save goes where the scheme came from.
    void FailedOpenKeepsTheSchemeAndItsFile() {
        StartWindow();
        SaveGateAndLamp("a.kvo");
        ResetEditor();
        WriteText("notes.txt", "my notes\n");
        QString Next = Path("a.kvo");
        F->FileCommands.ChooseOpenFile = [&Next] { return Next; };
        KeyClick(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(F->windowTitle(), Path("a.kvo") + " - Kelvo");
        const std::string Before = Scheme[1]->AsString();
        Next = Path("notes.txt");
        TModalScript Script;
        Script.Acknowledge();
        KeyClick(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QVERIFY(
            Script.Seen.value(0).startsWith("Ошибка|Ошибка загрузки схемы из файла " + Path("notes.txt")));
        QCOMPARE(F->windowTitle(), Path("a.kvo") + " - Kelvo");
        QCOMPARE(F->TheFileName, Path("a.kvo").toStdString());
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(Scheme[1]->AsString(), Before);
        QVERIFY(!SchemeChanged);
        // Save: the scheme's own file, without a question, the notes untouched.
        Script.Seen.clear();
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Script.Seen, QStringList());
        QCOMPARE(ReadText("notes.txt"), QString("my notes\n"));
        QVERIFY(ReadText("a.kvo").contains("\nLamp "));
    }

    // New, Open and closing offer to save a changed scheme; the caption marks unsaved changes.
    void UnsavedChangesAreOfferedForSaving() {
        StartWindow();
        QCOMPARE(F->windowTitle(), QString("Kelvo"));
        Click("NotButton");
        QCOMPARE(F->windowTitle(), QString("*Kelvo"));
        TModalScript Script;
        // New: Cancel keeps everything, No throws the scheme away.
        Script.Answer("Отмена");
        KeyClick(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(1));
        Script.Answer("Нет");
        KeyClick(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QVERIFY(Scheme.empty());
        QCOMPARE(Script.Seen, QStringList({"Предупреждение|Сохранить изменения в схеме?",
                                           "Предупреждение|Сохранить изменения в схеме?"}));
        QCOMPARE(F->windowTitle(), QString("Kelvo"));
        // Open: Yes saves first (to the file chosen), then opens.
        SaveGateAndLamp("other.kvo");
        ResetEditor();
        Click("AndButton");
        const QString Mine = Path("mine.kvo");
        F->FileCommands.ChooseSaveFile = [Mine] { return Mine; };
        F->FileCommands.ChooseOpenFile = [this] { return Path("other.kvo"); };
        Script.Seen.clear();
        Script.Answer("Да");
        KeyClick(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(Script.Done());
        QCOMPARE(Script.Seen, QStringList{"Предупреждение|Сохранить изменения в схеме?"});
        QVERIFY(ReadText("mine.kvo").contains("\nAnd "));
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(F->windowTitle(), Path("other.kvo") + " - Kelvo");
        // A drag marks the scheme changed; saving to its own file, without a question, takes the
        // mark away.
        Drag(QPoint(120, 120), QPoint(140, 140));
        QCOMPARE(F->windowTitle(), "*" + Path("other.kvo") + " - Kelvo");
        Script.Seen.clear();
        KeyClick(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Script.Seen, QStringList());
        QCOMPARE(F->windowTitle(), Path("other.kvo") + " - Kelvo");
        QVERIFY(ReadText("other.kvo").contains("Not \"\": x=120; y=120;"));
        // Closing asks only while changed.
        Drag(QPoint(140, 140), QPoint(160, 160));
        Script.Seen.clear();
        Script.Answer("Отмена");
        QVERIFY(!F->close());
        QCOMPARE(Script.Seen, QStringList{"Предупреждение|Сохранить изменения в схеме?"});
    }

    // A drag ends as a drag, Escape gives up what is being drawn, Delete deletes the selection.
    void DragsEscapeAndDelete() {
        StartWindow();
        // A bus drawn with two releases, ended with Escape: it keeps its segment.
        Click("BusButton");
        QVERIFY(NewBus);
        Click(QPoint(300, 300));
        Move(QPoint(500, 300));
        Click(QPoint(500, 300));
        KeyClick(Qt::Key_Escape);
        QVERIFY(!NewBus);
        auto* Bus = dynamic_cast<TBus*>(Scheme.back().get());
        QVERIFY(Bus);
        QVERIFY(!Bus->Segments.empty());
        const size_t BusInputs = Bus->Inputs.size();
        // Dragging the bus segment moves it and starts no wire.
        Drag(QPoint(400, 300), QPoint(400, 330));
        QVERIFY(!NewConnector);
        QCOMPARE(Bus->Inputs.size(), BusInputs);
        // A wire started from a gate's output, thrown away with Escape.
        Click("NotButton");
        const int32_t Gate = static_cast<int32_t>(Scheme.size()) - 1;
        Scheme[Gate]->TheX = 100;
        Scheme[Gate]->TheY = 100;
        Click(QPoint(145, 125));
        QVERIFY(NewConnector);
        Move(QPoint(250, 200));
        KeyClick(Qt::Key_Escape);
        QVERIFY(!NewConnector);
        QCOMPARE(Scheme[Gate]->Outputs[0].ToItem, -1);
        // Delete: one selected element goes at once; several after the question.
        Click(QPoint(120, 120));
        QVERIFY(Scheme[Gate]->Selected);
        KeyClick(Qt::Key_Delete);
        QCOMPARE(Scheme.size(), size_t(Gate));
        for (int I = 0; I < 3; ++I)
            Click("AndButton");
        F->findChild<QAction*>("SelectAllAction")->trigger();
        TModalScript Script;
        Script.Answer("Да");
        KeyClick(Qt::Key_Delete);
        QVERIFY(Script.Done());
        QCOMPARE(Script.Seen, QStringList{"Предупреждение|Удалить 4 элемента?"});
        QVERIFY(Scheme.empty());
    }

    // Opening a file stops a running simulation the way Stop does: mode, timer and buttons agree.
    void OpeningWhileRunningStopsVisibly() {
        StartWindow();
        SaveGateAndLamp("a.kvo");
        ResetEditor();
        KeyClick(Qt::Key_F5);
        QCOMPARE(Mode, Simulate);
        QVERIFY(F->StopSimulationAction->isEnabled());
        F->FileCommands.ChooseOpenFile = [this] { return Path("a.kvo"); };
        KeyClick(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(Mode, Design);
        QVERIFY(!F->Timer1->isActive());
        QVERIFY(!F->StopSimulationAction->isEnabled());
        QVERIFY(F->SimulateAction->isEnabled());
        QVERIFY(F->findChild<QAction*>("StepAction")->isEnabled());
    }

    // ---- drawing -------------------------------------------------------------------------------

    void TheCornerBetweenTheScrollBarsIsNotScheme() {
        StartWindow();
        Click("NotButton");
        Scheme[0]->TheX = 640; // reaches under the corner
        Scheme[0]->TheY = F->SchemePanel->height() - 40;
        F->RepaintView();
        const QImage I = F->SchemePanel->grab().toImage();
        const QPoint C(F->SchemePanel->width() - 10, F->SchemePanel->height() - 10);
        QCOMPARE(QColor(I.pixel(C)), F->SchemePanel->palette().color(QPalette::Window));
        QVERIFY(QColor(I.pixel(C)) != QColor(Qt::white));
    }

    void PaletteCaptionsFitAndThePaletteScrolls() {
        StartWindow();
        for (QPushButton* B : F->findChild<QWidget*>("PalettePanel")->findChildren<QPushButton*>()) {
            const int Room = B->width() - 2 * B->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, B);
            QVERIFY2(B->fontMetrics().horizontalAdvance(B->text()) <= Room, qPrintable(B->text()));
        }
        // A small window: the lower buttons are reached by scrolling, and the scroll bar does not
        // cover them.
        F->resize(800, 300);
        QTRY_VERIFY(F->findChild<QScrollArea*>("PaletteScroll")->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(F->findChild<QScrollArea*>("PaletteScroll")->viewport()->width() >=
                    F->findChild<QWidget*>("PalettePanel")->width());
        auto* Text = F->findChild<QPushButton*>("TextButton");
        F->findChild<QScrollArea*>("PaletteScroll")->ensureWidgetVisible(Text);
        const QRect InView(Text->mapTo(F->findChild<QScrollArea*>("PaletteScroll")->viewport(), QPoint(0, 0)),
                           Text->size());
        QVERIFY(F->findChild<QScrollArea*>("PaletteScroll")->viewport()->rect().contains(InView));
        QTest::mouseClick(Text, Qt::LeftButton);
        TWindowFixture::Click(QPoint(20, 30)); // placed where the view is clicked
        QCOMPARE(Scheme.size(), size_t(1));
        QVERIFY(dynamic_cast<TText*>(Scheme[0].get()));
    }

    // The net dialog's count column stays clear of its scroll bar, also with many layers.
    void NetDialogShowsItsCountColumn() {
        StartWindow();
        TModalScript Script;
        bool Clear = false;
        Script.Then([&](QWidget*) {
            QTableWidget* G = F->findChild<TNeuralNetForm*>("NeuralNetForm")->ConfigurationGrid;
            G->setRowCount(12);
            QApplication::processEvents();
            const int Right = G->columnViewportPosition(1) + G->columnWidth(1);
            Clear = Right <= G->viewport()->width() &&
                    G->columnWidth(1) >= G->fontMetrics().horizontalAdvance("Нейронов");
            F->findChild<TNeuralNetForm*>("NeuralNetForm")->CancelBtn->click();
        });
        Click("NeuralNetButton");
        QVERIFY(Script.Done());
        QVERIFY(Clear);
        QCOMPARE(Script.Seen.value(0), QString("NeuralNetForm"));
    }

    // The training table keeps numbers on one line; a run without rows leaves a readable axis.
    void TrainingTableAndChart() {
        StartWindow();
        TModalScript Script;
        Script.Then([&](QWidget*) {
            for (int R = 0; R < 3; ++R)
                F->findChild<TNeuralNetForm*>("NeuralNetForm")
                    ->ConfigurationGrid->setItem(R, 1, new QTableWidgetItem("1"));
            F->findChild<TNeuralNetForm*>("NeuralNetForm")->OkBtn->click();
        });
        Click("NeuralNetButton");
        QVERIFY(Script.Done());
        auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(0));
        QVERIFY(Net);
        QStringList Labels;
        bool OneLine = false, Wide = false;
        Script.Then([&](QWidget* W) {
            auto* T = qobject_cast<TTrainingForm*>(W);
            QVERIFY(T);
            QTableView* G = T->NeuronsGrid;
            QAbstractItemModel* M = G->model();
            OneLine = !G->wordWrap();
            // Each column is wide enough for its longest number.
            Wide = M->rowCount() > 0;
            for (int C = 0; C < M->columnCount(); ++C)
                for (int R = 0; R < M->rowCount(); ++R)
                    Wide = Wide && G->columnWidth(C) >=
                                       G->fontMetrics().horizontalAdvance(M->index(R, C).data().toString());
            // The one row trains the net.
            T->FirstTestRowNumEdit->setValue(2);
            T->EpochsEdit->setValue(3);
            ClickLater(T->StartBtn);
        });
        // The run processes events while it works, its window staying the modal one: wait for
        // its closing message, acknowledge it, then read the axis and close the window.
        TModalWatch Finish([&](QWidget* W) {
            auto* Box = qobject_cast<QMessageBox*>(W);
            if (!Box || Box->objectName() != "TrainingFinishedBox") return;
            Finish.Stop();
            Box->buttons().first()->click();
            QTimer::singleShot(0, F->TrainingForm, [&] {
                auto* View = F->TrainingForm->findChild<QChartView*>("Chart1");
                auto* Axis = qobject_cast<QValueAxis*>(View->chart()->axes(Qt::Vertical).value(0));
                QVERIFY(Axis);
                const QByteArray Format = Axis->labelFormat().toLatin1();
                for (double V : {Axis->min(), (Axis->min() + Axis->max()) / 2, Axis->max()})
                    Labels << QString::asprintf(Format.constData(), V);
                F->TrainingForm->close();
            });
        });
        // A row from the net's present state, then the training window.
        F->AddToTrainingDatasetAction->setVisible(true);
        SelectedItem = 0;
        F->AddToTrainingDatasetAction->trigger();
        QVERIFY(Script.Done());
        QVERIFY(!F->TrainingForm->isVisible());
        QVERIFY(OneLine);
        QVERIFY(Wide);
        QCOMPARE(Labels.size(), 3);
        QVERIFY2(Labels[0] != Labels[1] && Labels[1] != Labels[2], qPrintable(Labels.join(' ')));
    }

    // ---- Russian windows -----------------------------------------------------------------------

    void StandardButtonsAndCaptionsAreRussian() {
        QVERIFY(InstallRussianTranslations());
        QDialogButtonBox Box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(Box.button(QDialogButtonBox::Cancel)->text(), QString("Отмена"));
        StartWindow();
        QCOMPARE(F->findChild<TSelectInputForm*>("SelectInputForm")->CancelBtn->text(), QString("Отмена"));
        // The kinds' dialogs are made on first use: make them all.
        KindDialog<TConnectorForm>(*F);
        KindDialog<TGeneratorForm>(*F);
        KindDialog<TOnOffForm>(*F);
        KindDialog<TSwitchForm>(*F);
        KindDialog<TKeybForm>(*F);
        KindDialog<TLampForm>(*F);
        KindDialog<TVoltmeterForm>(*F);
        KindDialog<TIndicator7Form>(*F);
        KindDialog<TCounterForm>(*F);
        KindDialog<TALUForm>(*F);
        KindDialog<TTouchScreenForm>(*F);
        KindDialog<TTextForm>(*F);
        KindDialog<TNeuronForm>(*F);
        KindDialog<TNeuralNetForm>(*F);
        KindDialog<TNotForm>(*F);
        KindDialog<TGateForm>(*F);
        const QList<QDialog*> Dialogs = F->findChildren<QDialog*>();
        QVERIFY(Dialogs.size() >= 15);
        for (QDialog* D : Dialogs)
            QVERIFY2(HasCyrillic(D->windowTitle()),
                     qPrintable(D->metaObject()->className() + QString(": ") + D->windowTitle()));
    }

    // ---- conveniences --------------------------------------------------------------------------

    void KeyboardShortcuts() {
        StartWindow();
        Click("NotButton");
        KeyClick(Qt::Key_F7); // one pass while stopped
        QCOMPARE(Scheme[0]->Outputs[0].Value, 1.0);
        QCOMPARE(F->findChild<QLabel*>("RunPanel")->text(), QString("Тактов: 1, время: 0,1 с"));
        KeyClick(Qt::Key_F5);
        QCOMPARE(Mode, Simulate);
        QVERIFY(!F->findChild<QAction*>("StepAction")->isEnabled());
        KeyClick(Qt::Key_F6);
        QCOMPARE(Mode, Design);
        QVERIFY(F->findChild<QAction*>("StepAction")->isEnabled());
        KeyClick(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Mode, Simulate);
        KeyClick(Qt::Key_F6);
        KeyClick(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(Scale, 1.25);
        KeyClick(Qt::Key_Minus, Qt::ControlModifier);
        KeyClick(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(Scale, 0.8);
        QStringList File;
        for (QAction* A : F->findChild<QMenu*>("FileMenu")->actions())
            File << A->text();
        QVERIFY(File.contains("Последние файлы"));
        QCOMPARE(File.last(), QString("Выход"));
        SchemeChanged = false;
        KeyClick(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!F->isVisible());
    }

    void ZoomToFitShowsTheWholeScheme() {
        StartWindow();
        Click("NotButton");
        Click("LampButton");
        Scheme[0]->TheX = 2000;
        Scheme[0]->TheY = 1500;
        Scheme[1]->TheX = 3500;
        Scheme[1]->TheY = 2600;
        F->findChild<QAction*>("ZoomFitAction")->trigger();
        QApplication::processEvents();
        QCOMPARE(F->SchemePanel->LastPainted(), (std::vector<int32_t>{0, 1}));
        const QRect View(0, 0, F->SchemePanel->width() - 20, F->SchemePanel->height() - 20);
        TCanvas& C = F->ViewCanvas();
        for (const auto& E : Scheme) {
            const QPoint TopLeft(Round(E->LeftPoint(C) * Scale) - SchemeDX,
                                 Round(E->TopPoint(C) * Scale) - SchemeDY);
            const QPoint BottomRight(Round(E->RightPoint(C) * Scale) - SchemeDX,
                                     Round(E->BottomPoint(C) * Scale) - SchemeDY);
            QVERIFY2(View.contains(TopLeft) && View.contains(BottomRight),
                     qPrintable(QString("%1,%2 %3,%4")
                                    .arg(TopLeft.x())
                                    .arg(TopLeft.y())
                                    .arg(BottomRight.x())
                                    .arg(BottomRight.y())));
        }
        // Not a tiny picture: the pair fills most of one direction of the view.
        const double Span = (Scheme[1]->RightPoint(C) - Scheme[0]->LeftPoint(C)) * Scale;
        QVERIFY(Span > View.width() * 0.8);
    }

    void RecentFilesAreKeptAndReopen() {
        StartWindow();
        for (int I = 0; I < MaxRecentFiles + 1; ++I) {
            ResetEditor();
            SaveGateAndLamp(QString("f%1.kvo").arg(I));
        }
        ResetEditor();
        for (int I = 0; I < MaxRecentFiles + 1; ++I) {
            const QString Name = Path(QString("f%1.kvo").arg(I));
            F->FileCommands.ChooseOpenFile = [Name] { return Name; };
            F->OpenAction->trigger();
        }
        F->FileCommands.ChooseOpenFile = [this] { return Path("f3.kvo"); };
        F->OpenAction->trigger(); // again: it moves to the top
        QStringList Expected{Path("f3.kvo")};
        for (int I = MaxRecentFiles; I >= 1; --I)
            if (I != 3) Expected << Path(QString("f%1.kvo").arg(I));
        QCOMPARE(F->RecentFiles(), Expected);
        // Kept in the settings file: a new start shows them, and an entry opens its file.
        delete F;
        F = nullptr;
        ResetEditor();
        QVERIFY(ReadText("config/kelvo/kelvo.ini").contains("[RecentFiles]"));
        StartWindow();
        QCOMPARE(F->RecentFiles(), Expected);
        QList<QAction*> Entries = F->findChild<QMenu*>("RecentMenu")->actions();
        QCOMPARE(Entries.size(), MaxRecentFiles);
        QVERIFY(Entries[1]->text().endsWith(Path("f8.kvo")));
        Entries[1]->trigger();
        QCOMPARE(F->TheFileName, Path("f8.kvo").toStdString());
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(F->RecentFiles().first(), Path("f8.kvo"));
    }

    void DecimalCommaIsTakenAsThePoint() {
        double V = 0;
        QVERIFY(ReadTypedReal(" 0,6 ", V));
        QCOMPARE(V, 0.6);
        TRealSpinBox Spin;
        Spin.setDecimals(3);
        Spin.setRange(-10, 10);
        Spin.show();
        Spin.selectAll();
        QTest::keyClicks(&Spin, "2,5");
        Spin.interpretText();
        QCOMPARE(Spin.value(), 2.5);
        // A wire's coefficient typed with a comma; the file keeps a point.
        StartWindow();
        Click("NotButton");
        Click("NotButton");
        Connect2Items(F->ViewCanvas(), 0, 0, 1, 0);
        SelectedItem = 2;
        TModalScript Script;
        Script.Then([&](QWidget*) {
            F->findChild<TConnectorForm*>("ConnectorForm")->ValueEdit->clear();
            QTest::keyClicks(F->findChild<TConnectorForm*>("ConnectorForm")->ValueEdit, "0,6");
            F->findChild<TConnectorForm*>("ConnectorForm")->OkBtn->click();
        });
        F->ItemPropertiesAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(dynamic_cast<TConnector&>(*Scheme[2]).Value, 0.6);
        std::ostringstream Out;
        WriteScheme(Out);
        QVERIFY(Out.str().find("0.6") != std::string::npos);
        QVERIFY(Out.str().find("0,6") == std::string::npos);
    }

    void RunStatusCountsPassesAndTime() {
        StartWindow();
        Click("NotButton");
        QVERIFY(F->findChild<QLabel*>("RunPanel")->text().isEmpty());
        KeyClick(Qt::Key_F5);
        F->Timer1->stop(); // ticks by hand
        QCOMPARE(F->findChild<QLabel*>("RunPanel")->text(), QString("Тактов: 0, время: 0,0 с"));
        for (int I = 0; I < 12; ++I)
            F->Timer1Timer();
        QCOMPARE(F->findChild<QLabel*>("RunPanel")->text(), QString("Тактов: 12, время: 1,2 с"));
        // Steps are refused while running; a new start counts from zero.
        F->findChild<QAction*>("StepAction")->trigger();
        QCOMPARE(F->PassCount, 12);
        KeyClick(Qt::Key_F6);
        KeyClick(Qt::Key_F5);
        QCOMPARE(F->PassCount, 0);
    }

    // Mouse moves ask for repaints; they are painted once, through the event loop.
    void MouseMovesRepaintThroughTheEventLoop() {
        StartWindow();
        Click("NotButton");
        QApplication::processEvents();
        int Paints = 0;
        struct TCounter : QObject {
            int* N;
            explicit TCounter(int* AN) : N(AN) {}
            bool eventFilter(QObject*, QEvent* E) override {
                if (E->type() == QEvent::Paint) ++*N;
                return false;
            }
        } Counter(&Paints);
        F->SchemePanel->installEventFilter(&Counter);
        for (int I = 0; I < 20; ++I)
            Move(QPoint(200 + I, 200));
        QCOMPARE(Paints, 0);
        QApplication::processEvents();
        QVERIFY(Paints >= 1 && Paints <= 2);
        F->SchemePanel->removeEventFilter(&Counter);
    }
};

QTEST_MAIN(EditorUsabilityTest)
#include "editor_usability_test.moc"
