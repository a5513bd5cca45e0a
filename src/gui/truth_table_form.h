// SPDX-License-Identifier: GPL-3.0-or-later
// "Таблица истинности…": the truth table of the scheme (or one typed, loaded or given by a
// formula), each output's minimal formulas, its Karnaugh map with the chosen groups, the steps
// of the minimisation, and "Построить схему" from the table.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/logic/karnaugh.h"
#include "core/logic/minimise.h"
#include "core/logic/truth_table.h"
#include "core/seams/canvas.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kelvo {

// The grid: a row per combination, the inputs then the outputs; outputs editable (0, 1, x) while
// the table is edited by hand.
class TTruthTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TTruthTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}
    const TTruthTable* Table = nullptr;
    bool Editable = false;
    std::function<void(size_t Output, size_t Row, uint8_t Value)> OnEdit;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    void Reset() {
        beginResetModel();
        endResetModel();
    }
};

// A Karnaugh map of one output, 2 to 6 inputs, with the groups of a minimal form outlined.
class TKarnaughView : public QWidget {
    Q_OBJECT
  public:
    explicit TKarnaughView(QWidget* Parent);
    // Shows output Output of T with the terms of Form (nullptr: none); T == nullptr clears it.
    void Show(const TTruthTable* T, size_t Output, const TMinimalForm* Form);
    TKarnaughMap Map;
    bool HasMap = false;
    // One entry per term of the form: its rectangles.
    std::vector<std::vector<TKarnaughRect>> Groups;
    // The colour of each group's outline.
    static QColor GroupColour(size_t Group);
    // Where a cell is drawn (widget pixels).
    QRect CellRect(int32_t Map, int32_t Row, int32_t Col) const;
    // Told the table row of a clicked cell.
    std::function<void(uint32_t Row)> OnCellClicked;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;

  private:
    const TTruthTable* FTable = nullptr;
    size_t FOutput = 0;
};

class TTruthTableForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTruthTableForm(QWidget* Parent = nullptr);
    ~TTruthTableForm() override;

    // Lists the scheme's named inputs and outputs, all ticked, and clears the table.
    void FillPickers();
    // Works out the table of the scheme over the ticked elements (progress, Стоп); "Ok" or why not.
    QString BuildTable();
    // Takes a table (from the scheme, a file, a formula) and shows it with its forms.
    void SetTable(TTruthTable T);
    // The table from the formula field; "Ok" or the error (also shown in the status line).
    QString TableFromFormula();
    QString LoadCsv(const QString& File);
    QString SaveCsv(const QString& File);
    // Builds the circuit of the table into the scheme (or a new one) as one undo step.
    QString BuildCircuit();

    const TTruthTable& Table() const { return FTable; }
    const std::vector<TMinimalForm>& SopForms() const { return FSop; }
    const std::vector<TMinimalForm>& PosForms() const { return FPos; }

    // Replaceable for tests: the file dialogs; the main window's hooks.
    std::function<QString()> ChooseOpenFile, ChooseSaveFile;
    // Before a new scheme: empties the scheme as Файл → Новая does; false when the user declined.
    std::function<bool()> NewScheme;
    // The scheme's pins or elements changed (repaint, caption).
    std::function<void()> OnSchemeChanged;
    // The main window is to refuse input while a table is worked out (true) or again take it.
    std::function<void(bool Busy)> SetMainBusy;
    // The canvas wires are routed on.
    std::function<TCanvas&()> Canvas;

    QListWidget* InputsList;
    QListWidget* OutputsList;
    QPushButton* BuildTableBtn;
    QPushButton* StopBtn;
    QProgressBar* Progress;
    QLabel* StatusLabel;
    QCheckBox* EditCheck;
    QTableView* Grid;
    TTruthTableModel* Model;
    QLineEdit* FormulaEdit;
    QPushButton* FromFormulaBtn;
    QTabWidget* Tabs;
    QPlainTextEdit* FormulasText;
    QPlainTextEdit* StepsText;
    QComboBox* MapOutputBox;
    QComboBox* MapFormBox;
    TKarnaughView* MapView;
    QPushButton* LoadCsvBtn;
    QPushButton* SaveCsvBtn;
    QPushButton* CopyBtn;
    QComboBox* GatesBox;
    QCheckBox* NewSchemeCheck;
    QPushButton* BuildCircuitBtn;
    QPushButton* CloseBtn;
    bool Running() const { return FRunning; }

  protected:
    void closeEvent(QCloseEvent* E) override;
    void reject() override;

  private:
    void Recompute();
    void ShowMap();
    void EditCell(size_t Output, size_t Row, uint8_t Value);
    TTruthTable FTable;
    std::vector<TMinimalForm> FSop, FPos;
    bool FRunning = false, FStop = false;
};

} // namespace kelvo
