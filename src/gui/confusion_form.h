// SPDX-License-Identifier: GPL-3.0-or-later
// The confusion matrix of a classifying net: expected classes against those the net gives, the
// accuracy of every class, and the misclassified rows, each openable to show its inputs (a square
// number of inputs as a picture, such as the 8×8 digits).
#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>

#include "core/training/net_values.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace kelvo {

// The inputs of one row as a square picture of grey cells, darkest at Largest.
class TInputsPicture : public QWidget {
    Q_OBJECT
  public:
    TInputsPicture(std::vector<double> Inputs, double Largest, QWidget* Parent = nullptr);
    // Side of the square, 0 when the number of inputs is no square of 2 or more.
    static int SideOf(size_t Inputs);
    const std::vector<double>& Inputs() const { return FInputs; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<double> FInputs;
    double FLargest;
};

class TConfusionForm : public QDialog {
    Q_OBJECT
  public:
    explicit TConfusionForm(QWidget* Parent = nullptr);

    void ShowNet(const TNetValues& V, const TTrainingDataset& Data, int32_t TrainingRows);
    void Recompute();
    // Opens the window of misclassified row N of the list (modal).
    void OpenRow(int N);

    QComboBox* RowsBox;
    QLabel *MessageLabel, *SummaryLabel;
    QTableWidget* ConfusionGrid;
    QListWidget* MisclassifiedList;
    QPushButton* ShowRowBtn;
    TConfusion Confusion;

  private:
    TNetValues Net;
    TTrainingDataset Data;
    int32_t Rows = 0;
};

} // namespace kelvo
