// TCanvas over a QPainter.
#pragma once

#include <QColor>
#include <QPainter>

#include "core/canvas.h"

namespace kelvo {

// 0x00BBGGRR colour integer to QColor and back.
QColor ToQColor(int32_t Color);
int32_t FromQColor(const QColor& Color);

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
};

} // namespace kelvo
