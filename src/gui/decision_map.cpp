// SPDX-License-Identifier: GPL-3.0-or-later
#include "decision_map.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/seams/dialogs.h"
#include "gui/file_save.h"
#include "gui/number_text.h"

namespace kelvo {

namespace {

// Where along an edge from value A to value B the boundary crosses (0..1).
double Cross(double A, double B) {
    return A == B ? 0.5 : (0.5 - A) / (B - A);
}

QString NeuronName(int32_t I) {
    const TItem* E = ItemAt(I);
    return E ? QString::fromStdString(E->ItemName) : QString();
}

} // namespace

QColor MapColor(double V) {
    if (!std::isfinite(V)) return Qt::gray;
    V = std::clamp(V, 0.0, 1.0);
    // Towards orange (230, 159, 0) below 0.5, towards blue (0, 114, 178) above.
    const bool Low = V < 0.5;
    const double T = Low ? (0.5 - V) * 2 : (V - 0.5) * 2;
    const int R = Low ? 230 : 0, G = Low ? 159 : 114, B = Low ? 0 : 178;
    auto Mix = [T](int C) { return static_cast<int>(std::lround(255 + (C - 255) * T)); };
    return QColor(Mix(R), Mix(G), Mix(B));
}

// ---- one map ------------------------------------------------------------------------------

TMapView::TMapView(QWidget* Parent, bool Small) : QWidget(Parent), FSmall(Small) {
    setMinimumSize(Small ? QSize(64, 64) : QSize(260, 260));
    if (Small) setCursor(Qt::PointingHandCursor);
}

void TMapView::SetValues(std::vector<double> Values, int Res, double X0, double X1, double Y0, double Y1) {
    FValues = std::move(Values);
    FRes = Res;
    FX0 = X0, FX1 = X1, FY0 = Y0, FY1 = Y1;
    FImage = QImage(Res, Res, QImage::Format_RGB32);
    for (int Row = 0; Row < Res; ++Row)
        for (int Col = 0; Col < Res; ++Col)
            FImage.setPixelColor(Col, Res - 1 - Row, MapColor(FValues[static_cast<size_t>(Row * Res + Col)]));
    update();
}

QRect TMapView::MapRect(const QRect& R) const {
    if (FSmall) return R.adjusted(2, 2, -2, -2);
    // Room for the axis labels at the left and bottom, the legend at the bottom.
    const int Side = std::max(10, std::min(R.width() - 46, R.height() - 64));
    return QRect(R.left() + 40, R.top() + 6, Side, Side);
}

void TMapView::Paint(QPainter& P, const QRect& R) const {
    const QRect M = MapRect(R);
    if (FRes < 2) {
        P.fillRect(M, Qt::lightGray);
        return;
    }
    P.setRenderHint(QPainter::SmoothPixmapTransform, true);
    P.drawImage(M, FImage);
    P.setRenderHint(QPainter::Antialiasing, true);
    // Sample (Col, Row) is the centre of its cell.
    const double CW = static_cast<double>(M.width()) / FRes, CH = static_cast<double>(M.height()) / FRes;
    auto At = [&](double Col, double Row) {
        return QPointF(M.left() + (Col + 0.5) * CW, M.bottom() + 1 - (Row + 0.5) * CH);
    };
    // The 0.5 boundary: marching squares over the samples.
    QPainterPath Boundary;
    auto V = [&](int Col, int Row) { return FValues[static_cast<size_t>(Row * FRes + Col)]; };
    for (int Row = 0; Row + 1 < FRes; ++Row)
        for (int Col = 0; Col + 1 < FRes; ++Col) {
            const double A = V(Col, Row), B = V(Col + 1, Row), C = V(Col + 1, Row + 1), D = V(Col, Row + 1);
            std::vector<QPointF> Pts;
            if ((A < 0.5) != (B < 0.5)) Pts.push_back(At(Col + Cross(A, B), Row));
            if ((B < 0.5) != (C < 0.5)) Pts.push_back(At(Col + 1, Row + Cross(B, C)));
            if ((C < 0.5) != (D < 0.5)) Pts.push_back(At(Col + 1 - Cross(C, D), Row + 1));
            if ((D < 0.5) != (A < 0.5)) Pts.push_back(At(Col, Row + 1 - Cross(D, A)));
            for (size_t I = 0; I + 1 < Pts.size(); I += 2) {
                Boundary.moveTo(Pts[I]);
                Boundary.lineTo(Pts[I + 1]);
            }
        }
    P.setPen(QPen(Qt::black, FSmall ? 1 : 2));
    P.drawPath(Boundary);
    if (FSmall) {
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setPen(QPen(FMarked ? QColor(Qt::black) : QColor(Qt::gray), FMarked ? 3 : 1));
        P.setBrush(Qt::NoBrush);
        P.drawRect(M.adjusted(0, 0, -1, -1));
        return;
    }
    // The rows: training rows as circles, test rows as squares, filled with their target's colour.
    auto ToPixel = [&](double X, double Y) {
        return QPointF(M.left() + (X - FX0) / (FX1 - FX0) * M.width(),
                       M.bottom() + 1 - (Y - FY0) / (FY1 - FY0) * M.height());
    };
    for (const TDot& D : FDots) {
        const QPointF C = ToPixel(D.X, D.Y);
        P.setBrush(MapColor(D.Target));
        P.setPen(QPen(Qt::black, D.Test ? 2 : 1));
        if (D.Test)
            P.drawRect(QRectF(C.x() - 4, C.y() - 4, 8, 8));
        else
            P.drawEllipse(C, 4, 4);
    }
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setBrush(Qt::NoBrush);
    P.setPen(Qt::black);
    P.drawRect(M.adjusted(0, 0, -1, -1));
    // Axes: the ends of each range and the inputs' names.
    const QFontMetrics FM(P.font());
    auto Num = [](double X) { return QString::number(X, 'g', 3); };
    P.drawText(QPointF(M.left(), M.bottom() + FM.ascent() + 3), Num(FX0));
    P.drawText(QPointF(M.right() - FM.horizontalAdvance(Num(FX1)), M.bottom() + FM.ascent() + 3), Num(FX1));
    P.drawText(QPointF(M.center().x() - FM.horizontalAdvance(FXName) / 2.0, M.bottom() + FM.ascent() + 3),
               FXName);
    P.drawText(QPointF(M.left() - 4 - FM.horizontalAdvance(Num(FY0)), M.bottom()), Num(FY0));
    P.drawText(QPointF(M.left() - 4 - FM.horizontalAdvance(Num(FY1)), M.top() + FM.ascent()), Num(FY1));
    P.drawText(QPointF(M.left() - 4 - FM.horizontalAdvance(FYName), M.center().y()), FYName);
    // Legend: the colour scale and the marks.
    const int LY = M.bottom() + FM.height() + 8;
    const QRect Bar(M.left(), LY, std::min(120, M.width() / 3), 10);
    for (int X = 0; X < Bar.width(); ++X)
        P.fillRect(QRect(Bar.left() + X, Bar.top(), 1, Bar.height()),
                   MapColor(static_cast<double>(X) / (Bar.width() - 1)));
    P.drawRect(Bar.adjusted(0, 0, -1, -1));
    P.drawText(QPointF(Bar.left(), Bar.bottom() + FM.ascent() + 2), "0");
    P.drawText(QPointF(Bar.center().x() - FM.horizontalAdvance("0.5") / 2.0, Bar.bottom() + FM.ascent() + 2),
               "0.5");
    P.drawText(QPointF(Bar.right() - FM.horizontalAdvance("1"), Bar.bottom() + FM.ascent() + 2), "1");
    int X = Bar.right() + 14;
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setBrush(Qt::white);
    P.drawEllipse(QPointF(X + 4, Bar.center().y()), 4, 4);
    X += 12;
    const QString Train = tr("обучающие строки"), Test = tr("тестовые строки"), Line = tr("граница 0.5");
    P.drawText(QPointF(X, Bar.bottom()), Train);
    X += FM.horizontalAdvance(Train) + 12;
    P.setPen(QPen(Qt::black, 2));
    P.drawRect(QRectF(X, Bar.center().y() - 4, 8, 8));
    X += 12;
    P.setPen(Qt::black);
    P.drawText(QPointF(X, Bar.bottom()), Test);
    X += FM.horizontalAdvance(Test) + 12;
    P.setPen(QPen(Qt::black, 2));
    P.drawLine(QPointF(X, Bar.center().y()), QPointF(X + 16, Bar.center().y()));
    P.setPen(Qt::black);
    P.drawText(QPointF(X + 20, Bar.bottom()), Line);
}

double TMapView::ValueAt(const QPoint& Pos) const {
    const QRect M = MapRect(rect());
    if (FRes < 1 || !M.contains(Pos)) return std::numeric_limits<double>::quiet_NaN();
    const int Col = std::clamp((Pos.x() - M.left()) * FRes / M.width(), 0, FRes - 1);
    const int Row = std::clamp((M.bottom() - Pos.y()) * FRes / M.height(), 0, FRes - 1);
    return FValues[static_cast<size_t>(Row * FRes + Col)];
}

void TMapView::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), palette().color(QPalette::Window));
    Paint(P, rect());
}

