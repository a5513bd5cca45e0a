// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window: the actions, menus, tool bar, palette and view, and the window's
// construction and destruction. The commands are in main_window.cpp.
#include "gui/file_names.h"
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
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <limits>
#include <unistd.h>
#include <vector>

#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/elements/neural_net.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/item.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "core/simulation/history.h"
#include "core/training/weights_view.h"
#include "gui/about_form.h"
#include "gui/error_message.h"
#include "gui/help_form.h"
#include "gui/items_list.h"
#include "gui/kind_commands.h"
#include "gui/language.h"
#include "gui/scheme_view.h"
#include "gui/subscheme_commands.h"
#include "gui/task_commands.h"
#include "gui/training_form.h"
#include "gui/views_commands.h"
#include "support/ini.h"
#include "support/log_files.h"

namespace kelvo {

namespace {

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

// An event filter that hands the events to a function.
class TEventHook : public QObject {
  public:
    TEventHook(QObject* Parent, std::function<bool(QObject*, QEvent*)> AFn)
        : QObject(Parent), Fn(std::move(AFn)) {}
    bool eventFilter(QObject* O, QEvent* E) override { return Fn(O, E); }

  private:
    std::function<bool(QObject*, QEvent*)> Fn;
};

// The tool tip of a palette button while the simulation runs.
const char* const RunningPaletteTip =
    QT_TRANSLATE_NOOP("kelvo::TMainForm", "недоступно во время моделирования: сначала нажмите «Стоп»");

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
    // The path of the opened subscheme, above the view.
    auto* Column = new QVBoxLayout();
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    SubschemeCommands->PathBar->setParent(Central);
    Column->addWidget(SubschemeCommands->PathBar);
    Column->addWidget(SchemePanel, 1);
    Row->addLayout(Column, 1);
    setCentralWidget(Central);

    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setMinimumWidth(50);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StatusPanel, 1);
    // Beside the load progress while a file loads.
    auto* CancelLoad = new QPushButton(tr("Прервать"), this);
    CancelLoad->setObjectName("CancelLoadButton");
    CancelLoad->setFocusPolicy(Qt::NoFocus);
    CancelLoad->setVisible(false);
    connect(CancelLoad, &QPushButton::clicked, this, [this] { FileCommands.CancelLoad(); });
    statusBar()->addWidget(CancelLoad);
    FileCommands.ShowLoadCancel = [CancelLoad](bool Shown) { CancelLoad->setVisible(Shown); };
    CoordPanel = new QLabel(this);
    CoordPanel->setObjectName("CoordPanel");
    CoordPanel->setVisible(false);
    statusBar()->addPermanentWidget(CoordPanel);
    StatusTimer = new QTimer(this);
    StatusTimer->setObjectName("StatusTimer");
    StatusTimer->setSingleShot(true);
    connect(StatusTimer, &QTimer::timeout, StatusPanel, &QLabel::clear);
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

    // Escape gives up whatever is being drawn, or the file being loaded.
    auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Escape->setObjectName("EscapeShortcut");
    connect(Escape, &QShortcut::activated, this, [this] {
        if (FileCommands.Loading())
            FileCommands.CancelLoad();
        else
            CancelDrawing();
    });

    TrainingForm = new TTrainingForm(this);
    TrainingForm->OnRepaintMain = [this] { RepaintView(); };
    ItemsList = new TItemsList(this);
    AboutForm = new TAboutForm(this);
    HelpForm = new THelpForm(this);
    SelectInputForm = new TSelectInputForm(this);
    FDialogs.SetSelectInputForm(SelectInputForm);

