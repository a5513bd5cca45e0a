// SPDX-License-Identifier: GPL-3.0-or-later
#include "neural_net_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/records/record_text.h"
#include "core/seams/dialogs.h"

namespace kelvo {

namespace {
// A grid that grows by a row when the user moves down from its last row, as a string grid does.
class TConfigurationGrid : public QTableWidget {
  public:
    using QTableWidget::QTableWidget;

  protected:
    void keyPressEvent(QKeyEvent* E) override {
        if (E->key() == Qt::Key_Down && currentRow() == rowCount() - 1) {
            insertRow(rowCount());
            setCurrentCell(rowCount() - 1, 1);
            return;
        }
        QTableWidget::keyPressEvent(E);
    }
};
} // namespace

TNeuralNetForm::TNeuralNetForm(QWidget* Parent) : TElementForm(tr("Нейросеть"), Parent) {
    resize(294, 240);
    auto* Fields = new QVBoxLayout;
    Label2 = AddNameField(Fields, "Label2");
    ConfigurationGrid = new TConfigurationGrid(0, 2, this);
    ConfigurationGrid->setObjectName("ConfigurationGrid");
    ConfigurationGrid->setHorizontalHeaderLabels({tr("Слой"), tr("Нейронов")});
    ConfigurationGrid->verticalHeader()->hide();
    ConfigurationGrid->setShowGrid(true);
    ConfigurationGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    ConfigurationGrid->setMinimumSize(171, 100);
    // Both columns share the width left beside the scroll bar, so the count is never under it.
    ConfigurationGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Fields->addWidget(ConfigurationGrid);
    connect(ConfigurationGrid->model(), &QAbstractItemModel::rowsInserted, this, [this] { NumberRows(); });
    QVBoxLayout* Buttons = ButtonColumn(OkBtn, CancelBtn);
    auto* L = new QHBoxLayout(this);
    L->addLayout(Fields);
    L->addLayout(Buttons);
}

void TNeuralNetForm::NumberRows() {
    for (int R = 0; R < ConfigurationGrid->rowCount(); ++R) {
        auto* Cell = ConfigurationGrid->item(R, 0);
        if (!Cell) {
            Cell = new QTableWidgetItem;
            ConfigurationGrid->setItem(R, 0, Cell);
        }
        Cell->setText(QString::number(R + 1));
        Cell->setTextAlignment(Qt::AlignCenter);
        Cell->setFlags(Cell->flags() & ~Qt::ItemIsEditable);
    }
}

bool TNeuralNetForm::Execute(int32_t ItemNum) {
    TNeuralNet* N = Open<TNeuralNet>(ItemNum);
    if (!N) return false;
    const int Rows = std::max(static_cast<int>(N->NeuronsLayers.size()), MinNetLayers);
    ConfigurationGrid->setRowCount(0);
    ConfigurationGrid->setRowCount(Rows);
    for (size_t I = 0; I < N->NeuronsLayers.size(); ++I)
        ConfigurationGrid->setItem(static_cast<int>(I), 1,
                                   new QTableWidgetItem(QString::number(N->NeuronsLayers[I].size())));
    NumberRows();
    NameEdit->setText(QString::fromStdString(N->ItemName));
    return exec() == QDialog::Accepted;
}

void TNeuralNetForm::OkBtnClick() {
    TNeuralNetConfiguration Config;
    for (int R = 0; R < ConfigurationGrid->rowCount(); ++R) {
        const QTableWidgetItem* Cell = ConfigurationGrid->item(R, 1);
        const QString Text = Cell ? Cell->text() : QString();
        int32_t V = 0;
        if (!TryStrToInt(Text.trimmed().toStdString(), V)) {
            ShowError(tr("Неверное значение %1 для слоя %2").arg(Text, QString::number(R + 1)).toStdString());
            return;
        }
        // The net has exactly three layers, and a count below zero means nothing.
        if (V < 0) {
            ShowError(tr("Неверное значение %1 для слоя %2").arg(Text, QString::number(R + 1)).toStdString());
            return;
        }
        Config.push_back(V);
    }
    if (Config.size() != static_cast<size_t>(MinNetLayers)) {
        ShowError(tr("Сеть должна иметь %1 слоя").arg(MinNetLayers).toStdString());

        return;
    }
    if (!NameAccepted()) return;
    TNeuralNet* N = Element<TNeuralNet>();
    if (!N) return reject();
    Configuration = Config;
    WriteName(N);
    accept();
}

} // namespace kelvo
