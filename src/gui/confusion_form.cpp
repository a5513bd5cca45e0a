// SPDX-License-Identifier: GPL-3.0-or-later
#include "confusion_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/records/record_text.h"
#include "core/training/training.h"

namespace kelvo {

namespace {
QString Percent(double V) {
    return V < 0 ? QStringLiteral("—") : QString::number(V, 'f', 1) + " %";
}
} // namespace

// ---- the picture of a row -----------------------------------------------------------------

TInputsPicture::TInputsPicture(std::vector<double> Inputs, double Largest, QWidget* Parent)
    : QWidget(Parent), FInputs(std::move(Inputs)), FLargest(Largest) {
    setObjectName("InputsPicture");
    setMinimumSize(160, 160);
}

int TInputsPicture::SideOf(size_t Inputs) {
    const auto S = static_cast<int>(std::lround(std::sqrt(static_cast<double>(Inputs))));
    return S >= 2 && static_cast<size_t>(S) * static_cast<size_t>(S) == Inputs ? S : 0;
}

void TInputsPicture::paintEvent(QPaintEvent*) {
    QPainter P(this);
    const int S = SideOf(FInputs.size());
    if (S == 0) return;
    const int Cell = std::max(1, std::min(width(), height()) / S);
    for (int Y = 0; Y < S; ++Y)
        for (int X = 0; X < S; ++X) {
            const double V =
                FLargest > 0 ? std::clamp(FInputs[static_cast<size_t>(Y * S + X)] / FLargest, 0.0, 1.0) : 0;
            const int G = static_cast<int>(std::lround(255 * (1 - V)));
            P.fillRect(X * Cell, Y * Cell, Cell, Cell, QColor(G, G, G));
        }
    P.setPen(Qt::gray);
    P.drawRect(0, 0, S * Cell - 1, S * Cell - 1);
}

// ---- the window ---------------------------------------------------------------------------

TConfusionForm::TConfusionForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("ConfusionForm");
    setWindowTitle(tr("Матрица ошибок"));
    setModal(false);
    auto* Main = new QVBoxLayout(this);
    auto* Top = new QHBoxLayout;
    Top->addWidget(new QLabel(tr("Строки"), this));
    RowsBox = new QComboBox(this);
    RowsBox->setObjectName("RowsBox");
    RowsBox->addItems({tr("тестовые"), tr("обучающие")});
    RowsBox->setToolTip(tr("По каким строкам данных считать матрицу"));
    Top->addWidget(RowsBox);
    Top->addStretch(1);
    Main->addLayout(Top);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setWordWrap(true);
    Main->addWidget(MessageLabel);
    auto* Axes = new QLabel(tr("По строкам — ожидаемый класс, по столбцам — класс, данный сетью"), this);
    Main->addWidget(Axes);
    ConfusionGrid = new QTableWidget(this);
    ConfusionGrid->setObjectName("ConfusionGrid");
    ConfusionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ConfusionGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Main->addWidget(ConfusionGrid, 2);
    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName("SummaryLabel");
    Main->addWidget(SummaryLabel);
    Main->addWidget(new QLabel(tr("Неверно распознанные строки (двойной щелчок показывает входы)"), this));
    MisclassifiedList = new QListWidget(this);
    MisclassifiedList->setObjectName("MisclassifiedList");
    Main->addWidget(MisclassifiedList, 1);
    ShowRowBtn = new QPushButton(tr("Показать входы"), this);
    ShowRowBtn->setObjectName("ShowRowBtn");
    Main->addWidget(ShowRowBtn, 0, Qt::AlignLeft);
    connect(RowsBox, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
    connect(MisclassifiedList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* I) { OpenRow(MisclassifiedList->row(I)); });
    connect(ShowRowBtn, &QPushButton::clicked, this, [this] { OpenRow(MisclassifiedList->currentRow()); });
    resize(560, 560);
}

void TConfusionForm::ShowNet(const TNetValues& V, const TTrainingDataset& D, int32_t TrainingCount) {
    Net = V;
    Data = D;
    Rows = std::clamp<int32_t>(TrainingCount, 0, static_cast<int32_t>(D.size()));
    Recompute();
}

