// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing_diagram.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"
#include "core/simulation/vcd.h"
#include "gui/error_message.h"
#include "gui/file_save.h"
#include "gui/main_window.h"

namespace kelvo {

namespace {

QString ValueText(double V) {
    return QString::fromStdString(FloatToStr(V));
}

QString PassText(uint32_t P) {
    return QCoreApplication::translate("TTimingDiagram", "проход %1 (%2 с)")
        .arg(QString::number(P), ValueText(std::round(P * SecondsPerPass * 10) / 10));
}

// The signal's changes over From..To, and whether they are all 0 or 1.
struct TTrackData {
    std::vector<std::pair<uint32_t, double>> Changes;
    bool Logic = true;
    double Min = 0, Max = 0;
};

TTrackData TrackData(const TSignal& S, uint32_t From, uint32_t To) {
    TTrackData D;
    ForEachSignalChange(S, From, To, [&](uint32_t P, double V) {
        if (D.Changes.empty()) D.Min = D.Max = V;
        D.Changes.emplace_back(P, V);
        if (!(V == 0.0 || V == 1.0)) D.Logic = false;
        if (std::isfinite(V)) D.Min = std::min(D.Min, V), D.Max = std::max(D.Max, V);
    });
    return D;
}

// Tick spacing of the axis: 1, 2, 5 times a power of ten passes, at least MinPixels apart.
uint32_t TickStep(double PixelsPerPass, double MinPixels) {
    for (uint32_t Base = 1;; Base *= 10) {
        for (uint32_t M : {1u, 2u, 5u})
            if (Base * M * PixelsPerPass >= MinPixels) return Base * M;
        if (Base > 100000000) return Base;
    }
}

} // namespace

// ---- the tracks -------------------------------------------------------------------------

TTimingTracks::TTimingTracks(TTimingDiagram* Diagram) : QWidget(Diagram), FDiagram(Diagram) {
    setObjectName("Tracks");
    setMinimumSize(400, 120);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
}

int TTimingTracks::XOf(double Pass) const {
    return NameWidth + static_cast<int>(std::lround((Pass - FDiagram->ViewFirst) * FDiagram->PixelsPerPass));
}

uint32_t TTimingTracks::PassAt(int X) const {
    const double P = FDiagram->ViewFirst + std::floor((X - NameWidth) / FDiagram->PixelsPerPass);
    const double Lo = History.FirstPass(), Hi = History.LastPass();
    return static_cast<uint32_t>(std::clamp(P, Lo, Hi));
}

void TTimingTracks::paintEvent(QPaintEvent*) {
    QPainter P(this);
    Paint(P, FDiagram->ViewFirst, FDiagram->ViewLast(), FDiagram->PixelsPerPass, size());
}

void TTimingTracks::Paint(QPainter& P, uint32_t From, uint32_t To, double Ppp, QSize Size) const {
    P.fillRect(QRect(QPoint(0, 0), Size), Qt::white);
    const int Right = Size.width();
    auto XAt = [&](double Pass) { return NameWidth + static_cast<int>(std::lround((Pass - From) * Ppp)); };

    // The time axis: passes above, seconds below.
    P.setPen(QColor(90, 90, 90));
    QFont Small = font();
    Small.setPixelSize(10);
    P.setFont(Small);
    P.drawLine(NameWidth, AxisHeight - 1, Right, AxisHeight - 1);
    const uint32_t Step = TickStep(Ppp, 70);
    for (uint32_t T = From / Step * Step; T <= To + 1; T += Step) {
        if (T < From) continue;
        const int X = XAt(T);
        P.drawLine(X, AxisHeight - 6, X, AxisHeight - 1);
        P.drawText(X + 2, 11, QString::number(T));
        P.drawText(X + 2, 22, ValueText(std::round(T * SecondsPerPass * 10) / 10) + tr(" с"));
    }
    P.drawText(4, 11, tr("проход"));
    P.drawText(4, 22, tr("время"));

    QFont Names = font();
    Names.setPixelSize(12);
    for (size_t I = 0; I < FDiagram->Signals.size(); ++I) {
        const TSignal& S = FDiagram->Signals[I];
        const int Top = AxisHeight + static_cast<int>(I) * TrackHeight;
        if (Top > Size.height()) break;
        const int Bottom = Top + TrackHeight;
        if (static_cast<int>(I) == FDiagram->CurrentTrack)
            P.fillRect(0, Top, NameWidth, TrackHeight, QColor(220, 230, 250));
        P.setPen(QColor(225, 225, 225));
        P.drawLine(0, Bottom - 1, Right, Bottom - 1);
        // The name and the value at the cursor.
        P.setFont(Names);
        P.setPen(Qt::black);
        double AtCursor = 0;
        const QString Value =
            SignalValueAt(S, FDiagram->CursorPass, AtCursor) ? " = " + ValueText(AtCursor) : "";
        P.drawText(QRect(4, Top, NameWidth - 8, TrackHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   P.fontMetrics().elidedText(QString::fromStdString(S.Name) + Value, Qt::ElideMiddle,
                                              NameWidth - 8));

        const TTrackData D = TrackData(S, From, To);
        if (D.Changes.empty()) continue;
        const int High = Top + 6, Low = Bottom - 7;
        auto YOf = [&](double V) {
            if (D.Logic) return V == 1.0 ? High : Low;
            if (!std::isfinite(V)) return (High + Low) / 2;
            if (D.Max == D.Min) return (High + Low) / 2;
            return Low - static_cast<int>(std::lround((V - D.Min) / (D.Max - D.Min) * (Low - High)));
        };
        P.save();
        P.setClipRect(NameWidth, Top, Right - NameWidth, TrackHeight);
        P.setPen(QPen(D.Logic ? QColor(0, 110, 0) : QColor(0, 60, 170), 1.5));
        P.setFont(Small);
        const uint32_t End = std::min(To, History.LastPass()) + 1;
        for (size_t K = 0; K < D.Changes.size(); ++K) {
            const auto [Pass, V] = D.Changes[K];
            const uint32_t Next = K + 1 < D.Changes.size() ? D.Changes[K + 1].first : End;
            const int X1 = XAt(Pass), X2 = XAt(Next), Y = YOf(V);
            P.drawLine(X1, Y, X2, Y);
            if (K + 1 < D.Changes.size()) P.drawLine(X2, Y, X2, YOf(D.Changes[K + 1].second));
            // Real values are written on their steps where there is room.
            if (!D.Logic) {
                const QString T = ValueText(V);
                if (P.fontMetrics().horizontalAdvance(T) + 4 < X2 - X1)
                    P.drawText(X1 + 2, Y < (High + Low) / 2 ? Y + 11 : Y - 2, T);
            }
        }
        P.restore();
    }

    // The cursor.
    const int CX = XAt(FDiagram->CursorPass + 0.5);
    if (CX >= NameWidth) {
        P.setPen(QPen(FDiagram->LookingBack() ? QColor(200, 0, 160) : QColor(220, 0, 0), 1, Qt::DashLine));
        P.drawLine(CX, AxisHeight, CX, Size.height());
    }
    P.setPen(QColor(160, 160, 160));
    P.drawLine(NameWidth - 1, 0, NameWidth - 1, Size.height());
}

void TTimingTracks::mousePressEvent(QMouseEvent* Event) {
    const QPoint Pos = Event->position().toPoint();
    if (Pos.x() < NameWidth) {
        const int Track = (Pos.y() - AxisHeight) / TrackHeight;
        if (Pos.y() >= AxisHeight && Track < static_cast<int>(FDiagram->Signals.size()))
            FDiagram->CurrentTrack = Track;
        update();
        return;
    }
    if (Event->button() == Qt::LeftButton) FDiagram->SetCursorPass(PassAt(Pos.x()));
}

void TTimingTracks::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint Pos = Event->position().toPoint();
    if ((Event->buttons() & Qt::LeftButton) && Pos.x() >= NameWidth) FDiagram->SetCursorPass(PassAt(Pos.x()));
}

void TTimingTracks::keyPressEvent(QKeyEvent* Event) {
    // The scroll area around the tracks would take the arrows for itself.
    if (!FDiagram->HandleKey(Event->key())) QWidget::keyPressEvent(Event);
}

void TTimingTracks::wheelEvent(QWheelEvent* Event) {
    const int D = Event->angleDelta().y();
    if (Event->modifiers() & Qt::ControlModifier) {
        D > 0 ? FDiagram->ZoomIn() : FDiagram->ZoomOut();
    } else {
        const int Passes = std::max(1, static_cast<int>(FDiagram->VisiblePasses() / 8));
        FDiagram->TimeScroll->setValue(FDiagram->TimeScroll->value() + (D > 0 ? -Passes : Passes));
    }
}

// ---- the window -------------------------------------------------------------------------

TTimingDiagram::TTimingDiagram(TMainForm* Main) : QWidget(Main, Qt::Window), FMain(Main) {
    setObjectName("TimingDiagram");
    setWindowTitle(tr("Временная диаграмма"));
    resize(900, 420);
    auto* Column = new QVBoxLayout(this);
    auto* Buttons = new QHBoxLayout;
    auto Button = [&](QPushButton*& B, const char* Name, const QString& Caption, const QString& Hint) {
        B = new QPushButton(Caption, this);
        B->setObjectName(Name);
        B->setToolTip(Hint);
        B->setFocusPolicy(Qt::NoFocus);
        Buttons->addWidget(B);
    };
    Button(AddSelectedBtn, "AddSelectedBtn", tr("Добавить выделенные"),
           tr("Сигналы элементов, выделенных на схеме"));
    Button(AddListBtn, "AddListBtn", tr("Добавить из списка…"), tr("Выбрать элементы из списка"));
    Button(RemoveBtn, "RemoveBtn", tr("Убрать"), tr("Убрать выбранную дорожку"));
    Button(ZoomInBtn, "ZoomInBtn", "+", tr("Крупнее (Ctrl+колесо)"));
    Button(ZoomOutBtn, "ZoomOutBtn", "−", tr("Мельче (Ctrl+колесо)"));
    Button(CsvBtn, "CsvBtn", "CSV…", tr("Видимые дорожки в таблицу CSV"));
    Button(ImageBtn, "ImageBtn", tr("Изображение…"),
           tr("Видимые дорожки за всю сохранённую историю как изображение PNG или SVG"));
    Button(VcdBtn, "VcdBtn", "VCD…", tr("Вся сохранённая история дорожек в формате VCD"));
    LookBackBox = new QCheckBox(tr("Просмотр прошлого"), this);
    LookBackBox->setObjectName("LookBackBox");
    LookBackBox->setToolTip(tr("Показать на схеме значения прохода под курсором (выход — Esc)"));
    LookBackBox->setFocusPolicy(Qt::NoFocus);
    Buttons->addWidget(LookBackBox);
    Buttons->addStretch(1);
    Column->addLayout(Buttons);
    // Many tracks scroll vertically; time scrolls with the bar below.
    auto* Area = new QScrollArea(this);
    Area->setObjectName("TracksArea");
    Area->setWidgetResizable(true);
    Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tracks = new TTimingTracks(this);
    Area->setWidget(Tracks);
    Column->addWidget(Area, 1);
    TimeScroll = new QScrollBar(Qt::Horizontal, this);
    TimeScroll->setObjectName("TimeScroll");
    Column->addWidget(TimeScroll);
    CursorLabel = new QLabel(this);
    CursorLabel->setObjectName("CursorLabel");
    Column->addWidget(CursorLabel);

    connect(AddSelectedBtn, &QPushButton::clicked, this, [this] { AddSelectedElements(); });
    connect(AddListBtn, &QPushButton::clicked, this, [this] { AddFromList(); });
    connect(RemoveBtn, &QPushButton::clicked, this, [this] { RemoveCurrentTrack(); });
    connect(ZoomInBtn, &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] { ZoomOut(); });
    connect(CsvBtn, &QPushButton::clicked, this, [this] {
        Export(tr("Экспорт дорожек в CSV"), tr("Таблица CSV (*.csv)"), &TTimingDiagram::ExportCsv);
    });
    connect(ImageBtn, &QPushButton::clicked, this, [this] {
        Export(tr("Экспорт изображения дорожек"), tr("Изображение PNG (*.png);;Изображение SVG (*.svg)"),
               &TTimingDiagram::ExportImage);
    });
    connect(VcdBtn, &QPushButton::clicked, this,
            [this] { Export(tr("Экспорт в VCD"), "Value change dump (*.vcd)", &TTimingDiagram::ExportVcd); });
    connect(LookBackBox, &QCheckBox::toggled, this, [this](bool On) { SetLookBack(On); });
    connect(TimeScroll, &QScrollBar::valueChanged, this, [this](int V) {
        ViewFirst = static_cast<uint32_t>(std::max(0, V));
        Tracks->update();
    });

