// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

#include "core/model/command_stack.h"
#include "core/model/edit.h"
#include "core/records/file_write.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "core/training/weights_view.h"
#include "gui/confusion_form.h"
#include "gui/decision_map.h"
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
    D.setNameFilter(QCoreApplication::translate("TTrainingForm", "csv-файлы (*.csv)"));
    D.setDefaultSuffix("csv");
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) return {};
    return D.selectedFiles().first();
}

QString WeightsDialogName(QWidget* Parent, bool Save) {
    QFileDialog D(Parent);
    D.setObjectName(Save ? "SaveWeightsDialog" : "OpenWeightsDialog");
    D.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    D.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    D.setNameFilters({QCoreApplication::translate("TTrainingForm", "Веса JSON (*.json)"),
                      QCoreApplication::translate("TTrainingForm", "Веса CSV (*.csv)")});
    D.setDefaultSuffix("json");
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
        if (Role == Qt::DisplayRole || Role == Qt::EditRole || Role == Qt::ToolTipRole) {
            std::string Text = T.Cell(I.column(), I.row() + 1);
            // An empty computed cell of a data record shows the net's output for the row's inputs.
            double P = 0;
            if (Text.empty() && Role != Qt::EditRole && Prediction(I, P))
                return Role == Qt::ToolTipRole
                           ? tr("Выход сети: %1").arg(QString::fromStdString(ExactNumberText(P)))
                           : QString::number(P, 'g', 4);
            if (Role == Qt::ToolTipRole) return {};
            return QString::fromStdString(Text);
        }
        if (Role == Qt::BackgroundRole) {
            if (F.Training.IsTestRow(I.row() + 1)) return QBrush(ColorOf(TestRowColor));
            if (I.column() < T.ColCount() && T.Columns[I.column()].Color >= 0)
                return QBrush(ColorOf(T.Columns[I.column()].Color));
        }
        return {};
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole) return {};
        const TDataTable& T = F.Training.Table;
        if (O != Qt::Horizontal) return Role == Qt::DisplayRole ? QVariant(Section + 1) : QVariant();
        if (Section < 0 || Section >= T.ColCount()) return QString();
        const QString Title = QString::fromStdString(T.Columns[Section].Title);
        // An output neuron has two columns: what the net computed and what the data expects.
        const int First = F.Training.FirstOutputLayerColumn();
        if (Section < First) return Role == Qt::DisplayRole ? Title : QVariant();
        const bool Computed = (Section - First) % 2 == 0;
        if (Role == Qt::ToolTipRole)
            return Computed ? tr("Выход %1, вычисленный сетью").arg(Title)
                            : tr("Ожидаемый выход %1 (обучающие данные)").arg(Title);
        return Title + (Computed ? tr(" сеть") : tr(" ожидается"));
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
        Edit.Commit(tr("правка обучающих данных").toStdString());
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
    bool Prediction(const QModelIndex& I, double& P) const {
        const int First = F.Training.FirstOutputLayerColumn();
        if (I.column() < First || (I.column() - First) % 2 != 0) return false;
        const int32_t Record = F.Training.RecordOfRow(I.row() + 1);
        const TNeuralNet* Net = F.Training.NeuralNet();
        if (Record < 0 || !Net) return false;
        const size_t NO = Net->TrainingDataset.OutputsCount();
        const auto K = static_cast<size_t>((I.column() - First) / 2);
        const size_t At = static_cast<size_t>(Record) * NO + K;
        if (NO == 0 || K >= NO || At >= F.Predictions.size()) return false;
        P = F.Predictions[At];
        return true;
    }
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
    Training.OnTestCost = [this](int32_t Epoch, double Cost) {
        AddChartPoint(Epoch, Cost, Chart1TestSeries);
    };
    Training.OnLiveValues = [this] { ShowLiveValues(); };
    AskWeightsFileName = [this](bool Save) { return WeightsDialogName(this, Save); };
    DecisionMap = new TDecisionMapForm(this);
    DecisionMap->OnNeuronClicked = [this](int32_t Neuron) {
        WeightsView.Highlighted = ItemAt(Neuron);
        if (OnRepaintMain) OnRepaintMain();
    };
    ConfusionWindow = new TConfusionForm(this);
    Training.OnRepaint = [this] {
        if (OnRepaintMain) OnRepaintMain();
    };
}

