// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the scheme as the editor draws it (with the values of the last pass), cropped to
// what is drawn plus a small margin: SVG, PNG at a chosen scale, PDF, and printing fitted to the page.
#pragma once

#include <QRect>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>

class QPainter;
class QPrinter;

namespace kelvo {

// Told how many of the Total drawing steps are done, now and then during long work.
using TExportProgress = std::function<void(int64_t Done, int64_t Total)>;

// Pixels of white space around the drawing.
constexpr int ExportMargin = 10;

// The pixels the elements (all, or only the selected ones) cover when drawn at ViewScale with no
// scrolling; an empty rectangle when there is nothing to draw.
QRect SchemeDrawingBounds(double ViewScale, bool SelectionOnly, const TExportProgress& Progress = {});
// Draws the elements at ViewScale with the drawing's top-left corner (Bounds' top-left, from
// SchemeDrawingBounds) at (Margin, Margin) of the painter. Selected elements are drawn as
// unselected; the view's scale and scrolling are restored afterwards.
// Pen widths are multiplied by PenScale.
void PaintScheme(QPainter& Painter, double ViewScale, bool SelectionOnly, const QRect& Bounds, int Margin,
                 const TExportProgress& Progress = {}, double PenScale = 1);
// The pen scale for a device of Resolution dots an inch showing a pixel of the drawing as DotsAPixel dots:
// a pen of one pixel is at least as wide as a pixel of a 96 dpi screen, never thinner than the
// drawing scaled.
double PagePenScale(int Resolution, double DotsAPixel);
// Paints the elements fitted into Page (in device dots) of a device of Resolution dots an inch,
// as printing does.
void PaintSchemeOnPage(QPainter& Painter, const QRectF& Page, int Resolution, bool SelectionOnly,
                       const QRect& Bounds, const TExportProgress& Progress = {});
// Writes File in the format its extension names (svg, png, pdf); PNG at ViewScale, the others at
// scale 1. Answers "Ok", or the reason in Russian.
QString ExportSchemeImage(const QString& File, bool SelectionOnly, double ViewScale = 1.0,
                          const TExportProgress& Progress = {});
// Prints on Printer, scaled to fit its page; answers "Ok" or the reason.
QString PrintScheme(QPrinter& Printer, bool SelectionOnly, const TExportProgress& Progress = {});
// `kelvo FILE --export OUT`: loads FILE and writes its picture; errors go to standard error, never
// to a window. Answers the exit code: 0, 1 when the picture could not be written, 2 when FILE did
// not load.
int ExportFromCommandLine(const QString& SchemeFile, const QString& ExportFile);
// True when at least one element is selected.
bool AnySelected();

} // namespace kelvo
