// SPDX-License-Identifier: GPL-3.0-or-later
// TCanvas over a QPainter.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <QRect>
#include <QStaticText>

#include <optional>
#include <string>
#include <unordered_map>

#include "core/seams/canvas.h"

namespace kelvo {

// 0x00BBGGRR colour integer to QColor and back.
QColor ToQColor(int32_t Color);
int32_t FromQColor(const QColor& Color);

// While it lives the canvas alone sets the painter's pen, brush and font: it sets them only
// when they differ from what it set last (a repaint of many elements makes millions of calls).
class TQtCanvas : public TCanvas {
  public:
    // The painter must outlive the canvas.
    explicit TQtCanvas(QPainter& ThePainter) : Painter(ThePainter) {}
    ~TQtCanvas() override { Flush(); }
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override;
    void Polygon(const std::vector<TPoint>& Points) override;
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
    int32_t TextWidth(const std::string& Text) override;
    int32_t TextHeight(const std::string& Text) override;

    // With batching on, thin solid lines of one pen and blocks of one colour are handed to the
    // painter together: the pixels are those of drawing them one by one, since nothing else is
    // drawn in between. Whoever paints on the painter directly meanwhile calls Flush first.
    void SetBatching(bool On);
    void Flush();
    // Pen widths are multiplied by this: on a printer's page a pen of one pixel is drawn as wide
    // as a pixel of the screen, not as a dot of the printer.
    double PenScale = 1;

    // A solid block of the colour over [X1, X2) x [Y1, Y2), at least one pixel each way: the
    // simplified form of an element drawn only a few pixels across.
    void Block(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color);

  private:
    void ApplyPen();
    QPen MadePen(int32_t Color, int32_t Width, TPenStyle Style) const;
    void ApplyBrush();
    void ApplyFont();
    QPainter& Painter;
    // What was last given to the painter; Has* false until then.
    bool HasPen = false, HasBrush = false, HasFont = false;
    TPen AppliedPen;
    int32_t AppliedPenColor = 0; // the pen's colour as set, also by text output
    TBrush AppliedBrush;
    int32_t AppliedFontSize = 0;
    bool AppliedBold = false;
    std::optional<QFontMetrics> Metrics;
    // Texts laid out once with the current font: an element kind draws the same caption many times.
    struct TLaidOut {
        QStaticText Text;
        int Advance;
    };
    std::unordered_map<std::string, TLaidOut> Texts;
    TLaidOut& LaidOut(const std::string& Text);
    bool Batching = false;
    std::vector<QLine> PendingLines; // all of the applied pen
    std::vector<QRect> PendingBlocks;
    int32_t PendingBlockColor = 0;
};

} // namespace kelvo
