// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: start-up and closing, the view's services, placing elements,
// dialogs, simulation, recent files and autosave. Its construction is in main_window_build.cpp.
#include "main_window.h"
#include "gui/file_names.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <unistd.h>

#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/files/scheme_file.h"
#include "core/geometry/area_index.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/command_stack.h"
#include "core/model/item.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/subschemes.h"
#include "core/records/record_text.h"
#include "core/simulation/history.h"
#include "core/simulation/pass.h"
#include "gui/about_form.h"
#include "gui/error_message.h"
#include "gui/language.h"

#include "gui/forms/alu_form.h"
#include "gui/forms/connector_form.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/generator_form.h"
#include "gui/forms/indicator7_form.h"
#include "gui/forms/keyboard_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/forms/neural_net_form.h"
#include "gui/forms/neuron_form.h"
#include "gui/forms/on_off_form.h"
#include "gui/forms/switch_form.h"
#include "gui/forms/text_form.h"
#include "gui/forms/touchscreen_form.h"
#include "gui/forms/voltmeter_form.h"
#include "gui/help_form.h"
#include "gui/items_list.h"
#include "gui/kind_commands.h"
#include "gui/number_text.h"
#include "gui/recovery.h"
#include "gui/scheme_view.h"
#include "gui/subscheme_commands.h"
#include "gui/training_form.h"
#include "gui/views_commands.h"
#include "support/ini.h"
#include "support/log_files.h"
#include "support/visible_text.h"

