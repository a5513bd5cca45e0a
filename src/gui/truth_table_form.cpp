// SPDX-License-Identifier: GPL-3.0-or-later
#include "truth_table_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/logic/synthesis.h"
#include "core/model/command_stack.h"
#include "core/model/scheme.h"
#include "support/file_write.h"

namespace kelvo {

namespace {

QString Q(const std::string& S) {
    return QString::fromStdString(S);
}

const QColor MemoryColour(255, 215, 170);
const QColor OscillatingColour(255, 245, 170);
constexpr int32_t Cell = 40, Gap = 28, Label = 40;

} // namespace

// ---- the grid ---------------------------------------------------------------------------

int TTruthTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() || !Table || Table->Outputs.empty() ? 0 : static_cast<int>(Table->Rows());
}

int TTruthTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() || !Table || Table->Outputs.empty()
               ? 0
               : static_cast<int>(Table->Inputs.size() + Table->Outputs.size());
}

QVariant TTruthTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Table || !Index.isValid()) return {};
    const size_t R = static_cast<size_t>(Index.row()), C = static_cast<size_t>(Index.column());
    const size_t N = Table->Inputs.size();
    const uint8_t St = Table->RowStates.empty() ? static_cast<uint8_t>(rsOk) : Table->RowStates[R];
    if (Role == Qt::DisplayRole || Role == Qt::EditRole) {
        if (C < N) return QString::number(Table->InputBit(R, C));
        return QString(QChar(LogicChar(Table->Outputs[C - N].Values[R])));
    }
    if (Role == Qt::TextAlignmentRole) return Qt::AlignCenter;
    if (Role == Qt::BackgroundRole && C >= N) {
        if (St == rsMemory) return MemoryColour;
        if (St == rsOscillating) return OscillatingColour;
    }
    if (Role == Qt::ToolTipRole && St != rsOk)
        return St == rsMemory ? tr("Выходы зависят от наборов, поданных раньше (память)")
                              : tr("Выходы не установились (схема колеблется)");
    return {};
}

QVariant TTruthTableModel::headerData(int Section, Qt::Orientation O, int Role) const {
    if (!Table || Role != Qt::DisplayRole) return {};
    if (O == Qt::Vertical) return QString::number(Section);
    const size_t C = static_cast<size_t>(Section), N = Table->Inputs.size();
    return C < N ? Q(Table->Inputs[C]) : Q(Table->Outputs[C - N].Name);
}

Qt::ItemFlags TTruthTableModel::flags(const QModelIndex& Index) const {
    Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editable && Table && Index.column() >= static_cast<int>(Table->Inputs.size()))
        F |= Qt::ItemIsEditable;
    return F;
}

bool TTruthTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    if (Role != Qt::EditRole || !Editable || !Table) return false;
    const QString S = Value.toString().trimmed().toLower();
    uint8_t V;
    if (S == "0")
        V = lvZero;
    else if (S == "1")
        V = lvOne;
    else if (S == "x" || S == "х" || S == "-" || S.isEmpty())
        V = lvDontCare;
    else
        return false;
    const size_t N = Table->Inputs.size();
    if (OnEdit) OnEdit(static_cast<size_t>(Index.column()) - N, static_cast<size_t>(Index.row()), V);
    return true;
}

// ---- the Karnaugh map -------------------------------------------------------------------

TKarnaughView::TKarnaughView(QWidget* Parent) : QWidget(Parent) {
    setObjectName("KarnaughView");
    setMinimumSize(200, 160);
}

QColor TKarnaughView::GroupColour(size_t Group) {
    static const QColor Colours[] = {QColor(220, 30, 30),  QColor(20, 110, 230), QColor(20, 160, 60),
                                     QColor(200, 120, 0),  QColor(150, 40, 200), QColor(0, 160, 170),
                                     QColor(220, 40, 150), QColor(110, 110, 20)};
    return Colours[Group % (sizeof(Colours) / sizeof(Colours[0]))];
}

