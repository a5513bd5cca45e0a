// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade_works_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/test_vectors.h"
#include "gui/error_message.h"
#include "gui/file_names.h"
#include "gui/main_window.h"

namespace kelvo {

namespace {

const QColor FailColour(255, 205, 205);
const QColor PassColour(215, 245, 215);

// The report's columns shown, by their names in the report.
const char* const ShownColumns[] = {
    "file",     "loaded", "fixed",  "passed", "rows", "score", "first_failing_line",
    "expected", "actual", "failure"};

QString DefaultGrader() {
    const QString Beside = QCoreApplication::applicationDirPath() + "/kelvo-cli";
    return QFileInfo(Beside).isExecutable() ? Beside : QString("kelvo-cli");
}

} // namespace

TGradeWorksForm::TGradeWorksForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("GradeWorksForm");
    setWindowTitle(tr("Проверка работ"));
    resize(820, 480);
    auto* Column = new QVBoxLayout(this);
    auto* Grid = new QGridLayout;
    const auto Row = [this, Grid](int R, const QString& Label, const char* Name, QLineEdit*& Edit,
                                  QPushButton*& Btn, const char* BtnName) {
        Grid->addWidget(new QLabel(Label, this), R, 0);
        Edit = new QLineEdit(this);
        Edit->setObjectName(Name);
        Grid->addWidget(Edit, R, 1);
        Btn = new QPushButton(tr("Выбрать…"), this);
        Btn->setObjectName(BtnName);
        Grid->addWidget(Btn, R, 2);
    };
    Row(0, tr("Таблица проверки:"), "TableEdit", TableEdit, TableBtn, "TableBtn");
    Row(1, tr("Папка с работами:"), "FolderEdit", FolderEdit, FolderBtn, "FolderBtn");
    Row(2, tr("Задание (необязательно):"), "TaskEdit", TaskEdit, TaskBtn, "TaskBtn");
    Column->addLayout(Grid);
    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setValue(0);
    Column->addWidget(Progress);
    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName("SummaryLabel");
    SummaryLabel->setWordWrap(true);
    Column->addWidget(SummaryLabel);
    ResultGrid = new QTableWidget(this);
    ResultGrid->setObjectName("ResultGrid");
    ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultGrid->verticalHeader()->setVisible(false);
    ResultGrid->setSortingEnabled(false);
    ResultGrid->setToolTip(tr("Двойной щелчок открывает работу на первой неверной строке"));
    Column->addWidget(ResultGrid, 1);
    auto* Buttons = new QHBoxLayout;
    GradeBtn = new QPushButton(tr("Проверить"), this);
    GradeBtn->setObjectName("GradeBtn");
    CloseBtn = new QPushButton(tr("Закрыть"), this);
    CloseBtn->setObjectName("CloseBtn");
    Buttons->addWidget(GradeBtn);
    Buttons->addStretch(1);
    Buttons->addWidget(CloseBtn);
    Column->addLayout(Buttons);

    GraderProgram = DefaultGrader();
    ChooseTable = [this] {
        return QFileDialog::getOpenFileName(this, tr("Таблица проверки"), QString(),
                                            tr("Таблица проверки (*.csv);;Все файлы (*)"));
    };
    ChooseFolder = [this] { return QFileDialog::getExistingDirectory(this, tr("Папка с работами")); };
    ChooseTask = [this] {
        return QFileDialog::getOpenFileName(this, tr("Задание"), QString(), tr("Kelvo Scheme (*.kvo)"));
    };
    const auto Pick = [this](QLineEdit* Edit, const std::function<QString()>* Choose) {
        const QString S = *Choose ? (*Choose)() : QString();
        if (!S.isEmpty()) Edit->setText(S);
    };
    connect(TableBtn, &QPushButton::clicked, this, [=, this] { Pick(TableEdit, &ChooseTable); });
    connect(FolderBtn, &QPushButton::clicked, this, [=, this] { Pick(FolderEdit, &ChooseFolder); });
    connect(TaskBtn, &QPushButton::clicked, this, [=, this] { Pick(TaskEdit, &ChooseTask); });
    connect(GradeBtn, &QPushButton::clicked, this, [this] { StartGrading(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::hide);
    connect(ResultGrid, &QTableWidget::cellDoubleClicked, this, [this](int R, int) {
        if (R < 0 || static_cast<size_t>(R) >= FRows.size() || !OpenWork) return;
        const TRow& Picked = FRows[static_cast<size_t>(ResultGrid->item(R, 0)->data(Qt::UserRole).toInt())];
        OpenWork(Picked.File, TableEdit->text(), Picked.FirstLine);
    });
}

TGradeWorksForm::~TGradeWorksForm() {
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(2000);
    }
    delete FTemp;
}

bool TGradeWorksForm::Running() const {
    return FProcess && FProcess->state() != QProcess::NotRunning;
}

bool TGradeWorksForm::StartGrading() {
    if (Running()) return false;
    const QString Table = TableEdit->text(), Folder = FolderEdit->text(), Task = TaskEdit->text();
    QString Why;
    if (!QFileInfo(Table).isFile())
        Why = tr("Выберите таблицу проверки");
    else if (!QFileInfo(Folder).isDir())
        Why = tr("Выберите папку с работами");
    else if (QDir(Folder).entryList({"*.kvo"}, QDir::Files).isEmpty())
        Why = tr("В папке нет файлов .kvo");
    if (!Why.isEmpty()) {
        SummaryLabel->setText(Why);
        ShowAlert(Why);
        return false;
    }
    delete FTemp;
    FTemp = new QTemporaryDir;
    FTotal = static_cast<int>(QDir(Folder).entryList({"*.kvo"}, QDir::Files).size());
    Progress->setRange(0, FTotal);
    Progress->setValue(0);
    FRows.clear();
    ResultGrid->clear();
    ResultGrid->setRowCount(0);
    FPending.clear();
    QStringList Args{"grade", Table, "--dir", Folder, "--report", FTemp->filePath("grades.csv"), "--quiet"};
    if (!Task.isEmpty()) Args << "--task" << Task;
    if (!FProcess) {
        FProcess = new QProcess(this);
        connect(FProcess, &QProcess::readyReadStandardOutput, this, &TGradeWorksForm::ReadOutput);
        connect(FProcess, &QProcess::finished, this, &TGradeWorksForm::ProcessEnded);
        connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError E) {
            if (E == QProcess::FailedToStart) ProcessEnded();
        });
    }
    GradeBtn->setEnabled(false);
    SummaryLabel->setText(tr("Проверка…"));
    FProcess->start(GraderProgram, Args);
    return true;
}