namespace kelvo {

int32_t NewItemX = 20, NewItemY = 30;

namespace {

constexpr double ZoomStep = 1.25;

// The scheme's extent, swept once for each version of its geometry: zooming and scrolling ask
// for it at every step, and a sweep over millions of elements takes longer than a frame.
struct TSchemeExtent {
    bool Valid = false;
    uint64_t Version = 0;
    const void* Items = nullptr;
    size_t Count = 0;
    const TCanvas* Canvas = nullptr;
    double Right = 0, Bottom = 0; // as RightPoint and BottomPoint answer them
    bool Any = false;             // an element of finite bounds, whose union is L, T, R, B
    double L = 0, T = 0, R = 0, B = 0;
};

const TSchemeExtent& SchemeExtent(TCanvas& Canvas) {
    static TSchemeExtent E;
    const uint64_t Version = SchemeGeometryVersion();
    if (E.Valid && E.Version == Version && E.Items == Scheme.data() && E.Count == Scheme.size() &&
        E.Canvas == &Canvas)
        return E;
    E = TSchemeExtent{true, Version, Scheme.data(), Scheme.size(), &Canvas};
    TGeometryScope Geometry;
    for (const auto& Item : Scheme) {
        if (!Item) continue;
        const double EL = Item->LeftPoint(Canvas), ET = Item->TopPoint(Canvas), ER = Item->RightPoint(Canvas),
                     EB = Item->BottomPoint(Canvas);
        E.Right = std::max(E.Right, ER);
        E.Bottom = std::max(E.Bottom, EB);
        if (!std::isfinite(EL) || !std::isfinite(ET) || !std::isfinite(ER) || !std::isfinite(EB)) continue;
        E.L = E.Any ? std::min(E.L, EL) : EL;
        E.T = E.Any ? std::min(E.T, ET) : ET;
        E.R = E.Any ? std::max(E.R, ER) : ER;
        E.B = E.Any ? std::max(E.B, EB) : EB;
        E.Any = true;
    }
    return E;
}
constexpr int ScrollBarSize = 20;
constexpr int ExtraScroll = 10;

} // namespace

// ---- start-up and closing ----------------------------------------------------------------

void TMainForm::SetFileName(const std::string& NewFileName) {
    TheFileName = NewFileName;
    FileCommands.TheFileName = NameToQt(NewFileName);
    UpdateCaption();
}

void TMainForm::UpdateCaption() {
    const QString Name =
        TheFileName.empty() ? QStringLiteral("Kelvo") : NameToQt(TheFileName) + QStringLiteral(" - Kelvo");
    const QString Caption = SchemeChanged ? QStringLiteral("*") + Name : Name;
    if (windowTitle() != Caption) setWindowTitle(Caption);
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (FShown || Event->spontaneous()) return;
    FShown = true;
    FormShow();
}

void TMainForm::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    if (FStartupFailed || FormCloseQuery()) {
        Timer1->stop();
        AutosaveTimer->stop();
        // A normal end: nothing to recover next time.
        RemoveRecoveryFile();
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TMainForm::FailStartup(const std::string& Message) {
    FStartupFailed = true;
    FStartupError = Message;
    if (IniFile) CloseIniFile();
    if (BatchMode()) {
        BatchReport("Kelvo", Message);
    } else {
        QMessageBox Box(QMessageBox::NoIcon, QStringLiteral("Kelvo"), QString::fromStdString(Message),
                        QMessageBox::Ok, this);
        Box.setObjectName("StartupErrorBox");
        Box.exec();
    }
    // Closed from the event loop, so that a failure during the first show still ends the program:
    // the last window closing quits the application, and main answers the failure as its exit code.
    // Asking the application to exit here would also stop every later event loop of the process.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TMainForm::FormShow() {
    std::string R = OpenIniFile();
    if (R != "Ok") return FailStartup(R);
    R = InitLogFile();
    if (R != "Ok") return FailStartup(R);

    DeleteScheme();
    MousePressed = false;
    MouseMoved = false;
    NewConnector.reset();
    NewBus = nullptr;

    // Spin boxes and number texts use "." whatever the system locale.
    QLocale::setDefault(QLocale::c());

    SetFileName("");
    CorrectScrollBars();
    StopSimulationAction->setEnabled(false);
    Mode = Design;
    Selection.Clear();

    AutoloadFile = IniFile->ReadString("Interface", "AutoloadFile", "");
    History.SetLength(static_cast<uint32_t>(
        std::max<int32_t>(0, IniFile->ReadInteger("Simulation", "HistoryLength", DefaultHistoryLength))));
    FRecentFiles.clear();
    for (int I = 1; I <= MaxRecentFiles; ++I) {
        const std::string F = IniFile->ReadString("RecentFiles", "File" + std::to_string(I), "");
        if (!F.empty()) FRecentFiles << NameToQt(F);
    }
    RebuildRecentMenu();
    {
        double Minutes = DefaultAutosaveMinutes;
        std::string Text = IniFile->ReadString("Interface", "AutosaveMinutes", "");
        std::replace(Text.begin(), Text.end(), ',', '.');
        if (!Text.empty() && !TryStrToFloat(Text, Minutes)) Minutes = DefaultAutosaveMinutes;
        AutosaveMinutes = Minutes;
    }
    CloseIniFile();
    // 0 or less turns autosave off.
    if (AutosaveMinutes > 0) {
        AutosaveTimer->setInterval(static_cast<int>(std::min(AutosaveMinutes * 60000.0, 2e9)));
        AutosaveTimer->start();
    }
    ShowRunStatus();

    SchemeChanged = false;
    ProgramStarted = false;
    emit StartedUp();
}

void TMainForm::FormActivate() {
    if (ProgramStarted || FStartupFailed || !FShown) return;
    // Set first: the error window below activates this window again when it closes.
    ProgramStarted = true;
    if (!AutoloadFile.empty()) {
        const QString R = FileCommands.LoadFile(NameToQt(AutoloadFile));
        if (FileCommands.LoadCancelled())
            ShowStatusText(R.toStdString());
        else if (R != "Ok")
            ShowError(R, emModal, emNoStopTimers);
        SchemeChanged = false;
    }
    if (OfferRecoveryAtStart) OfferRecovery();
    UpdateCaption();
    emit FirstActivated();
}

bool TMainForm::FormCloseQuery() {
    // Only unsaved changes are worth a question.
    return FileCommands.ConfirmDiscard();
}

void TMainForm::OpenSchemeFile(const std::string& File) {
    FileCommands.OpenFile(NameToQt(File));
}

// ---- services of the view ----------------------------------------------------------------

TCanvas& TMainForm::ViewCanvas() {
    return SchemePanel->MeasureCanvas();
}

void TMainForm::RepaintView() {
    // Through the event loop: a burst of mouse moves gives one paint.
    SchemePanel->UpdateScheme();
    UpdateCaption();
    if (SubschemeCommands) SubschemeCommands->UpdatePath();
}

void TMainForm::CorrectScrollBars() {
    TCanvas& Canvas = ViewCanvas();
    // A maximum below the minimum would drag the minimum along in Qt; the range is just empty then.
    // Worked out in 64 bits: a far element at a large zoom gives an extent near the 32-bit limit,
    // and a narrow view would push the maximum past it.
    const auto Maximum = [](int64_t Extent) {
        return static_cast<int>(
            std::clamp<int64_t>(Extent + ExtraScroll, 0, std::numeric_limits<int32_t>::max()));
    };
    const TSchemeExtent& X = SchemeExtent(Canvas);
    const int64_t E = int64_t{Round(X.Right * Scale)} - (SchemePanel->width() - VScrollBar->width());
    HScrollBar->setRange(0, Maximum(E));
    if (E >= 10) HScrollBar->setPageStep(Round(static_cast<double>(E) / 10.0));
    const int64_t M = int64_t{Round(X.Bottom * Scale)} - (SchemePanel->height() - HScrollBar->height());
    VScrollBar->setRange(0, Maximum(M));
    if (M >= 10) VScrollBar->setPageStep(Round(static_cast<double>(M) / 10.0));
}

void TMainForm::ShowStatusText(const std::string& S) {
    StatusPanel->setText(QString::fromStdString(S));
    StatusPanel->setProperty("Message", !S.empty());
    if (S.empty())
        StatusTimer->stop();
    else
        StatusTimer->start(StatusMessageMs);
}

void TMainForm::ShowHint(const std::string& S) {
    if (StatusTimer->isActive()) return;
    StatusPanel->setText(QString::fromStdString(S));
}

void TMainForm::ClearStatusMessage() {
    if (!StatusTimer->isActive()) return;
    StatusTimer->stop();
    StatusPanel->clear();
}

void TMainForm::SetViewCursor(Qt::CursorShape Shape) {
    SchemePanel->setCursor(Shape);
}

int32_t TMainForm::SelectedItemsNum() const {
    int32_t N = 0;
    for (const auto& E : Scheme)
        if (E->Selected) ++N;
    return N;
}

int32_t TMainForm::VScrollPosition() const {
    return VScrollBar->value();
}

int32_t TMainForm::VScrollMaximum() const {
    return VScrollBar->maximum();
}

void TMainForm::SetVScrollPosition(int32_t P) {
    VScrollBar->setValue(P);
}

void TMainForm::ShowWiringError(const std::string& S) {
    ShowError(QString::fromStdString(S), emModal, emNoStopTimers);
}

void TMainForm::ZoomAt(bool In, int32_t PX, int32_t PY) {
    // The scheme point under (PX, PY) stays under it.
    const double SX = (PX + static_cast<double>(SchemeDX)) / Scale,
                 SY = (PY + static_cast<double>(SchemeDY)) / Scale;
    Scale = In ? Scale * ZoomStep : Scale / ZoomStep;
    CorrectScrollBars();
    // The scroll bars start at 0: left of the scheme's origin there is nothing to scroll to.
    const auto Place = [](QScrollBar* Bar, double V) {
        const int P =
            static_cast<int>(std::clamp(std::round(V), 0.0, double{std::numeric_limits<int32_t>::max()}));
        if (P > Bar->maximum()) Bar->setMaximum(P);
        Bar->setValue(P);
        return Bar->value();
    };
    SchemeDX = Place(HScrollBar, SX * Scale - PX);
    SchemeDY = Place(VScrollBar, SY * Scale - PY);
    RepaintView();
}

void TMainForm::ZoomInActionExecute() {
    ZoomAt(true, (SchemePanel->width() - ScrollBarSize) / 2, (SchemePanel->height() - ScrollBarSize) / 2);
}

void TMainForm::ZoomOutActionExecute() {
    ZoomAt(false, (SchemePanel->width() - ScrollBarSize) / 2, (SchemePanel->height() - ScrollBarSize) / 2);
}

void TMainForm::ZoomFitActionExecute() {
    const TSchemeExtent& X = SchemeExtent(ViewCanvas());
    const bool Any = X.Any;
    double L = X.L, T = X.T;
    const double R = X.R, B = X.B;
    if (!Any) {
        Scale = 1;
    } else {
        // Room for pins and names around the bounds.
        constexpr double Margin = 20;
        const double W = std::max(1.0, static_cast<double>(SchemePanel->width() - ScrollBarSize));
        const double H = std::max(1.0, static_cast<double>(SchemePanel->height() - ScrollBarSize));
        const double SW = std::max(1.0, R - L + 2 * Margin), SH = std::max(1.0, B - T + 2 * Margin);
        Scale = std::clamp(std::min(W / SW, H / SH), 1e-4, 8.0);
        L -= Margin;
        T -= Margin;
    }
    CorrectScrollBars();
    const auto Position = [](double V, QScrollBar* Bar) {
        return static_cast<int>(std::clamp(V, 0.0, static_cast<double>(Bar->maximum())));
    };
    HScrollBar->setValue(Any ? Position(std::floor(L * Scale), HScrollBar) : 0);
    VScrollBar->setValue(Any ? Position(std::floor(T * Scale), VScrollBar) : 0);
    SchemeDX = HScrollBar->value();
    SchemeDY = VScrollBar->value();
    RepaintView();
}

void TMainForm::CancelDrawing() {
    CancelPlacing();
    if (NewConnector) {
        NewConnector->Disconnect(ViewCanvas());
        NewConnector.reset();
    }
    FinishNewBus();
    Selection.Clear();
    MousePressed = false;
    RepaintView();
}

void TMainForm::HScrollBarChange(int Position) {
    SchemeDX = Position;
    RepaintView();
}

void TMainForm::VScrollBarChange(int Position) {
    SchemeDY = Position;
    RepaintView();
}

void TMainForm::SchemePanelResize() {
    const int W = SchemePanel->width(), H = SchemePanel->height();
    HScrollBar->setGeometry(0, H - ScrollBarSize, W - ScrollBarSize, ScrollBarSize);
    VScrollBar->setGeometry(W - ScrollBarSize, 0, ScrollBarSize, H - ScrollBarSize);
    CorrectScrollBars();
}

// ---- placing elements --------------------------------------------------------------------

bool TMainForm::RefusedWhileSimulating() {
    if (Mode != Simulate) return false;
    ShowAlert(tr("Сначала нужно остановить эмуляцию"));
    return true;
}

void TMainForm::NewItemAdded() {
    TEdit::MarkChanged();
    RepaintView();
    CorrectScrollBars();
}

QAction* TMainForm::KindAction(std::string_view Keyword) const {
    const auto F = FKindActions.find(Keyword);
    return F == FKindActions.end() ? nullptr : F->second;
}

void TMainForm::PlaceKind(const TKindCommand& K) {
    if (RefusedWhileSimulating()) return;
    if (K.Command) return K.Command(*this);
    // The element's outline follows the pointer; the next click on the view places it.
    CancelDrawing();
    StartOutline(K);
    const QPoint P = SchemePanel->mapFromGlobal(QCursor::pos());
    FPlacingX = SchemePanel->rect().contains(P) ? P.x() : -1;
    FPlacingY = SchemePanel->rect().contains(P) ? P.y() : -1;
    ClearStatusMessage();
    ShowHint(tr("Щёлкните на схеме, чтобы поставить элемент «%1»; Esc — отмена")
                 .arg(KindText(K.Caption))
                 .toStdString());
    RepaintView();
}

void TMainForm::StartOutline(const TKindCommand& K) {
    const std::unique_ptr<TItem> Sample = CreateItem(K.Keyword);
    FPlacing = &K;
    FPlacingW = Sample->Width(ViewCanvas());
    FPlacingH = Sample->Height(ViewCanvas());
    FPlacingX = FPlacingY = -1;
    SetViewCursor(Qt::CrossCursor);
}

void TMainForm::MovePlacingOutline(int32_t X, int32_t Y) {
    FPlacingX = X;
    FPlacingY = Y;
    RepaintView();
}

bool TMainForm::PaletteDragFilter(QObject* Button, QEvent* Event, const TKindCommand& K) {
    // Buttons get other events too (moves, paints): only mouse events may be read as such.
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::MouseButtonPress && Type != QEvent::MouseMove && Type != QEvent::MouseButtonRelease)
        return false;
    auto* B = qobject_cast<QPushButton*>(Button);
    if (!B || K.Command || !B->isEnabled()) return false;
    const auto* M = static_cast<QMouseEvent*>(Event);
    switch (Type) {
    case QEvent::MouseButtonPress:
        if (M->button() == Qt::LeftButton) FPaletteDragStart = M->globalPosition().toPoint();
        FPaletteDragging = false;
        return false;
    case QEvent::MouseMove: {
        if (!(M->buttons() & Qt::LeftButton)) return false;
        const QPoint G = M->globalPosition().toPoint();
        if (!FPaletteDragging) {
            if ((G - FPaletteDragStart).manhattanLength() < QApplication::startDragDistance()) return false;
            FPaletteDragging = true;
            CancelDrawing();
            StartOutline(K);
            B->setCursor(Qt::DragCopyCursor);
        }
        const QPoint P = SchemePanel->mapFromGlobal(G);
        if (SchemePanel->SchemeRect().contains(P))
            MovePlacingOutline(P.x(), P.y());
        else
            MovePlacingOutline(-1, -1);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!FPaletteDragging || M->button() != Qt::LeftButton) return false;
        FPaletteDragging = false;
        B->setDown(false);
        B->unsetCursor();
        const QPoint P = SchemePanel->mapFromGlobal(M->globalPosition().toPoint());
        if (SchemePanel->SchemeRect().contains(P))
            PlaceKindAt(K, P.x(), P.y());
        else
            CancelPlacing();
        return true; // no click: the drag was the command
    }
    default:
        return false;
    }
}

