#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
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

#include "core/command_stack.h"
#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/history.h"
#include "core/item.h"
#include "core/item_factory.h"
#include "core/record_text.h"
#include "core/scheme.h"
#include "core/scheme_edit.h"
#include "core/scheme_file.h"
#include "gui/about_form.h"
#include "gui/error_message.h"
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
#include "gui/items_list.h"
#include "gui/kind_commands.h"
#include "gui/scheme_view.h"
#include "gui/training_form.h"
#include "gui/views_commands.h"
#include "support/ini.h"
#include "support/log_files.h"

namespace kelvo {

int32_t NewItemX = 20, NewItemY = 30;

namespace {

constexpr double ZoomStep = 1.25;
constexpr int ScrollBarSize = 20;
constexpr int ExtraScroll = 10;

// Tool-bar images, drawn here so that the program needs no image files.
enum TToolImage { tiZoomIn = 0, tiZoomOut = 1, tiStart = 2, tiStop = 3 };

QIcon ToolImage(TToolImage Image) {
    QPixmap P(24, 24);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    switch (Image) {
    case tiZoomIn:
    case tiZoomOut:
        G.setPen(QPen(QColor(40, 40, 40), 2.5));
        G.setBrush(QColor(220, 235, 250));
        G.drawEllipse(QPointF(10, 10), 7, 7);
        G.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
        G.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
        G.setPen(QPen(QColor(20, 20, 120), 2));
        G.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        if (Image == tiZoomIn) G.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
        break;
    case tiStart: {
        QPainterPath Triangle;
        Triangle.moveTo(6, 3);
        Triangle.lineTo(21, 12);
        Triangle.lineTo(6, 21);
        Triangle.closeSubpath();
        G.setPen(QPen(QColor(0, 90, 0), 1.5));
        G.setBrush(QColor(40, 170, 40));
        G.drawPath(Triangle);
        break;
    }
    case tiStop:
        G.setPen(QPen(QColor(120, 0, 0), 1.5));
        G.setBrush(QColor(210, 40, 40));
        G.drawRect(QRectF(5, 5, 14, 14));
        break;
    }
    return QIcon(P);
}

int64_t SteadyMilliseconds() {
    static QElapsedTimer Clock = [] {
        QElapsedTimer C;
        C.start();
        return C;
    }();
    return Clock.elapsed();
}

} // namespace

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent), FileCommands(this), FDialogs(this) {
    setObjectName("MainForm");
    TickClock = SteadyMilliseconds;
    CreateActions();
    CreateEditActions();
    CreateMenus();
    CreateToolBar();

    auto* Central = new QWidget(this);
    Central->setObjectName("ClientPanel");
    auto* Row = new QHBoxLayout(Central);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);
    CreatePalette();
    PaletteScroll = new QScrollArea(Central);
    PaletteScroll->setObjectName("PaletteScroll");
    PaletteScroll->setFrameShape(QFrame::NoFrame);
    PaletteScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaletteScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PaletteScroll->setWidget(PalettePanel);
    PaletteScroll->setFixedWidth(PalettePanel->width());
    // The scroll bar, when a small window needs it, goes beside the buttons, not over them.
    connect(PaletteScroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int Max) {
        PaletteScroll->setFixedWidth(PalettePanel->width() +
                                     (Max > 0 ? PaletteScroll->verticalScrollBar()->sizeHint().width() : 0));
    });
    Row->addWidget(PaletteScroll);
    CreateView();
    SchemePanel->setParent(Central);
    Row->addWidget(SchemePanel, 1);
    setCentralWidget(Central);

    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setMinimumWidth(50);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StatusPanel, 1);
    RunPanel = new QLabel(this);
    RunPanel->setObjectName("RunPanel");
    RunPanel->setContentsMargins(0, 0, 8, 0);
    statusBar()->addPermanentWidget(RunPanel);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(Timer1Interval);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    AutosaveTimer = new QTimer(this);
    AutosaveTimer->setObjectName("AutosaveTimer");
    connect(AutosaveTimer, &QTimer::timeout, this, &TMainForm::AutosaveTimerTimer);

    // Escape gives up whatever is being drawn.
    auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Escape->setObjectName("EscapeShortcut");
    connect(Escape, &QShortcut::activated, this, &TMainForm::CancelDrawing);

    ConnectorForm = new TConnectorForm(this);
    GeneratorForm = new TGeneratorForm(this);
    OnOffForm = new TOnOffForm(this);
    SwitchForm = new TSwitchForm(this);
    KeybForm = new TKeybForm(this);
    LampForm = new TLampForm(this);
    VoltmeterForm = new TVoltmeterForm(this);
    Indicator7Form = new TIndicator7Form(this);
    CounterForm = new TCounterForm(this);
    ALUForm = new TALUForm(this);
    TouchScreenForm = new TTouchScreenForm(this);
    TextForm = new TTextForm(this);
    NeuronForm = new TNeuronForm(this);
    NeuralNetForm = new TNeuralNetForm(this);
    TrainingForm = new TTrainingForm(this);
    TrainingForm->OnRepaintMain = [this] { RepaintView(); };
    ItemsList = new TItemsList(this);
    AboutForm = new TAboutForm(this);
    SelectInputForm = new TSelectInputForm(this);
    FDialogs.SetSelectInputForm(SelectInputForm);

    FileCommands.OnFileNameChanged = [this](const QString& Name) { SetFileName(Name.toStdString()); };
    FileCommands.ShowStatus = [this](const QString& Text) { ShowStatusText(Text.toStdString()); };
    FileCommands.StopRunTimer = [this] {
        if (Mode == Simulate || Timer1->isActive()) StopSimulationActionExecute();
    };
    FileCommands.SchemeReplaced = [this] {
        PassCount = 0;
        ShowRunStatus();
        CorrectScrollBars();
        RepaintView();
    };
    FileCommands.FileUsed = [this](const QString& File) {
        AddRecentFile(File);
        // The scheme is in a file of its own now.
        RemoveRecoveryFile();
    };
    FileCommands.CommandList = [this] { return actions(); };

    resize(800, 581);
    SetFileName("");
    SetDialogs(&FDialogs);
    UpdateEditActions();
}

