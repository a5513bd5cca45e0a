// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's and a student's road through a task: the teacher saves a scheme as a task, the
// student opens it, cannot delete or move a fixed lamp, builds the full adder and saves; the
// teacher grades a folder of works and opens the failing one at its failing row.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <map>

#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/document.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/task.h"
#include "gui/grade_works_form.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "gui/task_commands.h"
#include "gui/test_vectors_form.h"
#include "gui/views_commands.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

const std::string Examples = KELVO_EXAMPLES;

int32_t Named(const std::string& Name) {
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->ItemName == Name) return static_cast<int32_t>(I);
    return -1;
}

// What a student does with the mouse for a long while: every gate and wire of the right work put
// into the task, wired to the task's fixed sources and lamps (found by name). One edit, as one
// drawing would be.
void BuildTheAdder(TMainForm& F) {
    TDocument Work;
    {
        TUseDocument Use(Work);
        QCOMPARE(LoadScheme(Examples + "/task_full_adder.work_right.kvo"), std::string("Ok"));
    }
    std::map<int32_t, int32_t> Map;
    int32_t Next = static_cast<int32_t>(Scheme.size());
    for (size_t I = 0; I < Work.Elements.size(); ++I) {
        const TItem& E = *Work.Elements[I];
        const int32_t Here = E.Fixed ? Named(E.ItemName) : -1;
        Map[static_cast<int32_t>(I)] = Here >= 0 ? Here : Next++;
    }
    const auto NewIndex = [&](int32_t I) { return I < 0 ? I : Map.at(I); };
    F.EditBegins();
    std::vector<std::pair<int32_t, std::string>> Fixed;
    for (size_t I = 0; I < Work.Elements.size(); ++I) {
        std::string Record;
        {
            TUseDocument Use(Work);
            Record = Work.Elements[I]->AsString();
        }
        std::string Error;
        std::unique_ptr<TItem> Item = ItemFromRecord(Record, Error);
        QVERIFY2(Item, Error.c_str());
        RenumberReferences(*Item, NewIndex);
        if (Work.Elements[I]->Fixed) {
            // A fixed element only takes the wires' ends.
            TItem& Mine = *Scheme[Map.at(static_cast<int32_t>(I))];
            TouchItem(&Mine);
            for (size_t K = 0; K < Item->Inputs.size(); ++K)
                Mine.Inputs[K].FromItem = Item->Inputs[K].FromItem,
                Mine.Inputs[K].FromOutput = Item->Inputs[K].FromOutput;
            for (size_t K = 0; K < Item->Outputs.size(); ++K)
                Mine.Outputs[K].ToItem = Item->Outputs[K].ToItem,
                Mine.Outputs[K].ToInput = Item->Outputs[K].ToInput;
            StructureChanged();
        } else {
            AddItem(std::move(Item));
        }
    }
    BuildLayers();
    F.EditEnds("сборка сумматора");
    QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
}

} // namespace

class TaskJourneyTest : public QObject, public TWindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void TheTeachersAndTheStudentsRoadHasNoDeadEnd() {
        ShowWindow();
        auto* Tasks = F->findChild<TTaskCommands*>();
        QVERIFY(Tasks);
        // The teacher's scheme: the sources and lamps of a full adder, no task yet.
        std::string Plain = ReadFile(QString::fromStdString(Examples + "/task_full_adder.kvo")).toStdString();
        Plain = Plain.substr(0, Plain.find("Task "));
        WriteText("plain.kvo", Plain);
        F->OpenSchemeFile(Path("plain.kvo").toStdString());
        QCOMPARE(Scheme.size(), size_t(5));
        QVERIFY(!CurrentDocument().Task.Present);