QRect TMainForm::PlacingOutline() const {
    if (!FPlacing || FPlacingX < 0) return {};
    return {FPlacingX, FPlacingY, std::max(1, Round(FPlacingW * Scale)),
            std::max(1, Round(FPlacingH * Scale))};
}

void TMainForm::CancelPlacing() {
    if (!FPlacing) return;
    FPlacing = nullptr;
    SetViewCursor(Qt::ArrowCursor);
    ShowStatusText("");
    RepaintView();
}

int32_t TMainForm::PlaceKindAt(const TKindCommand& K, int32_t PX, int32_t PY) {
    FPlacing = nullptr;
    SetViewCursor(Qt::ArrowCursor);
    ShowStatusText("");
    if (RefusedWhileSimulating()) return -1;
    EditBegins();
    std::unique_ptr<TItem> Item = CreateItem(K.Keyword);
    double X = Round((PX + static_cast<double>(SchemeDX)) / Scale);
    double Y = Round((PY + static_cast<double>(SchemeDY)) / Scale);
    // Never exactly over another element, where it could be neither seen nor picked.
    const auto Taken = [](double AX, double AY) {
        for (const auto& E : Scheme)
            if (E && E->ParentItem == -1 && E->TheX == AX && E->TheY == AY) return true;
        return false;
    };
    while (Taken(X, Y)) {
        X += 10;
        Y += 10;
    }
    Item->TheX = X;
    Item->TheY = Y;
    PlaceOnShownLevel(*Item);
    const int32_t Index = AddItem(std::move(Item));
    const bool Kept = !K.AfterPlace || K.AfterPlace(*this, Index);
    if (Kept) {
        NewItemAdded();
    } else {
        DeleteItem(ViewCanvas(), Index);
        BuildLayers();
        RepaintView();
    }
    EditEnds(K.PlaceCaption);
    return Kept ? Index : -1;
}

