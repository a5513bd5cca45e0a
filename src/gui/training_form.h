// SPDX-License-Identifier: GPL-3.0-or-later
// The training window: the net's data table with its commands, the training parameters, the
// Start button and the cost chart. The data and the algorithm live in TTraining; this window
// mirrors its table and supplies the user-interface steps.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

#include "core/training/net_values.h"
#include "core/training/training.h"

class QAction;
class QChart;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineSeries;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableView;
class QValueAxis;

namespace kelvo {

class TConfusionForm;
class TDecisionMapForm;

class TTrainingForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTrainingForm(QWidget* Parent = nullptr);
    // Detaches the grid from its model before Training goes.
    ~TTrainingForm() override;

    // Opens the window modally for the net Scheme[TheNeuralNetID], or for the scheme's
    // top-level neurons with -1; returns when the user closes it.
    void Execute(int32_t TheNeuralNetID);

    TTraining Training;
    // Repaints the main window after weights or biases changed.
    std::function<void()> OnRepaintMain;
    // The file dialogs; each answers the chosen name, or an empty text when cancelled.
    std::function<QString()> AskOpenFileName;
    std::function<QString()> AskSaveFileName;
    // The weights file dialogs (JSON or CSV); an empty text when cancelled.
    std::function<QString(bool Save)> AskWeightsFileName;

    QMenuBar* MainMenu;
    QLabel* FilterLabel;
    QPushButton* ClearFilterBtn;
    // The grid shows Training.Table through a model: no widget item per cell, so a big data set
    // costs only the table's own memory.
    QTableView* NeuronsGrid = nullptr;
    QChartView* Chart1;
    QLineSeries* Chart1LineSeries1;
    // The test rows' cost after each epoch, beside the training cost.
    QLineSeries* Chart1TestSeries;
    // What the colours of the table mean.
    QLabel* LegendLabel;
    QSpinBox* FirstTestRowNumEdit;
    QDoubleSpinBox* LearnRateEdit;
    QSpinBox* MiniBatchSizeEdit;
    QSpinBox* EpochsEdit;
    QPushButton* StartBtn;
    // Ends a run at its next mini-batch; enabled while one runs.
    QPushButton* StopBtn;
    // The start values: the algorithm's own, uniform in [0, 1) (index 0), or Xavier/Glorot (1).
    QComboBox* InitEdit;
    // Finished epochs of the run, in the status bar.
    QProgressBar* EpochsProgress;
    QPlainTextEdit* TrainingLogMemo;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel;
    QMenu* PopupMenu1;
    QAction *OpenAction, *SaveAction, *SetConnectorsTo0Action, *SetConnectorsTo1Action, *SetBiasesTo0Action,
        *FillInputsWithBinaryAction, *ClearDataAction, *ZeroOutsAction, *FilterAction, *ResetFilterAction;
    QAction *ExportWeightsAction, *ImportWeightsAction, *DecisionMapAction, *ConfusionAction;
    // Opened from the Вид menu; they follow the net and its runs.
    TDecisionMapForm* DecisionMap;
    TConfusionForm* ConfusionWindow;
    // What each data record's row shows in the computed columns: the net's outputs for its inputs,
    // as the scheme computes them (Predictions[R * outputs + K]).
    std::vector<double> Predictions;

    void StartBtnClick();
    void StopBtnClick();
    void OpenActionExecute();
    void SaveActionExecute();
    void FirstTestRowNumEditChange();
    void ExportWeightsActionExecute();
    void ImportWeightsActionExecute();
    void DecisionMapActionExecute();
    void ConfusionActionExecute();
    // Works the predictions and the open maps and matrix out again from the scheme.
    void RefreshNetViews();
    // The cell under the pointer (viewport coordinates) becomes current; the filter command is
    // offered only over output columns.
    void NeuronsGridMouseUp(Qt::MouseButton Button, const QPoint& Pos);

  protected:
    void showEvent(QShowEvent* E) override;
    void closeEvent(QCloseEvent* E) override;
    void reject() override;
    bool eventFilter(QObject* O, QEvent* E) override;

  private:
    QWidget* Client;
    QValueAxis *AxisX, *AxisY;
    // Set once every control exists.
    bool Built = false;

    void CreateActions();
    void CreateControls();
    void PlaceControls();
    // Shows the table, the caption, the filter label and the first-test-row value as they are
    // in Training.
    void ShowTable();
    void ColorCells();
    void ShowStatus(const QString& S);
    void ClearChart();
    void AddChartPoint(int32_t Epoch, double Cost, QLineSeries* Series = nullptr);
    // The values a run is watched with (its net's, the run's current values folded in).
    TNetValues LiveValues;
    // A run's current values shown in the scheme and the map.
    void ShowLiveValues();
    TNetValues NetValues() const;
    // The grid's model (cells of Training.Table, the test rows' and columns' colours).
    class TGridModel;
    TGridModel* GridModel = nullptr;
    // A cell the user edited (already in the table): carries it to the data set.
    void NeuronsGridEditingDone(int32_t GridRow, int32_t Col);
    // Runs a command of the table and shows its outcome.
    void Command(const std::function<void()>& Run);
    // The grid's current cell as a table row (from 1) and column.
    int32_t CurrentRow() const;
    int32_t CurrentCol() const;
};

} // namespace kelvo
