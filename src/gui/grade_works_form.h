// SPDX-License-Identifier: GPL-3.0-or-later
// Файл → "Проверить работы…": a table and a folder of works picked, the works graded in the
// background by kelvo-cli grade (each in a process of its own), progress and the result table; a
// double click opens a work with the inputs of its first failing row set.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QProcess;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTemporaryDir;

namespace kelvo {

class TMainForm;

class TGradeWorksForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGradeWorksForm(QWidget* Parent = nullptr);
    ~TGradeWorksForm() override;

    QLineEdit* TableEdit;
    QLineEdit* FolderEdit;
    QLineEdit* TaskEdit;
    QPushButton* TableBtn;
    QPushButton* FolderBtn;
    QPushButton* TaskBtn;
    QPushButton* GradeBtn;
    QPushButton* CloseBtn;
    QProgressBar* Progress;
    QLabel* SummaryLabel;
    QTableWidget* ResultGrid;

    // The grader program; kelvo-cli beside the editor by default. Replaceable for tests.
    QString GraderProgram;
    // The file and folder dialogs; answer an empty text when cancelled. Replaceable for tests.
    std::function<QString()> ChooseTable, ChooseFolder, ChooseTask;
    // Opens Work with the inputs of the table's row at Line set (0: just opens it).
    std::function<void(const QString& Work, const QString& Table, int32_t Line)> OpenWork;

    // Starts grading what the edits name; answers false with the reason shown when it cannot.
    bool StartGrading();
    bool Running() const;

    // One result line of the report: file, first failing line and the cells shown.
    struct TRow {
        QString File;
        int32_t FirstLine = 0;
        QStringList Cells;
    };
    const std::vector<TRow>& Rows() const { return FRows; }

  signals:
    void Finished();

  private:
    void ReadOutput();
    void ProcessEnded();
    void Fill(const QString& Report);
    QProcess* FProcess = nullptr;
    QTemporaryDir* FTemp = nullptr;
    QString FPending;
    int FTotal = 0;
    std::vector<TRow> FRows;
};

// Opens Work in Main (asking to save the current scheme first) and, when Line names a row of
// Table, runs the rows before it and sets that row's inputs, so that its outputs show what differs.
void OpenWorkAtRow(TMainForm& Main, const QString& Work, const QString& Table, int32_t Line);

} // namespace kelvo