        // Файл → Сохранить как задание…: the text, two public rows, then the save dialog.
        F->FileCommands.ChooseSaveFile = [this] { return Path("task.kvo"); };
        WhenModal([](QDialog* D) {
            D->findChild<QPlainTextEdit*>("TaskTextEdit")
                ->setPlainText("Постройте полный сумматор.\nВходы A, B, C.");
            D->findChild<QPlainTextEdit*>("PublicRowsEdit")->setPlainText("A,B,C,S,P\n1,0,0,1,0\n1,1,1,1,1");
            QTest::mouseClick(D->findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
        });
        Tasks->SaveAsTaskAction->trigger();
        const QString Saved = ReadText("task.kvo");
        QVERIFY2(
            Saved.contains(
                "\r\nTask \"Постройте полный сумматор.\\nВходы A, B, C.\"; Rows=\"A,B,C,S,P\\n1,0,0,1,0\\n"
                "1,1,1,1,1\\n\"; Fixed=0,1,2,3,4\r\n"),
            qPrintable(Saved));

        // The student opens it and sees the task.
        F->FileCommands.NewActionExecute();
        QVERIFY(!Tasks->TaskForm->isVisible());
        F->OpenSchemeFile(Path("task.kvo").toStdString());
        QVERIFY(Tasks->TaskForm->isVisible());
        QVERIFY(Tasks->TaskForm->TaskText->toPlainText().startsWith("Постройте полный сумматор."));
        Tasks->TaskForm->hide();
        Tasks->UpdateActions();
        QVERIFY(Tasks->TaskTextAction->isEnabled());
        Tasks->TaskTextAction->trigger(); // ? → Задание opens it again
        QVERIFY(Tasks->TaskForm->isVisible());
        Tasks->TaskForm->hide();

        // The lamp S cannot be deleted, nor moved; a blue pin on its corner says so.
        const int32_t S = Named("S");
        {
            const QImage Shot = F->SchemePanel->grab().toImage();
            const QPoint Corner(static_cast<int>(Scheme[S]->TheX * Scale - SchemeDX),
                                static_cast<int>(Scheme[S]->TheY * Scale - SchemeDY));
            int Blue = 0;
            for (int Y = Corner.y() - 12; Y < Corner.y() + 12; ++Y)
                for (int X = Corner.x() - 12; X < Corner.x() + 12; ++X)
                    Blue += Shot.valid(X, Y) && Shot.pixelColor(X, Y) == QColor(70, 120, 220);
            QVERIFY2(Blue > 10, qPrintable(QString::number(Blue)));
        }
        const QPoint Lamp(static_cast<int>(Scheme[S]->TheX) + 10, static_cast<int>(Scheme[S]->TheY) + 10);
        Click(Lamp);
        QVERIFY(Scheme[S]->Selected);
        {
            TModalScript Script;
            QString Said;
            Script.Acknowledge(&Said);
            F->DeleteAction->trigger();
            QVERIFY(Script.Done());
            QVERIFY2(Said.contains("закреплён заданием, его нельзя удалить: Lamp «S»"), qPrintable(Said));
        }
        QCOMPARE(Scheme.size(), size_t(5));
        // A drag leaves it where it is and says why in the status bar.
        const double X = Scheme[S]->TheX;
        Drag(Lamp, Lamp + QPoint(60, 40));
        QCOMPARE(Scheme[Named("S")]->TheX, X);
        QVERIFY2(F->StatusPanel->text().contains("его нельзя перемещать: Lamp «S»"),
                 qPrintable(F->StatusPanel->text()));
        QVERIFY(!F->UndoAction->isEnabled());
        // Whatever moves it all the same (here an edit of the element itself) is undone at the end of the
        // edit.
        {
            TModalScript Script;
            QString Said;
            Script.Acknowledge(&Said);
            F->EditBegins();
            TEdit::Report(S, ekGeometry);
            Scheme[S]->SetX(X + 100);
            F->EditEnds("перемещение");
            QVERIFY(Script.Done());
            QVERIFY2(Said.contains("нельзя перемещать или изменять: Lamp «S»"), qPrintable(Said));
        }
        QCOMPARE(Scheme[Named("S")]->TheX, X);
        QVERIFY(Scheme[Named("S")]->Fixed);
        QVERIFY(!F->findChild<QAction*>("RedoAction")->isEnabled());

        // The student builds the adder, checks it against the public rows and saves the work.
        BuildTheAdder(*F);
        QCOMPARE(FixedElements().size(), size_t(5));
        WhenModal([](QDialog* D) { D->accept(); });
        Tasks->CheckTaskActionExecute(); // the public rows, both right
        TTestVectorsForm* Rows = F->ViewsCommands->TestVectorsForm;
        QCOMPARE(Rows->ResultGrid->rowCount(), 2);
        QCOMPARE(Rows->ResultGrid->item(0, 2)->text(), QString("верно"));
        QCOMPARE(Rows->ResultGrid->item(1, 2)->text(), QString("верно"));
        QDir().mkpath(Path("works"));
        F->FileCommands.ChooseSaveFile = [this] { return Path("works/student1.kvo"); };
        QVERIFY(F->FileCommands.DoSaveAsAction());
        QFile::copy(QString::fromStdString(Examples + "/task_full_adder.work_wrong.kvo"),
                    Path("works/student2.kvo"));

        // The teacher grades the folder against the full table.
        Tasks->GradeWorksActionExecute();
        TGradeWorksForm* G = Tasks->GradeWorksForm;
        QVERIFY(G->isVisible());
        G->GraderProgram = KELVO_CLI;
        G->TableEdit->setText(QString::fromStdString(Examples + "/task_full_adder.vectors.csv"));
        G->FolderEdit->setText(Path("works"));
        G->TaskEdit->setText(Path("task.kvo"));
        QSignalSpy Done(G, &TGradeWorksForm::Finished);
        QTest::mouseClick(G->GradeBtn, Qt::LeftButton);
        QVERIFY(Done.wait(60000));
        QCOMPARE(G->ResultGrid->rowCount(), 2);
        QCOMPARE(G->Progress->value(), 2);
        QCOMPARE(G->ResultGrid->item(0, 0)->text(), QString("student1.kvo"));
        QCOMPARE(G->ResultGrid->item(0, 5)->text(), QString("100"));
        QCOMPARE(G->ResultGrid->item(1, 5)->text(), QString("62.5"));
        QCOMPARE(G->ResultGrid->item(1, 6)->text(), QString("6"));

        // A double click on the wrong work opens it at row 6 (A=0, B=1, C=1): P stays dark.
        QVERIFY(QTest::qWaitForWindowExposed(G));
        const QRect Cell = G->ResultGrid->visualItemRect(G->ResultGrid->item(1, 1));
        QTest::mouseClick(G->ResultGrid->viewport(), Qt::LeftButton, Qt::NoModifier, Cell.center());
        QTest::mouseDClick(G->ResultGrid->viewport(), Qt::LeftButton, Qt::NoModifier, Cell.center());
        QCOMPARE(F->FileCommands.TheFileName, Path("works/student2.kvo"));
        QCOMPARE(static_cast<TOnOff*>(Scheme[Named("A")].get())->Position, 0);
        QCOMPARE(static_cast<TOnOff*>(Scheme[Named("B")].get())->Position, 1);
        QCOMPARE(static_cast<TOnOff*>(Scheme[Named("C")].get())->Position, 1);
        QCOMPARE(Scheme[Named("S")]->Inputs[0].Value, 0.0);
        QCOMPARE(Scheme[Named("P")]->Inputs[0].Value, 0.0);
    }

