// SPDX-License-Identifier: GPL-3.0-or-later
#include "views_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <memory>

#include "core/scheme.h"
#include "gui/error_message.h"
#include "gui/export_image.h"
#include "gui/main_window.h"
#include "gui/test_vectors_form.h"
#include "gui/timing_diagram.h"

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
        auto* A = new QAction(Caption, Main);
        A->setObjectName(Name);
        A->setProperty("Hint", Hint);
        A->setToolTip(Hint);
        Main->addAction(A);
        connect(A, &QAction::triggered, this, [this, Do] { (this->*Do)(); });
        return A;
    };
    ExportImageAction = Make("ExportImageAction", "Экспорт изображения…",
                             "Сохранить схему (или выделенное) как SVG, PNG или PDF",
                             &TViewsCommands::ExportImageActionExecute);
    PrintAction = Make("PrintAction", "Печать…", "Напечатать схему, уместив её на страницу",
                       &TViewsCommands::PrintActionExecute);
    PrintAction->setShortcut(QKeySequence::Print);
    TimingDiagramAction = Make("TimingDiagramAction", "Временная диаграмма", "Сигналы схемы во времени",
                               &TViewsCommands::TimingDiagramActionExecute);
    TestVectorsAction = Make("TestVectorsAction", "Проверить по таблице…",
                             "Проверить схему по таблице входов и ожидаемых выходов (CSV)",
                             &TViewsCommands::TestVectorsActionExecute);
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
    SimulationMenu->addActions({TimingDiagramAction, TestVectorsAction});

    TimingDiagram = new TTimingDiagram(Main);
    TestVectorsForm = new TTestVectorsForm(Main);
    TestVectorsForm->OnRun = [Main] { Main->RepaintView(); };

    ChooseImageFile = [Main] {
        return QFileDialog::getSaveFileName(
            Main, "Экспорт изображения", QString(),
            "Изображение SVG (*.svg);;Изображение PNG (*.png);;Документ PDF (*.pdf)");
    };
    ChoosePngScale = [Main](double& S) {
        bool Ok = false;
        S = QInputDialog::getDouble(Main, "Экспорт изображения", "Масштаб PNG:", 2.0, 0.25, 8.0, 2, &Ok);
        return Ok;
    };
}

void TViewsCommands::ExportImageActionExecute() {
    QString File = ChooseImageFile ? ChooseImageFile() : QString();
    if (File.isEmpty()) return;
    if (QFileInfo(File).suffix().isEmpty()) File += ".svg";
    double S = 1.0;
    if (QFileInfo(File).suffix().toLower() == "png" && !(ChoosePngScale && ChoosePngScale(S))) return;
    TDrawingProgress Progress(FMain, "Экспорт изображения…");
    const QString R = ExportSchemeImage(File, AnySelected(), S, Progress.Callback());
    Progress.Dialog.reset();
    if (R != "Ok")
        ShowError(R, emModal, emNoStopTimers);
    else
        FMain->ShowStatusText("Изображение сохранено: " + File.toStdString());
}

void TViewsCommands::PrintActionExecute() {
    QPrinter Printer(QPrinter::HighResolution);
    QPrintDialog Dialog(&Printer, FMain);
    Dialog.setWindowTitle("Печать схемы");
    if (Dialog.exec() != QDialog::Accepted) return;
    TDrawingProgress Progress(FMain, "Печать…");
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
        ShowAlert("Сначала нужно остановить эмуляцию");
        return;
    }
    const QString File = TestVectorsForm->ChooseFile ? TestVectorsForm->ChooseFile() : QString();
    if (File.isEmpty()) return;
    const QString R = TestVectorsForm->RunFile(File);
    if (R != "Ok") return ShowError(R, emModal, emNoStopTimers);
    if (!TestVectorsForm->isVisible()) TestVectorsForm->exec();
}

} // namespace kelvo