TMainForm::~TMainForm() {
    CommandStack.OnChange = nullptr;
    Timer1->stop();
    SetDialogs(nullptr);
}

// ---- construction ------------------------------------------------------------------------

QAction* TMainForm::MakeAction(const char* Name, const QString& Caption, const QString& Hint) {
    auto* A = new QAction(Caption, this);
    A->setObjectName(Name);
    A->setProperty("Hint", Hint);
    // An action without a hint would otherwise show its caption as a tool tip.
    A->setToolTip(Hint.isEmpty() ? QString() : Hint);
    addAction(A);
    return A;
}

void TMainForm::CreateActions() {
    auto On = [this](QAction* A, void (TMainForm::*Handler)()) {
        connect(A, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
    };
    for (const TKindCommand& K : KindCommands()) {
        if (!K.ActionName) continue;
        QAction* A = MakeAction(K.ActionName, QString::fromUtf8(K.Caption), QString::fromUtf8(K.Hint));
        connect(A, &QAction::triggered, this, [this, &K] { PlaceKind(K); });
        FKindActions.emplace(K.Keyword, A);
    }
    On(ZoomInAction = MakeAction("ZoomInAction", "Приблизить", "Приблизить"),
       &TMainForm::ZoomInActionExecute);
    On(ZoomOutAction = MakeAction("ZoomOutAction", "Отодвинуть", "Отодвинуть"),
       &TMainForm::ZoomOutActionExecute);
    On(DeleteAction = MakeAction("DeleteAction", "Удалить", ""), &TMainForm::DeleteActionExecute);
    NewAction = MakeAction("NewAction", "Создать", "");
    connect(NewAction, &QAction::triggered, this, [this] { FileCommands.NewActionExecute(); });
    OpenAction = MakeAction("OpenAction", "Открыть", "");
    connect(OpenAction, &QAction::triggered, this, [this] { FileCommands.OpenActionExecute(); });
    SaveAction = MakeAction("SaveAction", "Сохранить", "");
    connect(SaveAction, &QAction::triggered, this, [this] { FileCommands.DoSaveAction(); });
    SaveAsAction = MakeAction("SaveAsAction", "Сохранить как...", "");
    connect(SaveAsAction, &QAction::triggered, this, [this] { FileCommands.DoSaveAsAction(); });
    ItemsListAction = MakeAction("ItemsListAction", "Список элементов", "");
    On(SimulateAction = MakeAction("SimulateAction", "Пуск", "Запустить моделирование"),
       &TMainForm::SimulateActionExecute);
    On(StopSimulationAction = MakeAction("StopSimulationAction", "Стоп", "Остановить моделирование"),
       &TMainForm::StopSimulationActionExecute);
    On(ItemPropertiesAction = MakeAction("ItemPropertiesAction", "Свойства", ""),
       &TMainForm::ItemPropertiesActionExecute);
    AboutAction = MakeAction("AboutAction", "О программе", "");
    TrainingAction = MakeAction("TrainingAction", "Обучение нейросети", "");
    AddToTrainingDatasetAction = MakeAction("AddToTrainingDatasetAction", "Добавить в обучающий датасет", "");
    TrainSelectedNetworkAction = MakeAction("TrainSelectedNetworkAction", "Обучение", "");
    ExitAction = MakeAction("ExitAction", "Выход", "");
    connect(ExitAction, &QAction::triggered, this, [this] { close(); });
    On(ZoomFitAction = MakeAction("ZoomFitAction", "Показать всю схему", ""),
       &TMainForm::ZoomFitActionExecute);
    On(StepAction = MakeAction("StepAction", "Шаг", "Один такт моделирования"),
       &TMainForm::StepActionExecute);

    OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    NewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SaveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ExitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    DeleteAction->setShortcut(QKeySequence::Delete);
    ZoomInAction->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutAction->setShortcuts({QKeySequence::ZoomOut});
    ZoomFitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    SimulateAction->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    StopSimulationAction->setShortcut(QKeySequence(Qt::Key_F6));
    StepAction->setShortcut(QKeySequence(Qt::Key_F7));

    ZoomInAction->setIcon(ToolImage(tiZoomIn));
    ZoomOutAction->setIcon(ToolImage(tiZoomOut));
    SimulateAction->setIcon(ToolImage(tiStart));
    StopSimulationAction->setIcon(ToolImage(tiStop));

    connect(ItemsListAction, &QAction::triggered, this, [this] { ItemsList->exec(); });
    connect(AboutAction, &QAction::triggered, this, [this] { AboutForm->exec(); });
    connect(TrainingAction, &QAction::triggered, this, [this] { TrainingForm->Execute(-1); });
    // Both act only on a selected neural net.
    connect(TrainSelectedNetworkAction, &QAction::triggered, this, [this] {
        if (dynamic_cast<TNeuralNet*>(ItemAt(SelectedItem))) TrainingForm->Execute(SelectedItem);
    });
    connect(AddToTrainingDatasetAction, &QAction::triggered, this, [this] {
        if (auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(SelectedItem))) {
            EditBegins();
            // A data set made for other layers keeps its records as they are.
            if (!Net->CopyStateToTrainingDataset()) ShowError("Данные не соответствуют структуре нейросети");
            EditEnds("добавление в обучающий датасет");
            TrainingForm->Execute(SelectedItem);
        }
    });
}

