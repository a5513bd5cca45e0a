#include "qt_canvas.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>

namespace kelvo {

namespace {
// Pens and fonts beyond this many pixels (a huge zoom) would cost the painter seconds and
// gigabytes for nothing a screen can show.
constexpr int32_t MaxStroke = 4096;
} // namespace

QColor ToQColor(int32_t Color) {
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

int32_t FromQColor(const QColor& Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

void TQtCanvas::ApplyPen() {
    QPen P(ToQColor(Pen.Color));
    P.setWidth(std::clamp(Pen.Width, 1, MaxStroke));
    P.setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    Painter.setPen(P);
}

void TQtCanvas::ApplyBrush() {
    if (Brush.Style == TBrushStyle::Clear)
        Painter.setBrush(Qt::NoBrush);
    else
        Painter.setBrush(ToQColor(Brush.Color));
}

void TQtCanvas::ApplyFont() {
    QFont F = Painter.font();
    // Sizes are in pixels at scale 1, as the element drawings assume.
    F.setPixelSize(std::clamp(Font.Size, 1, MaxStroke));
    F.setBold(Font.Bold);
    Painter.setFont(F);
}

void TQtCanvas::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    ApplyPen();
    Painter.drawLine(X1, Y1, X2, Y2);
}

void TQtCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    ApplyPen();
    ApplyBrush();
    // The right and bottom edges are exclusive.
    Painter.drawRect(QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)));
}

void TQtCanvas::Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) {
    ApplyPen();
    ApplyBrush();
    Painter.drawEllipse(QPoint(CX, CY), RX, RY);
}

void TQtCanvas::Polygon(const std::vector<TPoint>& Points) {
    ApplyPen();
    ApplyBrush();
    QPolygon Poly;
    for (const TPoint& P : Points)
        Poly << QPoint(P.X, P.Y);
    Painter.drawPolygon(Poly);
}

void TQtCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    if (Text.empty()) return;
    ApplyFont();
    QString S = QString::fromStdString(Text);
    QFontMetrics M(Painter.font());
    QRect R(X, Y, M.horizontalAdvance(S) + 1, M.height());
    if (Brush.Style == TBrushStyle::Solid) Painter.fillRect(R, ToQColor(Brush.Color));
    Painter.setPen(ToQColor(Font.Color));
    Painter.drawText(R, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, S);
}

int32_t TQtCanvas::TextWidth(const std::string& Text) {
    ApplyFont();
    return QFontMetrics(Painter.font()).horizontalAdvance(QString::fromStdString(Text));
}

int32_t TQtCanvas::TextHeight(const std::string&) {
    ApplyFont();
    return QFontMetrics(Painter.font()).height();
}

} // namespace kelvo
