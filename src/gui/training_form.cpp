#include "training_form.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <limits>

#include "core/command_stack.h"
#include "core/dialogs.h"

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
        NeuronsGrid->setCurrentCell(Row - 1, Col);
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
        QCoreApplication::processEvents();
    };
    Training.OnRepaint = [this] {
        if (OnRepaintMain) OnRepaintMain();
    };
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
            const bool Own = CommandStack.Begin();
            Command(Run);
            QString Caption = A->text();
            if (!Caption.isEmpty()) Caption[0] = Caption[0].toLower();
            if (Own) CommandStack.Commit(Caption.toStdString());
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
    Layout->addWidget(StatusBar1);

    auto Child = [this]<class TWidget>(TWidget* W, const char* Name) {
        W->setObjectName(Name);
        W->setParent(Client);
        return W;
    };
    FilterLabel = Child(new QLabel(QStringLiteral("Фильтр")), "FilterLabel");
    ClearFilterBtn = Child(new QPushButton(QStringLiteral("Сбросить")), "ClearFilterBtn");
    connect(ClearFilterBtn, &QPushButton::clicked, ResetFilterAction, &QAction::trigger);

    NeuronsGrid = Child(new QTableWidget, "NeuronsGrid");
    NeuronsGrid->verticalHeader()->hide();
    NeuronsGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    NeuronsGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    NeuronsGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    NeuronsGrid->setShowGrid(true);
    NeuronsGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    NeuronsGrid->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    NeuronsGrid->setContextMenuPolicy(Qt::PreventContextMenu);
    NeuronsGrid->viewport()->installEventFilter(this);
    NeuronsGrid->installEventFilter(this);
    connect(NeuronsGrid, &QTableWidget::itemChanged, this, &TTrainingForm::NeuronsGridEditingDone);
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
    LearnRateEdit = Child(new QDoubleSpinBox, "LearnRateEdit");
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
    } Labels[] = {{"Label3", 16}, {"Label2", 64}, {"Label4", 112}, {"Label1", 160}};
    for (const auto& L : Labels)
        if (auto* Lb = Client->findChild<QLabel*>(L.Name)) Lb->move(Right, L.Y);
    FirstTestRowNumEdit->setGeometry(Right, 32, 75, 23);
    LearnRateEdit->setGeometry(Right, 80, 75, 23);
    MiniBatchSizeEdit->setGeometry(Right, 128, 75, 23);
    EpochsEdit->setGeometry(Right, 176, 75, 23);
    StartBtn->setGeometry(Right, 208, 75, 30);
    TrainingLogMemo->setGeometry(Right, 248, 77, std::max(0, H - 248 - (DesignH - 368)));
}