    ChooseSaveFile = [this](const QString& Caption, const QString& Filter) {
        return QFileDialog::getSaveFileName(this, Caption, QString(), Filter);
    };
    ChooseElements = [this] {
        QDialog D(this);
        D.setWindowTitle(tr("Сигналы элементов"));
        auto* L = new QVBoxLayout(&D);
        auto* List = new QListWidget(&D);
        List->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (size_t I = 0; I < Scheme.size(); ++I) {
            const TItem* E = Scheme[I].get();
            if (!E || (E->Inputs.empty() && E->Outputs.empty())) continue;
            auto* Item =
                new QListWidgetItem(QString::number(I) + ": " + QString::fromStdString(E->ItemType()) + " " +
                                    QString::fromStdString(E->ItemName));
            Item->setData(Qt::UserRole, static_cast<int>(I));
            List->addItem(Item);
        }
        L->addWidget(List);
        auto* Box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &D);
        connect(Box, &QDialogButtonBox::accepted, &D, &QDialog::accept);
        connect(Box, &QDialogButtonBox::rejected, &D, &QDialog::reject);
        L->addWidget(Box);
        std::vector<int32_t> Picked;
        if (D.exec() == QDialog::Accepted)
            for (QListWidgetItem* Item : List->selectedItems())
                Picked.push_back(Item->data(Qt::UserRole).toInt());
        return Picked;
    };

    FPoll = new QTimer(this);
    FPoll->setInterval(100);
    connect(FPoll, &QTimer::timeout, this, [this] { Refresh(); });
    FEscape = new QShortcut(QKeySequence(Qt::Key_Escape), Main);
    // Escape in any window of the program ends the look back (enabled only while it is on).
    FEscape->setContext(Qt::ApplicationShortcut);
    FEscape->setEnabled(false);
    connect(FEscape, &QShortcut::activated, this, [this] { SetLookBack(false); });
}

