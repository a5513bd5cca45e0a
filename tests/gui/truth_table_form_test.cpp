// SPDX-License-Identifier: GPL-3.0-or-later
// The truth table window: the table of a scheme, its formulas and maps, editing by hand, formulas
// typed in, and a circuit built back from the table.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>

#include "core/elements/gates.h"
#include "core/elements/on_off.h"
#include "core/logic/synthesis.h"
#include "core/simulation/test_vectors.h"
#include "gui/truth_table_form.h"
#include "gui/views_commands.h"
#include "window_fixture.h"

namespace kelvo::test {

class TruthTableFormTest : public QObject, public TWindowFixture {
    Q_OBJECT

    TTruthTableForm* Form() const { return F->ViewsCommands->TruthTableForm; }
    QString Cell(int R, int C) const {
        return Form()->Model->data(Form()->Model->index(R, C), Qt::DisplayRole).toString();
    }
    void Open(const QString& File) {
        StartWindow();
        QCOMPARE(LoadScheme(File.toStdString()), std::string("Ok"));
        F->RepaintView();
        F->ViewsCommands->TruthTableAction->trigger();
        QVERIFY(Form()->isVisible());
    }
    // The table rows of each group's cells on the map of output O.
    QList<QList<uint32_t>> MapGroups(int O) {
        Form()->Tabs->setCurrentIndex(1);
        Form()->MapOutputBox->setCurrentIndex(O);
        QList<QList<uint32_t>> G;
        const TKarnaughView* V = Form()->MapView;
        for (const auto& Rects : V->Groups) {
            QList<uint32_t> Rows;
            for (const TKarnaughRect& R : Rects)
                for (int32_t Row = R.Row; Row < R.Row + R.Rows; ++Row)
                    for (int32_t C = R.Col; C < R.Col + R.Cols; ++C)
                        Rows << V->Map.TableRow(R.Map, Row, C);
            std::sort(Rows.begin(), Rows.end());
            G << Rows;
        }
        return G;
    }

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void HalfAdderTableFormulasMapsAndANandCircuitBack() {
        Open(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        TTruthTableForm* T = Form();
        QCOMPARE(T->InputsList->count(), 2);
        QCOMPARE(T->OutputsList->count(), 2);
        QCOMPARE(T->Model->rowCount(), 4);
        QCOMPARE(T->Model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("S"));
        QStringList Rows;
        for (int R = 0; R < 4; ++R)
            Rows << Cell(R, 0) + Cell(R, 1) + Cell(R, 2) + Cell(R, 3);
        QCOMPARE(Rows, (QStringList{"0000", "0110", "1010", "1101"}));
        const QString Formulas = T->FormulasText->toPlainText();
        QVERIFY2(Formulas.contains("S = ¬A·B + A·¬B\n    S = A'B + AB'\n"), qPrintable(Formulas));
        QVERIFY2(Formulas.contains("C = A·B\n"), qPrintable(Formulas));
        // S: two single cells; C: one.
        QCOMPARE(MapGroups(0), (QList<QList<uint32_t>>{{1}, {2}}));
        QCOMPARE(MapGroups(1), (QList<QList<uint32_t>>{{3}}));
        QVERIFY(T->MapView->Map.Inputs == 2);
        QVERIFY(T->StepsText->toPlainText().contains("¬A·B — существенная: только она покрывает набор 1"));

        // NAND only, into a new scheme: one undo step.
        T->GatesBox->setCurrentIndex(1);
        T->NewSchemeCheck->setChecked(true);
        // The opened scheme is unchanged: replacing it loses nothing, so nothing is asked.
        TModalScript Script;
        QTest::mouseClick(T->BuildCircuitBtn, Qt::LeftButton);
        QCOMPARE(Script.Seen, QStringList());
        QVERIFY(!Scheme.empty());
        int32_t Nands = 0;
        for (const auto& E : Scheme) {
            QVERIFY(!dynamic_cast<TOr*>(E.get()) && !dynamic_cast<TNot*>(E.get()));
            if (auto* A = dynamic_cast<TAnd*>(E.get())) Nands += A->Inversion;
        }
        // Two negations, two terms and the sum for S; for C its term and a NAND of one input.
        QCOMPARE(Nands, 7);
        TVectorTable V;
        QCOMPARE(ReadVectorFile(KELVO_EXAMPLES "/half_adder.vectors.csv", V), std::string("Ok"));
        QCOMPARE(BindVectorTable(V), std::string("Ok"));
        const TVectorReport R = RunVectorTable(V, {});
        QCOMPARE(R.Rows.size(), size_t(4));
        QCOMPARE(R.Failed, 0);
        F->UndoAction->trigger();
        QVERIFY(Scheme.empty());
        F->findChild<QAction*>("RedoAction")->trigger();
        // Into the scheme as it is: below it, and the names it already has are pointed out.
        const size_t Before = Scheme.size();
        const double OldBottom = BottomPoint(Canvas());
        T->NewSchemeCheck->setChecked(false);
        T->GatesBox->setCurrentIndex(0);
        QTest::mouseClick(T->BuildCircuitBtn, Qt::LeftButton);
        QVERIFY(Scheme.size() > Before);
        QVERIFY(Scheme[Before]->GetY() > OldBottom); // the first source
        QVERIFY2(T->StatusLabel->text().endsWith(
                     "В схеме уже были элементы с именами A, B, S, C: проверка по таблице не "
                     "различит их с новыми"),
                 qPrintable(T->StatusLabel->text()));
    }

    void EditingByHandThroughTheMapAndTheGrid() {
        Open(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        TTruthTableForm* T = Form();
        T->Tabs->setCurrentIndex(1);
        T->MapOutputBox->setCurrentIndex(1);                // C = A·B
        const QRect Cell10 = T->MapView->CellRect(0, 1, 0); // A = 1, B = 0: row 2
        // Not while the table is the scheme's.
        QTest::mouseClick(T->MapView, Qt::LeftButton, Qt::NoModifier, Cell10.center());
        QCOMPARE(T->Table().Outputs[1].Values[2], uint8_t(lvZero));
        QTest::mouseClick(T->EditCheck, Qt::LeftButton);
        QVERIFY(T->EditCheck->isChecked());
        QTest::mouseClick(T->MapView, Qt::LeftButton, Qt::NoModifier, Cell10.center());
        QCOMPARE(T->Table().Outputs[1].Values[2], uint8_t(lvOne));
        QVERIFY(T->FormulasText->toPlainText().contains("C = A\n"));
        // Again: don't care, and A·B still the cheapest with it... or A alone.
        QTest::mouseClick(T->MapView, Qt::LeftButton, Qt::NoModifier, Cell10.center());
        QCOMPARE(T->Table().Outputs[1].Values[2], uint8_t(lvDontCare));
        QVERIFY(T->FormulasText->toPlainText().contains("C = A\n"));
        // A click in the grid's output cell turns it on too.
        const QModelIndex I = T->Model->index(0, 3);
        QTest::mouseClick(T->Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          T->Grid->visualRect(I).center());
        QCOMPARE(Cell(0, 3), QString("1"));
        QCOMPARE(T->StatusLabel->text(), QString("Таблица изменена вручную"));
    }

    void FormulasTypedInAndTheirErrors() {
        StartWindow();
        F->ViewsCommands->TruthTableAction->trigger();
        TTruthTableForm* T = Form();
        QTest::keyClicks(T->FormulaEdit, "F = (A + B)(A' + C");
        QTest::keyClick(T->FormulaEdit, Qt::Key_Return);
        QCOMPARE(T->StatusLabel->text(),
                 QString("Ошибка в формуле, позиция 19: не хватает «)» к «(» в позиции 12"));
        QCOMPARE(T->FormulaEdit->cursorPosition(), 18);
        QTest::keyClick(T->FormulaEdit, Qt::Key_End);
        QTest::keyClicks(T->FormulaEdit, ")");
        QTest::mouseClick(T->FromFormulaBtn, Qt::LeftButton);
        QCOMPARE(T->Model->rowCount(), 8);
        QVERIFY2(T->FormulasText->toPlainText().contains("F = ¬A·B + A·C"),
                 qPrintable(T->FormulasText->toPlainText()));
        QCOMPARE(T->MapView->Map.Inputs, 3);
    }

    void StopEndsALargeTableAndTheWindowStaysLive() {
        StartWindow();
        // Twelve inputs, so that the table waits for its button and takes many chunks.
        TTruthTable Source =
            TTruthTable::Make({"A", "B", "C", "D", "E", "G", "H", "I", "J", "K", "L", "M"}, {"F"});
        for (size_t R = 0; R < Source.Rows(); ++R)
            Source.Outputs[0].Values[R] = static_cast<uint8_t>(R % 3 == 0);
        TSynthesisResult Built;
        QCOMPARE(SynthesiseCircuit(Canvas(), Source, gsAndOr, 20, 40, Built), std::string("Ok"));
        F->ViewsCommands->TruthTableAction->trigger();
        TTruthTableForm* T = Form();
        QCOMPARE(T->Model->rowCount(), 0);
        int Seen = -1;
        bool MenuWasOff = false, StopWasOn = false;
        QTimer::singleShot(0, [&] {
            Seen = T->Progress->value();
            MenuWasOff = !F->menuBar()->isEnabled();
            StopWasOn = T->StopBtn->isEnabled() && !T->BuildTableBtn->isEnabled();
            QTest::mouseClick(T->StopBtn, Qt::LeftButton);
        });
        QTest::mouseClick(T->BuildTableBtn, Qt::LeftButton);
        QVERIFY(Seen >= 0 && Seen < 100);
        QVERIFY(MenuWasOff);
        QVERIFY(StopWasOn);
        QCOMPARE(T->StatusLabel->text(), QString("Построение таблицы прервано"));
        QVERIFY(F->menuBar()->isEnabled());
        QVERIFY(T->BuildTableBtn->isEnabled());
        QCOMPARE(T->Model->rowCount(), 0);
        // The inputs' settings are back as they were.
        for (const auto& E : Scheme)
            if (auto* S = dynamic_cast<TOnOff*>(E.get())) QCOMPARE(S->Position, 0);
    }

    void SavedTableIsATestFileAndLoadsBackAndCopies() {
        Open(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        TTruthTableForm* T = Form();
        const QString File = Path("half_adder_table.csv");
        T->ChooseSaveFile = [&] { return File; };
        QTest::mouseClick(T->SaveCsvBtn, Qt::LeftButton);
        QCOMPARE(ReadFile(File),
                 QString("# Таблица истинности; входы: A, B; выходы: S, C\nA,B,S,C\n0,0,0,0\n0,1,1,0\n"
                         "1,0,1,0\n1,1,0,1\n"));
        // It checks the scheme as test vectors do.
        TVectorTable V;
        QCOMPARE(ReadVectorFile(File.toStdString(), V), std::string("Ok"));
        QCOMPARE(BindVectorTable(V), std::string("Ok"));
        QCOMPARE(RunVectorTable(V, {}).Failed, 0);
        // Loaded back after an edit of the file: C is now OR.
        WriteText("half_adder_table.csv", "# входы: A, B\nA,B,S,C\n0,0,0,0\n0,1,1,1\n1,0,1,1\n1,1,0,1\n");
        T->ChooseOpenFile = [&] { return File; };
        QTest::mouseClick(T->LoadCsvBtn, Qt::LeftButton);
        QVERIFY2(T->FormulasText->toPlainText().contains("C = A + B\n"),
                 qPrintable(T->FormulasText->toPlainText()));
        QTest::mouseClick(T->CopyBtn, Qt::LeftButton);
        const QString Copied = QApplication::clipboard()->text();
        QVERIFY2(Copied.startsWith("A B | S C\n0 0 | 0 0\n0 1 | 1 1\n"), qPrintable(Copied));
        QVERIFY(Copied.contains("S = ¬A·B + A·¬B"));
    }

    void ALatchIsReported() {
        Open(QString(KELVO_FIXTURES) + "/sr_latch.kvo");
        QVERIFY(Form()->StatusLabel->text().startsWith("Схема с памятью"));
        QCOMPARE(Form()->Model->data(Form()->Model->index(0, 2), Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 215, 170));
        QCOMPARE(Cell(0, 2), QString("x"));
    }
};

} // namespace kelvo::test

QTEST_MAIN(kelvo::test::TruthTableFormTest)
#include "truth_table_form_test.moc"