void TMainForm::CreateMenus() {
    QMenu* File = menuBar()->addMenu("Файл");
    File->setObjectName("FileMenu");
    File->addActions({NewAction, OpenAction, SaveAction, SaveAsAction});
    File->addSeparator();
    RecentMenu = File->addMenu("Последние файлы");
    RecentMenu->setObjectName("RecentMenu");
    RecentMenu->setEnabled(false);
    File->addSeparator();
    File->addAction(ExitAction);
    QMenu* Edit = menuBar()->addMenu("Правка");
    Edit->setObjectName("EditMenu");
    Edit->addActions({UndoAction, RedoAction});
    Edit->addSeparator();
    Edit->addActions({CutAction, CopyAction, PasteAction, DuplicateAction});
    Edit->addSeparator();
    Edit->addActions({SelectAllAction, DeleteAction});
    QMenu* View = menuBar()->addMenu("Вид");
    View->setObjectName("ViewMenu");
    View->addActions({ZoomInAction, ZoomOutAction, ZoomFitAction, ItemsListAction});
    QMenu* Run = menuBar()->addMenu("Моделирование");
    Run->setObjectName("SimulationMenu");
    Run->addActions({SimulateAction, StopSimulationAction, StepAction, TrainingAction});
    ViewsCommands = new TViewsCommands(this, File, Run);
    QMenu* Help = menuBar()->addMenu("?");
    Help->setObjectName("HelpMenu");
    Help->addAction(AboutAction);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // The delete command serves the Delete key too, which a hidden action would not answer.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] { DeleteAction->setVisible(true); });
    PopupMenu1->addActions({DeleteAction, AddToTrainingDatasetAction, TrainSelectedNetworkAction,
                            ItemPropertiesAction, PasteHereAction});
}

