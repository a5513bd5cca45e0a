// SPDX-License-Identifier: GPL-3.0-or-later
// The decision map of a neural net: its output over the plane of two inputs (the others held at a
// value the user sets) as a heat map with the 0.5 boundary and the data rows as dots, and a small
// map of every hidden neuron beside it. Opened from the training window; it follows a run live.
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/training/net_values.h"

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kelvo {

// 0 orange, 0.5 white, 1 blue: the colour of a value of a sigmoid output.
QColor MapColor(double V);

// One map: Res × Res values over the plane, drawn stretched over the widget.
class TMapView : public QWidget {
    Q_OBJECT
  public:
    explicit TMapView(QWidget* Parent = nullptr, bool Small = false);
    struct TDot {
        double X, Y, Target;
        bool Test;
    };
    // Values[Row * Res + Col], row 0 at the bottom (the smallest Y).
    void SetValues(std::vector<double> Values, int Res, double X0, double X1, double Y0, double Y1);
    void SetDots(std::vector<TDot> Dots) { FDots = std::move(Dots); }
    void SetAxisNames(const QString& X, const QString& Y) { FXName = X, FYName = Y; }
    void SetMarked(bool M) {
        FMarked = M;
        update();
    }
    const std::vector<double>& Values() const { return FValues; }
    // The map, the boundary, the dots and (big maps) the axes and the legend, into R.
    void Paint(QPainter& P, const QRect& R) const;
    // The map's value at a point of the widget (for tests), NaN outside.
    double ValueAt(const QPoint& Pos) const;
    QRect MapRect(const QRect& R) const;

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* E) override;

  private:
    bool FSmall, FMarked = false;
    int FRes = 0;
    double FX0 = 0, FX1 = 1, FY0 = 0, FY1 = 1;
    std::vector<double> FValues;
    QImage FImage;
    std::vector<TDot> FDots;
    QString FXName, FYName;
};

class TDecisionMapForm : public QDialog {
    Q_OBJECT
  public:
    explicit TDecisionMapForm(QWidget* Parent = nullptr);

    // The net to map and its data (the first TrainingRows records train, the rest are test rows).
    void ShowNet(const TNetValues& V, const TTrainingDataset& Data, int32_t TrainingRows);
    // New values of the same net (a run's current ones): redrawn when the window is shown.
    void Live(const TNetValues& V);

    // Asks where to save the picture; "" when cancelled.
    std::function<QString()> AskImageFileName;
    // A hidden neuron's map was clicked: its element index.
    std::function<void(int32_t Neuron)> OnNeuronClicked;

    QComboBox *XInputBox, *YInputBox, *OutputBox;
    QDoubleSpinBox* OthersEdit;
    QPushButton* ExportBtn;
    QLabel* MessageLabel;
    TMapView* MapView;
    std::vector<TMapView*> HiddenViews;
    // The neuron of each hidden map.
    std::vector<int32_t> HiddenNeurons;
    // Samples per side of the maps.
    int Res = 80;

    // Works the maps out again and repaints them.
    void Recompute();
    // Writes the big map as PNG or SVG (by the suffix): "Ok" or why not.
    QString ExportImage(const QString& File) const;
    void ExportBtnClick();

  private:
    TNetValues Net;
    TTrainingDataset Data;
    int32_t Rows = 0;
    QWidget* HiddenPanel;
    QGridLayout* HiddenGrid;
    QScrollArea* HiddenScroll;
    void BuildHiddenViews();
    void Range(int Input, double& Lo, double& Hi) const;
};

} // namespace kelvo
