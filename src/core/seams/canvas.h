// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface that elements paint on. The GUI supplies a Qt implementation;
// headless callers use TNullCanvas, tests use a recording canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// Colours are 0x00BBGGRR integers.
constexpr int32_t clBlack = 0x000000;
constexpr int32_t clRed = 0x0000FF;
constexpr int32_t clWhite = 0xFFFFFF;

enum class TPenStyle { Solid, Dot };
enum class TBrushStyle { Clear, Solid };

struct TPen {
    int32_t Color = clBlack;
    int32_t Width = 1;
    TPenStyle Style = TPenStyle::Solid;
};

struct TBrush {
    int32_t Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TFont {
    int32_t Size = 10;
    int32_t Color = clBlack;
    bool Bold = false;
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// The largest pixel coordinate or length handed to a canvas. Far past any screen, yet a sum or
// difference of two still fits in 32 bits and a float holds it exactly enough.
constexpr int32_t CanvasLimit = 1 << 28;
// A pixel coordinate from a sum worked out in 64 bits or in reals, clamped to what a canvas can
// draw (NaN gives 0). Elements do their drawing sums in these types and clamp at the canvas.
int32_t Px(int64_t V);
int32_t Px(double V);

// Primitives read the current Pen, Brush and Font, as a painter would.
class TCanvas {
  public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // False where texts would come out too small to read (a view zoomed far out): TextOut then
    // draws nothing and elements may skip making their texts; measuring still answers.
    bool DrawTexts = true;

    virtual void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    // Outline with the pen, filled with the brush; the right and bottom edges are exclusive.
    virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    virtual void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) = 0;
    virtual void Polygon(const std::vector<TPoint>& Points) = 0;
    // Text with its top-left corner at (X, Y).
    virtual void TextOut(int32_t X, int32_t Y, const std::string& Text) = 0;
    virtual int32_t TextWidth(const std::string& Text) = 0;
    virtual int32_t TextHeight(const std::string& Text) = 0;
};

// Draws nothing; measures text with a fixed metric (0.6 of the font size per character).
class TNullCanvas : public TCanvas {
  public:
    void Line(int32_t, int32_t, int32_t, int32_t) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void TextOut(int32_t, int32_t, const std::string&) override {}
    int32_t TextWidth(const std::string& Text) override;
    int32_t TextHeight(const std::string& Text) override;
};

// Number of Unicode code points in a UTF-8 text.
size_t CodePointCount(const std::string& Text);

} // namespace kelvo