void TMainForm::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(33);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    for (QAction* A : {SimulateAction, ZoomInAction, ZoomOutAction, StopSimulationAction}) {
        ToolBar1->addAction(A);
        if (auto* B = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(A))) {
            B->setObjectName(A->objectName() + "Button");
            B->setFixedSize(28, 32);
        }
    }
    ToolBar1->addSeparator();
    for (QAction* A : {UndoAction, RedoAction}) {
        ToolBar1->addAction(A);
        if (auto* B = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(A))) {
            B->setObjectName(A->objectName() + "Button");
            B->setFixedSize(28, 32);
        }
    }
}

void TMainForm::CreatePalette() {
    PalettePanel = new QWidget(this);
    PalettePanel->setObjectName("PalettePanel");
    PalettePanel->setFixedSize(125, 478);
    for (const TKindCommand& P : KindCommands()) {
        QAction* A = KindAction(P.Keyword);
        if (!A) continue;
        auto* B = new QPushButton(A->text(), PalettePanel);
        B->setObjectName(A->objectName().replace("Action", "Button"));
        B->setGeometry(P.X, P.Y, P.W, P.H);
        B->setToolTip(A->property("Hint").toString());
        // A caption wider than its button gets a smaller font rather than being cut.
        const int Room = P.W - 2 * B->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, B);
        QFont Small = B->font();
        while (QFontMetrics(Small).horizontalAdvance(B->text()) > Room && Small.pointSizeF() > 6)
            Small.setPointSizeF(Small.pointSizeF() - 0.5);
        if (Small != B->font()) B->setFont(Small);
        auto Follow = [B, A] {
            B->setEnabled(A->isEnabled());
            B->setVisible(A->isVisible());
        };
        Follow();
        connect(A, &QAction::changed, B, Follow);
        connect(B, &QPushButton::clicked, A, &QAction::trigger);
    }
}

