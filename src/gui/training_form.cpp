#include "training_form.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/command_stack.h"
#include "core/dialogs.h"
#include "core/edit.h"
#include "gui/number_text.h"

namespace kelvo {

namespace {

// The client area the positions below were laid out for (without menu and status bar).
constexpr int DesignW = 531;
constexpr int DesignH = 389;

QColor ColorOf(int32_t C) {
    return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

QString FileDialogName(QWidget* Parent, bool Save) {
    QFileDialog D(Parent);
    D.setObjectName(Save ? "SaveDialog1" : "OpenDialog1");
    D.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    D.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    D.setNameFilter(QStringLiteral("csv-файлы (*.csv)"));
    D.setDefaultSuffix("csv");
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) return {};
    return D.selectedFiles().first();
}

} // namespace

class TTrainingForm::TGridModel : public QAbstractTableModel {
  public:
    explicit TGridModel(TTrainingForm& Form) : QAbstractTableModel(&Form), F(Form) {}

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override {
        return Parent.isValid() ? 0 : F.Training.Table.RowCount() - 1;
    }
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override {
        return Parent.isValid() ? 0 : F.Training.Table.ColCount();
    }
    QVariant data(const QModelIndex& I, int Role) const override {
        if (!I.isValid()) return {};
        const TDataTable& T = F.Training.Table;
        if (Role == Qt::DisplayRole || Role == Qt::EditRole)
            return QString::fromStdString(T.Cell(I.column(), I.row() + 1));
        if (Role == Qt::BackgroundRole) {
            if (F.Training.IsTestRow(I.row() + 1)) return QBrush(ColorOf(TestRowColor));
            if (I.column() < T.ColCount() && T.Columns[I.column()].Color >= 0)
                return QBrush(ColorOf(T.Columns[I.column()].Color));
        }
        return {};
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (Role != Qt::DisplayRole) return {};
        const TDataTable& T = F.Training.Table;
        if (O == Qt::Horizontal)
            return Section >= 0 && Section < T.ColCount() ? QString::fromStdString(T.Columns[Section].Title)
                                                          : QString();
        return Section + 1;
    }
    Qt::ItemFlags flags(const QModelIndex& I) const override {
        if (!I.isValid()) return Qt::NoItemFlags;
        const TDataTable& T = F.Training.Table;
        Qt::ItemFlags Flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (I.column() < T.ColCount() && !T.Columns[I.column()].ReadOnly) Flags |= Qt::ItemIsEditable;
        return Flags;
    }
    bool setData(const QModelIndex& I, const QVariant& V, int Role) override {
        if (!I.isValid() || Role != Qt::EditRole) return false;
        TEdit Edit;
        F.Training.ReportChanges();
        // A decimal comma is taken as the point; the table keeps ".".
        F.Training.Table.SetCell(I.column(), I.row() + 1, WithDecimalPoint(V.toString()).toStdString());
        F.NeuronsGridEditingDone(I.row(), I.column());
        Edit.Commit("правка обучающих данных");
        emit dataChanged(I, I); // shows the table's text, also when the edit was undone
        return true;
    }
    // The table changed as a whole.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // Only the colours changed (the first test row).
    void Recolor() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    }

  private:
    TTrainingForm& F;
};

TTrainingForm::TTrainingForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("TrainingForm");
    setWindowTitle(QString::fromStdString(Training.Caption));
    AskOpenFileName = [this] { return FileDialogName(this, false); };
    AskSaveFileName = [this] { return FileDialogName(this, true); };
    CreateActions();
    CreateControls();
    Built = true;
    resize(DesignW, 432);

    Training.OnSelectCell = [this](int32_t Row, int32_t Col) {
        NeuronsGrid->setCurrentIndex(GridModel->index(Row - 1, Col));
        NeuronsGrid->setFocus();
    };
    Training.OnStatus = [this](const std::string& S) {
        ShowStatus(QString::fromStdString(S));
        QCoreApplication::processEvents();
    };
    Training.OnClearLog = [this] {
        TrainingLogMemo->clear();
        ClearChart();
    };
    Training.OnEpoch = [this](int32_t Epoch, double Cost) {
        AddChartPoint(Epoch, Cost);
        EpochsProgress->setValue(Epoch + 1);
        QCoreApplication::processEvents();
    };
    Training.OnPoll = [] { QCoreApplication::processEvents(); };
    Training.OnRepaint = [this] {
        if (OnRepaintMain) OnRepaintMain();
    };
}