void TKarnaughView::Show(const TTruthTable* T, size_t Output, const TMinimalForm* Form) {
    FTable = T;
    FOutput = Output;
    Groups.clear();
    HasMap = T && Output < T->Outputs.size() && KarnaughLayout(T->Inputs, Map);
    if (HasMap && Form)
        for (const TCube& C : Form->Terms)
            Groups.push_back(GroupRects(Map, Form->Kind == fkSop ? C : ZerosOfSum(C)));
    updateGeometry();
    update();
}

QRect TKarnaughView::CellRect(int32_t M, int32_t Row, int32_t Col) const {
    // Two maps side by side, four as two by two.
    const int32_t MapW = Label + Map.Cols() * Cell, MapH = Label + 18 + Map.Rows() * Cell;
    const int32_t MX = (M % 2) * (MapW + Gap), MY = (M / 2) * (MapH + Gap);
    return QRect(10 + MX + Label + Col * Cell, 10 + MY + 18 + Label + Row * Cell, Cell, Cell);
}

QSize TKarnaughView::sizeHint() const {
    if (!HasMap) return {240, 160};
    const QRect Last = CellRect(Map.Maps() - 1, Map.Rows() - 1, Map.Cols() - 1);
    const QRect Right = CellRect(std::min(Map.Maps(), 2) - 1, 0, Map.Cols() - 1);
    return {Right.right() + 20, Last.bottom() + 20};
}

void TKarnaughView::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), Qt::white);
    if (!HasMap) {
        P.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::TextWordWrap,
                   FTable && !FTable->Outputs.empty() ? tr("Карта Карно строится для 1–6 входов")
                                                      : tr("Нет таблицы"));
        return;
    }
    const TBoolFunction& F = FTable->Outputs[FOutput];
    QFont Font = P.font();
    for (int32_t M = 0; M < Map.Maps(); ++M) {
        const QRect First = CellRect(M, 0, 0);
        P.setPen(Qt::black);
        if (!Map.MapLabels[static_cast<size_t>(M)].empty())
            P.drawText(QRect(First.left() - Label, First.top() - Label - 18, Label + Map.Cols() * Cell, 18),
                       Qt::AlignLeft, Q(Map.MapLabels[static_cast<size_t>(M)]));
        // The corner: row inputs \ column inputs.
        P.drawText(QRect(First.left() - Label, First.top() - Label, Label, Label), Qt::AlignCenter,
                   Q(Map.RowVars) + "\\" + Q(Map.ColVars));
        for (int32_t C = 0; C < Map.Cols(); ++C)
            P.drawText(QRect(First.left() + C * Cell, First.top() - 20, Cell, 20), Qt::AlignCenter,
                       Q(Map.ColLabels[static_cast<size_t>(C)]));
        for (int32_t R = 0; R < Map.Rows(); ++R)
            P.drawText(QRect(First.left() - Label, First.top() + R * Cell, Label - 4, Cell),
                       Qt::AlignRight | Qt::AlignVCenter, Q(Map.RowLabels[static_cast<size_t>(R)]));
        for (int32_t R = 0; R < Map.Rows(); ++R)
            for (int32_t C = 0; C < Map.Cols(); ++C) {
                const QRect Cr = CellRect(M, R, C);
                const uint32_t Row = Map.TableRow(M, R, C);
                const uint8_t St =
                    FTable->RowStates.empty() ? static_cast<uint8_t>(rsOk) : FTable->RowStates[Row];
                P.fillRect(Cr, St == rsMemory        ? MemoryColour
                               : St == rsOscillating ? OscillatingColour
                                                     : QColor(Qt::white));
                P.setPen(QColor(150, 150, 150));
                P.drawRect(Cr);
                P.setPen(Qt::black);
                Font.setPointSize(12);
                P.setFont(Font);
                P.drawText(Cr, Qt::AlignCenter, QString(QChar(LogicChar(F.Values[Row]))));
                Font.setPointSize(7);
                P.setFont(Font);
                P.setPen(QColor(140, 140, 140));
                P.drawText(Cr.adjusted(2, 0, 0, -1), Qt::AlignLeft | Qt::AlignBottom, QString::number(Row));
                Font.setPointSize(9);
                P.setFont(Font);
            }
    }
    // Groups: each its colour, inset by its number so that overlapping ones stay apart.
    for (size_t G = 0; G < Groups.size(); ++G) {
        QPen Pen(GroupColour(G), 2);
        P.setPen(Pen);
        P.setBrush(Qt::NoBrush);
        const int Inset = 3 + static_cast<int>(G % 4) * 3;
        for (const TKarnaughRect& R : Groups[G]) {
            const QRect A = CellRect(R.Map, R.Row, R.Col),
                        B = CellRect(R.Map, R.Row + R.Rows - 1, R.Col + R.Cols - 1);
            P.drawRoundedRect(QRect(A.topLeft(), B.bottomRight()).adjusted(Inset, Inset, -Inset, -Inset), 8,
                              8);
        }
    }
}