void TGradeWorksForm::ReadOutput() {
    FPending += QString::fromUtf8(FProcess->readAllStandardOutput());
    static const QRegularExpression Count("^\\[(\\d+)/(\\d+)\\]");
    qsizetype End = 0;
    while ((End = FPending.indexOf('\n')) >= 0) {
        const QString Line = FPending.left(End);
        FPending.remove(0, End + 1);
        const QRegularExpressionMatch M = Count.match(Line);
        if (M.hasMatch()) {
            Progress->setMaximum(M.captured(2).toInt());
            Progress->setValue(M.captured(1).toInt());
        }
    }
}

void TGradeWorksForm::ProcessEnded() {
    if (!FProcess) return;
    ReadOutput();
    GradeBtn->setEnabled(true);
    QFile Report(FTemp ? FTemp->filePath("grades.csv") : QString());
    const bool Ok = FProcess->exitStatus() == QProcess::NormalExit && FProcess->exitCode() == 0 &&
                    Report.open(QIODevice::ReadOnly);
    if (!Ok) {
        const QString Err = QString::fromUtf8(FProcess->readAllStandardError()).trimmed();
        SummaryLabel->setText(tr("Проверка не удалась: ") + (Err.isEmpty() ? FProcess->errorString() : Err));
        emit Finished();
        return;
    }
    Fill(QString::fromUtf8(Report.readAll()));
    emit Finished();
}

namespace {

// Where each shown column lies in the report (-1: absent).
std::vector<int> ShownIndices(const TVectorTable& T) {
    std::vector<int> Index;
    for (const char* Name : ShownColumns) {
        int At = -1;
        for (size_t C = 0; C < T.Columns.size(); ++C)
            if (T.Columns[C].Name == Name) At = static_cast<int>(C);
        Index.push_back(At);
    }
    return Index;
}

TGradeWorksForm::TRow RowOf(const std::vector<std::string>& Cells, const std::vector<int>& Index) {
    TGradeWorksForm::TRow Row;
    for (const int At : Index)
        Row.Cells << (At >= 0 ? QString::fromStdString(Cells[static_cast<size_t>(At)]) : QString());
    Row.File = Row.Cells[0];
    Row.FirstLine = Row.Cells[6].toInt();
    // The report's words, as the window says them.
    const auto Word = [](QString& Cell, const QString& Yes, const QString& No) {
        if (Cell == "yes" || Cell == "ok")
            Cell = Yes;
        else if (Cell == "no")
            Cell = No;
    };
    Word(Row.Cells[1], QCoreApplication::translate("kelvo::TGradeWorksForm", "да"),
         QCoreApplication::translate("kelvo::TGradeWorksForm", "нет"));
    Word(Row.Cells[2], QCoreApplication::translate("kelvo::TGradeWorksForm", "на месте"),
         QCoreApplication::translate("kelvo::TGradeWorksForm", "нет"));
    return Row;
}

void PutRow(QTableWidget& Grid, int R, const TGradeWorksForm::TRow& Row) {
    const bool Good = Row.Cells[5] == "100";
    for (int C = 0; C < Row.Cells.size(); ++C) {
        auto* Item = new QTableWidgetItem(C == 0 ? QFileInfo(Row.File).fileName() : Row.Cells[C]);
        if (C == 5) Item->setData(Qt::DisplayRole, Row.Cells[C].toDouble()); // sorts as a number
        Item->setBackground(Good ? PassColour : FailColour);
        if (C == 0) {
            Item->setData(Qt::UserRole, R);
            Item->setToolTip(Row.File);
        }
        Grid.setItem(R, C, Item);
    }
}

} // namespace