void TMainForm::CreateView() {
    SchemePanel = new TSchemeView(this, this);
    HScrollBar = new QScrollBar(Qt::Horizontal, SchemePanel);
    HScrollBar->setObjectName("HScrollBar");
    VScrollBar = new QScrollBar(Qt::Vertical, SchemePanel);
    VScrollBar->setObjectName("VScrollBar");
    for (QScrollBar* B : {HScrollBar, VScrollBar}) {
        B->setMinimum(0);
        B->setMaximum(0);
        // The large step; Qt has no separate page size, and the maximum stays a reachable position.
        B->setPageStep(1);
        // The view takes the wheel itself (zoom with Ctrl, 8 positions without).
        B->setFocusPolicy(Qt::NoFocus);
    }
    connect(HScrollBar, &QScrollBar::valueChanged, this, &TMainForm::HScrollBarChange);
    connect(VScrollBar, &QScrollBar::valueChanged, this, &TMainForm::VScrollBarChange);
}

// ---- start-up and closing ----------------------------------------------------------------

void TMainForm::SetFileName(const std::string& NewFileName) {
    TheFileName = NewFileName;
    FileCommands.TheFileName = QString::fromStdString(NewFileName);
    UpdateCaption();
}

void TMainForm::UpdateCaption() {
    const QString Name = TheFileName.empty()
                             ? QStringLiteral("Kelvo")
                             : QString::fromStdString(TheFileName) + QStringLiteral(" - Kelvo");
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
        if (!F.empty()) FRecentFiles << QString::fromStdString(F);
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
        const QString R = FileCommands.LoadFile(QString::fromStdString(AutoloadFile));
        if (R != "Ok") ShowError(R, emModal, emNoStopTimers);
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
    FileCommands.OpenFile(QString::fromStdString(File));
}

// ---- services of the view ----------------------------------------------------------------

TCanvas& TMainForm::ViewCanvas() {
    return SchemePanel->MeasureCanvas();
}

void TMainForm::RepaintView() {
    // Through the event loop: a burst of mouse moves gives one paint.
    SchemePanel->update();
    UpdateCaption();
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
    const int64_t E =
        int64_t{Round(RightPoint(Canvas) * Scale)} - (SchemePanel->width() - VScrollBar->width());
    HScrollBar->setRange(0, Maximum(E));
    if (E >= 10) HScrollBar->setPageStep(Round(static_cast<double>(E) / 10.0));
    const int64_t M =
        int64_t{Round(BottomPoint(Canvas) * Scale)} - (SchemePanel->height() - HScrollBar->height());
    VScrollBar->setRange(0, Maximum(M));
    if (M >= 10) VScrollBar->setPageStep(Round(static_cast<double>(M) / 10.0));
}

