// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_image.h"
#include "gui/file_names.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/elements/subscheme.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/simulation/pass.h"
#include "core/training/weights_view.h"
#include "gui/file_save.h"
#include "gui/qt_canvas.h"

namespace kelvo {

namespace {

// Draws nothing and notes the extent of every primitive; text is measured with a real font.
class TBoundsCanvas : public TCanvas {
  public:
    explicit TBoundsCanvas(TQtCanvas& Measure) : FMeasure(Measure) {}
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Add(X1, Y1, X2, Y2); }
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Add(X1, Y1, X2, Y2); }
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override {
        Add(CX - RX, CY - RY, CX + RX, CY + RY);
    }
    void Polygon(const std::vector<TPoint>& Points) override {
        for (const TPoint& P : Points)
            Add(P.X, P.Y, P.X, P.Y);
    }
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        Add(X, Y, X + TextWidth(Text), Y + TextHeight(Text));
    }
    int32_t TextWidth(const std::string& Text) override {
        FMeasure.Font = Font;
        return FMeasure.TextWidth(Text);
    }
    int32_t TextHeight(const std::string& Text) override {
        FMeasure.Font = Font;
        return FMeasure.TextHeight(Text);
    }
    QRect Bounds() const { return Left > Right ? QRect() : QRect(QPoint(Left, Top), QPoint(Right, Bottom)); }

  private:
    void Add(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        // Half the pen width reaches past the line on either side.
        const int32_t W = (Pen.Width + 1) / 2;
        Left = std::min({Left, X1 - W, X2 - W});
        Top = std::min({Top, Y1 - W, Y2 - W});
        Right = std::max({Right, X1 + W, X2 + W});
        Bottom = std::max({Bottom, Y1 + W, Y2 + W});
    }
    TQtCanvas& FMeasure;
    int32_t Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
};

// Sets the view's scale and scrolling for a picture and puts them back, with the selection marks.
class TExportViewState {
  public:
    TExportViewState(double ViewScale, int32_t DX, int32_t DY) : FScale(Scale), FDX(SchemeDX), FDY(SchemeDY) {
        for (auto& E : Scheme)
            FSelected.push_back(E->Selected);
        Scale = ViewScale;
        SchemeDX = DX;
        SchemeDY = DY;
    }
    ~TExportViewState() {
        Scale = FScale;
        SchemeDX = FDX;
        SchemeDY = FDY;
        for (size_t I = 0; I < Scheme.size() && I < FSelected.size(); ++I)
            Scheme[I]->Selected = FSelected[I];
    }
    TExportViewState(const TExportViewState&) = delete;
    TExportViewState& operator=(const TExportViewState&) = delete;
    // The elements to draw, all shown as unselected.
    std::vector<TItem*> Items(bool SelectionOnly) {
        std::vector<TItem*> R;
        for (const TItemsIndexes& Layer : Layers)
            for (int32_t Index : Layer) {
                TItem* E = ItemAt(Index);
                // The level shown: a subscheme is its box, its inside a picture of its own.
                if (!E || !ShownInView(*E) || (SelectionOnly && !FSelected[static_cast<size_t>(Index)]))
                    continue;
                R.push_back(E);
            }
        for (auto& E : Scheme)
            E->Selected = false;
        return R;
    }

  private:
    double FScale;
    int32_t FDX, FDY;
    std::vector<bool> FSelected;
};

// Draws the elements in order, telling Progress now and then; a drawing is counted as two halves
// (measuring, then painting).
void DrawAll(const std::vector<TItem*>& Items, TCanvas& Canvas, const TExportProgress& Progress,
             bool Second) {
    SyncPinValues();
    if (WeightsView.Show) PrepareWeightsView();
    const int64_t N = static_cast<int64_t>(Items.size());
    for (int64_t I = 0; I < N; ++I) {
        if (Progress && I % 2000 == 0) Progress(I + (Second ? N : 0), 2 * N);
        Items[static_cast<size_t>(I)]->Draw(Canvas);
    }
}

// A font for measuring outside any painting.
struct TMeasure {
    QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
    QPainter Painter{&Image};
    TQtCanvas Canvas{Painter};
};

} // namespace

int ExportFromCommandLine(const QString& SchemeFile, const QString& ExportFile) {
    if (SchemeFile.isEmpty()) {
        std::fprintf(stderr, "kelvo: --export needs a scheme file\n");
        return 2;
    }
    const std::string R = LoadScheme(NameFromQt(SchemeFile));
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return 2;
    }
    const QString E = ExportSchemeImage(ExportFile, false, 1.0);
    if (E != "Ok") {
        std::fprintf(stderr, "%s\n", E.toStdString().c_str());
        return 1;
    }
    return 0;
}

bool AnySelected() {
    for (auto& E : Scheme)
        if (E->Selected) return true;
    return false;
}

QRect SchemeDrawingBounds(double ViewScale, bool SelectionOnly, const TExportProgress& Progress) {
    TMeasure M;
    TBoundsCanvas Canvas(M.Canvas);
    TExportViewState State(ViewScale, 0, 0);
    DrawAll(State.Items(SelectionOnly), Canvas, Progress, false);
    return Canvas.Bounds();
}