// ---- element dialogs, delete, context menu -----------------------------------------------

void TMainForm::ItemPropertiesActionExecute() {
    if (RefusedForFixed(tr("изменить").toStdString(), SelectedItem)) return;
    EditBegins();
    // Every dialog's OK changes the element and, through its pins, the elements joined to it;
    // what it changes through the element's routines they report.
    TEdit::ReportLinked(SelectedItem, ekState);
    if (TItem* E = ItemAt(SelectedItem))
        if (const TKindCommand* K = KindCommandOf(*E); K && K->Properties) K->Properties(*this, SelectedItem);
    EditEnds(tr("изменение свойств").toStdString());
    RepaintView();
}

void TMainForm::HelpActionExecute() {
    const TItem* E = ItemAt(SelectedItem);
    const TItemKind* K = E && E->Selected ? KindOf(*E) : nullptr;
    HelpForm->ShowPage(K ? KindHelpPage(K->Keyword) : QUrl());
}

void TMainForm::DeleteActionExecute() {
    if (RefusedForFixed(tr("удалить").toStdString())) return;
    const int32_t N = SelectedItemsNum();
    if (N > 1 && AskYesNo(tr("Предупреждение"),
                          tr("Удалить %1?").arg(CountText(N, tr("элемент"), tr("элемента"), tr("элементов"))),
                          mtWarning, btnNo) != mrYes)
        return;
    if (N > 0) DeleteSelection("");
}

