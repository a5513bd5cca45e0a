// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheme_view.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/subscheme.h"
#include "core/geometry/area_index.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"
#include "core/training/weights_view.h"
#include "gui/main_window.h"

namespace kelvo {

namespace {
// Pins, names and selection marks may reach a little past an element's bounds.
// Below this scale a font of 10 units is a pixel high: no text can be read, and elements only a
// few pixels across are drawn in a simplified form.
constexpr double SketchScale = 0.125;
// An element whose bounds are under this many pixels both ways is then drawn as a block; a wire
// only when its whole route lies within two pixels, where its lines would cover that block anyway.
constexpr double SketchPixels = 5;
constexpr double SketchWirePixels = 2;

// The simplified form of an element far out: a block over its bounds in its outline's colour,
// three pixels thick for a live wire as its thick pen would be. False when it is drawn in full.
bool DrawnAsBlock(TQtCanvas& Canvas, TItem& E, const TAreaBox& B, double DX, double DY) {
    const bool IsWire = E.Layer() == LTConnectors;
    const double Below = (IsWire ? SketchWirePixels : SketchPixels) / Scale;
    if (!(B.R - B.L < Below && B.B - B.T < Below)) return false;
    int32_t Pad = 0;
    if (IsWire) {
        auto* W = dynamic_cast<TConnector*>(&E);
        // A wire without a source draws nothing.
        if (!W || W->Inputs.empty() || !ItemAt(W->Inputs[0].FromItem)) return false;
        Pad = W->Inputs[0].Value < Logical1Bottom ? 0 : 1;
    }
    Canvas.Block(Px(B.L * Scale - DX) - Pad, Px(B.T * Scale - DY) - Pad, Px(B.R * Scale - DX) + Pad,
                 Px(B.B * Scale - DY) + Pad, E.Selected ? clRed : clBlack);
    return true;
}
// Far out, with cells of the area index at most two pixels across and a big scheme, it is drawn
// by cells: a dot over every cell that holds something, so that a paint costs the cells in view
// rather than the elements (millions of them would each be drawn onto the same few pixels).
constexpr double CellSketchPixels = 2;
constexpr size_t CellSketchElements = 200000;

void CellRange(double Lo, double Hi, double Min, double Size, int32_t N, int32_t& C0, int32_t& C1) {
    const auto Cell = [&](double V) {
        const double C = std::floor((V - Min) / Size);
        return static_cast<int32_t>(std::clamp(std::isfinite(C) ? C : 0.0, 0.0, static_cast<double>(N - 1)));
    };
    C0 = Cell(Lo);
    C1 = Cell(Hi);
}
// The pixels covered by cell C of a grid row starting at Min with cells of Size, Offset pixels
// scrolled: [P0, P1], at least one.
void CellPixels(double Min, double Size, int32_t C, double Offset, int32_t& P0, int32_t& P1) {
    P0 = static_cast<int32_t>(std::floor((Min + C * Size) * Scale - Offset));
    P1 = std::max(P0, static_cast<int32_t>(std::ceil((Min + (C + 1) * Size) * Scale - Offset)) - 1);
}

// Marks in Occupied (one entry per cell X0..X1) the cells of row CY that hold something and
// hands the slots of its edge cells to DrawSlot instead.
template <class TDraw>
void ScanRow(const TAreaIndex::TGrid& G, int32_t CY, int32_t X0, int32_t X1, std::vector<uint8_t>& Occupied,
             TDraw&& DrawSlot) {
    const bool EdgeRow = CY == 0 || CY == G.GY - 1;
    const size_t Row = static_cast<size_t>(CY) * static_cast<size_t>(G.GX);
    for (int32_t CX = X0; CX <= X1; ++CX) {
        const size_t C = Row + static_cast<size_t>(CX);
        const uint32_t First = G.CellStart[C], End = G.CellStart[C + 1];
        bool Dot = First != End;
        if (Dot && (EdgeRow || CX == 0 || CX == G.GX - 1)) {
            for (uint32_t K = First; K < End; ++K)
                DrawSlot(G.Cells[K]);
            Dot = false;
        }
        Occupied[static_cast<size_t>(CX - X0)] = Dot ? 1 : 0;
    }
}
} // namespace

bool TSchemeView::DrawnByCells(QPainter& Painter, TQtCanvas& Canvas, const QRect& Area, const TAreaBox& Vis) {
    if (Scheme.size() < CellSketchElements) return false;
    const TAreaIndex::TGrid G = SchemeArea().Grid(*FMeasureCanvas);
    if (!(G.CW * Scale <= CellSketchPixels && G.CH * Scale <= CellSketchPixels)) return false;
    const double DX = SchemeDX, DY = SchemeDY;
    int32_t X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    CellRange(Vis.L, Vis.R, G.MinX, G.CW, G.GX, X0, X1);
    CellRange(Vis.T, Vis.B, G.MinY, G.CH, G.GY, Y0, Y1);
    FCellBoxes.clear();
    QImage Dots(Area.size(), QImage::Format_ARGB32_Premultiplied);
    Dots.fill(Qt::transparent);
    // One slot drawn as the element sketch draws it (the edge cells hold what lies beyond them,
    // the big slots are in no cell).
    const auto DrawSlot = [&](uint32_t S) {
        const TAreaBox& B = G.Paint[S];
        if (B.R < Vis.L || B.L > Vis.R || B.B < Vis.T || B.T > Vis.B) return;
        TItem* E = ItemAt(G.SlotItem[S]);
        if (!E) return;
        SyncItemPinValues(G.SlotItem[S]);
        FLastPainted.push_back(G.SlotItem[S]);
        FCellBoxes.push_back(B);
        if (!DrawnAsBlock(Canvas, *E, B, DX, DY)) E->Draw(Canvas);
    };
    // The pixels of each column of cells, clipped to the picture.
    const size_t Columns = static_cast<size_t>(X1 - X0 + 1);
    std::vector<int32_t> Left(Columns), Right(Columns);
    for (size_t K = 0; K < Columns; ++K) {
        CellPixels(G.MinX, G.CW, X0 + static_cast<int32_t>(K), DX + Area.left(), Left[K], Right[K]);
        Left[K] = std::max(Left[K], 0);
        Right[K] = std::min(Right[K], Dots.width() - 1);
    }
    std::vector<uint8_t> Occupied(Columns);
    for (int32_t CY = Y0; CY <= Y1; ++CY) {
        ScanRow(G, CY, X0, X1, Occupied, DrawSlot);
        int32_t P0 = 0, P1 = 0;
        CellPixels(G.MinY, G.CH, CY, DY + Area.top(), P0, P1);
        for (int32_t P = std::max(P0, 0); P <= P1 && P < Dots.height(); ++P) {
            auto* Line = reinterpret_cast<QRgb*>(Dots.scanLine(P));
            for (size_t K = 0; K < Columns; ++K)
                for (int32_t X = Left[K]; Occupied[K] && X <= Right[K]; ++X)
                    Line[X] = qRgba(0, 0, 0, 255);
        }
    }
    for (size_t K = 0; K < G.BigCount; ++K)
        DrawSlot(G.Big[K]);
    Painter.drawImage(Area.topLeft(), Dots);
    return true;
}

TSchemeView::TSchemeView(TMainForm* Main, QWidget* Parent)
    : QWidget(Parent), FMain(Main), FMeasureImage(1, 1, QImage::Format_ARGB32_Premultiplied) {
    setObjectName("SchemePanel");
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    FMeasurePainter.begin(&FMeasureImage);
    FMeasurePainter.setFont(font());
    FMeasureCanvas = std::make_unique<TQtCanvas>(FMeasurePainter);
}

TSchemeView::~TSchemeView() {
    FMeasureCanvas.reset();
    FMeasurePainter.end();
}

// A task's fixed elements carry a small blue pin at their top left corner, so that the student
// sees what stays.
void TSchemeView::PaintFixedMarks(QPainter& Painter, const std::vector<TAreaBox>& Boxes, double DX,
                                  double DY) {
    Painter.setPen(QPen(QColor(20, 60, 160), 1));
    Painter.setBrush(QColor(70, 120, 220));
    for (size_t K = 0; K < FLastPainted.size() && K < Boxes.size(); ++K) {
        const TItem* E = ItemAt(FLastPainted[K]);
        if (!E || !E->Fixed) continue;
        const QPointF At(Boxes[K].L * Scale - DX, Boxes[K].T * Scale - DY);
        Painter.drawEllipse(At, 4, 4);
        Painter.drawLine(At, At + QPointF(5, 5));
    }
}

void TSchemeView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    Painter.setFont(font());
    Painter.fillRect(rect(), Qt::white);
    TQtCanvas Canvas(Painter);
    FLastPainted.clear();
    // Nested positions and wire starts are worked out once for the whole paint.
    TGeometryScope Geometry;
    if (WeightsView.Show) PrepareWeightsView();