void TMapView::mouseReleaseEvent(QMouseEvent* E) {
    if (E->button() == Qt::LeftButton) emit Clicked();
    QWidget::mouseReleaseEvent(E);
}

// ---- the window ---------------------------------------------------------------------------

TDecisionMapForm::TDecisionMapForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("DecisionMapForm");
    setWindowTitle(tr("Карта решений"));
    setModal(false);
    AskImageFileName = [this] {
        return QFileDialog::getSaveFileName(this, tr("Сохранить карту"), QString(),
                                            QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    };
    auto* Main = new QVBoxLayout(this);
    auto* Controls = new QHBoxLayout;
    auto Labelled = [&](const QString& Text, QWidget* W, const char* Name, const QString& Hint) {
        auto* L = new QLabel(Text, this);
        L->setBuddy(W);
        W->setObjectName(Name);
        W->setToolTip(Hint);
        Controls->addWidget(L);
        Controls->addWidget(W);
    };
    XInputBox = new QComboBox(this);
    YInputBox = new QComboBox(this);
    OutputBox = new QComboBox(this);
    OthersEdit = new TRealSpinBox(this);
    OthersEdit->setRange(-1e9, 1e9);
    OthersEdit->setDecimals(4);
    OthersEdit->setValue(0);
    Labelled(tr("По горизонтали"), XInputBox, "XInputBox", tr("Вход сети по горизонтальной оси"));
    Labelled(tr("По вертикали"), YInputBox, "YInputBox", tr("Вход сети по вертикальной оси"));
    Labelled(tr("Выход"), OutputBox, "OutputBox", tr("Выход сети, показанный цветом"));
    Labelled(tr("Остальные входы"), OthersEdit, "OthersEdit", tr("Значение всех остальных входов сети"));
    ExportBtn = new QPushButton(tr("Сохранить изображение…"), this);
    ExportBtn->setObjectName("ExportBtn");
    ExportBtn->setToolTip(tr("Сохранить карту как PNG или SVG"));
    Controls->addWidget(ExportBtn);
    Controls->addStretch(1);
    Main->addLayout(Controls);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setVisible(false);
    Main->addWidget(MessageLabel);
    auto* Maps = new QHBoxLayout;
    MapView = new TMapView(this);
    MapView->setObjectName("MapView");
    Maps->addWidget(MapView, 3);
    auto* Right = new QVBoxLayout;
    auto* HiddenTitle = new QLabel(tr("Скрытые нейроны (щелчок выделяет нейрон на схеме)"), this);
    HiddenTitle->setWordWrap(true);
    Right->addWidget(HiddenTitle);
    HiddenScroll = new QScrollArea(this);
    HiddenScroll->setObjectName("HiddenScroll");
    HiddenScroll->setWidgetResizable(true);
    HiddenPanel = new QWidget;
    HiddenPanel->setObjectName("HiddenPanel");
    HiddenGrid = new QGridLayout(HiddenPanel);
    HiddenGrid->setSpacing(4);
    HiddenScroll->setWidget(HiddenPanel);
    HiddenScroll->setMinimumWidth(4 * 76 + 24);
    Right->addWidget(HiddenScroll, 1);
    Maps->addLayout(Right, 2);
    Main->addLayout(Maps, 1);
    for (QComboBox* B : {XInputBox, YInputBox, OutputBox})
        connect(B, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
    connect(OthersEdit, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
    connect(ExportBtn, &QPushButton::clicked, this, &TDecisionMapForm::ExportBtnClick);
    resize(820, 480);
}

void TDecisionMapForm::ShowNet(const TNetValues& V, const TTrainingDataset& D, int32_t TrainingRows) {
    Net = V;
    Data = D;
    Rows = TrainingRows;
    const QSignalBlocker BX(XInputBox), BY(YInputBox), BO(OutputBox);
    const int OldX = XInputBox->currentIndex(), OldY = YInputBox->currentIndex(),
              OldO = OutputBox->currentIndex();
    XInputBox->clear(), YInputBox->clear(), OutputBox->clear();
    for (size_t I = 0; I < Net.InputsCount(); ++I) {
        const QString N = NeuronName(Net.Neurons[0][I]);
        XInputBox->addItem(N.isEmpty() ? QString::number(I + 1) : N);
        YInputBox->addItem(N.isEmpty() ? QString::number(I + 1) : N);
    }
    for (size_t I = 0; I < Net.OutputsCount(); ++I) {
        const QString N = NeuronName(Net.Neurons.back()[I]);
        OutputBox->addItem(N.isEmpty() ? QString::number(I + 1) : N);
    }
    const int In = static_cast<int>(Net.InputsCount());
    XInputBox->setCurrentIndex(OldX >= 0 && OldX < In ? OldX : 0);
    YInputBox->setCurrentIndex(OldY >= 0 && OldY < In ? OldY : std::min(1, In - 1));
    OutputBox->setCurrentIndex(OldO >= 0 && OldO < OutputBox->count() ? OldO : 0);
    OthersEdit->setEnabled(In > 2);
    BuildHiddenViews();
    Recompute();
}

void TDecisionMapForm::Live(const TNetValues& V) {
    Net.Biases = V.Biases;
    Net.Weights = V.Weights;
    if (isVisible()) {
        // Coarser while a run goes on: the look must not hold the training up.
        const int Full = Res;
        Res = std::max(16, Full / 2);
        Recompute();
        Res = Full;
        repaint();
    }
}

void TDecisionMapForm::BuildHiddenViews() {
    while (QLayoutItem* I = HiddenGrid->takeAt(0)) {
        delete I->widget();
        delete I;
    }
    HiddenViews.clear();
    HiddenNeurons.clear();
    int N = 0;
    for (size_t L = 1; L + 1 < Net.LayerCount(); ++L)
        for (size_t K = 0; K < Net.Neurons[L].size(); ++K, ++N) {
            auto* V = new TMapView(HiddenPanel, true);
            V->setFixedSize(72, 72);
            const int32_t Id = Net.Neurons[L][K];
            V->setObjectName(QStringLiteral("HiddenMap%1").arg(N));
            V->setToolTip(tr("Нейрон %1").arg(NeuronName(Id)));
            HiddenGrid->addWidget(V, N / 4, N % 4);
            HiddenViews.push_back(V);
            HiddenNeurons.push_back(Id);
            connect(V, &TMapView::Clicked, this, [this, V, Id] {
                for (TMapView* O : HiddenViews)
                    O->SetMarked(O == V);
                if (OnNeuronClicked) OnNeuronClicked(Id);
            });
        }
    HiddenGrid->setRowStretch(N / 4 + 1, 1);
}

void TDecisionMapForm::Range(int Input, double& Lo, double& Hi) const {
    Lo = std::numeric_limits<double>::infinity(), Hi = -Lo;
    for (size_t R = 0; R < Data.size(); ++R) {
        Lo = std::min(Lo, Data.Input(R, static_cast<size_t>(Input)));
        Hi = std::max(Hi, Data.Input(R, static_cast<size_t>(Input)));
    }
    if (!(Lo <= Hi)) Lo = 0, Hi = 1;
    const double Margin = Hi > Lo ? (Hi - Lo) * 0.1 : 0.5;
    Lo -= Margin, Hi += Margin;
}

void TDecisionMapForm::Recompute() {
    const size_t In = Net.InputsCount();
    const bool Fits = In >= 2 && Net.LayerCount() >= 2 && Net.OutputsCount() >= 1;
    MessageLabel->setVisible(!Fits);
    MessageLabel->setText(tr("Карта решений строится для сети с двумя входами и больше"));
    if (!Fits) return;
    const int XI = std::max(0, XInputBox->currentIndex()), YI = std::max(0, YInputBox->currentIndex());
    const int OI = std::max(0, OutputBox->currentIndex());
    double X0, X1, Y0, Y1;
    Range(XI, X0, X1);
    Range(YI, Y0, Y1);
    std::vector<double> Inputs(In, OthersEdit->value());
    std::vector<std::vector<double>> Results;
    std::vector<double> Out(static_cast<size_t>(Res * Res));
    std::vector<std::vector<double>> Hidden(HiddenViews.size(), std::vector<double>(Out.size()));
    for (int Row = 0; Row < Res; ++Row)
        for (int Col = 0; Col < Res; ++Col) {
            Inputs[static_cast<size_t>(XI)] = X0 + (Col + 0.5) * (X1 - X0) / Res;
            Inputs[static_cast<size_t>(YI)] = Y0 + (Row + 0.5) * (Y1 - Y0) / Res;
            EvaluateNet(Net, Inputs.data(), Results);
            const auto Cell = static_cast<size_t>(Row * Res + Col);
            Out[Cell] = Results.back()[static_cast<size_t>(OI)];
            size_t H = 0;
            for (size_t L = 1; L + 1 < Results.size(); ++L)
                for (double V : Results[L])
                    if (H < Hidden.size()) Hidden[H++][Cell] = V;
        }
    MapView->SetValues(std::move(Out), Res, X0, X1, Y0, Y1);
    for (size_t H = 0; H < HiddenViews.size(); ++H)
        HiddenViews[H]->SetValues(std::move(Hidden[H]), Res, X0, X1, Y0, Y1);
    std::vector<TMapView::TDot> Dots;
    const size_t Step = std::max<size_t>(1, Data.size() / 2000);
    if (Data.OutputsCount() > static_cast<size_t>(OI))
        for (size_t R = 0; R < Data.size(); R += Step)
            Dots.push_back({Data.Input(R, static_cast<size_t>(XI)), Data.Input(R, static_cast<size_t>(YI)),
                            Data.Output(R, static_cast<size_t>(OI)), static_cast<int32_t>(R) >= Rows});
    MapView->SetDots(std::move(Dots));
    MapView->SetAxisNames(XInputBox->currentText(), YInputBox->currentText());
}

QString TDecisionMapForm::ExportImage(const QString& File) const {
    const QString Suffix = QFileInfo(File).suffix().toLower();
    if (Suffix != "png" && Suffix != "svg")
        return tr("Неизвестный формат изображения «") + Suffix + tr("»: выберите svg или png");
    const QSize Size(520, 580);
    auto Paint = [&](QPainter& P) {
        P.fillRect(QRect(QPoint(0, 0), Size), Qt::white);
        P.setPen(Qt::black);
        P.drawText(QPointF(10, 18), windowTitle() + ": " + OutputBox->currentText());
        P.translate(0, 24);
        MapView->Paint(P, QRect(0, 0, Size.width() - 10, Size.height() - 30));
    };
    if (Suffix == "svg") return SaveSvgToFile(File, Size, "Kelvo", Paint);
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    {
        QPainter P(&Image);
        Paint(P);
    }
    return SavePngToFile(File, Image);
}

void TDecisionMapForm::ExportBtnClick() {
    const QString File = AskImageFileName ? AskImageFileName() : QString();
    if (File.isEmpty()) return;
    const QString R = ExportImage(File);
    if (R != "Ok") ShowError(R.toStdString());
}

} // namespace kelvo