void TGradeWorksForm::Fill(const QString& Report) {
    TVectorTable T;
    if (ParseVectorTable(Report.toStdString(), T) != "Ok") {
        SummaryLabel->setText(tr("Отчёт проверки не читается"));
        return;
    }
    const std::vector<int> Index = ShownIndices(T);
    const QStringList Heads{tr("Работа"),   tr("Загружена"), tr("Закреплённые"),           tr("Пройдено"),
                            tr("Строк"),    tr("Балл"),      tr("Первая неверная строка"), tr("Ожидалось"),
                            tr("Получено"), tr("Причина")};
    ResultGrid->setSortingEnabled(false);
    ResultGrid->setColumnCount(static_cast<int>(Heads.size()));
    ResultGrid->setHorizontalHeaderLabels(Heads);
    ResultGrid->setRowCount(static_cast<int>(T.Rows.size()));
    double Sum = 0;
    for (size_t R = 0; R < T.Rows.size(); ++R) {
        FRows.push_back(RowOf(T.Rows[R], Index));
        Sum += FRows.back().Cells[5].toDouble();
        PutRow(*ResultGrid, static_cast<int>(R), FRows.back());
    }
    ResultGrid->setSortingEnabled(true);
    ResultGrid->resizeColumnsToContents();
    Progress->setValue(Progress->maximum());
    SummaryLabel->setText(
        tr("Проверено работ: ") + QString::number(T.Rows.size()) + tr(", средний балл: ") +
        QString::number(T.Rows.empty() ? 0 : Sum / static_cast<double>(T.Rows.size()), 'f', 1) +
        tr(". Двойной щелчок открывает работу на первой неверной строке."));
}

namespace {

// Sets the inputs of the table's row K after running the rows before it, as the grader did.
std::string ShowRow(TVectorTable& Table, size_t K) {
    if (K > 0) {
        TVectorTable Before = Table;
        Before.Rows.resize(K);
        Before.RowLines.resize(K);
        const TVectorReport R = RunVectorTable(Before, {});
        if (!R.Error.empty()) return R.Error;
    } else {
        StartProcess();
    }
    int32_t Passes = 0;
    {
        TEdit Edit("", TEdit::NoStep);
        for (size_t C = 0; C < Table.Columns.size(); ++C) {
            const TVectorColumn& Col = Table.Columns[C];
            const std::string& Cell = Table.Rows[K][C];
            if (Col.Kind == vcPasses) TryStrToInt(Cell, Passes);
            if (Col.Kind != vcInput || Cell.empty() || Cell == "x") continue;
            if (TItem* E = ItemAt(Col.Item)) {
                Edit.Touch(Col.Item, ekState | ekValues);
                SetVectorInput(*E, Cell);
            }
        }
    }
    const TRowPasses P = RunRowPasses(Passes > 0 ? Passes : 100, Passes <= 0, nullptr, WatchSettling());
    return P.Failed ? "simulation error" : "Ok";
}

} // namespace

void OpenWorkAtRow(TMainForm& Main, const QString& Work, const QString& TableFile, int32_t Line) {
    if (!Main.FileCommands.ConfirmDiscard()) return;
    if (!Main.FileCommands.OpenFile(Work)) return;
    if (Line <= 0) return;
    TVectorTable Table;
    std::string R = ReadVectorFile(NameFromQt(TableFile), Table);
    if (R == "Ok") R = BindVectorTable(Table);
    size_t K = 0;
    while (R == "Ok" && K < Table.RowLines.size() && Table.RowLines[K] != Line)
        ++K;
    if (R == "Ok" && K == Table.RowLines.size()) R = "no row at line " + std::to_string(Line);
    if (R == "Ok") R = ShowRow(Table, K);
    if (R != "Ok") {
        ShowAlert(
            QCoreApplication::translate("kelvo::TGradeWorksForm", "Не удалось установить входы строки: ") +
            QString::fromStdString(R));
        return;
    }
    Main.ShowStatusText(
        QCoreApplication::translate("kelvo::TGradeWorksForm", "Входы как в первой неверной строке: ")
            .toStdString() +
        std::to_string(Line));
    Main.RepaintView();
}

} // namespace kelvo