void TKarnaughView::mousePressEvent(QMouseEvent* E) {
    if (!HasMap || !OnCellClicked) return;
    for (int32_t M = 0; M < Map.Maps(); ++M)
        for (int32_t R = 0; R < Map.Rows(); ++R)
            for (int32_t C = 0; C < Map.Cols(); ++C)
                if (CellRect(M, R, C).contains(E->position().toPoint()))
                    return OnCellClicked(Map.TableRow(M, R, C));
}

// ---- the window -------------------------------------------------------------------------

TTruthTableForm::TTruthTableForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("TruthTableForm");
    setWindowTitle(tr("Таблица истинности"));
    resize(1000, 680);
    auto* Column = new QVBoxLayout(this);

    // Inputs and outputs, and the command that works out the table.
    auto* Pick = new QHBoxLayout;
    const auto List = [&](const char* Name, const QString& Caption) {
        auto* Box = new QVBoxLayout;
        Box->addWidget(new QLabel(Caption, this));
        auto* L = new QListWidget(this);
        L->setObjectName(Name);
        L->setMaximumHeight(90);
        Box->addWidget(L);
        Pick->addLayout(Box, 1);
        return L;
    };
    InputsList = List("InputsList", tr("Входы:"));
    OutputsList = List("OutputsList", tr("Выходы:"));
    auto* RunBox = new QVBoxLayout;
    BuildTableBtn = new QPushButton(tr("Построить таблицу"), this);
    BuildTableBtn->setObjectName("BuildTableBtn");
    StopBtn = new QPushButton(tr("Стоп"), this);
    StopBtn->setObjectName("StopBtn");
    StopBtn->setEnabled(false);
    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setRange(0, 100);
    Progress->setValue(0);
    RunBox->addWidget(BuildTableBtn);
    RunBox->addWidget(StopBtn);
    RunBox->addWidget(Progress);
    Pick->addLayout(RunBox);
    Column->addLayout(Pick);

    auto* FormulaRow = new QHBoxLayout;
    FormulaRow->addWidget(new QLabel(tr("Формула:"), this));
    FormulaEdit = new QLineEdit(this);
    FormulaEdit->setObjectName("FormulaEdit");
    FormulaEdit->setPlaceholderText("S = A'B + AB'; C = AB");
    FormulaRow->addWidget(FormulaEdit, 1);
    FromFormulaBtn = new QPushButton(tr("Таблица по формуле"), this);
    FromFormulaBtn->setObjectName("FromFormulaBtn");
    FormulaRow->addWidget(FromFormulaBtn);
    Column->addLayout(FormulaRow);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName("StatusLabel");
    StatusLabel->setWordWrap(true);
    Column->addWidget(StatusLabel);

    auto* Split = new QSplitter(this);
    auto* Left = new QWidget(Split);
    auto* LeftColumn = new QVBoxLayout(Left);
    LeftColumn->setContentsMargins(0, 0, 0, 0);
    EditCheck = new QCheckBox(tr("Правка вручную (щелчок по выходу: 0 → 1 → x)"), Left);
    EditCheck->setObjectName("EditCheck");
    LeftColumn->addWidget(EditCheck);
    Grid = new QTableView(Left);
    Grid->setObjectName("Grid");
    Model = new TTruthTableModel(this);
    Model->Table = &FTable;
    Model->OnEdit = [this](size_t O, size_t R, uint8_t V) { EditCell(O, R, V); };
    Grid->setModel(Model);
    Grid->horizontalHeader()->setDefaultSectionSize(44);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    LeftColumn->addWidget(Grid, 1);
    Tabs = new QTabWidget(Split);
    Tabs->setObjectName("Tabs");
    FormulasText = new QPlainTextEdit(Tabs);
    FormulasText->setObjectName("FormulasText");
    FormulasText->setReadOnly(true);
    Tabs->addTab(FormulasText, tr("Формулы"));
    auto* MapPage = new QWidget(Tabs);
    auto* MapColumn = new QVBoxLayout(MapPage);
    auto* MapRow = new QHBoxLayout;
    MapOutputBox = new QComboBox(MapPage);
    MapOutputBox->setObjectName("MapOutputBox");
    MapFormBox = new QComboBox(MapPage);
    MapFormBox->setObjectName("MapFormBox");
    MapFormBox->addItems({tr("Сумма произведений (группы единиц)"), tr("Произведение сумм (группы нулей)")});
    MapRow->addWidget(new QLabel(tr("Выход:"), MapPage));
    MapRow->addWidget(MapOutputBox, 1);
    MapRow->addWidget(MapFormBox, 2);
    MapColumn->addLayout(MapRow);
    MapView = new TKarnaughView(MapPage);
    MapColumn->addWidget(MapView, 1);
    Tabs->addTab(MapPage, tr("Карта Карно"));
    StepsText = new QPlainTextEdit(Tabs);
    StepsText->setObjectName("StepsText");
    StepsText->setReadOnly(true);
    Tabs->addTab(StepsText, tr("Шаги"));
    Split->addWidget(Left);
    Split->addWidget(Tabs);
    Split->setStretchFactor(0, 2);
    Split->setStretchFactor(1, 3);
    Column->addWidget(Split, 1);

    auto* Buttons = new QHBoxLayout;
    const auto Button = [&](const char* Name, const QString& Caption) {
        auto* B = new QPushButton(Caption, this);
        B->setObjectName(Name);
        Buttons->addWidget(B);
        return B;
    };
    LoadCsvBtn = Button("LoadCsvBtn", tr("Загрузить CSV…"));
    SaveCsvBtn = Button("SaveCsvBtn", tr("Сохранить CSV…"));
    CopyBtn = Button("CopyBtn", tr("Копировать"));
    Buttons->addStretch(1);
    GatesBox = new QComboBox(this);
    GatesBox->setObjectName("GatesBox");
    GatesBox->addItems({tr("И, ИЛИ, НЕ"), tr("Только И-НЕ"), tr("Только ИЛИ-НЕ")});
    Buttons->addWidget(GatesBox);
    NewSchemeCheck = new QCheckBox(tr("в новую схему"), this);
    NewSchemeCheck->setObjectName("NewSchemeCheck");
    Buttons->addWidget(NewSchemeCheck);
    BuildCircuitBtn = Button("BuildCircuitBtn", tr("Построить схему"));
    CloseBtn = Button("CloseBtn", tr("Закрыть"));
    Column->addLayout(Buttons);

    const auto Report = [this](const QString& R) {
        if (R != "Ok") StatusLabel->setText(R);
    };
    connect(BuildTableBtn, &QPushButton::clicked, this, [=, this] { Report(BuildTable()); });
    connect(StopBtn, &QPushButton::clicked, this, [this] { FStop = true; });
    connect(FromFormulaBtn, &QPushButton::clicked, this, [this] { TableFromFormula(); });
    connect(FormulaEdit, &QLineEdit::returnPressed, this, [this] { TableFromFormula(); });
    connect(EditCheck, &QCheckBox::toggled, this, [this](bool On) {
        Model->Editable = On;
        Model->Reset();
    });
    connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& I) {
        const int N = static_cast<int>(FTable.Inputs.size());
        if (!Model->Editable || I.column() < N) return;
        const uint8_t V =
            FTable.Outputs[static_cast<size_t>(I.column() - N)].Values[static_cast<size_t>(I.row())];
        EditCell(static_cast<size_t>(I.column() - N), static_cast<size_t>(I.row()),
                 static_cast<uint8_t>((V + 1) % 3));
    });
    MapView->OnCellClicked = [this](uint32_t Row) {
        const int O = MapOutputBox->currentIndex();
        if (!Model->Editable || O < 0) return;
        const uint8_t V = FTable.Outputs[static_cast<size_t>(O)].Values[Row];
        EditCell(static_cast<size_t>(O), Row, static_cast<uint8_t>((V + 1) % 3));
    };
    connect(MapOutputBox, &QComboBox::currentIndexChanged, this, [this] { ShowMap(); });
    connect(MapFormBox, &QComboBox::currentIndexChanged, this, [this] { ShowMap(); });
    connect(LoadCsvBtn, &QPushButton::clicked, this, [=, this] {
        const QString F = ChooseOpenFile ? ChooseOpenFile() : QString();
        if (!F.isEmpty()) Report(LoadCsv(F));
    });
    connect(SaveCsvBtn, &QPushButton::clicked, this, [=, this] {
        const QString F = ChooseSaveFile ? ChooseSaveFile() : QString();
        if (!F.isEmpty()) Report(SaveCsv(F));
    });
    connect(CopyBtn, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(Q(TableToText(FTable)) + "\n" + FormulasText->toPlainText());
    });
    connect(BuildCircuitBtn, &QPushButton::clicked, this, [=, this] { Report(BuildCircuit()); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    ChooseOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("Таблица истинности"), QString(),
                                            tr("Таблица (*.csv);;Все файлы (*)"));
    };
    ChooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, tr("Таблица истинности"), QString(), tr("Таблица (*.csv)"));
    };
    // Return in the formula field reads the formula; no button is the dialog's default.
    for (QPushButton* B : findChildren<QPushButton*>())
        B->setAutoDefault(false);
    SetTable(TTruthTable());
}