// The main window is going too: its actions may be gone already, only the pins are put back.
TTimingDiagram::~TTimingDiagram() {
    if (FLookBack) RestorePins();
}

void TTimingDiagram::RestorePins() {
    size_t K = 0;
    for (const auto& E : Scheme) {
        for (TInput& In : E->Inputs)
            if (K < FSaved.Pins.size()) In.Value = FSaved.Pins[K++];
        for (TOutput& Out : E->Outputs)
            if (K < FSaved.Pins.size()) Out.Value = FSaved.Pins[K++];
    }
}

void TTimingDiagram::AddSignals(const std::vector<TSignal>& More) {
    for (const TSignal& S : More) {
        const TItem* E = ItemAt(S.Owner);
        if (!E) continue;
        bool Have = false;
        for (size_t I = 0; I < Signals.size(); ++I)
            Have = Have || (FSerials[I] == E->SerialId && Signals[I].Name == S.Name);
        if (Have) continue;
        Signals.push_back(S);
        FSerials.push_back(E->SerialId);
    }
    FDefaultsTaken = true;
    Tracks->setMinimumHeight(TTimingTracks::AxisHeight +
                             static_cast<int>(Signals.size()) * TTimingTracks::TrackHeight);
    Tracks->update();
}

void TTimingDiagram::AddSelectedElements() {
    std::vector<TSignal> More;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->Selected) {
            std::vector<TSignal> S = ElementSignals(static_cast<int32_t>(I));
            More.insert(More.end(), S.begin(), S.end());
        }
    AddSignals(More);
}