void TMainForm::ShowStatusText(const std::string& S) {
    StatusPanel->setText(QString::fromStdString(S));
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

void TMainForm::ZoomInActionExecute() {
    Scale = Scale * ZoomStep;
    CorrectScrollBars();
    RepaintView();
}

void TMainForm::ZoomOutActionExecute() {
    Scale = Scale / ZoomStep;
    CorrectScrollBars();
    RepaintView();
}

void TMainForm::ZoomFitActionExecute() {
    TCanvas& Canvas = ViewCanvas();
    double L = 0, T = 0, R = 0, B = 0;
    bool Any = false;
    for (const auto& E : Scheme) {
        if (!E) continue;
        const double EL = E->LeftPoint(Canvas), ET = E->TopPoint(Canvas), ER = E->RightPoint(Canvas),
                     EB = E->BottomPoint(Canvas);
        if (!std::isfinite(EL) || !std::isfinite(ET) || !std::isfinite(ER) || !std::isfinite(EB)) continue;
        L = Any ? std::min(L, EL) : EL;
        T = Any ? std::min(T, ET) : ET;
        R = Any ? std::max(R, ER) : ER;
        B = Any ? std::max(B, EB) : EB;
        Any = true;
    }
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
    ShowAlert("Сначала нужно остановить эмуляцию");
    return true;
}

void TMainForm::NewItemAdded() {
    SchemeChanged = true;
    RepaintView();
    CorrectScrollBars();
}

int32_t TMainForm::PlaceItem(std::unique_ptr<TItem> Item) {
    Item->TheX = Round((NewItemX + static_cast<double>(SchemeDX)) / Scale);
    Item->TheY = Round((NewItemY + static_cast<double>(SchemeDY)) / Scale);
    if (NewItemX < 100 && NewItemY < 100) {
        NewItemX += 10;
        NewItemY += 10;
    } else {
        NewItemX = 20;
        NewItemY = 30;
    }
    return AddItem(std::move(Item));
}

QAction* TMainForm::KindAction(std::string_view Keyword) const {
    const auto F = FKindActions.find(Keyword);
    return F == FKindActions.end() ? nullptr : F->second;
}

void TMainForm::PlaceKind(const TKindCommand& K) {
    if (RefusedWhileSimulating()) return;
    if (K.Command) return K.Command(*this);
    EditBegins();
    const int32_t Index = PlaceItem(CreateItem(K.Keyword));
    if (!K.AfterPlace || K.AfterPlace(*this, Index)) {
        NewItemAdded();
    } else {
        DeleteItem(ViewCanvas(), Index);
        BuildLayers();
        RepaintView();
    }
    EditEnds(K.PlaceCaption);
}

// ---- element dialogs, delete, context menu -----------------------------------------------

void TMainForm::ItemPropertiesActionExecute() {
    EditBegins();
    // Every dialog's OK changes the element and, through its pins, the elements joined to it.
    TouchLinked(SelectedItem);
    if (TItem* E = ItemAt(SelectedItem))
        if (const TKindCommand* K = KindCommandOf(*E); K && K->Properties) K->Properties(*this, SelectedItem);
    EditEnds("изменение свойств");
    RepaintView();
}

void TMainForm::DeleteActionExecute() {
    const int32_t N = SelectedItemsNum();
    if (N > 1 && AskYesNo("Предупреждение", "Удалить " + QString::number(N) + " элементов?", mtWarning,
                          btnNo) != mrYes)
        return;
    if (N > 0) DeleteSelection("");
}

void TMainForm::PopupMenu1Popup() {
    for (QAction* A :
         {DeleteAction, ItemPropertiesAction, AddToTrainingDatasetAction, TrainSelectedNetworkAction})
        A->setVisible(false);
    SelectedPart = -1;
    SelectedInp = -1;
    SelectedOutp = -1;
    SelectItemUnderMouse();
    if (SelectedPart == -1 && SelectedInp == -1 && SelectedOutp == -1) {
        // On empty space: the clipboard's fragment can go where the menu was asked for.
        PasteHereAction->setVisible(Mode == Design && ClipboardHoldsText());
        return;
    }
    PasteHereAction->setVisible(false);
    DeleteAction->setVisible(true);
    if (TItem* E = ItemAt(SelectedItem))
        if (const TKindCommand* K = KindCommandOf(*E)) {
            ItemPropertiesAction->setVisible(K->Properties != nullptr);
            AddToTrainingDatasetAction->setVisible(K->Training);
            TrainSelectedNetworkAction->setVisible(K->Training);
        }
    RepaintView();
}

void TMainForm::ShowContextMenu(const QPoint& GlobalPos) {
    for (QAction* A : PopupMenu1->actions())
        if (A->isVisible()) {
            PopupMenu1->popup(GlobalPos);
            return;
        }
    // Delete is also in the Правка menu and on its key: hidden only for the context menu, which
    // shows it again as it closes; no menu, so it comes back at once.
    DeleteAction->setVisible(true);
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
    char Time[64];
    std::snprintf(Time, sizeof Time, "%.1f", static_cast<double>(PassCount) * PassSeconds);
    RunPanel->setText(
        QStringLiteral("Тактов: %1, время: %2 с").arg(PassCount).arg(QString::fromLatin1(Time)));
}

void TMainForm::StepActionExecute() {
    if (Mode == Simulate) return;
    // The first step starts the run the way the start command does, without its timer.
    if (PassCount == 0) StartProcess();
    ClearProcessedFlags();
    const TProcessState R = ProcessItems();
    ++PassCount;
    ShowRunStatus();
    RepaintView();
    if (R == psError) {
        PassCount = 0;
        ShowError("Ошибка моделирования", emModal, emNoStopTimers);
    }
}

void TMainForm::Timer1Timer() {
    const int64_t T0 = TickClock();
    ClearProcessedFlags();
    const TProcessState R = ProcessItems();
    if (R == psError) {
        Timer1->stop();
        StopSimulationAction->setEnabled(false);
        Mode = Design;
        StepAction->setEnabled(true);
        UpdateEditActions();
        ShowError("Ошибка моделирования", emModal, emNoStopTimers);
    } else {
        ++PassCount;
    }
    ShowRunStatus();
    // At once, so that the measured duration includes the drawing.
    SchemePanel->repaint();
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
    // A file of its own, so that the open settings file of a start-up is never in the way.
    TMemIni Ini(GetIniFilePath());
    for (int I = 0; I < MaxRecentFiles; ++I)
        Ini.WriteString("RecentFiles", "File" + std::to_string(I + 1),
                        I < FRecentFiles.size() ? FRecentFiles[I].toStdString() : std::string());
    Ini.UpdateFile();
    RebuildRecentMenu();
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
    if (FileCommands.OpenFile(File)) return;
    // A file that no longer opens leaves the list.
    FRecentFiles.removeAll(File);
    TMemIni Ini(GetIniFilePath());
    for (int I = 0; I < MaxRecentFiles; ++I)
        Ini.WriteString("RecentFiles", "File" + std::to_string(I + 1),
                        I < FRecentFiles.size() ? FRecentFiles[I].toStdString() : std::string());
    Ini.UpdateFile();
    RebuildRecentMenu();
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
    QFile::remove(RecoveryFile());
}

void TMainForm::AutosaveTimerTimer() {
    if (!SchemeChanged || Scheme.empty()) {
        RemoveRecoveryFile();
        return;
    }
    QDir().mkpath(StateFolder());
    if (const std::string R = WriteSchemeFile(RecoveryFile().toStdString()); R != "Ok")
        WriteToLog(1, "Autosave failed: " + R, 0);
}

bool TMainForm::OfferRecovery() {
    // Files of runs that are still going belong to them.
    QFileInfoList Left;
    for (const QFileInfo& I :
         QDir(StateFolder()).entryInfoList({QStringLiteral("recovery-*.kvo")}, QDir::Files, QDir::Time)) {
        bool Ok = false;
        const qint64 Pid = I.completeBaseName().mid(9).toLongLong(&Ok);
        if (!Ok || Pid <= 0) continue;
        const bool Alive = Pid == QCoreApplication::applicationPid() ||
                           ::kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM;
        if (!Alive) Left << I;
    }
    if (Left.isEmpty()) return false;
    const QString File = Left.first().absoluteFilePath();
    bool Restored = false;
    // Asked over this window (the first activation may come before any window is active).
    QMessageBox Box(QMessageBox::Question, QStringLiteral("Восстановление"),
                    QStringLiteral("Восстановить несохранённую схему?"), QMessageBox::NoButton, this);
    Box.setObjectName("RecoveryBox");
    QPushButton* Yes = Box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    Box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    Box.setDefaultButton(Yes);
    Box.exec();
    if (Box.clickedButton() == Yes) {
        const QString R = FileCommands.LoadFile(File);
        if (R == "Ok") {
            Restored = true;
            SetFileName("");
            // Not saved anywhere but the recovery file: it stays a changed scheme.
            SchemeChanged = true;
            AutosaveTimerTimer();
        } else {
            ShowError("Ошибка загрузки схемы из файла " + File + ": " + R, emModal, emNoStopTimers);
        }
    }
    for (const QFileInfo& I : Left)
        QFile::remove(I.absoluteFilePath());
    UpdateCaption();
    return Restored;
}

} // namespace kelvo