// The views outlive the table while the dialog's base hides them.
TTruthTableForm::~TTruthTableForm() {
    Model->Table = nullptr;
    MapView->Show(nullptr, 0, nullptr);
}

void TTruthTableForm::closeEvent(QCloseEvent* E) {
    FStop = true;
    QDialog::closeEvent(E);
}

void TTruthTableForm::reject() {
    FStop = true;
    QDialog::reject();
}

void TTruthTableForm::FillPickers() {
    InputsList->clear();
    OutputsList->clear();
    const TTableCandidates C = FindTableCandidates();
    const auto Fill = [](QListWidget* L, const std::vector<int32_t>& Items) {
        for (int32_t I : Items) {
            TItem* E = ItemAt(I);
            auto* W = new QListWidgetItem(Q(E->ItemName), L);
            W->setData(Qt::UserRole, I);
            W->setFlags(W->flags() | Qt::ItemIsUserCheckable);
            W->setCheckState(Qt::Checked);
        }
    };
    Fill(InputsList, C.Inputs);
    Fill(OutputsList, C.Outputs);
    StatusLabel->setText(
        C.Inputs.empty() || C.Outputs.empty()
            ? tr("В схеме нет именованных входов или выходов: таблицу можно задать формулой или вручную")
            : tr("Отметьте входы и выходы и нажмите «Построить таблицу»"));
}

