// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme view: paints the scheme layer by layer, the wire being drawn and the rubber band,
// and hands its mouse events to the main window's editing routines.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/geometry/area_index.h"
#include "gui/qt_canvas.h"

namespace kelvo {

class TMainForm;

class TSchemeView : public QWidget {
    Q_OBJECT

  public:
    TSchemeView(TMainForm* Main, QWidget* Parent);
    ~TSchemeView() override;

    // A canvas with the view's font for hit tests and text measurement outside painting.
    TCanvas& MeasureCanvas() { return *FMeasureCanvas; }
    // Indexes of the elements the last paint drew, in drawing order.
    const std::vector<int32_t>& LastPainted() const { return FLastPainted; }
    // The view left of and above its scroll bars: what a change of the scheme repaints. A
    // scroll bar repaints itself when it changes, and the style's drawing of one costs about as
    // much as a screenful of elements. A rectangle, not a region: the painter's clip then stays
    // a rectangle, which is much faster to draw through.
    QRect SchemeRect() const;
    void UpdateScheme() { update(SchemeRect()); }
    void RepaintScheme() { repaint(SchemeRect()); }

  protected:
    // Tooltips: the exact weight or bias under the pointer in the weights view.
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

  private:
    // Far out on a big scheme: draws what is in Vis (scheme units) by the area index's cells;
    // false when the scheme is drawn element by element.
    bool DrawnByCells(QPainter& Painter, TQtCanvas& Canvas, const QRect& Area, const TAreaBox& Vis);
    void PaintFixedMarks(QPainter& Painter, const std::vector<TAreaBox>& Boxes, double DX, double DY);
    TMainForm* FMain;
    QImage FMeasureImage;
    QPainter FMeasurePainter;
    std::unique_ptr<TQtCanvas> FMeasureCanvas;
    std::vector<int32_t> FLastPainted;
    // The bounds of what DrawnByCells drew one by one, in the order of FLastPainted.
    std::vector<TAreaBox> FCellBoxes;
    // The mouse moved with the left button held since the last press.
    bool FDragged = false;
};

} // namespace kelvo
