// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's subscheme commands: Правка → "Сделать подсхему" (Ctrl+G) and "Разобрать
// подсхему" (Ctrl+Shift+G), Файл → "Вставить схему как подсхему…" and "Обновить из файла", the
// context menu's "Открыть подсхему", and the path bar above the view ("Схема › add4 › fa2") that,
// like Backspace, leads back up.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;

namespace kelvo {

class TMainForm;

class TSubschemeCommands : public QObject {
    Q_OBJECT
  public:
    // Creates the actions (children of Main), adds them to the menus and makes the path bar.
    TSubschemeCommands(TMainForm* Main, QMenu* FileMenu, QMenu* EditMenu, QMenu* ContextMenu);

    QAction* MakeAction;
    QAction* UnmakeAction;
    QAction* InsertAction;
    QAction* UpdateAction;
    QAction* OpenAction;
    QAction* UpAction;
    // Above the view while a subscheme's inside is shown; its links lead to the levels above.
    QLabel* PathBar;

    // The open dialog of the insert and update commands. Replaceable for tests.
    std::function<QString()> ChooseSchemeFile;

    void MakeActionExecute();
    void UnmakeActionExecute();
    void InsertActionExecute();
    void UpdateActionExecute();
    // Shows the inside of subscheme Box (-1: the top level) and brings it into view.
    void Show(int32_t Box);
    // A double click on Index: a subscheme opens (answers true); anything else is left to the window.
    bool OpenOnDoubleClick(int32_t Index);
    // The context menu is about to show for what the mouse picked: "Открыть подсхему" only on a box.
    void ContextMenuPicked();
    // The path bar and the enabled states follow the scheme.
    void Update();
    // Only the path bar (cheap: called with every repaint).
    void UpdatePath();

  private:
    TMainForm* FMain;
    int32_t SelectedBox() const;
    void Changed();
};

} // namespace kelvo