void TTimingDiagram::AddFromList() {
    std::vector<TSignal> More;
    for (int32_t I : ChooseElements ? ChooseElements() : std::vector<int32_t>()) {
        std::vector<TSignal> S = ElementSignals(I);
        More.insert(More.end(), S.begin(), S.end());
    }
    AddSignals(More);
}

void TTimingDiagram::RemoveCurrentTrack() {
    if (CurrentTrack < 0 || CurrentTrack >= static_cast<int>(Signals.size())) return;
    Signals.erase(Signals.begin() + CurrentTrack);
    FSerials.erase(FSerials.begin() + CurrentTrack);
    CurrentTrack = std::min(CurrentTrack, static_cast<int>(Signals.size()) - 1);
    Tracks->update();
}

void TTimingDiagram::ZoomIn() {
    PixelsPerPass = std::min(PixelsPerPass * 2, 64.0);
    UpdateScroll();
}

void TTimingDiagram::ZoomOut() {
    PixelsPerPass = std::max(PixelsPerPass / 2, 1.0 / 16);
    UpdateScroll();
}

uint32_t TTimingDiagram::VisiblePasses() const {
    const int W = std::max(1, Tracks->width() - TTimingTracks::NameWidth);
    return std::max<uint32_t>(1, static_cast<uint32_t>(W / PixelsPerPass));
}