TTrainingForm::~TTrainingForm() {
    // The dialog's base hides the grid after the members are gone; the model reads Training.
    if (NeuronsGrid) NeuronsGrid->setModel(nullptr);
}

void TTrainingForm::CreateActions() {
    auto Make = [this](QAction*& A, const char* Name, const QString& Caption, void (TTrainingForm::*Run)()) {
        A = new QAction(Caption, this);
        A->setObjectName(Name);
        connect(A, &QAction::triggered, this, Run);
    };
    auto Cmd = [this](QAction*& A, const char* Name, const QString& Caption, std::function<void()> Run) {
        A = new QAction(Caption, this);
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
    Make(OpenAction, "OpenDataAction", tr("Открыть"), &TTrainingForm::OpenActionExecute);
    Make(SaveAction, "SaveDataAction", tr("Сохранить"), &TTrainingForm::SaveActionExecute);
    Make(ExportWeightsAction, "ExportWeightsAction", tr("Экспорт весов…"),
         &TTrainingForm::ExportWeightsActionExecute);
    Make(ImportWeightsAction, "ImportWeightsAction", tr("Импорт весов…"),
         &TTrainingForm::ImportWeightsActionExecute);
    Make(DecisionMapAction, "DecisionMapAction", tr("Карта решений"),
         &TTrainingForm::DecisionMapActionExecute);
    Make(ConfusionAction, "ConfusionAction", tr("Матрица ошибок"), &TTrainingForm::ConfusionActionExecute);
    ExportWeightsAction->setToolTip(tr("Записать веса, смещения и стандартизацию сети в файл JSON или CSV"));
    ImportWeightsAction->setToolTip(tr("Загрузить веса и смещения в сеть той же формы"));
    Cmd(SetConnectorsTo0Action, "SetConnectorsTo0Action", tr("Установить веса связей в 0"),
        [this] { Training.SetConnectorsTo(0); });
    Cmd(SetConnectorsTo1Action, "SetConnectorsTo1Action", tr("Установить веса связей в 1"),
        [this] { Training.SetConnectorsTo(1.0); });
    Cmd(SetBiasesTo0Action, "SetBiasesTo0Action", tr("Установить смещения в 0"),
        [this] { Training.SetBiasesTo0(); });
    Cmd(FillInputsWithBinaryAction, "FillInputsWithBinaryAction", tr("Заполнить входы двоичными данными"),
        [this] { Training.FillInputsWithBinary(); });
    Cmd(ClearDataAction, "ClearDataAction", tr("Удалить все данные"), [this] { Training.ClearData(); });
    Cmd(ZeroOutsAction, "ZeroOutsAction", tr("Обнулить выходы"), [this] { Training.ZeroOuts(CurrentRow()); });
    Cmd(FilterAction, "FilterAction", tr("Фильтровать"),
        [this] { Training.SetFilter(CurrentCol(), CurrentRow()); });
    Cmd(ResetFilterAction, "ResetFilterAction", tr("Сбросить"), [this] { Training.ResetFilter(); });
}

void TTrainingForm::CreateControls() {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu1");
    QMenu* File = MainMenu->addMenu(tr("Файл"));
    File->setObjectName("FileMenu");
    File->addActions({OpenAction, SaveAction});
    File->addSeparator();
    File->addActions({ExportWeightsAction, ImportWeightsAction});
    QMenu* Edit = MainMenu->addMenu(tr("Правка"));
    Edit->setObjectName("EditMenu");
    Edit->addActions({SetConnectorsTo0Action, SetConnectorsTo1Action, SetBiasesTo0Action,
                      FillInputsWithBinaryAction, ClearDataAction});
    QMenu* View = MainMenu->addMenu(tr("Вид"));
    View->setObjectName("ViewMenu");
    View->addActions({DecisionMapAction, ConfusionAction});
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
    // The panel gives way to the progress bar in a narrow window, so that both stay inside it.
    StatusPanel->setMinimumWidth(40);
    StatusPanel->setMaximumWidth(250);
    StatusBar1->addWidget(StatusPanel, 1);
    EpochsProgress = new QProgressBar(StatusBar1);
    EpochsProgress->setObjectName("EpochsProgress");
    EpochsProgress->setMinimumWidth(60);
    EpochsProgress->setMaximumWidth(200);
    EpochsProgress->setFormat(tr("Эпоха %v из %m"));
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
    FilterLabel = Child(new QLabel(tr("Фильтр")), "FilterLabel");
    ClearFilterBtn = Child(new QPushButton(tr("Сбросить")), "ClearFilterBtn");
    connect(ClearFilterBtn, &QPushButton::clicked, ResetFilterAction, &QAction::trigger);
    LegendLabel = Child(new QLabel, "LegendLabel");
    LegendLabel->setTextFormat(Qt::RichText);
    LegendLabel->setText(tr("<span style=\"background-color:#ffff00\">&nbsp;&nbsp;&nbsp;&nbsp;</span> "
                            "тестовые строки &nbsp; "
                            "<span style=\"background-color:#c0c0c0\">&nbsp;&nbsp;&nbsp;&nbsp;</span> "
                            "вычислено сетью"));
    LegendLabel->setToolTip(tr("Жёлтые строки — тестовые: сеть на них не учится. Серые столбцы — выходы, "
                               "вычисленные сетью; рядом — ожидаемые"));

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
    Chart->setMargins(QMargins(2, 2, 2, 2));
    Chart1LineSeries1 = new QLineSeries;
    Chart1LineSeries1->setObjectName("Chart1LineSeries1");
    Chart1LineSeries1->setName(tr("обучающие"));
    Chart->addSeries(Chart1LineSeries1);
    Chart1TestSeries = new QLineSeries;
    Chart1TestSeries->setObjectName("Chart1TestSeries");
    Chart1TestSeries->setName(tr("тестовые"));
    Chart->addSeries(Chart1TestSeries);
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
    for (QLineSeries* S : {Chart1LineSeries1, Chart1TestSeries}) {
        S->attachAxis(AxisX);
        S->attachAxis(AxisY);
    }
    Chart->legend()->setFont(Small);
    Chart->legend()->setAlignment(Qt::AlignTop);
    Chart1 = Child(new QChartView(Chart), "Chart1");
    Chart1->setRenderHint(QPainter::Antialiasing);
    ClearChart();

    auto Label = [&](const char* Name, const QString& Text) { Child(new QLabel(Text), Name); };
    constexpr int Big = std::numeric_limits<int>::max();
    Label("Label3", tr("Тестовые строки с"));
    // Two lines in the narrow column, ending just above its edit.
    if (auto* L = Client->findChild<QLabel*>("Label3")) {
        L->setWordWrap(true);
        L->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    // The number of the first test row (one after the training rows), as the label says.
    FirstTestRowNumEdit = Child(new QSpinBox, "FirstTestRowNumEdit");
    FirstTestRowNumEdit->setRange(1, Big);
    FirstTestRowNumEdit->setToolTip(tr("С какой строки начинаются тестовые данные"));
    FirstTestRowNumEdit->setValue(1);
    Label("Label2", tr("Скорость"));
    LearnRateEdit = Child(new TRealSpinBox, "LearnRateEdit");
    LearnRateEdit->setRange(0, 1e6);
    LearnRateEdit->setDecimals(4);
    LearnRateEdit->setSingleStep(0.05);
    LearnRateEdit->setToolTip(tr("Скорость обучения"));
    LearnRateEdit->setValue(Learn_Rate);
    Label("Label4", tr("Пакет"));
    MiniBatchSizeEdit = Child(new QSpinBox, "MiniBatchSizeEdit");
    MiniBatchSizeEdit->setRange(1, Big);
    MiniBatchSizeEdit->setToolTip(tr("Размер минипакета"));
    MiniBatchSizeEdit->setValue(1);
    Label("Label1", tr("Эпох"));
    EpochsEdit = Child(new QSpinBox, "EpochsEdit");
    EpochsEdit->setRange(0, Big);
    EpochsEdit->setToolTip(tr("Количество эпох обучения"));
    EpochsEdit->setValue(1);
    connect(FirstTestRowNumEdit, &QSpinBox::valueChanged, this, &TTrainingForm::FirstTestRowNumEditChange);
    connect(MiniBatchSizeEdit, &QSpinBox::valueChanged, this, &TTrainingForm::FirstTestRowNumEditChange);

    StartBtn = Child(new QPushButton(tr("&Старт")), "StartBtn");
    StartBtn->setDefault(true);
    StartBtn->setAutoDefault(true);
    connect(StartBtn, &QPushButton::clicked, this, &TTrainingForm::StartBtnClick);
    StopBtn = Child(new QPushButton(tr("Стоп")), "StopBtn");
    StopBtn->setToolTip(tr("Остановить обучение; веса и смещения останутся прежними"));
    StopBtn->setEnabled(false);
    StopBtn->setAutoDefault(false);
    connect(StopBtn, &QPushButton::clicked, this, &TTrainingForm::StopBtnClick);
    Label("Label5", tr("Начальные"));
    InitEdit = Child(new QComboBox, "InitEdit");
    InitEdit->addItem(QStringLiteral("0…1"));
    InitEdit->addItem(tr("Ксавье"));
    InitEdit->setToolTip(
        tr("Начальные веса: как в алгоритме (от 0 до 1) или масштабированные по Ксавье (Глоро)"));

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
    LegendLabel->adjustSize();
    LegendLabel->setGeometry(ClearFilterBtn->x() + ClearFilterBtn->width() + 12, 0, LegendLabel->width(), 16);
    NeuronsGrid->setGeometry(16, 16, std::max(0, W - 16 - (DesignW - 428)),
                             std::max(0, H - 16 - (DesignH - 272)));
    Chart1->setGeometry(0, H - (DesignH - 272), std::max(0, W - (DesignW - 428)), DesignH - 272);
    const struct {
        const char* Name;
        int Y;
    } Labels[] = {{"Label2", 64}, {"Label4", 112}, {"Label1", 160}, {"Label5", 272}};
    for (const auto& L : Labels)
        if (auto* Lb = Client->findChild<QLabel*>(L.Name)) Lb->move(Right, L.Y);
    if (auto* Lb = Client->findChild<QLabel*>("Label3"))
        Lb->setGeometry(Right, 0, std::max(0, W - Right - 2), 32);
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
    FirstTestRowNumEdit->setValue(TrainingRows + 1);
    LearnRateEdit->setValue(Learn_Rate);
    // Without a net there is no data set for these to work on.
    const bool HasNet = Training.NeuralNet() != nullptr;
    for (QAction* A : {OpenAction, ClearDataAction, ZeroOutsAction, FilterAction, ResetFilterAction,
                       ExportWeightsAction, ImportWeightsAction, DecisionMapAction, ConfusionAction})
        A->setEnabled(HasNet);
    ClearFilterBtn->setEnabled(HasNet);
    StartBtn->setEnabled(HasNet);
    exec();
    // The maps close with the window; the neuron one of them pointed at is no longer marked.
    DecisionMap->close();
    ConfusionWindow->close();
    if (WeightsView.Highlighted) {
        WeightsView.Highlighted = nullptr;
        if (OnRepaintMain) OnRepaintMain();
    }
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
    RefreshNetViews();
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
    LegendLabel->move(ClearFilterBtn->x() + ClearFilterBtn->width() + 12, 0);
    if (FirstTestRowNumEdit->value() != TrainingRows + 1) {
        const bool Old = FirstTestRowNumEdit->blockSignals(true);
        FirstTestRowNumEdit->setValue(TrainingRows + 1);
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
    Chart1TestSeries->clear();
    AxisX->setRange(0, 1);
    AxisY->setRange(0, 1);
}

void TTrainingForm::AddChartPoint(int32_t Epoch, double Cost, QLineSeries* Series) {
    // A run without rows has no cost to show.
    if (!std::isfinite(Cost)) return;
    (Series ? Series : Chart1LineSeries1)->append(Epoch, Cost);
    double Lo = Cost, Hi = Cost;
    for (QLineSeries* S : {Chart1LineSeries1, Chart1TestSeries})
        for (const QPointF& P : S->points()) {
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
    Training.SetTrainingRows(FirstTestRowNumEdit->value() - 1);
    ColorCells();
}

void TTrainingForm::StartBtnClick() {
    if (Training.Training()) {
        ShowError(Translate("Training", TrainingBusyText));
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
    Edit.Commit(tr("обучение нейросети").toStdString());
    StopBtn->setEnabled(false);
    EpochsProgress->setVisible(false);
    // The scheme holds the run's result (or, stopped, its old values) again.
    ClearLiveWeights();
    RefreshNetViews();
    GridModel->Reset();
    if (!Training.FinishedMessage.empty()) {
        QMessageBox Box(QMessageBox::NoIcon, tr("Обучение нейросети"),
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
    ShowStatus(tr("Загрузка данных"));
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

namespace kelvo {

TNetValues TTrainingForm::NetValues() const {
    const TNeuralNet* Net = Training.NeuralNet();
    return Net ? ReadNetValues(Net->NeuronsLayers, Net) : TNetValues{};
}

void TTrainingForm::RefreshNetViews() {
    Predictions.clear();
    const TNeuralNet* Net = Training.NeuralNet();
    if (!Net) return;
    const TNetValues V = NetValues();
    const TTrainingDataset& D = Net->TrainingDataset;
    if (D.InputsCount() == V.InputsCount() && D.OutputsCount() == V.OutputsCount() && V.LayerCount() >= 2) {
        Predictions.reserve(D.size() * D.OutputsCount());
        std::vector<double> In(D.InputsCount());
        std::vector<std::vector<double>> R;
        for (size_t Row = 0; Row < D.size(); ++Row) {
            for (size_t I = 0; I < In.size(); ++I)
                In[I] = D.Input(Row, I);
            EvaluateNet(V, In.data(), R);
            Predictions.insert(Predictions.end(), R.back().begin(), R.back().end());
        }
    }
    if (DecisionMap->isVisible()) DecisionMap->ShowNet(V, D, TrainingRows);
    if (ConfusionWindow->isVisible()) ConfusionWindow->ShowNet(V, D, TrainingRows);
}

void TTrainingForm::ShowLiveValues() {
    const bool OnScheme = WeightsView.Show, Map = DecisionMap->isVisible();
    if (!OnScheme && !Map) return;
    if (LiveValues.LayerCount() != Training.RunLayers.size()) LiveValues = ReadNetValues(Training.RunLayers);
    FoldTrainingValues(LiveValues, Training.Weights, Training.Biases, Training.RunMeans, Training.RunDevs);
    if (OnScheme) {
        SetLiveWeights(LiveValues);
        if (OnRepaintMain) OnRepaintMain();
    }
    if (Map) DecisionMap->Live(LiveValues);
    // The repaints happen now, so that the training counts their time when it spaces the looks.
    QCoreApplication::processEvents();
}

void TTrainingForm::DecisionMapActionExecute() {
    const TNeuralNet* Net = Training.NeuralNet();
    if (!Net) return;
    DecisionMap->ShowNet(NetValues(), Net->TrainingDataset, TrainingRows);
    DecisionMap->show();
    DecisionMap->raise();
}

void TTrainingForm::ConfusionActionExecute() {
    const TNeuralNet* Net = Training.NeuralNet();
    if (!Net) return;
    ConfusionWindow->ShowNet(NetValues(), Net->TrainingDataset, TrainingRows);
    ConfusionWindow->show();
    ConfusionWindow->raise();
}

void TTrainingForm::ExportWeightsActionExecute() {
    if (!Training.NeuralNet()) return;
    const QString Name = AskWeightsFileName ? AskWeightsFileName(true) : QString();
    if (Name.isEmpty()) return;
    const TNetValues V = NetValues();
    const std::string Text =
        QFileInfo(Name).suffix().toLower() == "csv" ? NetValuesToCsv(V) : NetValuesToJson(V);
    const std::string R =
        WriteFileAtomically(Name.toStdString(), tr("Не удалось записать файл ").toStdString(),
                            [&](std::ostream& F) { F << Text; });
    if (R != "Ok") ShowError(R);
}

void TTrainingForm::ImportWeightsActionExecute() {
    if (Training.Training()) {
        ShowError(Translate("Training", TrainingBusyText));
        return;
    }
    if (!Training.NeuralNet()) return;
    const QString Name = AskWeightsFileName ? AskWeightsFileName(false) : QString();
    if (Name.isEmpty()) return;
    std::ifstream F(Name.toStdString(), std::ios::binary);
    std::ostringstream Text;
    Text << F.rdbuf();
    if (!F) {
        ShowError(tr("Не удалось прочитать файл %1").arg(Name).toStdString());
        return;
    }
    TNetValues V = NetValues();
    if (const std::string R = ParseNetValues(Text.str(), V); R != "Ok") {
        ShowError(R);
        return;
    }
    const bool Own = CommandStack.Begin();
    Training.ReportChanges();
    ApplyNetValues(V);
    if (Own) CommandStack.Commit(tr("импорт весов").toStdString());
    ShowTable();
    if (OnRepaintMain) OnRepaintMain();
}

} // namespace kelvo