void TMainForm::PopupMenu1Popup() {
    for (QAction* A : {CutAction, CopyAction, DuplicateAction, DeleteAction, ItemPropertiesAction,
                       AddToTrainingDatasetAction, TrainSelectedNetworkAction})
        A->setVisible(false);
    SelectedPart = -1;
    SelectedInp = -1;
    SelectedOutp = -1;
    SelectItemUnderMouse();
    SubschemeCommands->ContextMenuPicked();
    if (SelectedPart == -1 && SelectedInp == -1 && SelectedOutp == -1) {
        // On empty space: the clipboard's fragment can go where the menu was asked for.
        PasteHereAction->setVisible(Mode == Design && ClipboardHoldsText());
        return;
    }
    PasteHereAction->setVisible(false);
    UpdateEditActions();
    DeleteAction->setVisible(true);
    // The fragment commands work on elements, not on a pin alone.
    for (QAction* A : {CutAction, CopyAction, DuplicateAction})
        A->setVisible(SelectedItem >= 0);
    if (TItem* E = ItemAt(SelectedItem))
        if (const TKindCommand* K = KindCommandOf(*E)) {
            ItemPropertiesAction->setVisible(K->Properties != nullptr);
            AddToTrainingDatasetAction->setVisible(K->Training);
            TrainSelectedNetworkAction->setVisible(K->Training);
        }
    RepaintView();
}