QString TTruthTableForm::BuildTable() {
    if (FRunning) return "Ok";
    if (Mode == Simulate) return tr("Сначала нужно остановить эмуляцию");
    std::vector<int32_t> In, Out;
    const auto Ticked = [](QListWidget* L, std::vector<int32_t>& Items) {
        for (int I = 0; I < L->count(); ++I)
            if (L->item(I)->checkState() == Qt::Checked)
                Items.push_back(L->item(I)->data(Qt::UserRole).toInt());
    };
    Ticked(InputsList, In);
    Ticked(OutputsList, Out);
    if (In.empty()) return tr("Не выбран ни один вход");
    if (Out.empty()) return tr("Не выбран ни один выход");
    if (InputBitsOf(In) > 16)
        return tr("Слишком много входов: ") + QString::number(InputBitsOf(In)) +
               tr(" (в редакторе не больше 16; больше — в kelvo-cli table)");
    // The scheme is the editor's own: the window stays live through event processing between
    // chunks of rows, and the main window refuses input meanwhile.
    FRunning = true;
    FStop = false;
    // Only Стоп and closing while the rows run: nothing else may change the table meanwhile.
    const QList<QWidget*> Locked{BuildTableBtn, BuildCircuitBtn, FromFormulaBtn, FormulaEdit,
                                 LoadCsvBtn,    EditCheck,       InputsList,     OutputsList};
    for (QWidget* W : Locked)
        W->setEnabled(false);
    StopBtn->setEnabled(true);
    Progress->setValue(0);
    StatusLabel->setText(tr("Строится таблица…"));
    if (SetMainBusy) SetMainBusy(true);
    TTabulateOptions O;
    O.Progress = [this](uint64_t Done, uint64_t Total) {
        Progress->setValue(Total ? static_cast<int>(Done * 100 / Total) : 0);
        QApplication::processEvents();
        return !FStop;
    };
    TTruthTable T;
    const std::string R = TabulateScheme(In, Out, O, T);
    if (SetMainBusy) SetMainBusy(false);
    FRunning = false;
    for (QWidget* W : Locked)
        W->setEnabled(true);
    StopBtn->setEnabled(false);
    Progress->setValue(R == "Ok" ? 100 : 0);
    if (OnSchemeChanged) OnSchemeChanged();
    if (R != "Ok") return Q(R);
    SetTable(std::move(T));
    return "Ok";
}

