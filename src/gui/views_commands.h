// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands that show, share and check what a scheme does: "Экспорт изображения…"
// and "Печать…" in Файл, "Временная диаграмма" and "Проверить по таблице…" in Моделирование.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace kelvo {

class TMainForm;
class TTimingDiagram;
class TTestVectorsForm;

class TViewsCommands : public QObject {
    Q_OBJECT
  public:
    // Creates the actions (children of Main) and adds them to the menus.
    TViewsCommands(TMainForm* Main, QMenu* FileMenu, QMenu* SimulationMenu);

    QAction* ExportImageAction;
    QAction* PrintAction;
    QAction* TimingDiagramAction;
    QAction* TestVectorsAction;
    TTimingDiagram* TimingDiagram;
    TTestVectorsForm* TestVectorsForm;

    // The save dialog of the image export, and the scale question for PNG. Replaceable for tests.
    std::function<QString()> ChooseImageFile;
    std::function<bool(double& Scale)> ChoosePngScale;

    void ExportImageActionExecute();
    void PrintActionExecute();
    void TimingDiagramActionExecute();
    void TestVectorsActionExecute();

  private:
    TMainForm* FMain;
};

} // namespace kelvo