namespace {

// The net Index is, or lies in; -1 for none. A parent chain is followed at most once round.
int32_t NetOf(int32_t Index) {
    for (size_t Steps = 0; Steps <= Scheme.size(); ++Steps) {
        TItem* E = ItemAt(Index);
        if (!E) return -1;
        if (dynamic_cast<TNeuralNet*>(E)) return Index;
        Index = E->ParentItem;
    }
    return -1;
}

// "«name» (2-3-1)" or "Нейросеть 5 (2-3-1)", for the list the user picks from.
QString NetLabel(int32_t Index) {
    const auto& Net = static_cast<const TNeuralNet&>(*Scheme[static_cast<size_t>(Index)]);
    QStringList Sizes;
    for (const auto& L : Net.NeuronsLayers)
        Sizes << QString::number(L.size());
    const QString Name = Net.ItemName.empty()
                             ? QCoreApplication::translate("TMainForm", "Нейросеть %1").arg(Index)
                             : "«" + QString::fromStdString(Net.ItemName) + "»";
    return Sizes.isEmpty() ? Name : Name + " (" + Sizes.join('-') + ")";
}

} // namespace

void TMainForm::TrainingActionExecute() {
    std::vector<int32_t> Nets, Picked;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const auto Index = static_cast<int32_t>(I);
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) Nets.push_back(Index);
        // A selected net, or a selected element of one (a neuron clicked inside it).
        if (Scheme[I]->Selected)
            if (const int32_t Net = NetOf(Index);
                Net >= 0 && std::find(Picked.begin(), Picked.end(), Net) == Picked.end())
                Picked.push_back(Net);
    }
    if (Nets.empty()) {
        // Loose neurons can still have their weights and biases set in the window.
        for (const auto& E : Scheme)
            if (E->ParentItem < 0 && dynamic_cast<TNeuron*>(E.get())) return TrainingForm->Execute(-1);
        ShowAlert(tr("В схеме нет нейросети"));
        return;
    }
    const std::vector<int32_t>& Offered = Picked.empty() ? Nets : Picked;
    if (Offered.size() == 1) return TrainingForm->Execute(Offered.front());
    QStringList Labels;
    for (int32_t I : Offered) {
        // Two nets of one name and shape are told apart by their number.
        QString L = NetLabel(I);
        if (Labels.contains(L)) L += QStringLiteral(" [%1]").arg(I);
        Labels << L;
    }
    QInputDialog Ask(this);
    Ask.setObjectName("ChooseNetDialog");
    Ask.setWindowTitle(tr("Обучение нейросети"));
    Ask.setLabelText(tr("Какую нейросеть обучать?"));
    Ask.setComboBoxItems(Labels);
    Ask.setOption(QInputDialog::UseListViewForComboBoxItems);
    if (Ask.exec() != QDialog::Accepted) return;
    const auto Chosen = Labels.indexOf(Ask.textValue());
    if (Chosen >= 0) TrainingForm->Execute(Offered[static_cast<size_t>(Chosen)]);
}