void TTruthTableForm::SetTable(TTruthTable T) {
    FTable = std::move(T);
    MapOutputBox->blockSignals(true);
    const int Was = MapOutputBox->currentIndex();
    MapOutputBox->clear();
    for (const TBoolFunction& F : FTable.Outputs)
        MapOutputBox->addItem(Q(F.Name));
    MapOutputBox->setCurrentIndex(Was >= 0 && Was < MapOutputBox->count() ? Was : 0);
    MapOutputBox->blockSignals(false);
    Recompute();
    Model->Reset();
    const std::string W = TableWarnings(FTable);
    if (!FTable.Outputs.empty())
        StatusLabel->setText(W.empty() ? tr("Входов: ") + QString::number(FTable.Inputs.size()) +
                                             tr(", строк: ") + QString::number(FTable.Rows())
                                       : Q(W));
}

void TTruthTableForm::Recompute() {
    FSop.clear();
    FPos.clear();
    QString Formulas, Steps;
    if (const std::string W = TableWarnings(FTable); !W.empty()) Formulas += Q(W) + "\n\n";
    for (const TBoolFunction& F : FTable.Outputs) {
        FSop.push_back(MinimiseSop(F.Values, FTable.Inputs));
        FPos.push_back(MinimisePos(F.Values, FTable.Inputs));
        for (const TMinimalForm* M : {&FSop.back(), &FPos.back()}) {
            Formulas += Q(FormText(F.Name, *M, FTable.Inputs, true)) + "\n    " +
                        Q(FormText(F.Name, *M, FTable.Inputs, false)) + "\n";
            Steps += Q(F.Name) +
                     (M->Kind == fkSop ? tr(" — сумма произведений:\n") : tr(" — произведение сумм:\n"));
            for (const std::string& S : M->Steps)
                Steps += "  " + Q(S) + "\n";
            Steps += tr("  Итог: ") + Q(FormText(F.Name, *M, FTable.Inputs, true)) + "\n\n";
        }
        Formulas += "\n";
    }
    FormulasText->setPlainText(Formulas);
    StepsText->setPlainText(Steps);
    ShowMap();
}

void TTruthTableForm::ShowMap() {
    const int O = MapOutputBox->currentIndex();
    if (O < 0 || static_cast<size_t>(O) >= FTable.Outputs.size()) return MapView->Show(nullptr, 0, nullptr);
    const std::vector<TMinimalForm>& Forms = MapFormBox->currentIndex() == 1 ? FPos : FSop;
    MapView->Show(&FTable, static_cast<size_t>(O), &Forms[static_cast<size_t>(O)]);
}

