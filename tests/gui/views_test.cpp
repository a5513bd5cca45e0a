// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's views of what a scheme does: checking against a table of test vectors, the timing
// diagram with its exports and the look back, image export and printing, and `kelvo --export`.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "core/simulation/history.h"
#include "gui/export_image.h"
#include "gui/main_window.h"
#include "gui/test_vectors_form.h"
#include "gui/timing_diagram.h"
#include "gui/views_commands.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

int CountColour(const QImage& Image, QRgb Colour) {
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            N += Image.pixel(X, Y) == Colour;
    return N;
}

} // namespace

class ViewsTest : public QObject, public TWindowFixture {
    Q_OBJECT

    void StartWindow(const QString& Scheme) {
        ShowWindow();
        if (!Scheme.isEmpty()) F->OpenSchemeFile(Scheme.toStdString());
    }
    TTimingDiagram* Diagram() const { return F->ViewsCommands->TimingDiagram; }
    void Ticks(int N) {
        for (int I = 0; I < N; ++I)
            F->Timer1Timer();
    }

  private slots:
    // The pass history is the view commands' own: reset here as well.
    void init() {
        StartTest();
        History.Reset();
    }
    void cleanup() {
        EndTest();
        History.Reset();
    }

    void MenusHoldTheCommands() {
        StartWindow(QString());
        auto* V = F->ViewsCommands;
        QCOMPARE(V->ExportImageAction->text(), QString("Экспорт изображения…"));
        QCOMPARE(V->PrintAction->text(), QString("Печать…"));
        QCOMPARE(V->PrintAction->shortcut(), QKeySequence(QKeySequence::Print));
        QCOMPARE(V->TimingDiagramAction->text(), QString("Временная диаграмма"));
        QCOMPARE(V->TestVectorsAction->text(), QString("Проверить по таблице…"));
        QMenu* File = F->findChild<QMenu*>("FileMenu");
        QMenu* Run = F->findChild<QMenu*>("SimulationMenu");
        QVERIFY(File && Run);
        QVERIFY(File->actions().contains(V->ExportImageAction));
        QVERIFY(File->actions().contains(V->PrintAction));
        QVERIFY(Run->actions().contains(V->TimingDiagramAction));
        QVERIFY(Run->actions().contains(V->TestVectorsAction));
    }

    // The settings file names how many passes the history keeps; 1000 without it.
    void HistoryLengthFromTheSettings() {
        StartWindow(QString());
        QCOMPARE(History.Length(), 1000u);
        delete F;
        F = nullptr;
        QFile Ini(Path("kelvo.ini"));
        QVERIFY(Ini.open(QIODevice::WriteOnly));
        Ini.write("[Simulation]\nHistoryLength=5\n");
        Ini.close();
        StartWindow(QString(KELVO_EXAMPLES) + "/counter.kvo");
        QCOMPARE(History.Length(), 5u);
        F->SimulateAction->trigger();
        Ticks(12);
        F->StopSimulationAction->trigger();
        QCOMPARE(History.FirstPass(), 7u);
        QCOMPARE(History.LastPass(), 12u);
    }

