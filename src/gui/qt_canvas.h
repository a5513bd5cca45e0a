// TCanvas over a QPainter.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>

#include <optional>
#include <string>
#include <unordered_map>

#include "core/canvas.h"

namespace kelvo {

// 0x00BBGGRR colour integer to QColor and back.
QColor ToQColor(int32_t Color);
int32_t FromQColor(const QColor& Color);

// While it lives the canvas alone sets the painter's pen, brush and font: it sets them only
// when they differ from what it set last (a repaint of many elements makes millions of calls).
class TQtCanvas : public TCanvas {
  public:
    // The painter must outlive the canvas.
    explicit TQtCanvas(QPainter& Painter) : Painter(Painter) {}

    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override;
    void Polygon(const std::vector<TPoint>& Points) override;
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
    int32_t TextWidth(const std::string& Text) override;
    int32_t TextHeight(const std::string& Text) override;

  private:
    void ApplyPen();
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
};

} // namespace kelvo