void TTruthTableForm::EditCell(size_t Output, size_t Row, uint8_t Value) {
    if (Output >= FTable.Outputs.size() || Row >= FTable.Rows()) return;
    FTable.Outputs[Output].Values[Row] = Value;
    // A value given by hand is no longer the scheme's.
    if (!FTable.RowStates.empty()) FTable.RowStates[Row] = rsOk;
    FTable.Elements.clear();
    Recompute();
    const int C = static_cast<int>(FTable.Inputs.size() + Output), R = static_cast<int>(Row);
    emit Model->dataChanged(Model->index(R, C), Model->index(R, C));
    StatusLabel->setText(tr("Таблица изменена вручную"));
}

QString TTruthTableForm::TableFromFormula() {
    TTruthTable T;
    TFormulaError E;
    const std::string Text = FormulaEdit->text().toStdString();
    if (ParseFormulas(Text, FTable.Inputs, T, E) != "Ok") {
        StatusLabel->setText(tr("Ошибка в формуле, ") + Q(E.Message));
        // The cursor at the place of the error.
        FormulaEdit->setFocus();
        FormulaEdit->setCursorPosition(std::max(0, E.Position - 1));
        return StatusLabel->text();
    }
    SetTable(std::move(T));
    return "Ok";
}

QString TTruthTableForm::LoadCsv(const QString& File) {
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly)) return tr("Не удалось открыть файл ") + File;
    TTruthTable T;
    const std::string R = TableFromCsv(F.readAll().toStdString(), "", T);
    if (R != "Ok") return File + ": " + Q(R);
    SetTable(std::move(T));
    return "Ok";
}

QString TTruthTableForm::SaveCsv(const QString& File) {
    if (FTable.Outputs.empty()) return tr("Нет таблицы");
    const std::string Text = TableToCsv(FTable);
    const std::string R = WriteFileAtomically(File.toStdString(), tr("Не удалось записать ").toStdString(),
                                              [&](std::ostream& S) { S << Text; });
    if (R != "Ok") return Q(R);
    StatusLabel->setText(tr("Таблица сохранена: ") + File);
    return "Ok";
}

QString TTruthTableForm::BuildCircuit() {
    if (FRunning) return "Ok";
    if (Mode == Simulate) return tr("Сначала нужно остановить эмуляцию");
    if (FTable.Outputs.empty()) return tr("Нет таблицы");
    if (NewSchemeCheck->isChecked() && !Scheme.empty()) {
        if (!NewScheme || !NewScheme() || !Scheme.empty()) return "Ok";
    }
    // Names the scheme already has: the new sources and lamps would share them.
    QStringList Taken;
    std::vector<std::string> Names = FTable.Inputs;
    for (const TBoolFunction& F : FTable.Outputs)
        Names.push_back(F.Name);
    for (const std::string& N : Names)
        for (const auto& E : Scheme)
            if (E && E->ItemName == N) {
                Taken << Q(N);
                break;
            }
    TCanvas& C = Canvas();
    // Below what the scheme holds.
    const double Y = Scheme.empty() ? 40 : BottomPoint(C) + 60;
    const TGateSet G = static_cast<TGateSet>(GatesBox->currentIndex());
    CommandStack.Begin();
    TSynthesisResult R;
    const std::string E = SynthesiseCircuit(C, FTable, G, 20, Y, R);
    if (E != "Ok") {
        CommandStack.Cancel();
        return Q(E);
    }
    CommandStack.Commit(tr("Построить схему").toStdString());
    if (OnSchemeChanged) OnSchemeChanged();
    QString Status = tr("Построена схема: элементов ") + QString::number(R.Last - R.First + 1) +
                     tr(", вентилей ") + QString::number(R.Gates);
    if (!Taken.isEmpty())
        Status += tr(". В схеме уже были элементы с именами ") + Taken.join(", ") +
                  tr(": проверка по таблице не различит их с новыми");
    StatusLabel->setText(Status);
    return "Ok";
}

} // namespace kelvo
