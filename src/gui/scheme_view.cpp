#include "scheme_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "core/area_index.h"
#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/geometry_cache.h"
#include "core/record_text.h"
#include "core/scheme.h"
#include "gui/area_guard.h"
#include "gui/main_window.h"

namespace kelvo {

namespace {
// Pins, names and selection marks may reach a little past an element's bounds.
constexpr double PaintMargin = 3 * PinLength;
} // namespace

TSchemeView::TSchemeView(TMainForm* Main, QWidget* Parent)
    : QWidget(Parent), FMain(Main), FMeasureImage(1, 1, QImage::Format_ARGB32_Premultiplied) {
    setObjectName("SchemePanel");
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    FMeasurePainter.begin(&FMeasureImage);
    FMeasurePainter.setFont(font());
    FMeasureCanvas = std::make_unique<TQtCanvas>(FMeasurePainter);
    InstallAreaGuard();
}

TSchemeView::~TSchemeView() {
    FMeasureCanvas.reset();
    FMeasurePainter.end();
}

void TSchemeView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    Painter.setFont(font());
    Painter.fillRect(rect(), Qt::white);
    TQtCanvas Canvas(Painter);
    FLastPainted.clear();
    // Nested positions and wire starts are worked out once for the whole paint.
    TGeometryScope Geometry;

    // The visible area in scheme units; only elements whose bounds meet it are drawn.
    const QRect Area = Event->rect();
    // Summed as reals: an offset scrolled near the end of the 32-bit range would overflow.
    const double DX = SchemeDX, DY = SchemeDY;
    const double VisLeft = (Area.left() + DX) / Scale - PaintMargin;
    const double VisTop = (Area.top() + DY) / Scale - PaintMargin;
    const double VisRight = (Area.right() + 1 + DX) / Scale + PaintMargin;
    const double VisBottom = (Area.bottom() + 1 + DY) / Scale + PaintMargin;

    // The area index answers the elements the layers' walk would draw, in its order; bounds are
    // measured with the view's measuring canvas, as the hit tests measure them.
    FLastPainted = SchemeArea().Visible(*FMeasureCanvas, VisLeft, VisTop, VisRight, VisBottom);
    for (int32_t Index : FLastPainted)
        if (TItem* E = ItemAt(Index)) E->Draw(Canvas);
    if (NewConnector)
        NewConnector->DrawToPoint(Canvas, Round((FMain->MouseX + DX) / Scale),
                                  Round((FMain->MouseY + DY) / Scale));
    if (!Selection.Empty()) Selection.Draw(Canvas);
    // The square between the scroll bars belongs to the frame, not to the scheme.
    const QRect Corner(FMain->VScrollBar->x(), FMain->HScrollBar->y(), FMain->VScrollBar->width(),
                       FMain->HScrollBar->height());
    if (Corner.intersects(Area)) Painter.fillRect(Corner, palette().color(QPalette::Window));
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
    FDragged = false;
    FMain->SchemePanelMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TSchemeView::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    FDragged = FDragged || (Event->buttons() & Qt::LeftButton);
    FMain->SchemePanelMouseMove(Event->modifiers(), P.x(), P.y());
}

void TSchemeView::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    FMain->SchemePanelMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
    FMain->EditEnds(FDragged ? "перемещение" : "");
}

void TSchemeView::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The first press and release of the double click have already selected the element.
    if (Event->button() != Qt::LeftButton) return;
    FMain->EditBegins();
    FMain->SchemePanelDblClick();
    FMain->EditEnds();
}

void TSchemeView::wheelEvent(QWheelEvent* Event) {
    FMain->SchemePanelMouseWheel(Event->modifiers(), Event->angleDelta().y());
}

void TSchemeView::contextMenuEvent(QContextMenuEvent* Event) {
    // A menu asked for from the keyboard has no press before it: take its point as the press.
    FMain->MousePressedX = Event->pos().x();
    FMain->MousePressedY = Event->pos().y();
    FMain->PopupMenu1Popup();
    FMain->ShowContextMenu(Event->globalPos());
}

} // namespace kelvo