TTrainingForm::~TTrainingForm() {
    // The dialog's base hides the grid after the members are gone; the model reads Training.
    if (NeuronsGrid) NeuronsGrid->setModel(nullptr);
}

void TTrainingForm::CreateActions() {
    auto Make = [this](QAction*& A, const char* Name, const char* Caption, void (TTrainingForm::*Run)()) {
        A = new QAction(QString::fromUtf8(Caption), this);
        A->setObjectName(Name);
        connect(A, &QAction::triggered, this, Run);
    };
    auto Cmd = [this](QAction*& A, const char* Name, const char* Caption, std::function<void()> Run) {
        A = new QAction(QString::fromUtf8(Caption), this);
        A->setObjectName(Name);
        connect(A, &QAction::triggered, this, [this, A, Run] {
            // One undo step, named by the command; within a training run it belongs to the run's.
            TEdit Edit;
            Training.ReportChanges();
            Command(Run);
            QString Step = A->text();
            if (!Step.isEmpty()) Step[0] = Step[0].toLower();
            Edit.Commit(Step.toStdString());
        });
    };
    Make(OpenAction, "OpenAction", "Открыть", &TTrainingForm::OpenActionExecute);
    Make(SaveAction, "SaveAction", "Сохранить", &TTrainingForm::SaveActionExecute);
    Cmd(SetConnectorsTo0Action, "SetConnectorsTo0Action", "Установить веса связей в 0",
        [this] { Training.SetConnectorsTo(0); });
    Cmd(SetConnectorsTo1Action, "SetConnectorsTo1Action", "Установить веса связей в 1",
        [this] { Training.SetConnectorsTo(1.0); });
    Cmd(SetBiasesTo0Action, "SetBiasesTo0Action", "Установить смещения в 0",
        [this] { Training.SetBiasesTo0(); });
    Cmd(FillInputsWithBinaryAction, "FillInputsWithBinaryAction", "Заполнить входы двоичными данными",
        [this] { Training.FillInputsWithBinary(); });
    Cmd(ClearDataAction, "ClearDataAction", "Удалить все данные", [this] { Training.ClearData(); });
    Cmd(ZeroOutsAction, "ZeroOutsAction", "Обнулить выходы", [this] { Training.ZeroOuts(CurrentRow()); });
    Cmd(FilterAction, "FilterAction", "Фильтровать",
        [this] { Training.SetFilter(CurrentCol(), CurrentRow()); });
    Cmd(ResetFilterAction, "ResetFilterAction", "Сбросить", [this] { Training.ResetFilter(); });
}