uint32_t TTimingDiagram::ViewLast() const {
    return ViewFirst + VisiblePasses() - 1;
}

void TTimingDiagram::UpdateScroll() {
    const bool AtEnd = TimeScroll->value() >= TimeScroll->maximum();
    const uint32_t First = History.FirstPass(), Last = History.LastPass();
    const uint32_t Visible = VisiblePasses();
    const int Max = static_cast<int>(Last + 1 > First + Visible ? Last + 1 - Visible : First);
    const QSignalBlocker Block(TimeScroll);
    TimeScroll->setRange(static_cast<int>(First), Max);
    TimeScroll->setPageStep(static_cast<int>(Visible));
    TimeScroll->setSingleStep(std::max(1, static_cast<int>(Visible / 10)));
    // Scrolled to the end, the view follows the run.
    if (AtEnd || !FLookBack) {
        if (AtEnd) TimeScroll->setValue(Max);
    }
    ViewFirst = static_cast<uint32_t>(TimeScroll->value());
    Tracks->update();
}

void TTimingDiagram::FollowElements() {
    bool Moved = false;
    for (size_t I = 0; I < Signals.size() && !Moved; ++I) {
        const TItem* E = ItemAt(Signals[I].Owner);
        Moved = !E || E->SerialId != FSerials[I];
    }
    if (!Moved) return;
    std::unordered_map<uint64_t, int32_t> Index;
    for (size_t I = 0; I < Scheme.size(); ++I)
        Index.emplace(Scheme[I]->SerialId, static_cast<int32_t>(I));
    std::vector<TSignal> Kept;
    std::vector<uint64_t> Serials;
    for (size_t I = 0; I < Signals.size(); ++I) {
        const auto It = Index.find(FSerials[I]);
        if (It == Index.end()) continue;
        for (const TSignal& S : ElementSignals(It->second))
            if (S.Pin == Signals[I].Pin) {
                Kept.push_back(S);
                Serials.push_back(FSerials[I]);
            }
    }
    // None of the elements is left (another scheme was opened): show its named elements.
    if (Kept.empty() && !Signals.empty()) {
        Signals.clear();
        FSerials.clear();
        AddSignals(NamedSignals());
        return;
    }
    Signals = std::move(Kept);
    FSerials = std::move(Serials);
    CurrentTrack = std::min(CurrentTrack, static_cast<int>(Signals.size()) - 1);
}