    void TestVectorsShowEveryRow() {
        StartWindow(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        TTestVectorsForm* T = F->ViewsCommands->TestVectorsForm;
        T->ChooseFile = [] { return QString(KELVO_FIXTURES) + "/vectors_failing.csv"; };
        QStringList Grid;
        QString Summary;
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            QCOMPARE(W, static_cast<QWidget*>(T));
            Summary = T->SummaryLabel->text();
            for (int R = 0; R < T->ResultGrid->rowCount(); ++R) {
                QStringList Cells;
                for (int C = 0; C < T->ResultGrid->columnCount(); ++C)
                    Cells << T->ResultGrid->item(R, C)->text();
                Grid << Cells.join("|");
            }
            QCOMPARE(T->ResultGrid->item(1, 5)->background().color(), QColor(255, 205, 205));
            QCOMPARE(T->ResultGrid->item(0, 5)->background().color(), QColor(215, 245, 215));
            QTest::mouseClick(T->CloseBtn, Qt::LeftButton);
        });
        F->ViewsCommands->TestVectorsAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(Summary, QString("Строк проверено: 4, верно: 2, с ошибками: 2"));
        // The inputs of each row, then its outputs.
        const QStringList Want{"2|2|верно|0|0|0|0",
                               "3|2|ошибка|1|1|ожидалось 1, получено 0|ожидалось 0, получено 1",
                               "4|2|верно|0|1|1|x", "5|2|ошибка|1|0|ожидалось 0, получено 1|0"};
        QCOMPARE(Grid, Want);
        QCOMPARE(T->ResultGrid->horizontalHeaderItem(3)->text(), QString("A"));
        QCOMPARE(T->ResultGrid->horizontalHeaderItem(3)->toolTip(), QString("вход"));
        QCOMPARE(T->ResultGrid->horizontalHeaderItem(5)->text(), QString("S"));
        QCOMPARE(T->ResultGrid->horizontalHeaderItem(5)->toolTip(), QString("выход"));
    }

    void TestVectorsWaitForTheSimulationToStop() {
        StartWindow(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        bool Asked = false;
        F->ViewsCommands->TestVectorsForm->ChooseFile = [&] {
            Asked = true;
            return QString();
        };
        F->SimulateAction->trigger();
        QString Said;
        TModalScript Script;
        Script.Acknowledge(&Said);
        F->ViewsCommands->TestVectorsAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(Said, QString("Сначала нужно остановить эмуляцию"));
        QVERIFY(!Asked);
    }

    void TestVectorsReportAnUnusableTable() {
        StartWindow(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        const QString Table = Path("bad.csv");
        QFile Out(Table);
        QVERIFY(Out.open(QIODevice::WriteOnly));
        Out.write("A,Q\n1,1\n");
        Out.close();
        F->ViewsCommands->TestVectorsForm->ChooseFile = [&] { return Table; };
        QString Said;
        TModalScript Script;
        Script.Acknowledge(&Said);
        F->ViewsCommands->TestVectorsAction->trigger();
        QVERIFY(Script.Done());
        QVERIFY2(Said.contains("В схеме нет входа или выхода с именем «Q»"), qPrintable(Said));
        QVERIFY(!F->ViewsCommands->TestVectorsForm->isVisible());
    }

    void TimingDiagramFollowsTheRunAndLooksBack() {
        StartWindow(QString(KELVO_EXAMPLES) + "/counter.kvo");
        F->ViewsCommands->TimingDiagramAction->trigger();
        TTimingDiagram* D = Diagram();
        QVERIFY(QTest::qWaitForWindowExposed(D));
        // Every named element by default: clk, the counter's four outputs, the indicator's four inputs.
        QCOMPARE(static_cast<int>(D->Signals.size()), 9);
        QCOMPARE(QString::fromStdString(D->Signals[1].Name), QString("cnt.1"));

        F->SimulateAction->trigger();
        Ticks(30);
        D->Refresh();
        QCOMPARE(History.LastPass(), 30u);
        // The view follows the run to its last pass.
        QVERIFY(D->ViewLast() >= 30);

        // A click on the track area puts the cursor on the pass under the mouse.
        const int X = D->Tracks->XOf(9) + 2;
        QTest::mouseClick(D->Tracks, Qt::LeftButton, {}, QPoint(X, 60));
        QCOMPARE(D->CursorPass, 9u);
        QVERIFY2(D->CursorLabel->text().contains("проход 9 (0.9 с)"), qPrintable(D->CursorLabel->text()));

        // Looking back: the counter's pins show pass 9 (count 2), the run waits, commands are off.
        auto* Cnt = dynamic_cast<TCounter*>(Scheme[2].get());
        QVERIFY(Cnt);
        const std::vector<double> Now{Cnt->Outputs[0].Value, Cnt->Outputs[1].Value,
                                      Scheme[3]->Inputs[1].Value};
        QTest::mouseClick(D->LookBackBox, Qt::LeftButton);
        QVERIFY(D->LookingBack());
        QVERIFY(!F->Timer1->isActive());
        QVERIFY(!F->StopSimulationAction->isEnabled());
        QVERIFY(!F->DeleteAction->isEnabled());
        QVERIFY(!F->centralWidget()->isEnabled());
        QCOMPARE(Cnt->Outputs[0].Value, 0.0);
        QCOMPARE(Cnt->Outputs[1].Value, 1.0);
        QCOMPARE(Scheme[3]->Inputs[1].Value, 1.0); // the indicator shows 2 as well
        // Moving the cursor repaints the past of another pass: pass 3 holds count 1.
        QTest::keyClick(D->Tracks, Qt::Key_Left);
        QCOMPARE(D->CursorPass, 8u);
        D->SetCursorPass(3);
        QCOMPARE(Cnt->Outputs[0].Value, 1.0);
        QCOMPARE(Cnt->Outputs[1].Value, 0.0);
        // Escape on the main window ends it and puts the present back.
        F->activateWindow();
        Key(Qt::Key_Escape);
        QVERIFY(!D->LookingBack());
        QVERIFY(!D->LookBackBox->isChecked());
        QCOMPARE(
            (std::vector<double>{Cnt->Outputs[0].Value, Cnt->Outputs[1].Value, Scheme[3]->Inputs[1].Value}),
            Now);
        QVERIFY(F->Timer1->isActive());
        QVERIFY(F->StopSimulationAction->isEnabled());
        QVERIFY(F->centralWidget()->isEnabled());
        F->StopSimulationAction->trigger();
    }

    // The table export holds the whole history kept, whatever part of it is in view.
    void CsvExportHoldsTheWholeHistory() {
        StartWindow(QString(KELVO_EXAMPLES) + "/counter.kvo");
        TTimingDiagram* D = Diagram();
        F->ViewsCommands->TimingDiagramAction->trigger();
        F->SimulateAction->trigger();
        Ticks(12);
        F->StopSimulationAction->trigger();
        D->ViewFirst = History.LastPass() - 2; // only the last passes in view
        const QString File = Path("tracks.csv");
        QCOMPARE(D->ExportCsv(File), QString("Ok"));
        const QStringList Lines = ReadText("tracks.csv").split('\n', Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), static_cast<int>(History.LastPass() - History.FirstPass() + 2));
        QVERIFY2(Lines.value(1).startsWith(QString::number(History.FirstPass()) + ","),
                 qPrintable(Lines.value(1)));
        D->close();
    }

    void SignalsAddedLaterShowTheirPast() {
        StartWindow(QString(KELVO_EXAMPLES) + "/counter.kvo");
        TTimingDiagram* D = Diagram();
        F->ViewsCommands->TimingDiagramAction->trigger();
        F->SimulateAction->trigger();
        Ticks(12);
        F->StopSimulationAction->trigger();
        // Remove every track with the button, then add the counter selected on the scheme.
        while (!D->Signals.empty()) {
            D->CurrentTrack = 0;
            QTest::mouseClick(D->RemoveBtn, Qt::LeftButton);
        }
        Scheme[2]->Selected = true;
        QTest::mouseClick(D->AddSelectedBtn, Qt::LeftButton);
        QCOMPARE(static_cast<int>(D->Signals.size()), 4);
        double V = -1;
        QVERIFY(SignalValueAt(D->Signals[0], 3, V));
        QCOMPARE(V, 1.0);
        QVERIFY(SignalValueAt(D->Signals[0], 9, V));
        QCOMPARE(V, 0.0);
        // Adding it twice adds nothing; the list adds the generator.
        QTest::mouseClick(D->AddSelectedBtn, Qt::LeftButton);
        QCOMPARE(static_cast<int>(D->Signals.size()), 4);
        D->ChooseElements = [] { return std::vector<int32_t>{1}; };
        QTest::mouseClick(D->AddListBtn, Qt::LeftButton);
        QCOMPARE(static_cast<int>(D->Signals.size()), 5);
        QCOMPARE(QString::fromStdString(D->Signals[4].Name), QString("clk"));
        // Zoom.
        const double Ppp = D->PixelsPerPass;
        QTest::mouseClick(D->ZoomInBtn, Qt::LeftButton);
        QCOMPARE(D->PixelsPerPass, Ppp * 2);
        QTest::mouseClick(D->ZoomOutBtn, Qt::LeftButton);
        QTest::mouseClick(D->ZoomOutBtn, Qt::LeftButton);
        QCOMPARE(D->PixelsPerPass, Ppp / 2);
        // Removing an element from the scheme takes its tracks away; the others follow its index.
        TNullCanvas Canvas;
        DeleteItem(Canvas, 0); // the title text
        D->Refresh();
        QCOMPARE(static_cast<int>(D->Signals.size()), 5);
        QCOMPARE(D->Signals[4].Owner, 0);
        DeleteItem(Canvas, 0); // the generator
        D->Refresh();
        QCOMPARE(static_cast<int>(D->Signals.size()), 4);
        // Another scheme opened: its named elements are shown.
        F->OpenSchemeFile(QString(KELVO_EXAMPLES).toStdString() + "/half_adder.kvo");
        D->Refresh();
        QStringList Names;
        for (const TSignal& S : D->Signals)
            Names << QString::fromStdString(S.Name);
        QCOMPARE(Names, (QStringList{"A", "B", "S", "C"}));
    }

    void TimingDiagramExports() {
        StartWindow(QString(KELVO_EXAMPLES) + "/counter.kvo");
        TTimingDiagram* D = Diagram();
        F->ViewsCommands->TimingDiagramAction->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(D));
        F->SimulateAction->trigger();
        Ticks(10);
        F->StopSimulationAction->trigger();
        D->Refresh();
        D->TimeScroll->setValue(0);

        const QString Csv = Path("tracks.csv");
        D->ChooseSaveFile = [&](const QString&, const QString&) { return Csv; };
        QTest::mouseClick(D->CsvBtn, Qt::LeftButton);
        const QStringList Lines = ReadFile(Csv).split('\n', Qt::SkipEmptyParts);
        QVERIFY(Lines.size() >= 11);
        QCOMPARE(Lines[0],
                 QString("pass,seconds,clk,cnt.1,cnt.2,cnt.4,cnt.8,digit.1,digit.2,digit.4,digit.8"));
        QCOMPARE(Lines[1], QString("0,0,0,0,0,0,0,0,0,0,0"));
        QCOMPARE(Lines[3], QString("2,0.2,0,0,0,0,0,0,0,0,0"));
        QCOMPARE(Lines[4], QString("3,0.3,1,1,0,0,0,1,0,0,0"));
        QCOMPARE(Lines[10], QString("9,0.9,1,0,1,0,0,0,1,0,0"));

        const QString Vcd = Path("tracks.vcd");
        D->ChooseSaveFile = [&](const QString&, const QString&) { return Vcd; };
        QTest::mouseClick(D->VcdBtn, Qt::LeftButton);
        const QString Dump = ReadFile(Vcd);
        QVERIFY(Dump.contains("$timescale 100 ms $end"));
        QVERIFY(Dump.contains("$var wire 1 ! clk $end"));
        QVERIFY(Dump.endsWith("#10\n"));

        // The image covers the whole history too, at the zoom in view, though only a fraction of
        // the passes fits the window.
        F->SimulateAction->trigger();
        Ticks(40);
        F->StopSimulationAction->trigger();
        D->Refresh();
        for (int I = 0; I < 3; ++I)
            QTest::mouseClick(D->ZoomInBtn, Qt::LeftButton);
        QCOMPARE(D->PixelsPerPass, 64.0);
        const uint32_t Passes = History.LastPass() - History.FirstPass() + 1;
        QCOMPARE(D->Signals.size(), size_t(9));
        QVERIFY2(D->VisiblePasses() < Passes / 2, qPrintable(QString::number(D->VisiblePasses())));
        const QString Png = Path("tracks.png");
        D->ChooseSaveFile = [&](const QString&, const QString&) { return Png; };
        QTest::mouseClick(D->ImageBtn, Qt::LeftButton);
        QImage Image(Png);
        QCOMPARE(Image.size(), QSize(TTimingTracks::NameWidth + static_cast<int>(Passes) * 64,
                                     TTimingTracks::AxisHeight + 9 * TTimingTracks::TrackHeight));
        QVERIFY(Image.width() > D->Tracks->width());
        QVERIFY(CountColour(Image, qRgb(0, 110, 0)) > 50); // square waves drawn
        // Drawn to the last pass: the waves reach past what the window shows.
        const int Shown = D->Tracks->width();
        QVERIFY(CountColour(Image.copy(Shown, 0, Image.width() - Shown, Image.height()), qRgb(0, 110, 0)) >
                50);
        QVERIFY(CountColour(Image.copy(Image.width() - 64, 0, 64, Image.height()), qRgb(0, 110, 0)) > 10);

        const QString Svg = Path("tracks.svg");
        D->ChooseSaveFile = [&](const QString&, const QString&) { return Svg; };
        QTest::mouseClick(D->ImageBtn, Qt::LeftButton);
        QVERIFY(ReadFile(Svg).contains("<svg"));
    }

    void SchemeImageExport() {
        StartWindow(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        TViewsCommands* V = F->ViewsCommands;
        const QRect Bounds = SchemeDrawingBounds(1.0, false);
        QVERIFY(!Bounds.isEmpty());
        // PNG at the chosen scale, cropped to the drawing plus the margin.
        const QString Png = Path("scheme.png");
        V->ChooseImageFile = [&] { return Png; };
        V->ChoosePngScale = [](double& S) {
            S = 2;
            return true;
        };
        const double ViewScale = Scale;
        V->ExportImageAction->trigger();
        QImage Image(Png);
        const QRect At2 = SchemeDrawingBounds(2.0, false);
        QCOMPARE(Image.size(), QSize(At2.width() + 2 * ExportMargin, At2.height() + 2 * ExportMargin));
        QCOMPARE(Scale, ViewScale);
        // The margin is white, the drawing is not.
        QCOMPARE(CountColour(Image.copy(0, 0, Image.width(), ExportMargin - 1), qRgb(255, 255, 255)),
                 Image.width() * (ExportMargin - 1));
        QVERIFY(CountColour(Image, qRgb(0, 0, 0)) > 500);
        // A selection exports only the selected elements, drawn unselected (no red).
        Scheme[1]->Selected = true;
        const QString Part = Path("part.png");
        V->ChooseImageFile = [&] { return Part; };
        V->ExportImageAction->trigger();
        QVERIFY(Scheme[1]->Selected);
        QImage Sel(Part);
        QVERIFY(Sel.width() < Image.width() / 4);
        QCOMPARE(CountColour(Sel, qRgb(255, 0, 0)), 0);
        Scheme[1]->Selected = false;
        // SVG and PDF.
        for (const QString& Name : {QString("scheme.svg"), QString("scheme.pdf")}) {
            V->ChooseImageFile = [&] { return Path(Name); };
            V->ExportImageAction->trigger();
            const QString Head = ReadFile(Path(Name)).left(200);
            QVERIFY2(Head.contains(Name.endsWith("svg") ? "<svg" : "%PDF"), qPrintable(Name));
        }
        QVERIFY(ReadFile(Path("scheme.svg")).contains("Полусумматор"));
        // Every outline of the PDF is stroked with the canvas's pen, the first one too: a pen the
        // writer was never given comes out as a hairline filled as a 0.1 pt wide path.
        {
            QFile Pdf(Path("scheme.pdf"));
            QVERIFY(Pdf.open(QIODevice::ReadOnly));
            const QByteArray Bytes = Pdf.readAll();
            QByteArray Content;
            for (qsizetype At = Bytes.indexOf("stream\n"); At >= 0; At = Bytes.indexOf("stream\n", At + 1)) {
                const qsizetype Start = At + 7, End = Bytes.indexOf("endstream", Start);
                if (End < 0) break;
                // qUncompress wants the size first; a generous guess is enough.
                const QByteArray Packed = QByteArray("\x00\x10\x00\x00", 4) + Bytes.mid(Start, End - Start);
                const QByteArray Text = qUncompress(Packed);
                if (Text.contains(" w ")) Content = Text;
            }
            QVERIFY(!Content.isEmpty());
            QVERIFY(Content.count("B\n") >= 9); // the outlined rectangles
            QCOMPARE(Content.count(".9500000"), 0);
        }
        // Printing fitted to the page, here into a PDF file.
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Path("printed.pdf"));
        QCOMPARE(PrintScheme(Printer, false), QString("Ok"));
        QVERIFY(ReadFile(Path("printed.pdf")).startsWith("%PDF"));
    }

    // On a printer's page a one-pixel outline is as wide as a pixel of a 96 dpi screen, however
    // finely the printer prints, and never thinner than the fitted drawing's own lines: the page
    // drawn as printing draws it has outlines that many times as wide as the drawing merely scaled.
    void PrintedOutlinesAreAsWideAsOnScreen() {
        StartWindow(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        const QRect Bounds = SchemeDrawingBounds(1.0, false);
        const double W = Bounds.width() + 2.0 * ExportMargin, H = Bounds.height() + 2.0 * ExportMargin;
        struct TCase {
            int Resolution;
            QSize Page;
        };
        for (const TCase& C : {TCase{300, {600, 800}}, TCase{1200, {1200, 1600}}}) {
            const double Fit = std::min(C.Page.width() / W, C.Page.height() / H);
            const double Pen = PagePenScale(C.Resolution, Fit);
            QCOMPARE(Pen * Fit, C.Resolution / 96.0);
            auto Dark = [&](bool AsPrinted) {
                QImage Image(C.Page, QImage::Format_RGB32);
                Image.fill(Qt::white);
                QPainter P(&Image);
                if (AsPrinted) {
                    PaintSchemeOnPage(P, QRectF(QPointF(0, 0), QSizeF(C.Page)), C.Resolution, false, Bounds);
                } else {
                    P.scale(Fit, Fit);
                    PaintScheme(P, 1.0, false, Bounds, ExportMargin);
                }
                P.end();
                return CountColour(Image, qRgb(0, 0, 0));
            };
            const int Printed = Dark(true), Scaled = Dark(false);
            QVERIFY2(Scaled > 100 && Printed > 2 * Scaled,
                     qPrintable(QString("%1 dpi: %2 dark pixels, %3 merely scaled")
                                    .arg(C.Resolution)
                                    .arg(Printed)
                                    .arg(Scaled)));
        }
        QCOMPARE(PagePenScale(72, 1.0), 1.0); // PDF: a pixel is a point, already wider than a screen's
        QCOMPARE(PagePenScale(1200, 5.0), 2.5);
    }

    // Long drawings tell their progress: measuring, then painting, every 2000 elements.
    void ExportTellsItsProgress() {
        for (int I = 0; I < 4100; ++I) {
            auto E = std::make_unique<TNot>("");
            E->SetX(I % 100 * 50);
            E->SetY(I / 100 * 60);
            AddItem(std::move(E));
        }
        std::vector<int64_t> Done;
        int64_t Total = 0;
        const QString R = ExportSchemeImage(Path("big.svg"), false, 1.0, [&](int64_t D, int64_t T) {
            Done.push_back(D);
            Total = T;
        });
        QCOMPARE(R, QString("Ok"));
        QCOMPARE(Total, int64_t{8200});
        QCOMPARE(Done, (std::vector<int64_t>{0, 2000, 4000, 4100, 6100, 8100}));
    }

    void EmptySchemeExportIsRefused() {
        StartWindow(QString());
        F->ViewsCommands->ChooseImageFile = [&] { return Path("empty.svg"); };
        QString Said;
        TModalScript Script;
        Script.Acknowledge(&Said);
        F->ViewsCommands->ExportImageAction->trigger();
        QVERIFY(Script.Done());
        QCOMPARE(Said, QString("Схема пуста: нечего изображать"));
        QVERIFY(!QFile::exists(Path("empty.svg")));
    }

    // `kelvo FILE --export OUT` writes the picture without a window; a file that does not load
    // gives a non-zero exit code and the loader's message on standard error.
    void CommandLineExport() {
        auto Run = [&](const QStringList& Args, QString& Err) {
            QProcess P;
            QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
            Env.insert("QT_QPA_PLATFORM", "offscreen");
            P.setProcessEnvironment(Env);
            P.start(KELVO_EXE, Args);
            if (!P.waitForFinished(30000)) return -1;
            Err = QString::fromUtf8(P.readAllStandardError());
            return P.exitCode();
        };
        QString Err;
        const QString Svg = Path("cli.svg");
        QCOMPARE(Run({QString(KELVO_EXAMPLES) + "/counter.kvo", "--export", Svg}, Err), 0);
        QVERIFY(ReadFile(Svg).contains("<svg"));
        const QString Png = Path("cli.png");
        QCOMPARE(Run({QString(KELVO_EXAMPLES) + "/counter.kvo", "--export", Png}, Err), 0);
        QVERIFY(!QImage(Png).isNull());
        QCOMPARE(Run({Path("missing.kvo"), "--export", Path("x.svg")}, Err), 2);
        QVERIFY2(Err.contains("missing.kvo not found"), qPrintable(Err));
        QVERIFY(!QFile::exists(Path("x.svg")));
        QCOMPARE(Run({QString(KELVO_EXAMPLES) + "/counter.kvo", "--export", Path("x.bmp")}, Err), 1);
        QVERIFY2(Err.contains("Неизвестный формат изображения"), qPrintable(Err));
    }
};

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
