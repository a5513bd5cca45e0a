// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/editor_state.h"
#include "core/model/fragment.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "gui/error_message.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The And gate of the half adder (element 6, at 170, 150) and the three wires on its pins.
const QPoint AndBody(190, 175);

} // namespace

class EditCommandsTest : public QObject, public TWindowFixture {
    Q_OBJECT

    void OpenHalfAdder() {
        F->OpenSchemeFile(std::string(KELVO_EXAMPLES) + "/half_adder.kvo");
        QCOMPARE(Scheme.size(), size_t(24));
    }
    // Both lamps of the half adder whose elements start at Base, after a few passes.
    void ExpectSums(int32_t Base, bool A, bool B) {
        QCOMPARE(Scheme[Base + 10]->Inputs[0].Value, (A != B) ? 1.0 : 0.0);
        QCOMPARE(Scheme[Base + 11]->Inputs[0].Value, (A && B) ? 1.0 : 0.0);
    }

  private slots:
    void init() {
        StartTest();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { EndTest(); }

    void EditMenuFollowsFileWithItsShortcutsAndToolButtons() {
        ShowWindow();
        QStringList Menus;
        for (QAction* A : F->menuBar()->actions())
            Menus << A->text();
        QCOMPARE(Menus.mid(0, 2), (QStringList{"Файл", "Правка"}));
        auto* Edit = F->findChild<QMenu*>("EditMenu");
        QVERIFY(Edit);
        struct TEntry {
            QAction* Action;
            QString Text;
            QList<QKeySequence> Keys;
        };
        const QList<TEntry> Entries{
            {F->UndoAction, "Отменить", {QKeySequence("Ctrl+Z")}},
            {F->findChild<QAction*>("RedoAction"),
             "Повторить",
             {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
            {F->findChild<QAction*>("CutAction"), "Вырезать", {QKeySequence("Ctrl+X")}},
            {F->findChild<QAction*>("CopyAction"), "Копировать", {QKeySequence("Ctrl+C")}},
            {F->findChild<QAction*>("PasteAction"), "Вставить", {QKeySequence("Ctrl+V")}},
            {F->findChild<QAction*>("DuplicateAction"), "Дублировать", {QKeySequence("Ctrl+D")}},
            {F->findChild<QAction*>("SelectAllAction"), "Выделить всё", {QKeySequence("Ctrl+A")}},
            {F->DeleteAction, "Удалить", {QKeySequence(Qt::Key_Delete)}},
            {F->findChild<QAction*>("FixAction"), "Закрепить", {}},
            {F->findChild<QAction*>("MakeSubschemeAction"), "Сделать подсхему", {QKeySequence("Ctrl+G")}},
            {F->findChild<QAction*>("UnmakeSubschemeAction"),
             "Разобрать подсхему",
             {QKeySequence("Ctrl+Shift+G")}},
        };
        QList<QAction*> InMenu;
        for (QAction* A : Edit->actions())
            if (!A->isSeparator()) InMenu << A;
        QCOMPARE(InMenu.size(), Entries.size());
        for (int I = 0; I < Entries.size(); ++I) {
            QCOMPARE(InMenu[I], Entries[I].Action);
            QCOMPARE(InMenu[I]->text(), Entries[I].Text);
            QCOMPARE(InMenu[I]->shortcuts(), Entries[I].Keys);
        }
        // The context menu and the Правка menu share the one delete command.
        QVERIFY(F->PopupMenu1->actions().contains(F->DeleteAction));
        QVERIFY(F->findChild<QToolButton*>("UndoActionButton"));
        QVERIFY(F->findChild<QToolButton*>("RedoActionButton"));
        QVERIFY(!F->UndoAction->icon().isNull());
        QVERIFY(!F->UndoAction->isEnabled());
        QVERIFY(!F->findChild<QAction*>("RedoAction")->isEnabled());
    }

    void CtrlZAfterDeleteBringsTheElementsAndTheirWiresBack() {
        ShowWindow();
        OpenHalfAdder();
        const std::string Before = SchemeText();
        Click(AndBody);
        QVERIFY(Scheme[6]->Selected);
        Key(Qt::Key_Delete);
        QCOMPARE(Scheme.size(), size_t(20));
        QVERIFY(SchemeChanged);
        QCOMPARE(F->UndoAction->text(), QString("Отменить: удаление 4 элементов"));
        QVERIFY(F->UndoAction->isEnabled());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
        QCOMPARE(QString::fromStdString(CheckLinkInvariant()), QString("Ok"));
        // Back at the state of the file as opened.
        QVERIFY(!SchemeChanged);
        QCOMPARE(F->findChild<QAction*>("RedoAction")->text(), QString("Повторить: удаление 4 элементов"));
        QVERIFY(!F->UndoAction->isEnabled());
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(20));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Scheme.size(), size_t(20));
        QVERIFY(SchemeChanged);
    }

    void CopyAndPasteOfAHalfAdderGivesASecondWorkingOne() {
        ShowWindow();
        OpenHalfAdder();
        const std::string Before = SchemeText();
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(Data && Data->hasFormat(FragmentMimeType));
        QCOMPARE(Data->text().toStdString(), Before);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(48));
        QCOMPARE(QString::fromStdString(CheckLinkInvariant()), QString("Ok"));
        QCOMPARE(F->UndoAction->text(), QString("Отменить: вставка 24 элементов"));
        for (int32_t I = 0; I < 48; ++I)
            QCOMPARE(Scheme[I]->Selected, I >= 24);
        QCOMPARE(Scheme[24 + 1]->TheX, Scheme[1]->TheX + 20);
        QCOMPARE(Scheme[24 + 1]->TheY, Scheme[1]->TheY + 20);

        F->SimulateAction->trigger();
        QVERIFY(!F->findChild<QAction*>("PasteAction")->isEnabled());
        QVERIFY(!F->UndoAction->isEnabled());
        bool A = false, B = false;
        for (auto [NA, NB] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true}}) {
            for (int32_t Base : {0, 24}) {
                if (NA != A) Scheme[Base + 1]->MouseDown(F->ViewCanvas(), 0, 20, 20);
                if (NB != B) Scheme[Base + 2]->MouseDown(F->ViewCanvas(), 0, 20, 20);
            }
            A = NA;
            B = NB;
            for (int P = 0; P < 3; ++P)
                F->Timer1Timer();
            ExpectSums(0, A, B);
            ExpectSums(24, A, B);
        }
        F->StopSimulationAction->trigger();
        QVERIFY(F->UndoAction->isEnabled());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(24));
    }

    void PastingIntoAnEmptyEditorAndAgainMovesEachCopyFurther() {
        ShowWindow();
        OpenHalfAdder();
        Click(AndBody);
        Key(Qt::Key_C, Qt::ControlModifier);
        // As another editor would find it: the scheme there holds nothing of the copied one.
        ResetEditorState();
        CommandStack.OnChange = [this] { F->UpdateEditActions(); };
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(1));
        QCOMPARE(Scheme[0]->ItemType(), std::string("TAnd"));
        QCOMPARE(Scheme[0]->TheX, 190.0);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(2));
        QCOMPARE(Scheme[1]->TheX, 210.0);
        QCOMPARE(CommandStack.Size(), size_t(2));
    }

    void PastingTextThatIsNoFragmentSaysSoAndChangesNothing() {
        ShowWindow();
        OpenHalfAdder();
        const std::string Before = SchemeText();
        QGuiApplication::clipboard()->setText("Not a scheme at all");
        QString Said, Details;
        bool MoreShown = true;
        const auto Read = [&](QWidget* W) {
            QCOMPARE(W->objectName(), QString("ProblemBox"));
            Said = W->findChild<QLabel*>("ProblemText")->text();
            auto* More = W->findChild<QPushButton*>("MoreBtn");
            MoreShown = More->isVisibleTo(W);
            if (MoreShown) QTest::mouseClick(More, Qt::LeftButton);
            Details = W->findChild<QPlainTextEdit*>("DetailsMemo")->isVisibleTo(W)
                          ? W->findChild<QPlainTextEdit*>("DetailsMemo")->toPlainText()
                          : QString();
            W->findChild<QPushButton*>("OkBtn")->click();
        };
        OnModal(Read);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Said, QString("В буфере обмена нет фрагмента схемы Kelvo"));
        QVERIFY(!MoreShown);
        QCOMPARE(SchemeText(), Before);
        QVERIFY(!F->UndoAction->isEnabled());
        QVERIFY(!SchemeChanged);
        // A fragment with a broken record: the user reads a sentence, the reader's own text
        // with its internal names only behind Подробнее.
        QGuiApplication::clipboard()->setText(
            "Kelvo\r\n2.0\r\n1\r\nAnd \"\": x=abc; y=0; inversion=0; Inputs:; Outputs:(\"\", 0, -1, -1)\r\n");
        Said.clear();
        OnModal(Read);
        QApplication::setActiveWindow(F); // the closed box left no window active
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Said, QString("В буфере обмена нет фрагмента схемы Kelvo"));
        QVERIFY(MoreShown);
        QVERIFY2(Details.contains("TAnd.GetFromString"), qPrintable(Details));
        QCOMPARE(SchemeText(), Before);
    }

    void AWholeDragIsOneStep() {
        ShowWindow();
        Click("NotButton");
        CommandStack.Clear();
        const std::string Before = SchemeText();
        const QPoint P(40, 55);
        Press(P);
        for (int K = 1; K <= 5; ++K)
            Move(P + QPoint(10 * K, 4 * K), Qt::LeftButton);
        Release(P + QPoint(50, 20));
        QCOMPARE(Scheme[0]->TheX, 70.0);
        QCOMPARE(CommandStack.Size(), size_t(1));
        QCOMPARE(F->UndoAction->text(), QString("Отменить: перемещение"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
    }

    void AWireDrawnWithTheMouseIsOneStep() {
        ShowWindow();
        for (double X : {100.0, 300.0})
            Add(std::make_unique<TNot>(""), X, 100);
        const std::string Before = SchemeText();
        // Output of the first gate, then the input of the second.
        Click(QPoint(145, 125));
        QVERIFY(NewConnector);
        Move(QPoint(200, 200), Qt::LeftButton);
        QVERIFY(!F->UndoAction->isEnabled());
        Click(QPoint(295, 125));
        QCOMPARE(Scheme.size(), size_t(3));
        QCOMPARE(CommandStack.Size(), size_t(1));
        QCOMPARE(F->UndoAction->text(), QString("Отменить: соединение"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(3));
        QCOMPARE(Scheme[0]->Outputs[0].ToItem, 2);
    }

    void ABusDrawnWithSeveralClicksIsOneStep() {
        ShowWindow();
        const std::string Before = SchemeText();
        F->KindAction("Bus")->trigger();
        for (QPoint P : {QPoint(10, 10), QPoint(110, 10), QPoint(110, 60)}) {
            Move(P, Qt::LeftButton);
            Click(P);
        }
        QVERIFY(NewBus);
        QCOMPARE(CommandStack.Size(), size_t(0));
        Press(QPoint(300, 300), Qt::NoModifier, Qt::RightButton);
        Release(QPoint(300, 300), Qt::RightButton);
        QVERIFY(!NewBus);
        QCOMPARE(Scheme.size(), size_t(1));
        QCOMPARE(CommandStack.Size(), size_t(1));
        QCOMPARE(F->UndoAction->text(), QString("Отменить: рисование шины"));
        const std::string After = SchemeText();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SchemeText(), Before);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(SchemeText(), After);
    }

    void PlacingFromThePaletteUndoesAndSavingMovesTheSavedPoint() {
        ShowWindow();
        OpenHalfAdder();
        const QString Copy = Dir->filePath("copy.kvo");
        QVERIFY(QFile::copy(QString(KELVO_EXAMPLES) + "/half_adder.kvo", Copy));
        QFile::setPermissions(Copy, QFile::ReadOwner | QFile::WriteOwner);
        F->SetFileName(Copy.toStdString());
        Click("NotButton");
        QCOMPARE(F->UndoAction->text(), QString("Отменить: размещение элемента"));
        QVERIFY(SchemeChanged);
        OnModal([](QWidget* W) {
            for (QPushButton* B : W->findChildren<QPushButton*>())
                if (B->text() == "Да" || B->text() == "&Да" || B->text() == "&Yes" || B->text() == "Yes")
                    return B->click();
        });
        F->SaveAction->trigger();
        QVERIFY(!SchemeChanged);
        // The question box took the activation; the shortcuts go to the active window.
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(24));
        QVERIFY(SchemeChanged);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!SchemeChanged);
    }

    void CutRemovesAndPasteBringsItBackInPlace() {
        ShowWindow();
        OpenHalfAdder();
        Click(AndBody);
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(20));
        QCOMPARE(F->UndoAction->text(), QString("Отменить: вырезание элемента"));
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(21));
        QCOMPARE(Scheme[20]->TheX, 170.0);
        QCOMPARE(Scheme[20]->TheY, 150.0);
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(24));
    }

    void DuplicateCopiesTheSelectionBesideItWithoutTheClipboard() {
        ShowWindow();
        OpenHalfAdder();
        QGuiApplication::clipboard()->setText("keep me");
        Click(AndBody);
        Key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Scheme.size(), size_t(25));
        QCOMPARE(Scheme[24]->ItemType(), std::string("TAnd"));
        QCOMPARE(Scheme[24]->TheX, 190.0);
        QVERIFY(Scheme[24]->Selected && !Scheme[6]->Selected);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("keep me"));
        QCOMPARE(F->UndoAction->text(), QString("Отменить: дублирование элемента"));
    }

    void PasteFromTheContextMenuPutsTheFragmentAtTheMouse() {
        ShowWindow();
        OpenHalfAdder();
        Click(AndBody);
        Key(Qt::Key_C, Qt::ControlModifier);
        const QPoint At(600, 400); // empty space
        SendContextMenu(At);
        QVERIFY(F->findChild<QAction*>("PasteHereAction")->isVisible());
        QVERIFY(F->PopupMenu1->isVisible());
        F->findChild<QAction*>("PasteHereAction")->trigger();
        F->PopupMenu1->hide();
        QCOMPARE(Scheme.size(), size_t(25));
        QCOMPARE(Scheme[24]->TheX, 600.0);
        QCOMPARE(Scheme[24]->TheY, 400.0);
        // Over an element the entry is not offered.
        const QPoint OnGate(190, 175);
        SendContextMenu(OnGate);
        QVERIFY(!F->findChild<QAction*>("PasteHereAction")->isVisible());
        F->PopupMenu1->hide();
    }

    void ADialogOkIsOneStepAndCancelIsNone() {
        ShowWindow();
        Click("TextButton");
        CommandStack.Clear();
        const std::string Before = SchemeText();
        for (bool Ok : {false, true}) {
            OnModal([Ok](QWidget* W) {
                auto* E = W->findChild<QLineEdit*>("Edit1");
                QVERIFY(E);
                E->setText("новый текст");
                auto* B = W->findChild<QPushButton*>(Ok ? "OkBtn" : "BitBtn2");
                QVERIFY(B);
                B->click();
            });
            SelectedItem = 0;
            F->ItemPropertiesAction->trigger();
            QCOMPARE(CommandStack.Size(), size_t(Ok ? 1 : 0));
        }
        QVERIFY(SchemeText() != Before);
        QCOMPARE(F->UndoAction->text(), QString("Отменить: изменение свойств"));
        // The tool button this time (the offscreen platform leaves the closed dialog the active
        // window, which would take the shortcut).
        ClickTool("UndoActionButton");
        QCOMPARE(CommandStack.Position(), size_t(0));
        QCOMPARE(SchemeText(), Before);
    }

    void TheDeleteKeyStillWorksAfterAContextMenuOnEmptySpace() {
        ShowWindow();
        OpenHalfAdder();
        const QPoint Empty(600, 400);
        SendContextMenu(Empty);
        QVERIFY(!F->PopupMenu1->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(F->DeleteAction->isVisible());
        Click(AndBody);
        Key(Qt::Key_Delete);
        QCOMPARE(Scheme.size(), size_t(20));
    }

    void AnOpenedFileStartsANewHistory() {
        ShowWindow();
        Click("NotButton");
        QVERIFY(F->UndoAction->isEnabled());
        OpenHalfAdder();
        QVERIFY(!F->UndoAction->isEnabled());
        QCOMPARE(F->UndoAction->text(), QString("Отменить"));
    }
};

QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