void PaintScheme(QPainter& Painter, double ViewScale, bool SelectionOnly, const QRect& Bounds, int Margin,
                 const TExportProgress& Progress, double PenScale) {
    TExportViewState State(ViewScale, Bounds.left() - Margin, Bounds.top() - Margin);
    TQtCanvas Canvas(Painter);
    Canvas.PenScale = PenScale;
    // The canvas's first pen may equal the painter's default, which the PDF writer then never
    // takes up (it strokes a hairline): start from no pen so that first one is a change.
    Painter.setPen(Qt::NoPen);
    DrawAll(State.Items(SelectionOnly), Canvas, Progress, true);
}

QString ExportSchemeImage(const QString& File, bool SelectionOnly, double ViewScale,
                          const TExportProgress& Progress) {
    const QString Suffix = QFileInfo(File).suffix().toLower();
    if (Suffix != "svg" && Suffix != "png" && Suffix != "pdf")
        return QCoreApplication::translate("ExportImage", "Неизвестный формат изображения «") + Suffix +
               QCoreApplication::translate("ExportImage", "»: выберите svg, png или pdf");
    if (Suffix != "png") ViewScale = 1.0;
    const QRect Bounds = SchemeDrawingBounds(ViewScale, SelectionOnly, Progress);
    if (Bounds.isEmpty())
        return SelectionOnly ? QCoreApplication::translate("ExportImage", "Нет выделенных элементов")
                             : QCoreApplication::translate("ExportImage", "Схема пуста: нечего изображать");
    const QSize Size(Bounds.width() + 2 * ExportMargin, Bounds.height() + 2 * ExportMargin);
    const QString Failed = QCoreApplication::translate("ExportImage", "Не удалось записать файл ") + File;

    if (Suffix == "png") {
        if (static_cast<qint64>(Size.width()) * Size.height() > 400'000'000)
            return QCoreApplication::translate("ExportImage", "Изображение слишком велико (") +
                   QString::number(Size.width()) + " × " + QString::number(Size.height()) +
                   QCoreApplication::translate("ExportImage", "): уменьшите масштаб");
        QImage Image(Size, QImage::Format_RGB32);
        if (Image.isNull())
            return QCoreApplication::translate("ExportImage", "Не хватает памяти для изображения");
        Image.fill(Qt::white);
        {
            QPainter P(&Image);
            P.setRenderHint(QPainter::Antialiasing, false);
            PaintScheme(P, ViewScale, SelectionOnly, Bounds, ExportMargin, Progress);
        }
        return SavePngToFile(File, Image);
    }
    if (Suffix == "svg")
        return SaveSvgToFile(File, Size, "Kelvo", [&](QPainter& P) {
            P.fillRect(QRect(QPoint(0, 0), Size), Qt::white);
            PaintScheme(P, ViewScale, SelectionOnly, Bounds, ExportMargin, Progress);
        });
    QByteArray Data;
    QBuffer Out(&Data);
    Out.open(QIODevice::WriteOnly);
    QPdfWriter Pdf(&Out);
    Pdf.setResolution(72); // a pixel of the drawing is a point of the page
    Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    Pdf.setPageSize(QPageSize(QSizeF(Size), QPageSize::Point, QString(), QPageSize::ExactMatch));
    Pdf.setTitle("Kelvo");
    QPainter P;
    if (!P.begin(&Pdf)) return Failed;
    PaintScheme(P, 1.0, SelectionOnly, Bounds, ExportMargin, Progress, PagePenScale(Pdf.resolution(), 1.0));
    if (!P.end()) return Failed;
    Out.close();
    return SaveBytesToFile(File, Data);
}

QString PrintScheme(QPrinter& Printer, bool SelectionOnly, const TExportProgress& Progress) {
    const QRect Bounds = SchemeDrawingBounds(1.0, SelectionOnly, Progress);
    if (Bounds.isEmpty())
        return SelectionOnly ? QCoreApplication::translate("ExportImage", "Нет выделенных элементов")
                             : QCoreApplication::translate("ExportImage", "Схема пуста: нечего печатать");
    QPainter P;
    if (!P.begin(&Printer)) return QCoreApplication::translate("ExportImage", "Не удалось начать печать");
    PaintSchemeOnPage(P, Printer.pageLayout().paintRectPixels(Printer.resolution()), Printer.resolution(),
                      SelectionOnly, Bounds, Progress);
    P.end();
    return "Ok";
}

double PagePenScale(int Resolution, double DotsAPixel) {
    return DotsAPixel > 0 ? std::max(1.0, Resolution / 96.0 / DotsAPixel) : 1.0;
}

void PaintSchemeOnPage(QPainter& Painter, const QRectF& Page, int Resolution, bool SelectionOnly,
                       const QRect& Bounds, const TExportProgress& Progress) {
    const double W = Bounds.width() + 2.0 * ExportMargin, H = Bounds.height() + 2.0 * ExportMargin;
    const double Fit = std::min(Page.width() / W, Page.height() / H);
    Painter.scale(Fit, Fit);
    PaintScheme(Painter, 1.0, SelectionOnly, Bounds, ExportMargin, Progress, PagePenScale(Resolution, Fit));
}

} // namespace kelvo
