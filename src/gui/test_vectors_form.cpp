// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_vectors_form.h"
#include "gui/file_names.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/simulation/test_vectors.h"
#include "gui/error_message.h"

namespace kelvo {

namespace {
const QColor FailColour(255, 205, 205);
const QColor PassColour(215, 245, 215);
} // namespace

TTestVectorsForm::TTestVectorsForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("TestVectorsForm");
    setWindowTitle(tr("Проверка по таблице"));
    resize(640, 400);
    auto* Column = new QVBoxLayout(this);
    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName("SummaryLabel");
    SummaryLabel->setWordWrap(true);
    Column->addWidget(SummaryLabel);
    ResultGrid = new QTableWidget(this);
    ResultGrid->setObjectName("ResultGrid");
    ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultGrid->verticalHeader()->setVisible(false);
    Column->addWidget(ResultGrid, 1);
    auto* Buttons = new QHBoxLayout;
    OpenBtn = new QPushButton(tr("Открыть таблицу…"), this);
    OpenBtn->setObjectName("OpenBtn");
    AgainBtn = new QPushButton(tr("Проверить снова"), this);
    AgainBtn->setObjectName("AgainBtn");
    AgainBtn->setEnabled(false);
    CloseBtn = new QPushButton(tr("Закрыть"), this);
    CloseBtn->setObjectName("CloseBtn");
    Buttons->addWidget(OpenBtn);
    Buttons->addWidget(AgainBtn);
    Buttons->addStretch(1);
    Buttons->addWidget(CloseBtn);
    Column->addLayout(Buttons);
    connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenTable(); });
    connect(AgainBtn, &QPushButton::clicked, this, [this] {
        const QString R = FFromText ? RunText(FText, windowTitle()) : RunFile(FFile);
        if (R != "Ok") ShowError(R, emModal, emNoStopTimers);
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("Таблица проверки"), QString(),
                                            tr("Таблица проверки (*.csv);;Все файлы (*)"));
    };
}

void TTestVectorsForm::OpenTable() {
    const QString File = ChooseFile ? ChooseFile() : QString();
    if (File.isEmpty()) return;
    const QString R = RunFile(File);
    if (R != "Ok") ShowError(R, emModal, emNoStopTimers);
}

QString TTestVectorsForm::RunFile(const QString& File) {
    TVectorTable Table;
    const std::string R = ReadVectorFile(NameFromQt(File), Table);
    if (R == "Ok") {
        FFile = File;
        FFromText = false;
        setWindowTitle(tr("Проверка по таблице"));
    }
    return RunTable(Table, R);
}

QString TTestVectorsForm::RunText(const std::string& Text, const QString& Title) {
    TVectorTable Table;
    const std::string R = ParseVectorTable(Text, Table);
    if (R == "Ok") {
        FText = Text;
        FFromText = true;
        setWindowTitle(Title);
    }
    return RunTable(Table, R);
}

QString TTestVectorsForm::RunTable(TVectorTable& Table, std::string R) {
    ResultGrid->clear();
    ResultGrid->setRowCount(0);
    ResultGrid->setColumnCount(0);
    if (R == "Ok") R = BindVectorTable(Table);
    if (R != "Ok") {
        SummaryLabel->setText(QString::fromStdString(R));
        return QString::fromStdString(R);
    }
    AgainBtn->setEnabled(true);
    // Rows with many passes take time: a progress window that can stop the run.
    QProgressDialog Progress(tr("Проверка по таблице…"), tr("Прервать"), 0,
                             static_cast<int>(Table.Rows.size()), this);
    Progress.setWindowModality(Qt::WindowModal);
    Progress.setMinimumDuration(500);
    TVectorOptions Options;
    Options.Progress = [&](size_t Done, size_t) {
        Progress.setValue(static_cast<int>(Done));
        return !Progress.wasCanceled();
    };
    const TVectorReport Report = RunVectorTable(Table, Options);
    Progress.reset();
    if (OnRun) OnRun();

    // The row's inputs first, so that a failed row shows the combination that failed.
    QStringList Headers{tr("Строка"), tr("Проходов"), tr("Итог")};
    for (const TVectorColumn& C : Table.Columns)
        if (C.Kind == vcInput) Headers << QString::fromStdString(C.Name);
    const auto FirstOutput = static_cast<int>(Headers.size());
    for (const TVectorColumn& C : Table.Columns)
        if (C.Kind == vcOutput) Headers << QString::fromStdString(C.Name);
    ResultGrid->setColumnCount(static_cast<int>(Headers.size()));
    ResultGrid->setHorizontalHeaderLabels(Headers);
    for (int Col = 3; Col < static_cast<int>(Headers.size()); ++Col)
        ResultGrid->horizontalHeaderItem(Col)->setToolTip(Col < FirstOutput ? tr("вход") : tr("выход"));
    ResultGrid->setRowCount(static_cast<int>(Report.Rows.size()));
    for (int Row = 0; Row < static_cast<int>(Report.Rows.size()); ++Row) {
        const TVectorRowResult& Result = Report.Rows[static_cast<size_t>(Row)];
        const bool Ok = Result.Passed();
        auto Put = [&](int Col, const QString& Text, bool Good) {
            auto* Item = new QTableWidgetItem(Text);
            Item->setBackground(Good ? PassColour : FailColour);
            ResultGrid->setItem(Row, Col, Item);
        };
        Put(0, QString::number(Result.Line), Ok);
        Put(1, QString::number(Result.Passes), Result.Settled);
        Put(2, Ok ? tr("верно") : (Result.Settled ? tr("ошибка") : tr("не установилось")), Ok);
        int Col = 3;
        const std::vector<std::string>* Cells =
            static_cast<size_t>(Row) < Table.Rows.size() ? &Table.Rows[static_cast<size_t>(Row)] : nullptr;
        for (size_t K = 0; K < Table.Columns.size(); ++K) {
            if (Table.Columns[K].Kind != vcInput) continue;
            auto* Item =
                new QTableWidgetItem(Cells && K < Cells->size() ? QString::fromStdString((*Cells)[K]) : "");
            ResultGrid->setItem(Row, Col++, Item); // an input is neither right nor wrong
        }
        for (size_t K = 0; K < Table.Columns.size(); ++K) {
            if (Table.Columns[K].Kind != vcOutput) continue;
            const std::string& Name = Table.Columns[K].Name;
            QString Text = "x";
            bool Good = true;
            for (const TVectorCheck& C : Result.Checks)
                if (C.Column == Name) {
                    Good = C.Ok;
                    Text =
                        C.Ok ? QString::fromStdString(C.Actual)
                             : tr("ожидалось %1, получено %2")
                                   .arg(QString::fromStdString(C.Expected), QString::fromStdString(C.Actual));
                }
            Put(Col++, Text, Good);
        }
    }
    ResultGrid->resizeColumnsToContents();
    QString Summary = QString::fromStdString(VectorSummary(Report));
    if (!Report.Error.empty()) Summary += "\n" + QString::fromStdString(Report.Error);
    SummaryLabel->setText(Summary);
    return "Ok";
}

} // namespace kelvo