void TMainForm::ShowContextMenu(const QPoint& GlobalPos) {
    for (QAction* A : PopupMenu1->actions())
        if (A->isVisible() && !A->isSeparator()) {
            PopupMenu1->popup(GlobalPos);
            return;
        }
    // The editing commands are also in the Правка menu and on their keys: hidden only for the
    // context menu, which shows them again as it closes; no menu, so they come back at once.
    for (QAction* A : {CutAction, CopyAction, DuplicateAction, DeleteAction})
        A->setVisible(true);
}

// ---- simulation --------------------------------------------------------------------------

void TMainForm::SimulateActionExecute() {
    EditEnds();
    StartProcess();
    Mode = Simulate;
    PassCount = 0;
    UpdateEditActions();
    Timer1->start();
    StopSimulationAction->setEnabled(true);
    StepAction->setEnabled(false);
    ShowRunStatus();
}

void TMainForm::StopSimulationActionExecute() {
    Timer1->stop();
    SyncPinValues(); // the run's passes left values in their plan

    StopSimulationAction->setEnabled(false);
    StepAction->setEnabled(true);
    Mode = Design;
    UpdateEditActions();
    ShowRunStatus();
}

void TMainForm::ShowRunStatus() {
    if (PassCount == 0 && Mode != Simulate) {
        RunPanel->clear();
        return;
    }
    RunPanel->setText(
        tr("Тактов: %1, время: %2 с")
            .arg(PassCount)
            .arg(LanguageLocale().toString(static_cast<double>(PassCount) * PassSeconds, 'f', 1)));
}

void TMainForm::StepActionExecute() {
    if (Mode == Simulate) return;
    // The first step starts the run the way the start command does, without its timer.
    if (PassCount == 0) StartProcess();
    ClearProcessedFlags();
    // A single step leaves every value in the elements, for whatever reads them next.
    const TProcessState R = ProcessItems();
    ++PassCount;
    ShowRunStatus();
    RepaintView();
    if (R == psError) {
        PassCount = 0;
        ShowError(tr("Ошибка моделирования"), emModal, emNoStopTimers);
    }
}

void TMainForm::Timer1Timer() {
    const int64_t T0 = TickClock();
    ClearProcessedFlags();
    const TProcessState R = ProcessItemsDeferred();
    if (R == psError) {
        Timer1->stop();
        StopSimulationAction->setEnabled(false);
        Mode = Design;
        StepAction->setEnabled(true);
        UpdateEditActions();
        ShowError(tr("Ошибка моделирования"), emModal, emNoStopTimers);
    } else {
        ++PassCount;
    }
    ShowRunStatus();
    // At once, so that the measured duration includes the drawing.
    SchemePanel->RepaintScheme();
    const int64_t D = TickClock() - T0;
    if (D > Timer1Interval)
        Timer1->setInterval(static_cast<int>(D));
    else if (D < Timer1Interval)
        Timer1->setInterval(Timer1Interval);
}

} // namespace kelvo

// ---- recent files ------------------------------------------------------------------------

namespace kelvo {

void TMainForm::AddRecentFile(const QString& File) {
    const QString Full = QFileInfo(File).absoluteFilePath();
    FRecentFiles.removeAll(Full);
    FRecentFiles.prepend(Full);
    while (FRecentFiles.size() > MaxRecentFiles)
        FRecentFiles.removeLast();
    StoreRecentFiles();
}

void TMainForm::RebuildRecentMenu() {
    RecentMenu->clear();
    for (int I = 0; I < FRecentFiles.size(); ++I) {
        const QString File = FRecentFiles[I];
        QAction* A = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(I + 1).arg(File));
        A->setObjectName(QStringLiteral("RecentFile%1").arg(I + 1));
        connect(A, &QAction::triggered, this, [this, File] { OpenRecentFile(File); });
    }
    RecentMenu->setEnabled(!FRecentFiles.isEmpty());
}

void TMainForm::OpenRecentFile(const QString& File) {
    if (RefusedWhileSimulating()) return;
    if (!FileCommands.ConfirmDiscard()) return;
    if (FileCommands.OpenFile(File) || FileCommands.LoadCancelled()) return;
    // A file that no longer opens leaves the list.
    FRecentFiles.removeAll(File);
    StoreRecentFiles();
}

