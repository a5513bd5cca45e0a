// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks for a class in the editor: Файл → "Сохранить как задание…" and "Проверить работы…",
// Правка → "Закрепить", Моделирование → "Проверить задание", ? → "Задание"; the task window the
// student sees, the task text dialog and the grading window (grade_works_form.h).
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kelvo {

class TMainForm;
class TGradeWorksForm;
class TTestVectorsForm;
struct TTask;

// The teacher's dialog: the task text and, optionally, the public test rows.
class TTaskTextDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TTaskTextDialog(QWidget* Parent = nullptr);
    // Shows the dialog on Task; answers true with Task changed on OK.
    bool Execute(TTask& Task);
    QPlainTextEdit* TaskTextEdit;
    QPlainTextEdit* PublicRowsEdit;
    QLabel* ErrorLabel;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  private:
    void Check();
};

// What the student sees: the task text, and "Проверить задание" when the task has public rows.
class TTaskForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTaskForm(QWidget* Parent = nullptr);
    void ShowTask();
    QPlainTextEdit* TaskText;
    QPushButton* CheckBtn;
    QPushButton* CloseBtn;
    std::function<void()> OnCheck;
};

class TTaskCommands : public QObject {
    Q_OBJECT
  public:
    // Checking the task shows its rows in Rows, the window's test-vectors form.
    TTaskCommands(TMainForm* Main, QMenu* FileMenu, QMenu* EditMenu, QMenu* SimulationMenu, QMenu* HelpMenu,
                  TTestVectorsForm* Rows);

    QAction* SaveAsTaskAction;
    QAction* GradeWorksAction;
    QAction* FixAction;
    QAction* CheckTaskAction;
    QAction* TaskTextAction;
    TTaskTextDialog* TaskTextDialog;
    TTaskForm* TaskForm;
    TGradeWorksForm* GradeWorksForm;

    void SaveAsTaskActionExecute();
    void FixActionExecute();
    void CheckTaskActionExecute();
    void TaskTextActionExecute();
    void GradeWorksActionExecute();
    // After a load or New: the task window follows the scheme's task.
    void SchemeReplaced();
    // The actions' enabled state and the fix command's caption from the scheme.
    void UpdateActions();

  private:
    TMainForm* FMain;
    TTestVectorsForm* FRows;
};

} // namespace kelvo