void TTrainingForm::CreateControls() {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu1");
    QMenu* File = MainMenu->addMenu("Файл");
    File->setObjectName("FileMenu");
    File->addActions({OpenAction, SaveAction});
    QMenu* Edit = MainMenu->addMenu("Правка");
    Edit->setObjectName("EditMenu");
    Edit->addActions({SetConnectorsTo0Action, SetConnectorsTo1Action, SetBiasesTo0Action,
                      FillInputsWithBinaryAction, ClearDataAction});
    Layout->setMenuBar(MainMenu);

    Client = new QWidget(this);
    Client->setObjectName("Client");
    Client->installEventFilter(this);
    Layout->addWidget(Client, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFixedHeight(23);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setFixedWidth(250);
    StatusBar1->addWidget(StatusPanel);
    EpochsProgress = new QProgressBar(StatusBar1);
    EpochsProgress->setObjectName("EpochsProgress");
    EpochsProgress->setFixedWidth(200);
    EpochsProgress->setFormat(QStringLiteral("Эпоха %v из %m"));
    EpochsProgress->setRange(0, 1);
    EpochsProgress->setValue(0);
    EpochsProgress->setVisible(false);
    StatusBar1->addPermanentWidget(EpochsProgress);
    Layout->addWidget(StatusBar1);

    auto Child = [this]<class TWidget>(TWidget* W, const char* Name) {
        W->setObjectName(Name);
        W->setParent(Client);
        return W;
    };
    FilterLabel = Child(new QLabel(QStringLiteral("Фильтр")), "FilterLabel");
    ClearFilterBtn = Child(new QPushButton(QStringLiteral("Сбросить")), "ClearFilterBtn");
    connect(ClearFilterBtn, &QPushButton::clicked, ResetFilterAction, &QAction::trigger);

    NeuronsGrid = Child(new QTableView, "NeuronsGrid");
    GridModel = new TGridModel(*this);
    NeuronsGrid->setModel(GridModel);
    NeuronsGrid->verticalHeader()->hide();
    NeuronsGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    NeuronsGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    NeuronsGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    NeuronsGrid->setShowGrid(true);
    // A number stays on one line.
    NeuronsGrid->setWordWrap(false);
    NeuronsGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    NeuronsGrid->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    NeuronsGrid->setContextMenuPolicy(Qt::PreventContextMenu);
    NeuronsGrid->viewport()->installEventFilter(this);
    NeuronsGrid->installEventFilter(this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addActions({ZeroOutsAction, FilterAction});

    auto* Chart = new QChart;
    Chart->legend()->hide();
    Chart->setMargins(QMargins(2, 2, 2, 2));
    Chart1LineSeries1 = new QLineSeries;
    Chart1LineSeries1->setObjectName("Chart1LineSeries1");
    Chart->addSeries(Chart1LineSeries1);
    AxisX = new QValueAxis;
    AxisY = new QValueAxis;
    // The chart is small: few, short labels in a small font.
    QFont Small = AxisX->labelsFont();
    Small.setPointSize(7);
    for (QValueAxis* A : {AxisX, AxisY}) {
        A->setLabelsFont(Small);
        A->setTickCount(3);
    }
    AxisX->setLabelFormat("%.0f");
    AxisY->setLabelFormat("%.2f");
    Chart->addAxis(AxisX, Qt::AlignBottom);
    Chart->addAxis(AxisY, Qt::AlignLeft);
    Chart1LineSeries1->attachAxis(AxisX);
    Chart1LineSeries1->attachAxis(AxisY);
    Chart1 = Child(new QChartView(Chart), "Chart1");
    Chart1->setRenderHint(QPainter::Antialiasing);
    ClearChart();

    auto Label = [&](const char* Name, const char* Text) {
        Child(new QLabel(QString::fromUtf8(Text)), Name);
    };
    constexpr int Big = std::numeric_limits<int>::max();
    Label("Label3", "Тестовые с");
    FirstTestRowNumEdit = Child(new QSpinBox, "FirstTestRowNumEdit");
    FirstTestRowNumEdit->setRange(0, Big);
    FirstTestRowNumEdit->setToolTip("С какой строки начинаются тестовые данные");
    FirstTestRowNumEdit->setValue(1);
    Label("Label2", "Скорость");
    LearnRateEdit = Child(new TRealSpinBox, "LearnRateEdit");
    LearnRateEdit->setRange(0, 1e6);
    LearnRateEdit->setDecimals(4);
    LearnRateEdit->setSingleStep(0.05);
    LearnRateEdit->setToolTip("Скорость обучения");
    LearnRateEdit->setValue(Learn_Rate);
    Label("Label4", "Пакет");
    MiniBatchSizeEdit = Child(new QSpinBox, "MiniBatchSizeEdit");
    MiniBatchSizeEdit->setRange(1, Big);
    MiniBatchSizeEdit->setToolTip("Размер минипакета");
    MiniBatchSizeEdit->setValue(1);
    Label("Label1", "Эпох");
    EpochsEdit = Child(new QSpinBox, "EpochsEdit");
    EpochsEdit->setRange(0, Big);
    EpochsEdit->setToolTip("Количество эпох обучения");
    EpochsEdit->setValue(1);
    connect(FirstTestRowNumEdit, &QSpinBox::valueChanged, this, &TTrainingForm::FirstTestRowNumEditChange);
    connect(MiniBatchSizeEdit, &QSpinBox::valueChanged, this, &TTrainingForm::FirstTestRowNumEditChange);

    StartBtn = Child(new QPushButton(QStringLiteral("&Старт")), "StartBtn");
    StartBtn->setDefault(true);
    StartBtn->setAutoDefault(true);
    connect(StartBtn, &QPushButton::clicked, this, &TTrainingForm::StartBtnClick);
    StopBtn = Child(new QPushButton(QStringLiteral("Стоп")), "StopBtn");
    StopBtn->setToolTip("Остановить обучение; веса и смещения останутся прежними");
    StopBtn->setEnabled(false);
    StopBtn->setAutoDefault(false);
    connect(StopBtn, &QPushButton::clicked, this, &TTrainingForm::StopBtnClick);
    Label("Label5", "Начальные");
    InitEdit = Child(new QComboBox, "InitEdit");
    InitEdit->addItem(QStringLiteral("0…1"));
    InitEdit->addItem(QStringLiteral("Ксавье"));
    InitEdit->setToolTip(
        "Начальные веса: как в алгоритме (от 0 до 1) или масштабированные по Ксавье (Глоро)");

    TrainingLogMemo = Child(new QPlainTextEdit, "TrainingLogMemo");
    TrainingLogMemo->setReadOnly(true);
    QPalette P = TrainingLogMemo->palette();
    P.setColor(QPalette::Base, P.color(QPalette::Button));
    TrainingLogMemo->setPalette(P);
    TrainingLogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TrainingLogMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Positions as laid out for the design size; the right column keeps to the right edge, the
// grid grows with the window, the chart keeps to the bottom.
void TTrainingForm::PlaceControls() {
    const int W = Client->width(), H = Client->height();
    const int Right = W - (DesignW - 444);
    FilterLabel->adjustSize();
    FilterLabel->move(16, 0);
    ClearFilterBtn->setGeometry(FilterLabel->x() + FilterLabel->width() + 8, 0, 75, 16);
    NeuronsGrid->setGeometry(16, 16, std::max(0, W - 16 - (DesignW - 428)),
                             std::max(0, H - 16 - (DesignH - 272)));
    Chart1->setGeometry(0, H - (DesignH - 272), std::max(0, W - (DesignW - 428)), DesignH - 272);
    const struct {
        const char* Name;
        int Y;
    } Labels[] = {{"Label3", 16}, {"Label2", 64}, {"Label4", 112}, {"Label1", 160}, {"Label5", 272}};
    for (const auto& L : Labels)
        if (auto* Lb = Client->findChild<QLabel*>(L.Name)) Lb->move(Right, L.Y);
    FirstTestRowNumEdit->setGeometry(Right, 32, 75, 23);
    LearnRateEdit->setGeometry(Right, 80, 75, 23);
    MiniBatchSizeEdit->setGeometry(Right, 128, 75, 23);
    EpochsEdit->setGeometry(Right, 176, 75, 23);
    StartBtn->setGeometry(Right, 208, 75, 30);
    StopBtn->setGeometry(Right, 242, 75, 24);
    InitEdit->setGeometry(Right, 288, 75, 23);
    TrainingLogMemo->setGeometry(Right, 316, 77, std::max(0, H - 316 - (DesignH - 368)));
}

bool TTrainingForm::eventFilter(QObject* O, QEvent* E) {
    if (!Built) return QDialog::eventFilter(O, E);
    if (O == Client && E->type() == QEvent::Resize) {
        PlaceControls();
    } else if (O == NeuronsGrid->viewport() && E->type() == QEvent::MouseButtonRelease) {
        auto* M = static_cast<QMouseEvent*>(E);
        NeuronsGridMouseUp(M->button(), M->position().toPoint());
        if (M->button() == Qt::RightButton && NeuronsGrid->currentIndex().row() >= 0)
            PopupMenu1->popup(NeuronsGrid->viewport()->mapToGlobal(M->position().toPoint()));
    } else if (O == NeuronsGrid && E->type() == QEvent::KeyPress) {
        // Moving below the last row adds an empty one.
        auto* K = static_cast<QKeyEvent*>(E);
        if (K->key() == Qt::Key_Down && GridModel->columnCount() > 0 &&
            NeuronsGrid->currentIndex().row() == GridModel->rowCount() - 1) {
            const int Col = std::max(0, NeuronsGrid->currentIndex().column());
            Training.Table.AddRow();
            ShowTable();
            NeuronsGrid->setCurrentIndex(GridModel->index(GridModel->rowCount() - 1, Col));
            return true;
        }
    }
    return QDialog::eventFilter(O, E);
}

void TTrainingForm::Execute(int32_t TheNeuralNetID) {
    Training.Prepare(TheNeuralNetID);
    setWindowTitle(QString::fromStdString(Training.Caption));
    FirstTestRowNumEdit->setValue(TrainingRows);
    LearnRateEdit->setValue(Learn_Rate);
    // Without a net there is no data set for these to work on.
    const bool HasNet = Training.NeuralNet() != nullptr;
    for (QAction* A : {OpenAction, ClearDataAction, ZeroOutsAction, FilterAction, ResetFilterAction})
        A->setEnabled(HasNet);
    ClearFilterBtn->setEnabled(HasNet);
    StartBtn->setEnabled(HasNet);
    exec();
}

void TTrainingForm::showEvent(QShowEvent* E) {
    QDialog::showEvent(E);
    if (E->spontaneous()) return;
    Training.FormShow();
    ShowTable();
    ClearChart();
    PlaceControls();
}

// The window closes only once a run has finished: the run still works on its arrays.
void TTrainingForm::closeEvent(QCloseEvent* E) {
    if (Training.Training())
        E->ignore();
    else
        QDialog::closeEvent(E);
}

void TTrainingForm::reject() {
    if (!Training.Training()) QDialog::reject();
}

void TTrainingForm::ShowTable() {
    GridModel->Reset();
    // Wide enough for the longest number of each column (the first rows decide, as a sample), so
    // that no number wraps.
    {
        const TDataTable& T = Training.Table;
        const QFontMetrics M(NeuronsGrid->font());
        for (int C = 0; C < GridModel->columnCount(); ++C) {
            int W = NeuronsGrid->horizontalHeader()->sectionSizeHint(C);
            for (int32_t R = 1; R < std::min<int32_t>(T.RowCount(), 201); ++R)
                W = std::max(W, M.horizontalAdvance(QString::fromStdString(T.Cell(C, R))) + 12);
            NeuronsGrid->setColumnWidth(C, W);
        }
    }

    setWindowTitle(QString::fromStdString(Training.Caption));
    FilterLabel->setText(QString::fromStdString(Training.FilterLabelText));
    FilterLabel->adjustSize();
    ClearFilterBtn->move(FilterLabel->x() + FilterLabel->width() + 8, 0);
    if (FirstTestRowNumEdit->value() != TrainingRows) {
        const bool Old = FirstTestRowNumEdit->blockSignals(true);
        FirstTestRowNumEdit->setValue(TrainingRows);
        FirstTestRowNumEdit->blockSignals(Old);
    }
}

// Test rows on yellow, otherwise the column's own colour.
void TTrainingForm::ColorCells() {
    GridModel->Recolor();
}

void TTrainingForm::ShowStatus(const QString& S) {
    StatusPanel->setText(S);
}

void TTrainingForm::ClearChart() {
    Chart1LineSeries1->clear();
    AxisX->setRange(0, 1);
    AxisY->setRange(0, 1);
}

void TTrainingForm::AddChartPoint(int32_t Epoch, double Cost) {
    // A run without rows has no cost to show.
    if (!std::isfinite(Cost)) return;
    Chart1LineSeries1->append(Epoch, Cost);
    double Lo = Cost, Hi = Cost;
    for (const QPointF& P : Chart1LineSeries1->points()) {
        Lo = std::min(Lo, P.y());
        Hi = std::max(Hi, P.y());
    }
    // A flat line gets a range of one around it, so that the labels differ.
    if (Hi - Lo < 1e-9) {
        Lo = std::floor(Lo);
        Hi = Lo + 1;
    }
    // As many decimals as the range needs for three distinct labels.
    const int Decimals = std::clamp(static_cast<int>(std::ceil(-std::log10((Hi - Lo) / 2))) + 1, 0, 10);
    AxisY->setLabelFormat(QStringLiteral("%.%1f").arg(Decimals));
    AxisX->setRange(0, std::max(1, Epoch));
    AxisY->setRange(Lo, Hi);
}

int32_t TTrainingForm::CurrentRow() const {
    return NeuronsGrid->currentIndex().row() + 1;
}
int32_t TTrainingForm::CurrentCol() const {
    return NeuronsGrid->currentIndex().column();
}

void TTrainingForm::Command(const std::function<void()>& Run) {
    const int Row = NeuronsGrid->currentIndex().row(), Col = NeuronsGrid->currentIndex().column();
    Run();
    ShowTable();
    if (Row >= 0 && Row < GridModel->rowCount() && Col >= 0 && Col < GridModel->columnCount())
        NeuronsGrid->setCurrentIndex(GridModel->index(Row, Col));
}

void TTrainingForm::NeuronsGridEditingDone(int32_t GridRow, int32_t Col) {
    // The model shows the table's text afterwards: an edit refused while training runs is undone
    // in the table, and so in the grid.
    Training.CellEdit(Col, GridRow + 1);
}

void TTrainingForm::NeuronsGridMouseUp(Qt::MouseButton Button, const QPoint& Pos) {
    (void)Button;
    const QModelIndex I = NeuronsGrid->indexAt(Pos);
    if (!I.isValid()) return;
    NeuronsGrid->setCurrentIndex(I);
    FilterAction->setVisible(I.column() >= Training.FirstOutputLayerColumn());
}

void TTrainingForm::FirstTestRowNumEditChange() {
    Training.SetTrainingRows(FirstTestRowNumEdit->value());
    ColorCells();
}

void TTrainingForm::StartBtnClick() {
    if (Training.Training()) {
        ShowError(TrainingBusyText);
        return;
    }
    Training.FinishedMessage.clear();
    Training.Init = InitEdit->currentIndex() == 1 ? ikXavier : ikAlgorithm;
    EpochsProgress->setRange(0, std::max(1, EpochsEdit->value()));
    EpochsProgress->setValue(0);
    EpochsProgress->setVisible(true);
    StopBtn->setEnabled(true);
    TEdit Edit;
    Training.ReportChanges();
    const std::string Result =
        Training.StartTraining(LearnRateEdit->value(), EpochsEdit->value(), MiniBatchSizeEdit->value());
    Edit.Commit("обучение нейросети");
    StopBtn->setEnabled(false);
    EpochsProgress->setVisible(false);
    if (!Training.FinishedMessage.empty()) {
        QMessageBox Box(QMessageBox::NoIcon, QStringLiteral("Обучение нейросети"),
                        QString::fromStdString(Training.FinishedMessage), QMessageBox::Ok, this);
        Box.setObjectName("TrainingFinishedBox");
        Box.exec();
    }
    // A stopped run is no error: its message box has said so.
    if (Result != "Ok" && Result != StoppedText) ShowError(Result);
    LearnRateEdit->setValue(Learn_Rate);
}

void TTrainingForm::StopBtnClick() {
    if (Training.Training()) Training.StopRequested = true;
}

void TTrainingForm::OpenActionExecute() {
    const QString Name = AskOpenFileName ? AskOpenFileName() : QString();
    if (Name.isEmpty()) return;
    ShowStatus("Загрузка данных");
    QCoreApplication::processEvents();
    std::string Result;
    Training.LoadData(Name.toStdString(), Result);
    ShowStatus("");
    if (Result == "Ok")
        Training.SetDataFileName(Name.toStdString());
    else
        ShowError(Result);
    ShowTable();
}

void TTrainingForm::SaveActionExecute() {
    const QString Name = AskSaveFileName ? AskSaveFileName() : QString();
    if (Name.isEmpty()) return;
    std::string Result;
    Training.SaveData(Name.toStdString(), Result);
    if (Result != "Ok") ShowError(Result);
    Training.SetDataFileName(Name.toStdString());
    ShowTable();
}

} // namespace kelvo