bool TTrainingForm::eventFilter(QObject* O, QEvent* E) {
    if (!Built) return QDialog::eventFilter(O, E);
    if (O == Client && E->type() == QEvent::Resize) {
        PlaceControls();
    } else if (O == NeuronsGrid->viewport() && E->type() == QEvent::MouseButtonRelease) {
        auto* M = static_cast<QMouseEvent*>(E);
        NeuronsGridMouseUp(M->button(), M->position().toPoint());
        if (M->button() == Qt::RightButton && NeuronsGrid->currentRow() >= 0)
            PopupMenu1->popup(NeuronsGrid->viewport()->mapToGlobal(M->position().toPoint()));
    } else if (O == NeuronsGrid && E->type() == QEvent::KeyPress) {
        // Moving below the last row adds an empty one.
        auto* K = static_cast<QKeyEvent*>(E);
        if (K->key() == Qt::Key_Down && NeuronsGrid->columnCount() > 0 &&
            NeuronsGrid->currentRow() == NeuronsGrid->rowCount() - 1) {
            const int Col = std::max(0, NeuronsGrid->currentColumn());
            Training.Table.AddRow();
            ShowTable();
            NeuronsGrid->setCurrentCell(NeuronsGrid->rowCount() - 1, Col);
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
    Filling = true;
    const TDataTable& T = Training.Table;
    NeuronsGrid->clear();
    NeuronsGrid->setColumnCount(T.ColCount());
    NeuronsGrid->setRowCount(T.RowCount() - 1);
    QStringList Titles;
    for (const TTableColumn& C : T.Columns)
        Titles << QString::fromStdString(C.Title);
    NeuronsGrid->setHorizontalHeaderLabels(Titles);
    for (int32_t R = 1; R < T.RowCount(); ++R)
        for (int32_t C = 0; C < T.ColCount(); ++C) {
            auto* Cell = new QTableWidgetItem(QString::fromStdString(T.Cell(C, R)));
            if (T.Columns[C].ReadOnly) Cell->setFlags(Cell->flags() & ~Qt::ItemIsEditable);
            NeuronsGrid->setItem(R - 1, C, Cell);
        }
    ColorCells();
    Filling = false;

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
    const bool Old = Filling;
    Filling = true;
    const TDataTable& T = Training.Table;
    for (int R = 0; R < NeuronsGrid->rowCount(); ++R)
        for (int C = 0; C < NeuronsGrid->columnCount(); ++C) {
            QTableWidgetItem* Cell = NeuronsGrid->item(R, C);
            if (!Cell) continue;
            if (Training.IsTestRow(R + 1))
                Cell->setBackground(ColorOf(TestRowColor));
            else if (C < T.ColCount() && T.Columns[C].Color >= 0)
                Cell->setBackground(ColorOf(T.Columns[C].Color));
            else
                Cell->setBackground(QBrush());
        }
    Filling = Old;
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
    Chart1LineSeries1->append(Epoch, Cost);
    double Lo = Cost, Hi = Cost;
    for (const QPointF& P : Chart1LineSeries1->points()) {
        Lo = std::min(Lo, P.y());
        Hi = std::max(Hi, P.y());
    }
    if (Hi - Lo < 1e-9) Hi = Lo + 1e-3;
    AxisX->setRange(0, std::max(1, Epoch));
    AxisY->setRange(Lo, Hi);
}

int32_t TTrainingForm::CurrentRow() const {
    return NeuronsGrid->currentRow() + 1;
}
int32_t TTrainingForm::CurrentCol() const {
    return NeuronsGrid->currentColumn();
}

void TTrainingForm::Command(const std::function<void()>& Run) {
    const int Row = NeuronsGrid->currentRow(), Col = NeuronsGrid->currentColumn();
    Run();
    ShowTable();
    if (Row >= 0 && Row < NeuronsGrid->rowCount() && Col >= 0 && Col < NeuronsGrid->columnCount())
        NeuronsGrid->setCurrentCell(Row, Col);
}

void TTrainingForm::NeuronsGridEditingDone(QTableWidgetItem* Cell) {
    if (Filling || !Cell) return;
    const int32_t Row = Cell->row() + 1, Col = Cell->column();
    const bool Own = CommandStack.Begin();
    Training.Table.SetCell(Col, Row, Cell->text().toStdString());
    Training.CellEdit(Col, Row);
    if (Own) CommandStack.Commit("правка обучающих данных");
    // An edit refused while training runs is undone in the table; show that.
    const QString Now = QString::fromStdString(Training.Table.Cell(Col, Row));
    if (Now != Cell->text()) {
        Filling = true;
        Cell->setText(Now);
        Filling = false;
    }
}

void TTrainingForm::NeuronsGridMouseUp(Qt::MouseButton Button, const QPoint& Pos) {
    (void)Button;
    const QModelIndex I = NeuronsGrid->indexAt(Pos);
    if (!I.isValid()) return;
    NeuronsGrid->setCurrentCell(I.row(), I.column());
    FilterAction->setVisible(I.column() >= Training.FirstOutputLayerColumn());
}

void TTrainingForm::FirstTestRowNumEditChange() {
    Training.SetTrainingRows(FirstTestRowNumEdit->value());
    ColorCells();
}

void TTrainingForm::StartBtnClick() {
    Training.FinishedMessage.clear();
    const bool Own = CommandStack.Begin();
    const std::string Result =
        Training.StartTraining(LearnRateEdit->value(), EpochsEdit->value(), MiniBatchSizeEdit->value());
    if (Own) CommandStack.Commit("обучение нейросети");
    if (!Training.FinishedMessage.empty()) {
        QMessageBox Box(QMessageBox::NoIcon, QApplication::applicationName(),
                        QString::fromStdString(Training.FinishedMessage), QMessageBox::Ok, this);
        Box.setObjectName("TrainingFinishedBox");
        Box.exec();
    }
    if (Result != "Ok") ShowError(Result);
    LearnRateEdit->setValue(Learn_Rate);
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
