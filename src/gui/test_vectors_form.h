// SPDX-License-Identifier: GPL-3.0-or-later
// "Проверить по таблице…": runs a table of test vectors on the scheme and shows every row's result.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvo {

struct TVectorTable;

class TTestVectorsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTestVectorsForm(QWidget* Parent = nullptr);

    // Runs the table in File on the current scheme and fills the grid; answers "Ok" or the reason
    // the table could not be used (the grid is then emptied).
    QString RunFile(const QString& File);
    // The same for a table given as its text (a task's public rows), titled Title.
    QString RunText(const std::string& Text, const QString& Title);
    // Asks for a table file and runs it; an unusable table is reported in the error window.
    void OpenTable();

    // The open dialog; answers an empty text when cancelled. Replaceable for tests.
    std::function<QString()> ChooseFile;
    // Called after a run changed the pin values (the main window repaints).
    std::function<void()> OnRun;

    QLabel* SummaryLabel;
    QTableWidget* ResultGrid;
    QPushButton* OpenBtn;
    QPushButton* AgainBtn;
    QPushButton* CloseBtn;

  private:
    QString FFile;
    // The text run last by RunText, when that came after the last file.
    std::string FText;
    bool FFromText = false;
    QString RunTable(TVectorTable& Table, std::string R);
};

} // namespace kelvo