    // Правка → Закрепить on a selection, and what each command then says of a fixed element.
    void EveryCommandRefusesAFixedElementAndSaysWhy() {
        ShowWindow();
        auto* Tasks = F->findChild<TTaskCommands*>();
        Click("NotButton");
        // Out of the way of the next one.
        const QPoint First(static_cast<int>(Scheme[0]->TheX) + 15, static_cast<int>(Scheme[0]->TheY) + 15);
        Drag(First, First + QPoint(200, 200));
        Click("NotButton");
        QCOMPARE(Scheme.size(), size_t(2));
        QVERIFY(Scheme[0]->TheX > Scheme[1]->TheX + 100);
        const QPoint Second(static_cast<int>(Scheme[1]->TheX) + 15, static_cast<int>(Scheme[1]->TheY) + 15);
        Click(Second);
        QVERIFY(Scheme[1]->Selected && !Scheme[0]->Selected);
        Tasks->UpdateActions();
        QCOMPARE(Tasks->FixAction->text(), QString("Закрепить"));
        Tasks->FixAction->trigger();
        QVERIFY(Scheme[1]->Fixed && !Scheme[0]->Fixed);
        QVERIFY(CurrentDocument().Task.Present);
        Tasks->UpdateActions();
        QCOMPARE(Tasks->FixAction->text(), QString("Открепить"));
        const auto Refused = [&](QAction* A, const char* Verb) {
            TModalScript Script;
            QString Said;
            Script.Acknowledge(&Said);
            A->trigger();
            QVERIFY2(Script.Done(), Verb);
            QVERIFY2(Said.contains(QString("его нельзя ") + Verb + ": Not"), qPrintable(Said));
            QCOMPARE(Scheme.size(), size_t(2));
        };
        Refused(F->findChild<QAction*>("CutAction"), "вырезать");
        Refused(F->DeleteAction, "удалить");
        Refused(F->ItemPropertiesAction, "изменить");
        // Undoing the second gate's placement would remove a fixed element: refused, kept.
        {
            TModalScript Script;
            QString Said;
            Script.Acknowledge(&Said);
            F->UndoAction->trigger();
            QVERIFY(Script.Done());
            QVERIFY2(Said.contains("нельзя отменить"), qPrintable(Said));
        }
        QCOMPARE(Scheme.size(), size_t(2));
        QVERIFY(Scheme[1]->Fixed);
        // The other gate goes as ever; unfixed, so does this one.
        Click(QPoint(static_cast<int>(Scheme[0]->TheX) + 15, static_cast<int>(Scheme[0]->TheY) + 15));
        F->DeleteAction->trigger();
        QCOMPARE(Scheme.size(), size_t(1));
        Click(QPoint(static_cast<int>(Scheme[0]->TheX) + 15, static_cast<int>(Scheme[0]->TheY) + 15));
        Tasks->FixAction->trigger();
        QVERIFY(!Scheme[0]->Fixed);
        F->DeleteAction->trigger();
        QVERIFY(Scheme.empty());
    }
};

QTEST_MAIN(TaskJourneyTest)
#include "task_journey_test.moc"