void TTimingDiagram::Refresh() {
    FollowElements();
    const uint32_t First = History.FirstPass(), Last = History.LastPass();
    if (Last < FSeenLast) CursorPass = 0; // a new run
    CursorPass = std::clamp(CursorPass, First, Last);
    if (Last != FSeenLast || First != FSeenFirst) {
        FSeenLast = Last;
        FSeenFirst = First;
        UpdateScroll();
    }
    UpdateCursorLabel();
    Tracks->update();
}

void TTimingDiagram::SetCursorPass(uint32_t Pass) {
    CursorPass = std::clamp(Pass, History.FirstPass(), History.LastPass());
    // Keep the cursor in view.
    if (CursorPass < ViewFirst) TimeScroll->setValue(static_cast<int>(CursorPass));
    if (CursorPass > ViewLast()) TimeScroll->setValue(static_cast<int>(CursorPass + 1 - VisiblePasses()));
    if (FLookBack) ShowPast();
    UpdateCursorLabel();
    Tracks->update();
}

void TTimingDiagram::UpdateCursorLabel() {
    QString S = tr("Курсор: ") + PassText(CursorPass) + tr(";  история: проходы ") +
                QString::number(History.FirstPass()) + "–" + QString::number(History.LastPass());
    if (FLookBack) S += tr(";  просмотр прошлого (Esc — выход)");
    CursorLabel->setText(S);
}

void TTimingDiagram::SetLookBack(bool On) {
    if (On == FLookBack) return;
    if (On) {
        SyncPinValues();
        FollowElements();
        FSaved = TSaved();
        for (const auto& E : Scheme) {
            for (const TInput& In : E->Inputs)
                FSaved.Pins.push_back(In.Value);
            for (const TOutput& Out : E->Outputs)
                FSaved.Pins.push_back(Out.Value);
        }
        FSaved.TimerWasActive = FMain->Timer1->isActive();
        FMain->Timer1->stop();
        for (QAction* A : FMain->findChildren<QAction*>()) {
            FSaved.Actions.emplace_back(A, A->isEnabled());
            A->setEnabled(false);
        }
        if (FMain->centralWidget()) FMain->centralWidget()->setEnabled(false);
        FLookBack = true;
        FEscape->setEnabled(true);
        ShowPast();
    } else {
        FLookBack = false;
        FEscape->setEnabled(false);
        RestorePins();
        for (const auto& [A, Enabled] : FSaved.Actions)
            A->setEnabled(Enabled);
        if (FMain->centralWidget()) FMain->centralWidget()->setEnabled(true);
        if (FSaved.TimerWasActive) FMain->Timer1->start();
        FSaved = TSaved();
        FMain->ShowStatusText("");
        FMain->RepaintView();
    }
    const QSignalBlocker Block(LookBackBox);
    LookBackBox->setChecked(FLookBack);
    UpdateCursorLabel();
    Tracks->update();
}

void TTimingDiagram::ShowPast() {
    for (size_t I = 0; I < Scheme.size(); ++I) {
        TItem& E = *Scheme[I];
        double V = 0;
        for (size_t K = 0; K < E.Outputs.size(); ++K)
            if (History.ValueAt(static_cast<int32_t>(I), static_cast<int32_t>(K), CursorPass, V))
                E.Outputs[K].Value = V;
        for (TInput& In : E.Inputs)
            if (In.FromItem >= 0 && History.ValueAt(In.FromItem, In.FromOutput, CursorPass, V)) In.Value = V;
    }
    FMain->ShowStatusText(
        tr("Просмотр прошлого: %1 — Esc для выхода").arg(PassText(CursorPass)).toStdString());
    FMain->RepaintView();
}

void TTimingDiagram::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (!FDefaultsTaken) AddSignals(NamedSignals());
    FPoll->start();
    FSeenLast = FSeenFirst = UINT32_MAX;
    Refresh();
}

void TTimingDiagram::closeEvent(QCloseEvent* Event) {
    SetLookBack(false);
    FPoll->stop();
    QWidget::closeEvent(Event);
}