    // The visible area in scheme units; only elements whose bounds meet it are drawn.
    const QRect Area = Event->rect();
    // Summed as reals: an offset scrolled near the end of the 32-bit range would overflow.
    const double DX = SchemeDX, DY = SchemeDY;
    const double VisLeft = (Area.left() + DX) / Scale - PaintMargin;
    const double VisTop = (Area.top() + DY) / Scale - PaintMargin;
    const double VisRight = (Area.right() + 1 + DX) / Scale + PaintMargin;
    const double VisBottom = (Area.bottom() + 1 + DY) / Scale + PaintMargin;

    Canvas.SetBatching(true);
    // Zoomed far out: no texts, and elements only a few pixels across become blocks.
    const bool Sketch = Scale < SketchScale;
    Canvas.DrawTexts = !Sketch;
    const bool ByCells =
        Sketch && DrawnByCells(Painter, Canvas, Area, {VisLeft, VisTop, VisRight, VisBottom});
    // The area index answers the elements the layers' walk would draw, in its order; bounds are
    // measured with the view's measuring canvas, as the hit tests measure them.
    if (!ByCells) FLastPainted = SchemeArea().Visible(*FMeasureCanvas, VisLeft, VisTop, VisRight, VisBottom);
    const std::vector<TAreaBox>& Boxes = SchemeArea().VisibleBoxes();
    for (size_t K = 0; !ByCells && K < FLastPainted.size(); ++K) {
        TItem* E = ItemAt(FLastPainted[K]);
        // Only the level shown: a subscheme's inside is drawn when it is opened.
        if (!E || !ShownInView(*E)) continue;
        SyncItemPinValues(FLastPainted[K]); // only what is drawn leaves the run's plan
        if (Sketch && DrawnAsBlock(Canvas, *E, Boxes[K], DX, DY)) continue;
        E->Draw(Canvas);
    }
    Canvas.DrawTexts = true;
    if (NewConnector)
        NewConnector->DrawToPoint(Canvas, Round((FMain->MouseX + DX) / Scale),
                                  Round((FMain->MouseY + DY) / Scale));
    if (!Selection.Empty()) Selection.Draw(Canvas);
    Canvas.SetBatching(false);
    if (CurrentDocument().Task.Present) PaintFixedMarks(Painter, ByCells ? FCellBoxes : Boxes, DX, DY);
    // The element being placed: its outline at the pointer.
    if (const QRect O = FMain->PlacingOutline(); !O.isEmpty()) {
        Painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(O.adjusted(0, 0, -1, -1));
    }
    // The square between the scroll bars belongs to the frame, not to the scheme.
    const QRect Corner(FMain->VScrollBar->x(), FMain->HScrollBar->y(), FMain->VScrollBar->width(),
                       FMain->HScrollBar->height());
    if (Corner.intersects(Area)) Painter.fillRect(Corner, palette().color(QPalette::Window));
}