void TMainForm::StoreRecentFiles() {
    // A file of its own, so that the open settings file of a start-up is never in the way. Settings
    // that cannot be written stay in memory (the list here) for the rest of the session.
    const std::string R = UpdateSettingsFile([this](TMemIni& Ini) {
        for (int I = 0; I < MaxRecentFiles; ++I)
            Ini.WriteString("RecentFiles", "File" + std::to_string(I + 1),
                            I < FRecentFiles.size() ? NameFromQt(FRecentFiles[I]) : std::string());
    });
    if (R != "Ok") SettingsNotWritten(R);
    RebuildRecentMenu();
}

void TMainForm::SettingsNotWritten(const std::string& Why) {
    if (FSettingsWarned) return;
    FSettingsWarned = true;
    try {
        WriteToLog(1, "Settings not written: " + Why, 0);
    } catch (const std::exception&) {
        // The log may be on the same full disk: the warning below still says it.
    }
    ShowAlert(tr("Не удалось сохранить настройки: %1. До конца работы программы они хранятся "
                 "только в памяти.")
                  .arg(QString::fromStdString(VisibleText(Why, 400))));
}

// ---- autosave and recovery ---------------------------------------------------------------

QString TMainForm::StateFolder() {
    const QString X = qEnvironmentVariable("XDG_STATE_HOME");
    if (X.startsWith('/')) return X + QStringLiteral("/kelvo");
    return QDir::homePath() + QStringLiteral("/.local/state/kelvo");
}

QString TMainForm::RecoveryFile() const {
    return StateFolder() + QStringLiteral("/recovery-%1.kvo").arg(QCoreApplication::applicationPid());
}

void TMainForm::RemoveRecoveryFile() {
    RemoveRecovery(RecoveryFile());
}

void TMainForm::AutosaveTimerTimer() {
    if (!SchemeChanged || Scheme.empty()) {
        RemoveRecoveryFile();
        return;
    }
    QDir().mkpath(StateFolder());
    std::string R = WriteSchemeFile(NameFromQt(RecoveryFile()));
    // Beside it, the file the scheme belongs to, so that a restored scheme takes its name back.
    if (R == "Ok") R = WriteRecoveryInfo(RecoveryFile(), FileCommands.TheFileName, FSchemeFileStamp);
    if (R != "Ok") WriteToLog(1, "Autosave failed: " + R, 0);
}

bool TMainForm::OfferRecovery() {
    // Files of runs that are still going belong to them.
    std::vector<TRecoveryEntry> Left =
        LeftoverRecoveryFiles(StateFolder(), QCoreApplication::applicationPid());
    if (Left.empty()) return false;
    bool Restored = false;
    // Asked over this window (the first activation may come before any window is active).
    TRecoveryDialog Box(std::move(Left), this);
    Box.Restore = [this, &Restored](const TRecoveryEntry& E) {
        const QString R = FileCommands.LoadFile(E.File);
        // Cancelled: offered again at the next start.
        if (FileCommands.LoadCancelled()) return false;
        if (R != "Ok") {
            // Kept, under a name no start offers again, and the user is told where.
            const QString Bad = SetAsideBadRecovery(E.File);
            ShowError(tr("Ошибка загрузки схемы из файла %1: %2").arg(E.File, R) +
                          (Bad.isEmpty() ? QString() : tr(". Файл сохранён как %1").arg(Bad)),

                      emModal, emNoStopTimers);
            return false;
        }
        Restored = true;
        // The scheme belongs to its file again, and it is still not saved there.
        SetFileName(NameFromQt(E.SchemeFile));
        FSchemeFileStamp = E.SchemeFileChanged ? TRecoveryStamp{} : StampOf(E.SchemeFile);
        // Save then writes there without a question, or first asks when the file changed since.
        FileCommands.RememberFileOnDisk();
        if (E.SchemeFileChanged) FileCommands.OpenedStamp = TFileStamp{true};
        TEdit::MarkChanged();
        RemoveRecovery(E.File);
        AutosaveTimerTimer();
        return true;
    };
    Box.exec();
    UpdateCaption();
    return Restored;
}

} // namespace kelvo
