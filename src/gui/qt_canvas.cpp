// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_canvas.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>

namespace kelvo {

namespace {
// Pens and fonts beyond this many pixels (a huge zoom) would cost the painter seconds and
// gigabytes for nothing a screen can show.
constexpr int32_t MaxStroke = 4096;
// Batches are handed over at this size: a small buffer stays in the cache and is not allocated
// anew for every paint.
constexpr size_t BatchSize = 1024;
} // namespace

QColor ToQColor(int32_t Color) {
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

int32_t FromQColor(const QColor& Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

void TQtCanvas::SetBatching(bool On) {
    if (!On) Flush();
    Batching = On;
}

void TQtCanvas::Flush() {
    if (!PendingLines.empty()) {
        Painter.drawLines(PendingLines.data(), static_cast<int>(PendingLines.size()));
        PendingLines.clear();
    }
    if (!PendingBlocks.empty()) {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(ToQColor(PendingBlockColor));
        Painter.drawRects(PendingBlocks.data(), static_cast<int>(PendingBlocks.size()));
        PendingBlocks.clear();
        // The painter's pen and brush are no longer what the canvas set last.
        HasPen = HasBrush = false;
    }
}

void TQtCanvas::Block(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color) {
    if (!PendingLines.empty() || (!PendingBlocks.empty() && PendingBlockColor != Color)) Flush();
    const QRect R(X1, Y1, std::max(1, X2 - X1), std::max(1, Y2 - Y1));
    PendingBlockColor = Color;
    PendingBlocks.push_back(R);
    if (!Batching || PendingBlocks.size() >= BatchSize) Flush();
}

QPen TQtCanvas::MadePen(int32_t Color, int32_t Width, TPenStyle Style) const {
    QPen P(ToQColor(Color));
    if (PenScale == 1)
        P.setWidth(Width);
    else
        P.setWidthF(Width * PenScale);
    P.setStyle(Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    return P;
}

void TQtCanvas::ApplyPen() {
    const int32_t W = std::clamp(Pen.Width, 1, MaxStroke);
    if (HasPen && AppliedPenColor == Pen.Color && AppliedPen.Width == W && AppliedPen.Style == Pen.Style)
        return;
    Flush(); // pending lines were of the pen before
    Painter.setPen(MadePen(Pen.Color, W, Pen.Style));
    HasPen = true;
    AppliedPen = {Pen.Color, W, Pen.Style};
    AppliedPenColor = Pen.Color;
}

void TQtCanvas::ApplyBrush() {
    if (HasBrush && AppliedBrush.Style == Brush.Style &&
        (Brush.Style == TBrushStyle::Clear || AppliedBrush.Color == Brush.Color))
        return;
    if (Brush.Style == TBrushStyle::Clear)
        Painter.setBrush(Qt::NoBrush);
    else
        Painter.setBrush(ToQColor(Brush.Color));
    HasBrush = true;
    AppliedBrush = Brush;
}

void TQtCanvas::ApplyFont() {
    const int32_t Size = std::clamp(Font.Size, 1, MaxStroke);
    if (HasFont && AppliedFontSize == Size && AppliedBold == Font.Bold) return;
    QFont F = Painter.font();
    // Sizes are in pixels at scale 1, as the element drawings assume.
    F.setPixelSize(Size);
    F.setBold(Font.Bold);
    Painter.setFont(F);
    Metrics.emplace(Painter.font());
    Texts.clear();
    HasFont = true;
    AppliedFontSize = Size;
    AppliedBold = Font.Bold;
}

TQtCanvas::TLaidOut& TQtCanvas::LaidOut(const std::string& Text) {
    if (auto It = Texts.find(Text); It != Texts.end()) return It->second;
    if (Texts.size() >= 512) Texts.clear(); // values shown on wires vary without end
    const QString S = QString::fromStdString(Text);
    QStaticText T(S);
    T.setTextFormat(Qt::PlainText);
    T.prepare(QTransform(), Painter.font());
    return Texts.emplace(Text, TLaidOut{T, Metrics->horizontalAdvance(S)}).first->second;
}

void TQtCanvas::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (!PendingBlocks.empty()) Flush();
    ApplyPen();
    // Only thin solid lines: a wide or dotted one drawn in a batch may join or continue its
    // dashes with the next.
    if (Batching && AppliedPen.Width == 1 && AppliedPen.Style == TPenStyle::Solid) {
        PendingLines.emplace_back(X1, Y1, X2, Y2);
        if (PendingLines.size() >= BatchSize) Flush();
        return;
    }
    Painter.drawLine(X1, Y1, X2, Y2);
}

void TQtCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Flush();
    ApplyPen();
    ApplyBrush();
    // The right and bottom edges are exclusive.
    Painter.drawRect(QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)));
}

void TQtCanvas::Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) {
    Flush();
    ApplyPen();
    ApplyBrush();
    Painter.drawEllipse(QPoint(CX, CY), RX, RY);
}

void TQtCanvas::Polygon(const std::vector<TPoint>& Points) {
    Flush();
    ApplyPen();
    ApplyBrush();
    QPolygon Poly;
    for (const TPoint& P : Points)
        Poly << QPoint(P.X, P.Y);
    Painter.drawPolygon(Poly);
}

void TQtCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    if (Text.empty() || !DrawTexts) return;
    Flush();
    ApplyFont();
    TLaidOut& L = LaidOut(Text);
    if (Brush.Style == TBrushStyle::Solid)
        Painter.fillRect(QRect(X, Y, L.Advance + 1, Metrics->height()), ToQColor(Brush.Color));
    // Text is drawn with a plain pen of the font's colour.
    if (!HasPen || AppliedPenColor != Font.Color || AppliedPen.Width != 1 ||
        AppliedPen.Style != TPenStyle::Solid) {
        Painter.setPen(MadePen(Font.Color, 1, TPenStyle::Solid));
        HasPen = true;
        AppliedPen = {Font.Color, 1, TPenStyle::Solid};
        AppliedPenColor = Font.Color;
    }
    // The text's top left corner at (X, Y).
    Painter.drawStaticText(QPoint(X, Y), L.Text);
}

int32_t TQtCanvas::TextWidth(const std::string& Text) {
    ApplyFont();
    return LaidOut(Text).Advance;
}

int32_t TQtCanvas::TextHeight(const std::string&) {
    ApplyFont();
    return Metrics->height();
}

} // namespace kelvo