bool TTimingDiagram::HandleKey(int Key) {
    switch (Key) {
    case Qt::Key_Escape:
        SetLookBack(false);
        return true;
    case Qt::Key_Left:
        if (CursorPass > 0) SetCursorPass(CursorPass - 1);
        return true;
    case Qt::Key_Right:
        SetCursorPass(CursorPass + 1);
        return true;
    case Qt::Key_Plus:
        ZoomIn();
        return true;
    case Qt::Key_Minus:
        ZoomOut();
        return true;
    case Qt::Key_Delete:
        RemoveCurrentTrack();
        return true;
    default:
        return false;
    }
}

void TTimingDiagram::keyPressEvent(QKeyEvent* Event) {
    if (!HandleKey(Event->key())) QWidget::keyPressEvent(Event);
}

void TTimingDiagram::Export(const QString& Caption, const QString& Filter,
                            QString (TTimingDiagram::*Do)(const QString&)) {
    const QString File = ChooseSaveFile ? ChooseSaveFile(Caption, Filter) : QString();
    if (File.isEmpty()) return;
    const QString R = (this->*Do)(File);
    if (R != "Ok") ShowError(R, emModal, emNoStopTimers);
}

QString TTimingDiagram::ExportCsv(const QString& File) {
    if (Signals.empty()) return tr("Нет дорожек для экспорта");
    // The whole history kept, not only the passes in view.
    const uint32_t From = History.FirstPass(), To = History.LastPass();
    std::string Text = "pass,seconds";
    for (const TSignal& S : Signals) {
        std::string N = S.Name;
        if (N.find_first_of(",\"") != std::string::npos) {
            std::string Q = "\"";
            for (char C : N)
                Q += C == '"' ? std::string("\"\"") : std::string(1, C);
            N = Q + "\"";
        }
        Text += "," + N;
    }
    Text += "\n";
    for (uint32_t P = From; P <= To; ++P) {
        Text += IntToStr(P) + "," + FloatToStr(std::round(P * SecondsPerPass * 10) / 10);
        for (const TSignal& S : Signals) {
            double V = 0;
            Text += "," + (SignalValueAt(S, P, V) ? FloatToStr(V) : std::string());
        }
        Text += "\n";
    }
    return SaveBytesToFile(File, QByteArray(Text.data(), static_cast<qsizetype>(Text.size())));
}

QSize TTimingDiagram::HistoryImageSize(double& Ppp) const {
    // Every kept pass at the zoom in view, narrowed when that would make too wide a picture.
    constexpr int MaxWidth = 16384;
    const double Passes = static_cast<double>(History.LastPass() - History.FirstPass()) + 1;
    Ppp = std::min(PixelsPerPass, (MaxWidth - TTimingTracks::NameWidth) / Passes);
    return {TTimingTracks::NameWidth + static_cast<int>(std::ceil(Passes * Ppp)),
            TTimingTracks::AxisHeight + static_cast<int>(Signals.size()) * TTimingTracks::TrackHeight};
}

QString TTimingDiagram::ExportImage(const QString& File) {
    const QString Suffix = QFileInfo(File).suffix().toLower();
    if (Suffix != "png" && Suffix != "svg")
        return tr("Неизвестный формат изображения «") + Suffix + tr("»: выберите png или svg");
    // The whole history kept, as the CSV has it, not only the passes in view.
    double Ppp = PixelsPerPass;
    const QSize Size = HistoryImageSize(Ppp);
    auto Draw = [&](QPainter& P) {
        P.setFont(Tracks->font());
        Tracks->Paint(P, History.FirstPass(), History.LastPass(), Ppp, Size);
    };
    if (Suffix == "svg") return SaveSvgToFile(File, Size, tr("Kelvo: временная диаграмма"), Draw);
    QImage Image(Size, QImage::Format_RGB32);
    QPainter P(&Image);
    Draw(P);
    P.end();
    return SavePngToFile(File, Image);
}

QString TTimingDiagram::ExportVcd(const QString& File) {
    if (Signals.empty()) return tr("Нет дорожек для экспорта");
    return QString::fromStdString(
        WriteVcdFile(File.toStdString(), Signals, History.FirstPass(), History.LastPass()));
}

} // namespace kelvo