    FileCommands.OnFileNameChanged = [this](const QString& Name) { SetFileName(NameFromQt(Name)); };
    FileCommands.ShowStatus = [this](const QString& Text) { ShowStatusText(Text.toStdString()); };
    FileCommands.StopRunTimer = [this] {
        if (Mode == Simulate || Timer1->isActive()) StopSimulationActionExecute();
    };
    FileCommands.SchemeReplaced = [this] {
        PassCount = 0;
        UpdateEditActions();
        ShowRunStatus();
        CorrectScrollBars();
        RepaintView();
        if (TaskCommands) TaskCommands->SchemeReplaced();
    };
    FileCommands.FileUsed = [this](const QString& File) {
        FSchemeFileStamp = StampOf(File);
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
    // The hooks call the window; its children get events while they are destroyed after it.
    // (The hook has no meta-object of its own, so it is told apart by its C++ type.)
    for (QObject* O : findChildren<QObject*>())
        if (auto* H = dynamic_cast<TEventHook*>(O)) delete H;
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
        QAction* A = MakeAction(K.ActionName, KindText(K.Caption), KindText(K.Hint));
        connect(A, &QAction::triggered, this, [this, &K] { PlaceKind(K); });
        FKindActions.emplace(K.Keyword, A);
    }
    On(ZoomInAction = MakeAction("ZoomInAction", tr("Приблизить"), tr("Приблизить")),
       &TMainForm::ZoomInActionExecute);
    On(ZoomOutAction = MakeAction("ZoomOutAction", tr("Отодвинуть"), tr("Отодвинуть")),
       &TMainForm::ZoomOutActionExecute);
    On(DeleteAction = MakeAction("DeleteAction", tr("Удалить"), ""), &TMainForm::DeleteActionExecute);
    NewAction = MakeAction("NewAction", tr("Создать"), "");
    connect(NewAction, &QAction::triggered, this, [this] { FileCommands.NewActionExecute(); });
    OpenAction = MakeAction("OpenAction", tr("Открыть"), "");
    connect(OpenAction, &QAction::triggered, this, [this] { FileCommands.OpenActionExecute(); });
    SaveAction = MakeAction("SaveAction", tr("Сохранить"), "");
    connect(SaveAction, &QAction::triggered, this, [this] { FileCommands.DoSaveAction(); });
    SaveAsAction = MakeAction("SaveAsAction", tr("Сохранить как..."), "");
    connect(SaveAsAction, &QAction::triggered, this, [this] { FileCommands.DoSaveAsAction(); });
    ItemsListAction = MakeAction("ItemsListAction", tr("Список элементов"), "");
    On(SimulateAction = MakeAction("SimulateAction", tr("Пуск"), tr("Запустить моделирование")),
       &TMainForm::SimulateActionExecute);
    On(StopSimulationAction = MakeAction("StopSimulationAction", tr("Стоп"), tr("Остановить моделирование")),
       &TMainForm::StopSimulationActionExecute);
    On(ItemPropertiesAction = MakeAction("ItemPropertiesAction", tr("Свойства"), ""),
       &TMainForm::ItemPropertiesActionExecute);
    AboutAction = MakeAction("AboutAction", tr("О программе"), "");
    TrainingAction = MakeAction("TrainingAction", tr("Обучение нейросети"), "");
    AddToTrainingDatasetAction =
        MakeAction("AddToTrainingDatasetAction", tr("Добавить в обучающий датасет"), "");
    TrainSelectedNetworkAction = MakeAction("TrainSelectedNetworkAction", tr("Обучение"), "");
    ExitAction = MakeAction("ExitAction", tr("Выход"), "");
    connect(ExitAction, &QAction::triggered, this, [this] { close(); });
    On(ZoomFitAction = MakeAction("ZoomFitAction", tr("Показать всю схему"), ""),
       &TMainForm::ZoomFitActionExecute);
    On(StepAction = MakeAction("StepAction", tr("Шаг"), tr("Один такт моделирования")),
       &TMainForm::StepActionExecute);
    On(HelpAction = MakeAction("HelpAction", tr("Справка"), ""), &TMainForm::HelpActionExecute);
    HelpAction->setShortcut(QKeySequence(Qt::Key_F1));
    CoordinatesAction = MakeAction("CoordinatesAction", tr("Координаты указателя"), "");
    CoordinatesAction->setCheckable(true);
    connect(CoordinatesAction, &QAction::toggled, this, [this](bool Shown) {
        CoordPanel->setVisible(Shown);
        if (!Shown) CoordPanel->clear();
    });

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
    ShowWeightsAction =
        MakeAction("ShowWeightsAction", tr("Показывать веса"),
                   tr("Связи нейросети: синие — положительные веса, оранжевые — отрицательные, "
                      "толщина — величина веса; заливка нейрона — смещение"));
    ShowWeightsAction->setCheckable(true);
    connect(ShowWeightsAction, &QAction::toggled, this, [this](bool Shown) {
        WeightsView.Show = Shown;
        RepaintView();
    });
    connect(AboutAction, &QAction::triggered, this, [this] { AboutForm->exec(); });
    connect(TrainingAction, &QAction::triggered, this, &TMainForm::TrainingActionExecute);
    // Both act only on a selected neural net.
    connect(TrainSelectedNetworkAction, &QAction::triggered, this, [this] {
        if (dynamic_cast<TNeuralNet*>(ItemAt(SelectedItem))) TrainingForm->Execute(SelectedItem);
    });
    connect(AddToTrainingDatasetAction, &QAction::triggered, this, [this] {
        if (auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(SelectedItem))) {
            EditBegins();
            // A data set made for other layers keeps its records as they are.
            if (!Net->CopyStateToTrainingDataset())
                ShowError(tr("Данные не соответствуют структуре нейросети").toStdString());
            EditEnds(tr("добавление в обучающий датасет").toStdString());
            TrainingForm->Execute(SelectedItem);
        }
    });
}