void TConfusionForm::Recompute() {
    const bool Test = RowsBox->currentIndex() == 0;
    const size_t From = Test ? static_cast<size_t>(Rows) : 0,
                 To = Test ? Data.size() : static_cast<size_t>(Rows);
    const std::string R = ComputeConfusion(Net, Data, From, To, Confusion);
    ConfusionGrid->clear();
    MisclassifiedList->clear();
    const bool Ok = R == "Ok";
    MessageLabel->setText(Ok ? (Confusion.Rows == 0 ? tr("Нет строк этого вида") : QString())
                             : QString::fromStdString(R));
    MessageLabel->setVisible(!MessageLabel->text().isEmpty());
    if (!Ok) {
        ConfusionGrid->setRowCount(0), ConfusionGrid->setColumnCount(0);
        SummaryLabel->clear();
        return;
    }
    const int N = static_cast<int>(Confusion.Classes.size());
    ConfusionGrid->setRowCount(N);
    ConfusionGrid->setColumnCount(N + 1);
    QStringList Names;
    for (const std::string& C : Confusion.Classes)
        Names << QString::fromStdString(C);
    ConfusionGrid->setVerticalHeaderLabels(Names);
    Names << tr("Точность");
    ConfusionGrid->setHorizontalHeaderLabels(Names);
    for (int E = 0; E < N; ++E) {
        for (int P = 0; P < N; ++P) {
            const int64_t V = Confusion.At(static_cast<size_t>(E), static_cast<size_t>(P));
            auto* I = new QTableWidgetItem(QString::number(V));
            I->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (E == P && V > 0) I->setBackground(QColor(204, 227, 240));
            if (E != P && V > 0) I->setBackground(QColor(250, 226, 179));
            ConfusionGrid->setItem(E, P, I);
        }
        auto* A = new QTableWidgetItem(Percent(Confusion.ClassAccuracy(static_cast<size_t>(E))));
        A->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ConfusionGrid->setItem(E, N, A);
    }
    SummaryLabel->setText(tr("Верно: %1 из %2 (%3)")
                              .arg(Confusion.Correct)
                              .arg(Confusion.Rows)
                              .arg(Percent(Confusion.Rows ? 100.0 * static_cast<double>(Confusion.Correct) /
                                                                static_cast<double>(Confusion.Rows)
                                                          : -1)));
    for (size_t K = 0; K < Confusion.Misclassified.size(); ++K) {
        const int32_t Row = Confusion.Misclassified[K];
        std::vector<double> Y(Data.OutputsCount());
        for (size_t J = 0; J < Y.size(); ++J)
            Y[J] = Data.Output(static_cast<size_t>(Row), J);
        MisclassifiedList->addItem(
            tr("Строка %1: ожидается %2, сеть: %3")
                .arg(Row + 1)
                .arg(QString::fromStdString(Confusion.Classes[ClassOf(Y.data(), Y.size())]))
                .arg(QString::fromStdString(
                    Confusion.Classes[static_cast<size_t>(Confusion.MisclassifiedAs[K])])));
    }
    ShowRowBtn->setEnabled(MisclassifiedList->count() > 0);
    if (MisclassifiedList->count() > 0) MisclassifiedList->setCurrentRow(0);
}

void TConfusionForm::OpenRow(int N) {
    if (N < 0 || static_cast<size_t>(N) >= Confusion.Misclassified.size()) return;
    const auto Row = static_cast<size_t>(Confusion.Misclassified[static_cast<size_t>(N)]);
    std::vector<double> In(Data.InputsCount());
    double Largest = 0;
    for (size_t R = 0; R < Data.size(); ++R)
        for (size_t I = 0; I < In.size(); ++I)
            Largest = std::max(Largest, Data.Input(R, I));
    for (size_t I = 0; I < In.size(); ++I)
        In[I] = Data.Input(Row, I);
    QDialog D(this);
    D.setObjectName("RowInputsForm");
    D.setWindowTitle(tr("Строка %1").arg(Row + 1));
    auto* L = new QVBoxLayout(&D);
    L->addWidget(new QLabel(MisclassifiedList->item(N)->text(), &D));
    if (TInputsPicture::SideOf(In.size()) > 0) L->addWidget(new TInputsPicture(In, Largest, &D), 1);
    QStringList Values;
    for (double V : In)
        Values << QString::fromStdString(FloatToStr(V));
    auto* Text = new QLabel(tr("Входы: ") + Values.join(", "), &D);
    Text->setObjectName("InputsText");
    Text->setWordWrap(true);
    L->addWidget(Text);
    auto* Close = new QPushButton(tr("Закрыть"), &D);
    connect(Close, &QPushButton::clicked, &D, &QDialog::reject);
    L->addWidget(Close, 0, Qt::AlignRight);
    D.resize(320, 360);
    D.exec();
}

} // namespace kelvo
