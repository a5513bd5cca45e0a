// SPDX-License-Identifier: GPL-3.0-or-later
#include "views_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>
#include <memory>

#include "core/logic/truth_table.h"
#include "core/model/scheme.h"
#include "gui/error_message.h"
#include "gui/export_image.h"
#include "gui/main_window.h"
#include "gui/test_vectors_form.h"
#include "gui/timing_diagram.h"
#include "gui/truth_table_form.h"

namespace kelvo {

namespace {
// A progress window for drawing a large scheme; it shows only when the work lasts.
struct TDrawingProgress {
    explicit TDrawingProgress(QWidget* Parent, const QString& Text)
        : Dialog(Text, QString(), 0, 100, Parent) {
        Dialog.setWindowModality(Qt::WindowModal);
        Dialog.setCancelButton(nullptr);
        Dialog.setMinimumDuration(500);
        Dialog.setWindowTitle("Kelvo");
    }
    TExportProgress Callback() {
        return [this](int64_t Done, int64_t Total) {
            Dialog.setValue(Total > 0 ? static_cast<int>(Done * 100 / Total) : 0);
        };
    }
    QProgressDialog Dialog;
};
} // namespace

TViewsCommands::TViewsCommands(TMainForm* Main, QMenu* FileMenu, QMenu* SimulationMenu)
    : QObject(Main), FMain(Main) {
    setObjectName("ViewsCommands");
    auto Make = [&](const char* Name, const QString& Caption, const QString& Hint,
                    void (TViewsCommands::*Do)()) {
        QAction* A = Main->MakeAction(Name, Caption, Hint);
        connect(A, &QAction::triggered, this, [this, Do] { (this->*Do)(); });
        return A;
    };
    ExportImageAction = Make("ExportImageAction", tr("Экспорт изображения…"),
                             tr("Сохранить схему (или выделенное) как SVG, PNG или PDF"),
                             &TViewsCommands::ExportImageActionExecute);
    PrintAction = Make("PrintAction", tr("Печать…"), tr("Напечатать схему, уместив её на страницу"),
                       &TViewsCommands::PrintActionExecute);
    PrintAction->setShortcut(QKeySequence::Print);
    TimingDiagramAction = Make("TimingDiagramAction", tr("Временная диаграмма"),
                               tr("Сигналы схемы во времени"), &TViewsCommands::TimingDiagramActionExecute);
    TestVectorsAction = Make("TestVectorsAction", tr("Проверить по таблице…"),
                             tr("Проверить схему по таблице входов и ожидаемых выходов (CSV)"),
                             &TViewsCommands::TestVectorsActionExecute);
    TruthTableAction =
        Make("TruthTableAction", tr("Таблица истинности…"),
             tr("Таблица истинности схемы, минимальные формулы, карта Карно и схема по таблице"),
             &TViewsCommands::TruthTableActionExecute);
    // After the save commands, so that the menu still ends with its exit.
    QAction* Before = nullptr;
    const QList<QAction*> FileActions = FileMenu->actions();
    for (qsizetype I = 0; I + 1 < FileActions.size(); ++I)
        if (FileActions[I]->objectName() == QStringLiteral("SaveAsAction")) Before = FileActions[I + 1];
    if (Before) {
        FileMenu->insertActions(Before, {ExportImageAction, PrintAction});
        FileMenu->insertSeparator(ExportImageAction);
    } else {
        FileMenu->addSeparator();
        FileMenu->addActions({ExportImageAction, PrintAction});
    }
    SimulationMenu->addSeparator();
    SimulationMenu->addActions({TimingDiagramAction, TestVectorsAction, TruthTableAction});

    TimingDiagram = new TTimingDiagram(Main);
    TestVectorsForm = new TTestVectorsForm(Main);
    TestVectorsForm->OnRun = [Main] { Main->RepaintView(); };
    TruthTableForm = new TTruthTableForm(Main);
    TruthTableForm->OnSchemeChanged = [Main] { Main->RepaintView(); };
    TruthTableForm->Canvas = [Main]() -> TCanvas& { return Main->ViewCanvas(); };
    TruthTableForm->NewScheme = [Main] {
        Main->FileCommands.NewActionExecute();
        return Scheme.empty();
    };
    TruthTableForm->SetMainBusy = [Main](bool Busy) {
        Main->menuBar()->setEnabled(!Busy);
        if (Main->centralWidget()) Main->centralWidget()->setEnabled(!Busy);
        for (QToolBar* T : Main->findChildren<QToolBar*>())
            T->setEnabled(!Busy);
    };

    ChooseImageFile = [Main] {
        return QFileDialog::getSaveFileName(
            Main, tr("Экспорт изображения"), QString(),
            tr("Изображение SVG (*.svg);;Изображение PNG (*.png);;Документ PDF (*.pdf)"));
    };
    ChoosePngScale = [Main](double& S) {
        bool Ok = false;
        S = QInputDialog::getDouble(Main, tr("Экспорт изображения"), tr("Масштаб PNG:"), 2.0, 0.25, 8.0, 2,
                                    &Ok);
        return Ok;
    };
}

void TViewsCommands::ExportImageActionExecute() {
    QString File = ChooseImageFile ? ChooseImageFile() : QString();
    if (File.isEmpty()) return;
    if (QFileInfo(File).suffix().isEmpty()) File += ".svg";
    double S = 1.0;
    if (QFileInfo(File).suffix().toLower() == "png" && !(ChoosePngScale && ChoosePngScale(S))) return;
    TDrawingProgress Progress(FMain, tr("Экспорт изображения…"));
    const QString R = ExportSchemeImage(File, AnySelected(), S, Progress.Callback());
    Progress.Dialog.reset();
    if (R != "Ok")
        ShowError(R, emModal, emNoStopTimers);
    else
        FMain->ShowStatusText(tr("Изображение сохранено: %1").arg(File).toStdString());
}

void TViewsCommands::PrintActionExecute() {
    QPrinter Printer(QPrinter::HighResolution);
    QPrintDialog Dialog(&Printer, FMain);
    Dialog.setWindowTitle(tr("Печать схемы"));
    if (Dialog.exec() != QDialog::Accepted) return;
    TDrawingProgress Progress(FMain, tr("Печать…"));
    const QString R = PrintScheme(Printer, AnySelected(), Progress.Callback());
    Progress.Dialog.reset();
    if (R != "Ok") ShowError(R, emModal, emNoStopTimers);
}

void TViewsCommands::TimingDiagramActionExecute() {
    TimingDiagram->show();
    TimingDiagram->raise();
    TimingDiagram->activateWindow();
}

void TViewsCommands::TestVectorsActionExecute() {
    if (Mode == Simulate) {
        ShowAlert(tr("Сначала нужно остановить эмуляцию"));
        return;
    }
    const QString File = TestVectorsForm->ChooseFile ? TestVectorsForm->ChooseFile() : QString();
    if (File.isEmpty()) return;
    const QString R = TestVectorsForm->RunFile(File);
    if (R != "Ok") return ShowError(R, emModal, emNoStopTimers);
    if (!TestVectorsForm->isVisible()) TestVectorsForm->exec();
}

void TViewsCommands::TruthTableActionExecute() {
    if (Mode == Simulate) {
        ShowAlert(tr("Сначала нужно остановить эмуляцию"));
        return;
    }
    if (TruthTableForm->Running()) return TruthTableForm->raise();
    TruthTableForm->FillPickers();
    TruthTableForm->show();
    TruthTableForm->raise();
    TruthTableForm->activateWindow();
    // A small table at once; a large one waits for the button.
    const TTableCandidates C = FindTableCandidates();
    if (!C.Inputs.empty() && !C.Outputs.empty() && InputBitsOf(C.Inputs) <= 10) {
        const QString R = TruthTableForm->BuildTable();
        if (R != "Ok") TruthTableForm->StatusLabel->setText(R);
    }
}

} // namespace kelvo