void TMainForm::CreateMenus() {
    QMenu* File = menuBar()->addMenu(tr("Файл"));
    File->setObjectName("FileMenu");
    File->addActions({NewAction, OpenAction, SaveAction, SaveAsAction});
    File->addSeparator();
    RecentMenu = File->addMenu(tr("Последние файлы"));
    RecentMenu->setObjectName("RecentMenu");
    RecentMenu->setEnabled(false);
    File->addSeparator();
    File->addAction(ExitAction);
    QMenu* Edit = menuBar()->addMenu(tr("Правка"));
    Edit->setObjectName("EditMenu");
    connect(Edit, &QMenu::aboutToShow, this, &TMainForm::UpdateEditActions);
    Edit->addActions({UndoAction, RedoAction});
    Edit->addSeparator();
    Edit->addActions({CutAction, CopyAction, PasteAction, DuplicateAction});
    Edit->addSeparator();
    Edit->addActions({SelectAllAction, DeleteAction});
    QMenu* View = menuBar()->addMenu(tr("Вид"));
    View->setObjectName("ViewMenu");
    View->addActions({ZoomInAction, ZoomOutAction, ZoomFitAction, ItemsListAction});
    View->addSeparator();
    View->addAction(CoordinatesAction);
    View->addAction(ShowWeightsAction);
    View->addSeparator();
    AddLanguageMenu(View, [this](const QString& Text) { ShowStatusText(Text.toStdString()); });
    QMenu* Run = menuBar()->addMenu(tr("Моделирование"));
    Run->setObjectName("SimulationMenu");
    Run->addActions({SimulateAction, StopSimulationAction, StepAction, TrainingAction});
    ViewsCommands = new TViewsCommands(this, File, Run);
    QMenu* Help = menuBar()->addMenu("?");
    Help->setObjectName("HelpMenu");
    Help->addActions({HelpAction, AboutAction});
    TaskCommands = new TTaskCommands(this, File, Edit, Run, Help, ViewsCommands->TestVectorsForm);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // The delete command serves the Delete key too, which a hidden action would not answer.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] {
        for (QAction* A : {CutAction, CopyAction, DuplicateAction, DeleteAction})
            A->setVisible(true);
    });
    PopupMenu1->addActions({CutAction, CopyAction, DuplicateAction, DeleteAction, ItemPropertiesAction});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({AddToTrainingDatasetAction, TrainSelectedNetworkAction, PasteHereAction});
    SubschemeCommands = new TSubschemeCommands(this, File, Edit, PopupMenu1);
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
    std::vector<QPushButton*> Buttons;
    double PaletteFont = -1;
    for (const TKindCommand& P : KindCommands()) {
        QAction* A = KindAction(P.Keyword);
        if (!A) continue;
        auto* B = new QPushButton(A->text(), PalettePanel);
        B->setObjectName(A->objectName().replace("Action", "Button"));
        B->setGeometry(P.X, P.Y, P.W, P.H);
        A->setProperty("Tip", KindText(P.Tip));

        // A caption wider than its button gets a smaller font rather than being cut; all buttons
        // then take the smallest, so that the palette reads as one.
        const int Room = P.W - 2 * B->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, B);
        QFont Small = B->font();
        while (QFontMetrics(Small).horizontalAdvance(B->text()) > Room && Small.pointSizeF() > 6)
            Small.setPointSizeF(Small.pointSizeF() - 0.5);
        PaletteFont = PaletteFont < 0 ? Small.pointSizeF() : std::min(PaletteFont, Small.pointSizeF());
        Buttons.push_back(B);
        // Disabled during a run, the button says why.
        auto Follow = [B, A] {
            B->setEnabled(A->isEnabled());
            B->setVisible(A->isVisible());
            const QString Hint = A->property("Tip").toString();
            B->setToolTip(A->isEnabled() ? Hint : Hint + " (" + tr(RunningPaletteTip) + ")");
        };
        Follow();
        connect(A, &QAction::changed, B, Follow);
        connect(B, &QPushButton::clicked, A, &QAction::trigger);
        // Dragged from its button, the element is dropped where the button is released.
        B->installEventFilter(
            new TEventHook(B, [this, &P](QObject* O, QEvent* E) { return PaletteDragFilter(O, E, P); }));
    }
    for (QPushButton* B : Buttons) {
        QFont Font = B->font();
        Font.setPointSizeF(PaletteFont);
        B->setFont(Font);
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

} // namespace kelvo