bool TSchemeView::event(QEvent* Event) {
    if (Event->type() != QEvent::ToolTip) return QWidget::event(Event);
    auto* Help = static_cast<QHelpEvent*>(Event);
    // In the weights view a wire or neuron of a net tells its exact value.
    std::string Hint;
    if (WeightsView.Show) {
        PrepareWeightsView();
        const QPoint P = Help->pos();
        const std::vector<int32_t> Near = SchemeArea().NearPixel(*FMeasureCanvas, P.x(), P.y());
        for (int32_t I : Near) {
            TItem* E = ItemAt(I);
            if (!E || E->MouseOnPart(*FMeasureCanvas, P.x(), P.y()) < 0) continue;
            Hint = WeightsViewHint(I);
            if (!Hint.empty()) break;
        }
    }
    if (Hint.empty()) {
        QToolTip::hideText();
        Event->ignore();
    } else {
        QToolTip::showText(Help->globalPos(), QString::fromStdString(Hint), this);
    }
    return true;
}

QRect TSchemeView::SchemeRect() const {
    QRect R = rect();
    // The bars lie along the right and the bottom edge; the corner between them is the frame's.
    if (FMain->VScrollBar && FMain->VScrollBar->isVisible()) R.setRight(FMain->VScrollBar->x() - 1);
    if (FMain->HScrollBar && FMain->HScrollBar->isVisible()) R.setBottom(FMain->HScrollBar->y() - 1);
    return R;
}

void TSchemeView::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FMain->SchemePanelResize();
}

void TSchemeView::mousePressEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    // Everything from a press to its release (or to the end of a wire or bus drawn meanwhile)
    // is one undo step.
    FMain->EditBegins();
    FMain->ClearStatusMessage(); // the next action makes an old message stale
    FDragged = false;
    FMain->SchemePanelMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
    FMain->UpdateEditActions(); // the selection may have changed
}

void TSchemeView::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    FDragged = FDragged || (Event->buttons() & Qt::LeftButton);
    FMain->SchemePanelMouseMove(Event->modifiers(), P.x(), P.y());
}

void TSchemeView::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    FMain->SchemePanelMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
    FMain->EditEnds(FDragged ? tr("перемещение").toStdString() : "");
    FMain->UpdateEditActions();
}

void TSchemeView::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The first press and release of the double click have already selected the element.
    if (Event->button() != Qt::LeftButton) return;
    FMain->EditBegins();
    FMain->SchemePanelDblClick();
    FMain->EditEnds();
}

void TSchemeView::wheelEvent(QWheelEvent* Event) {
    const QPoint P = Event->position().toPoint();
    FMain->SchemePanelMouseWheel(Event->modifiers(), Event->angleDelta().y(), P.x(), P.y());
}

void TSchemeView::contextMenuEvent(QContextMenuEvent* Event) {
    // A menu asked for from the keyboard has no press before it: take its point as the press.
    FMain->MousePressedX = Event->pos().x();
    FMain->MousePressedY = Event->pos().y();
    FMain->PopupMenu1Popup();
    FMain->ShowContextMenu(Event->globalPos());
}

} // namespace kelvo
