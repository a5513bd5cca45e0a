// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/records/record_text.h"
#include "core/seams/canvas.h"
#include "display_form_helpers.h"
#include "gui/main_window.h"
#include "gui/training_form.h"
#include "test_support/modal_driver.h"
#include "test_support/test_window.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

TNullCanvas Canvas;

int32_t BuildNet(const TNeuralNetConfiguration& Config, const std::string& Name = "") {
    const int32_t I = AddItem(std::make_unique<TNeuralNet>());
    auto& Net = static_cast<TNeuralNet&>(*Scheme[I]);
    Net.ItemName = Name;
    Net.Build(Canvas, I, Config);
    return I;
}
TNeuralNet& NetAt(int32_t I) {
    return static_cast<TNeuralNet&>(*Scheme.at(I));
}
TNeuron& NeuronAt(int32_t I) {
    return static_cast<TNeuron&>(*Scheme.at(I));
}

// Output FromOutp of From feeds input ToInp of To directly.
void LinkItems(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    TOutput& Out = Scheme.at(From)->Outputs.at(FromOutp);
    TInput& In = Scheme.at(To)->Inputs.at(ToInp);
    Out.ToItem = To;
    Out.ToInput = ToInp;
    In.FromItem = From;
    In.FromOutput = FromOutp;
}

// The grid's cells as the view shows them.
QModelIndex At(QTableView* G, int Row, int Col) {
    return G->model()->index(Row, Col);
}
QString Text(QTableView* G, int Row, int Col) {
    return At(G, Row, Col).data().toString();
}
QColor Background(QTableView* G, int Row, int Col) {
    return At(G, Row, Col).data(Qt::BackgroundRole).value<QBrush>().color();
}
bool Editable(QTableView* G, int Row, int Col) {
    return G->model()->flags(At(G, Row, Col)) & Qt::ItemIsEditable;
}
int Rows(QTableView* G) {
    return G->model()->rowCount();
}
int Cols(QTableView* G) {
    return G->model()->columnCount();
}

bool IsYellow(QTableView* G, int Row, int Col) {
    return Background(G, Row, Col) == QColor(255, 255, 0);
}

} // namespace

class TrainingFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTrainingForm> F;

    // Opens the window for Net, runs Act in it, then closes it.
    void Open(int32_t Net, std::function<void()> Act) {
        WhenModal([this, Act](QDialog* D) {
            QCOMPARE(D, F.get());
            Act();
            D->reject();
        });
        F->Execute(Net);
    }
    // Types Text into a cell as the user does: start editing, type, Enter.
    void SetCellText(int Row, int Col, const QString& Text) {
        QTableView* G = F->NeuronsGrid;
        G->setCurrentIndex(At(G, Row, Col));
        G->setFocus();
        QTest::keyClick(G, Qt::Key_F2);
        QLineEdit* E = nullptr;
        // Closed editors linger hidden until deleted; the open one is visible.
        for (auto* L : G->viewport()->findChildren<QLineEdit*>())
            if (L->isVisible()) E = L;
        QVERIFY(E);
        E->selectAll();
        QTest::keyClicks(E, Text);
        QTest::keyClick(E, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits through a queued call
    }

  private slots:
    void init() {
        ResetEditor();
        TrainingRows = 10;
        Learn_Rate = 0.25;
        F = std::make_unique<TTrainingForm>();
        std::shared_ptr<std::mt19937_64> Gen = std::make_shared<std::mt19937_64>(7);
        F->Training.Random = [Gen] { return std::uniform_real_distribution<double>(0, 1)(*Gen); };
    }
    void cleanup() {
        F.reset();
        ResetEditor();
    }

    void ControlsCarryTheirCaptionsAndHints() {
        const int32_t Net = BuildNet({2, 3, 1}, "сеть");
        Open(Net, [&] {
            QCOMPARE(F->windowTitle(), QString("Обучение нейросети сеть"));
            QCOMPARE(F->StartBtn->text(), QString("&Старт"));
            QVERIFY(F->StartBtn->isDefault());
            QCOMPARE(F->MiniBatchSizeEdit->toolTip(), QString("Размер минипакета"));
            QCOMPARE(F->findChild<QLabel*>("Label3")->text(), QString("Тестовые строки с"));
            QCOMPARE(F->FirstTestRowNumEdit->toolTip(), QString("С какой строки начинаются тестовые данные"));
            QCOMPARE(F->LearnRateEdit->value(), 0.25);
            QStringList Menus, Edit;
            for (QAction* A : F->MainMenu->actions())
                Menus << A->text();
            QCOMPARE(Menus, (QStringList{"Файл", "Правка", "Вид"}));
            for (QAction* A : F->MainMenu->actions()[1]->menu()->actions())
                Edit << A->text();
            QCOMPARE(Edit.size(), 5);
            QCOMPARE(Edit.last(), QString("Удалить все данные"));
            QStringList Titles;
            for (int C = 0; C < Cols(F->NeuronsGrid); ++C)
                Titles << F->NeuronsGrid->model()->headerData(C, Qt::Horizontal).toString();
            QCOMPARE(Titles.size(), 7);
            // The output's two columns tell what the net computed from what the data expects.
            QCOMPARE(Titles[5], QString("3:1 сеть"));
            QCOMPARE(Titles[6], QString("3:1 ожидается"));
            // Hidden and computed columns cannot be edited, the computed one is silver.
            QVERIFY(Rows(F->NeuronsGrid) == 0);
            // Resizing keeps the right column at the right edge and grows the grid.
            const int GridW = F->NeuronsGrid->width();
            F->resize(F->width() + 100, F->height() + 50);
            QCoreApplication::processEvents();
            QCOMPARE(F->NeuronsGrid->width(), GridW + 100);
            QCOMPARE(F->StartBtn->x() + F->StartBtn->width(), F->findChild<QWidget*>("Client")->width() - 12);
        });
    }

    void TestRowsAreYellowAndFollowTheEdit() {
        const int32_t Net = BuildNet({2, 3, 1});
        for (int I = 0; I < 12; ++I)
            NetAt(Net).TrainingDataset.push_back({{double(I), 1}, {0, 0}, {0.5}});
        Open(Net, [&] {
            QCOMPARE(Rows(F->NeuronsGrid), 12);
            QCOMPARE(Text(F->NeuronsGrid, 0, 0), QString("0"));
            QCOMPARE(Text(F->NeuronsGrid, 11, 6), QString("0.5"));
            QVERIFY(!Editable(F->NeuronsGrid, 0, 5));
            QVERIFY(!Editable(F->NeuronsGrid, 0, 2));
            QVERIFY(Editable(F->NeuronsGrid, 0, 6));
            QCOMPARE(Background(F->NeuronsGrid, 0, 5), QColor(192, 192, 192));
            QVERIFY(!IsYellow(F->NeuronsGrid, 9, 0));
            QVERIFY(IsYellow(F->NeuronsGrid, 10, 0) && IsYellow(F->NeuronsGrid, 11, 6));
            // The edit names the first test row.
            QCOMPARE(F->FirstTestRowNumEdit->value(), 11);
            F->FirstTestRowNumEdit->setValue(6);
            QCOMPARE(TrainingRows, 5);
            QVERIFY(!IsYellow(F->NeuronsGrid, 4, 0));
            QVERIFY(IsYellow(F->NeuronsGrid, 5, 0));
        });
    }

    void FewRecordsLowerTheTrainingRows() {
        const int32_t Net = BuildNet({2, 3, 1});
        for (int I = 0; I < 3; ++I)
            NetAt(Net).TrainingDataset.push_back({{1, 2}, {0, 0}, {1}});
        Open(Net, [&] {
            QCOMPARE(TrainingRows, 3);
            QCOMPARE(F->FirstTestRowNumEdit->value(), 4); // no test rows
        });
    }

    void WithoutANetOneRowShowsTheTopLevelNeurons() {
        auto N = std::make_unique<TNeuron>("a");
        N->ActivationFunction = afLine;
        N->Bias = 0.75;
        AddItem(std::move(N));
        ProcessItems();
        Open(-1, [&] {
            QCOMPARE(F->windowTitle(), QString("Обучение нейросети"));
            QCOMPARE(Rows(F->NeuronsGrid), 1);
            QVERIFY(Cols(F->NeuronsGrid) >= 1);
            QCOMPARE(Text(F->NeuronsGrid, 0, 0), QString("0.75"));
            QVERIFY(!F->StartBtn->isEnabled());
            QVERIFY(!F->ClearDataAction->isEnabled());
        });
    }

    void EditsReachTheDataSetAndBadValuesAreReported() {
        const int32_t Net = BuildNet({2, 3, 1});
        NetAt(Net).TrainingDataset.push_back({{1, 2}, {0, 0}, {1}});
        TRecordedDialogs Errors;
        Open(Net, [&] {
            SetCellText(0, 1, "4.5");
            SetCellText(0, 6, "0.25");
            SetCellText(0, 0, "abc");
        });
        QCOMPARE(NetAt(Net).TrainingDataset[0].Inputs, (std::vector<double>{1, 4.5}));
        QCOMPARE(NetAt(Net).TrainingDataset[0].Outputs, (std::vector<double>{0.25}));
        QCOMPARE(Errors.Errors, (std::vector<std::string>{"Неверное значение abc"}));
    }

    void FilterIsOfferedOnlyOverOutputColumns() {
        const int32_t Net = BuildNet({2, 3, 1});
        NetAt(Net).TrainingDataset.push_back({{1, 2}, {0, 0}, {1}});
        NetAt(Net).TrainingDataset.push_back({{3, 4}, {0, 0}, {0}});
        Open(Net, [&] {
            QTableView* G = F->NeuronsGrid;
            auto Release = [&](int Row, int Col) {
                QTest::mouseRelease(G->viewport(), Qt::LeftButton, {},
                                    G->visualRect(At(G, Row, Col)).center());
            };
            Release(1, 0);
            QVERIFY(!F->FilterAction->isVisible());
            QCOMPARE(G->currentIndex().row(), 1);
            Release(1, 6);
            QVERIFY(F->FilterAction->isVisible());
            QCOMPARE(G->currentIndex().column(), 6);
            // Filter on the expected output 0 of row 2: only the second record remains.
            F->FilterAction->trigger();
            QCOMPARE(Rows(G), 1);
            QCOMPARE(Text(G, 0, 0), QString("3"));
            QCOMPARE(F->FilterLabel->text(), QString("Фильтр: выход 0=0"));
            QCOMPARE(F->ClearFilterBtn->x(), F->FilterLabel->geometry().right() + 1 + 8);
            QTest::mouseClick(F->ClearFilterBtn, Qt::LeftButton);
            QCOMPARE(Rows(G), 2);
            QCOMPARE(F->FilterLabel->text(), QString("Нет фильтра"));
        });
    }

    void BinaryFillAndMovingBelowTheLastRow() {
        const int32_t Net = BuildNet({2, 3, 1});
        Open(Net, [&] {
            F->FillInputsWithBinaryAction->trigger();
            QTableView* G = F->NeuronsGrid;
            QCOMPARE(Rows(G), 4);
            QCOMPARE(Text(G, 2, 0) + Text(G, 2, 1), QString("10"));
            G->setFocus();
            G->setCurrentIndex(At(G, 3, 0));
            QTest::keyClick(G, Qt::Key_Down);
            QCOMPARE(Rows(G), 5);
            QCOMPARE(G->currentIndex().row(), 4);
        });
    }

    void OpeningAndSavingDataFiles() {
        const int32_t Net = BuildNet({2, 3, 1}, "сеть");
        NetAt(Net).TrainingDataset.push_back({{1, 2}, {0, 0}, {1}});
        QTemporaryDir Dir;
        const QString Good = Dir.filePath("good.csv"), Bad = Dir.filePath("bad.csv");
        std::ofstream(Good.toStdString()) << "5,6,,,,,0\n7,8,,,,,1\n";
        std::ofstream(Bad.toStdString()) << "1,2,3\n";
        TRecordedDialogs Errors;
        QString Answer;
        F->AskOpenFileName = [&] { return Answer; };
        F->AskSaveFileName = [&] { return Answer; };
        Open(Net, [&] {
            Answer = "";
            F->OpenAction->trigger(); // cancelled
            QCOMPARE(Rows(F->NeuronsGrid), 1);
            QCOMPARE(F->windowTitle(), QString("Обучение нейросети сеть"));
            F->FirstTestRowNumEdit->setValue(10);
            Answer = Good;
            F->OpenAction->trigger();
            QCOMPARE(Rows(F->NeuronsGrid), 2);
            QCOMPARE(F->windowTitle(), QString("Обучение нейросети сеть - good.csv"));
            QCOMPARE(F->StatusPanel->text(), QString());
            Answer = Bad;
            F->OpenAction->trigger();
            QCOMPARE(F->windowTitle(), QString("Обучение нейросети сеть - good.csv"));
            QCOMPARE(Rows(F->NeuronsGrid), 2); // a refused file changes nothing
            Answer = Dir.filePath("out.csv");
            F->SaveAction->trigger();
            QCOMPARE(F->windowTitle(), QString("Обучение нейросети сеть - out.csv"));
        });
        QCOMPARE(Errors.Errors,
                 (std::vector<std::string>{"Структура нейросети не соответствует содержимому файла"}));
        QCOMPARE(NetAt(Net).TrainingDataset.size(), size_t(2));
        QCOMPARE(NetAt(Net).TrainingDataset[1].Inputs, (std::vector<double>{7, 8}));
        QCOMPARE(TrainingRows, 2);
    }

    // OR of two inputs as two classes; four training rows and the same four as test rows.
    void TrainingPlotsEveryEpochAndTheSchemeComputesTheResult() {
        const int32_t Net = BuildNet({2, 3, 2});
        const double Rows[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (int Pass = 0; Pass < 2; ++Pass)
            for (const auto& R : Rows) {
                const bool Or = R[0] + R[1] > 0;
                NetAt(Net).TrainingDataset.push_back(
                    {{R[0], R[1]}, {0, 0}, {Or ? 0.0 : 1.0, Or ? 1.0 : 0.0}});
            }
        TrainingRows = 4;
        int Repaints = 0;
        F->OnRepaintMain = [&] { ++Repaints; };
        QString Message;
        QStringList Statuses;
        int PointsSeen = -1;
        QImage Shot;
        TRecordedDialogs Errors;
        Open(Net, [&] {
            QCOMPARE(F->FirstTestRowNumEdit->value(), 5);
            F->EpochsEdit->setValue(300);
            F->LearnRateEdit->setValue(2);
            F->MiniBatchSizeEdit->setValue(1);
            WhenOpen<QMessageBox>([&](QMessageBox* B) {
                Message = B->text();
                PointsSeen = int(F->Chart1LineSeries1->count());
                B->accept();
            });
            // Every event processing during the run samples the status panel.
            QTimer Sample;
            Sample.setInterval(0);
            connect(&Sample, &QTimer::timeout, [&] {
                if (Statuses.isEmpty() || Statuses.last() != F->StatusPanel->text())
                    Statuses << F->StatusPanel->text();
            });
            Sample.start();
            QTest::mouseClick(F->StartBtn, Qt::LeftButton);
            Sample.stop();
            Shot = F->grab().toImage();
            QCOMPARE(F->Chart1LineSeries1->count(), 300);
            QCOMPARE(F->Chart1LineSeries1->at(0).x(), 0.0);
            QCOMPARE(F->Chart1LineSeries1->at(299).x(), 299.0);
            QVERIFY(F->Chart1LineSeries1->at(299).y() < F->Chart1LineSeries1->at(0).y());
            QCOMPARE(F->StatusPanel->text(), QString());
            QVERIFY(F->isVisible());
        });
        Shot.save("/tmp/kelvo_training_form.png");
        QVERIFY(Errors.Errors.empty());
        QCOMPARE(PointsSeen, 300);
        QVERIFY2(Statuses.contains("Создание весов") && Statuses.contains("Вычисления"),
                 qPrintable(Statuses.join('|')));
        // The time, the last epoch's cost and the accuracy, rounded for reading, with decimal commas.
        QVERIFY2(QRegularExpression(QStringLiteral("^Обучение завершено за [0-9]+(,[0-9])? с\\. "
                                                   "Функция потерь: [0-9]+(,[0-9]+)?(E-[0-9]+)?\\. "
                                                   "Точность: 100 %$"))
                         .match(Message)
                         .hasMatch() &&
                     Message.contains(" с. Функция потерь: " +
                                      QString::fromStdString(SignificantText(F->Training.Costs.back(), 3)) +
                                      "."),
                 qPrintable(Message));
        QCOMPARE(Repaints, 1);
        QCOMPARE(Learn_Rate, 2.0);

        // The scheme now computes OR: feed the input socket from two fixed sources.
        std::vector<int32_t> Sources;
        for (int Pin = 0; Pin < 2; ++Pin) {
            auto S = std::make_unique<TNeuron>("x");
            S->ActivationFunction = afLine;
            Sources.push_back(AddItem(std::move(S)));
            LinkItems(Sources.back(), 0, NetAt(Net).InputSocketID, Pin);
        }
        const auto& Out = NetAt(Net).NeuronsLayers.back();
        for (const auto& R : Rows) {
            NeuronAt(Sources[0]).Bias = R[0];
            NeuronAt(Sources[1]).Bias = R[1];
            for (int I = 0; I < 4; ++I)
                QCOMPARE(ProcessItems(), psDone);
            const bool Or = R[0] + R[1] > 0;
            const double Zero = NeuronAt(Out[0]).Outputs[0].Value, One = NeuronAt(Out[1]).Outputs[0].Value;
            QVERIFY2(Or ? One > 0.5 && Zero < 0.5 : Zero > 0.5 && One < 0.5,
                     qPrintable(QString::number(R[0])));
        }
    }

    // While a run processes events the grid stays editable; a refused edit shows the old value.
    void AnEditDuringARunIsUndoneInTheGrid() {
        const int32_t Net = BuildNet({2, 3, 1});
        NetAt(Net).TrainingDataset.push_back({{1, 2}, {0, 0}, {1}});
        NetAt(Net).TrainingDataset.push_back({{3, 4}, {0, 0}, {0}});
        TRecordedDialogs Errors;
        QString Shown;
        Open(Net, [&] {
            F->EpochsEdit->setValue(2);
            const auto Plot = F->Training.OnEpoch;
            F->Training.OnEpoch = [&, Plot](int32_t E, double Cost) {
                Plot(E, Cost);
                if (E != 0) return;
                SetCellText(0, 0, "9");
                Shown = Text(F->NeuronsGrid, 0, 0);
            };
            WhenOpen<QMessageBox>([](QMessageBox* B) { B->accept(); });
            QTest::mouseClick(F->StartBtn, Qt::LeftButton);
        });
        QCOMPARE(Shown, QString("1"));
        QCOMPARE(NetAt(Net).TrainingDataset[0].Inputs, (std::vector<double>{1, 2}));
        QCOMPARE(Errors.Errors, (std::vector<std::string>{TrainingBusyText}));
    }

    // The progress bar follows the epochs; "Стоп" ends the run and nothing is written back.
    void StopEndsTheRunAndKeepsTheScheme() {
        const int32_t Net = BuildNet({2, 3, 1});
        for (int J = 0; J < 4; ++J)
            NetAt(Net).TrainingDataset.push_back({{double(J / 2), double(J % 2)}, {0, 0}, {double(J == 3)}});
        TrainingRows = 4;
        TRecordedDialogs Errors;
        QString Message;
        int ProgressSeen = -1, ProgressMax = -1;
        bool StopWasEnabled = false, ProgressShown = false;
        Open(Net, [&] {
            F->EpochsEdit->setValue(1000000);
            const auto Plot = F->Training.OnEpoch;
            F->Training.OnEpoch = [&, Plot](int32_t E, double Cost) {
                Plot(E, Cost);
                if (E != 2) return;
                ProgressSeen = F->EpochsProgress->value();
                ProgressMax = F->EpochsProgress->maximum();
                ProgressShown = F->EpochsProgress->isVisible();
                StopWasEnabled = F->StopBtn->isEnabled();
                QTest::mouseClick(F->StopBtn, Qt::LeftButton);
            };
            WhenOpen<QMessageBox>([&](QMessageBox* B) {
                Message = B->text();
                B->accept();
            });
            QVERIFY(!F->StopBtn->isEnabled());
            QTest::mouseClick(F->StartBtn, Qt::LeftButton);
            QVERIFY(!F->StopBtn->isEnabled());
            QVERIFY(!F->EpochsProgress->isVisible());
        });
        QVERIFY(StopWasEnabled && ProgressShown);
        QCOMPARE(ProgressSeen, 3);
        QCOMPARE(ProgressMax, 1000000);
        QVERIFY2(Message.startsWith("Обучение остановлено за ") &&
                     Message.endsWith("(завершено эпох: 3); веса и смещения не изменены"),
                 qPrintable(Message));
        QVERIFY(Errors.Errors.empty());
        for (const auto& L : NetAt(Net).NeuronsLayers)
            for (int32_t I : L) {
                QCOMPARE(NeuronAt(I).Bias, 0.0);
                for (const auto& In : NeuronAt(I).Inputs)
                    if (auto* W = dynamic_cast<TConnector*>(ItemAt(In.FromItem))) QCOMPARE(W->Value, 1.0);
            }
    }

    // The start values chosen in the window: Xavier gives zero biases and signed weights.
    void XavierStartIsChosenInTheWindow() {
        const int32_t Net = BuildNet({2, 3, 1});
        for (int J = 0; J < 4; ++J)
            NetAt(Net).TrainingDataset.push_back({{double(J / 2), double(J % 2)}, {0, 0}, {double(J == 3)}});
        TrainingRows = 4;
        Open(Net, [&] {
            QCOMPARE(F->InitEdit->currentText(), QString("0…1"));
            F->InitEdit->setFocus();
            QTest::keyClick(F->InitEdit, Qt::Key_Down);
            QCOMPARE(F->InitEdit->currentText(), QString("Ксавье"));
            F->EpochsEdit->setValue(0);
            WhenOpen<QMessageBox>([](QMessageBox* B) { B->accept(); });
            QTest::mouseClick(F->StartBtn, Qt::LeftButton);
        });
        bool Negative = false;
        for (int32_t I : NetAt(Net).NeuronsLayers[2]) {
            QCOMPARE(NeuronAt(I).Bias, 0.0);
            for (const auto& In : NeuronAt(I).Inputs)
                Negative |= static_cast<TConnector&>(*Scheme.at(In.FromItem)).Value < 0;
        }
        for (int32_t I : NetAt(Net).NeuronsLayers[1]) {
            QCOMPARE(NeuronAt(I).Bias, 0.0);
            for (const auto& In : NeuronAt(I).Inputs)
                Negative |= static_cast<TConnector&>(*Scheme.at(In.FromItem)).Value < 0;
        }
        QVERIFY(Negative);
    }

    // A data file's last fifth are test rows; a data set with no training rows is not trained
    // on, and says why.
    void LoadedDataKeepsTrainingRowsAndAllTestRowsAreRefused() {
        const int32_t Net = BuildNet({2, 3, 1});
        TrainingRows = 0; // as a window opened on a net without data leaves it
        QTemporaryDir Dir;
        const QString File = Dir.filePath("ten.csv");
        {
            std::ofstream Out(File.toStdString());
            for (int R = 0; R < 10; ++R)
                Out << R << "," << R % 2 << ",,,,," << R % 2 << "\n";
        }
        F->AskOpenFileName = [&] { return File; };
        TRecordedDialogs Errors;
        bool Finished = false;
        Open(Net, [&] {
            F->OpenAction->trigger();
            QCOMPARE(Rows(F->NeuronsGrid), 10);
            QCOMPARE(TrainingRows, 8);
            QCOMPARE(F->FirstTestRowNumEdit->value(), 9);
            for (int R = 0; R < 10; ++R)
                QCOMPARE(IsYellow(F->NeuronsGrid, R, 0), R >= 8);
            // Every row a test row: refused, nothing drawn, no result reported.
            F->FirstTestRowNumEdit->setValue(1);
            QCOMPARE(TrainingRows, 0);
            QVERIFY(IsYellow(F->NeuronsGrid, 0, 0));
            TModalWatch Watch([&](QWidget* W) {
                if (auto* B = qobject_cast<QMessageBox*>(W)) {
                    Finished = true;
                    B->accept();
                }
            });
            QTest::mouseClick(F->StartBtn, Qt::LeftButton);
            Watch.Stop();
            QCOMPARE(F->Chart1LineSeries1->count(), 0);
        });
        QCOMPARE(Errors.Errors, (std::vector<std::string>{NoTrainingRowsText}));
        QVERIFY(!Finished);
    }

    void StartRefusesWhatCannotBeTrained() {
        const int32_t Net = BuildNet({2, 3, 1});
        TRecordedDialogs Errors;
        Open(Net, [&] {
            QTest::mouseClick(F->StartBtn, Qt::LeftButton);
            QCOMPARE(F->Chart1LineSeries1->count(), 0);
            QVERIFY(F->isVisible());
        });
        QCOMPARE(Errors.Errors, (std::vector<std::string>{"Нет данных для обучения"}));
        QCOMPARE(F->MiniBatchSizeEdit->minimum(), 1);
        QCOMPARE(F->EpochsEdit->minimum(), 0);
    }

    void WeightAndBiasCommandsAreOneUndoStepEach() {
        const int32_t Net = BuildNet({2, 2, 1});
        for (auto& E : Scheme) {
            if (auto* N = dynamic_cast<TNeuron*>(E.get())) N->Bias = 0.5;
            if (auto* W = dynamic_cast<TConnector*>(E.get())) W->Value = 0.25;
        }
        CommandStack.Clear();
        const auto File = [] {
            std::ostringstream S;
            WriteScheme(S);
            return S.str();
        };
        const std::string Before = File();
        Open(Net, [this] {
            F->SetBiasesTo0Action->trigger();
            F->SetConnectorsTo1Action->trigger();
        });
        QCOMPARE(CommandStack.Size(), size_t(2));
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()), QString("установить веса связей в 1"));
        const std::string After = File();
        QVERIFY(CommandStack.Undo());
        QCOMPARE(QString::fromStdString(CommandStack.UndoCaption()), QString("установить смещения в 0"));
        QVERIFY(CommandStack.Undo());
        QCOMPARE(File(), Before);
        QVERIFY(CommandStack.Redo() && CommandStack.Redo());
        QCOMPARE(File(), After);
        CommandStack.Clear();
    }

    void MainWindowOpensTheWindowForTheSelectedNet() {
        test::TTestWindow M;
        const int32_t Net = BuildNet({2, 3, 1}, "сеть");
        QVERIFY(M.findChild<QAction*>("TrainingAction")->isEnabled() &&
                M.TrainSelectedNetworkAction->isEnabled() && M.AddToTrainingDatasetAction->isEnabled());
        QString Title;
        int Rows = -1;
        auto Capture = [&] {
            WhenModal([&](QDialog* D) {
                Title = D->windowTitle();
                Rows = ::Rows(D->findChild<QTableView*>("NeuronsGrid"));
                D->reject();
            });
        };
        SelectedItem = Net;
        Capture();
        M.AddToTrainingDatasetAction->trigger();
        QCOMPARE(Title, QString("Обучение нейросети сеть"));
        QCOMPARE(NetAt(Net).TrainingDataset.size(), size_t(1));
        QCOMPARE(Rows, 1);
        Capture();
        M.TrainSelectedNetworkAction->trigger();
        QCOMPARE(Rows, 1);
        // The menu command: the only net.
        SelectedItem = -1;
        Capture();
        M.findChild<QAction*>("TrainingAction")->trigger();
        QCOMPARE(Title, QString("Обучение нейросети сеть"));
        // Another kind selected: nothing opens and nothing is added.
        SelectedItem = NetAt(Net).InputSocketID;
        Title.clear();
        M.AddToTrainingDatasetAction->trigger();
        M.TrainSelectedNetworkAction->trigger();
        QCoreApplication::processEvents();
        QVERIFY(Title.isEmpty());
        QCOMPARE(NetAt(Net).TrainingDataset.size(), size_t(1));
        SelectedItem = -1;
    }

    // Моделирование → Обучение нейросети trains the selected net, or the only one, or the one
    // picked from a list, and says so when there is none.
    void TrainingMenuCommandFindsTheNet() {
        test::TTestWindow M;
        auto Trigger = [&M] {
            QString Title;
            bool StartEnabled = false;
            QStringList Offered;
            TModalScript Script;
            Script.Then([&](QWidget* W) {
                if (auto* Ask = qobject_cast<QInputDialog*>(W)) {
                    QCOMPARE(Ask->objectName(), QString("ChooseNetDialog"));
                    Offered = Ask->comboBoxItems();
                    auto* List = Ask->findChild<QListView*>();
                    QVERIFY(List);
                    // The second one, picked in the list.
                    List->setCurrentIndex(List->model()->index(1, 0));
                    QTimer::singleShot(0, Ask, [Ask] { Ask->accept(); });
                    return;
                }
                if (auto* E = qobject_cast<TErrorMessage*>(W)) {
                    Title = E->Memo1->toPlainText();
                    return E->BitBtn1->click();
                }
                Title = W->windowTitle();
                StartEnabled = W->findChild<QPushButton*>("StartBtn")->isEnabled();
                static_cast<QDialog*>(W)->reject();
            });
            Script.Then([&](QWidget* W) {
                Title = W->windowTitle();
                StartEnabled = W->findChild<QPushButton*>("StartBtn")->isEnabled();
                static_cast<QDialog*>(W)->reject();
            });
            M.findChild<QAction*>("TrainingAction")->trigger();
            QCoreApplication::processEvents();
            return std::make_tuple(Title, StartEnabled, Offered);
        };
        // None.
        auto [Title, Start, Offered] = Trigger();
        QCOMPARE(Title, QString("В схеме нет нейросети"));
        // The only one, selected or not.
        const int32_t A = BuildNet({2, 3, 1}, "первая");
        std::tie(Title, Start, Offered) = Trigger();
        QCOMPARE(Title, QString("Обучение нейросети первая"));
        QVERIFY(Start);
        // Two: the selected one (or the one a selected neuron lies in), else the one picked.
        const int32_t B = BuildNet({4, 2, 2}, "");
        NetAt(B).Selected = true;
        std::tie(Title, Start, Offered) = Trigger();
        QCOMPARE(Title, QString("Обучение нейросети"));
        QVERIFY(Start);
        NetAt(B).Selected = false;
        Scheme[NetAt(A).NeuronsLayers[1][0]]->Selected = true;
        std::tie(Title, Start, Offered) = Trigger();
        QCOMPARE(Title, QString("Обучение нейросети первая"));
        Scheme[NetAt(A).NeuronsLayers[1][0]]->Selected = false;
        std::tie(Title, Start, Offered) = Trigger();
        QCOMPARE(Offered, (QStringList{"«первая» (2-3-1)", QString("Нейросеть %1 (4-2-2)").arg(B)}));
        QCOMPARE(Title, QString("Обучение нейросети"));
        QVERIFY(Start);
        QCOMPARE(M.TrainingForm->Training.NeuralNetID, B);
    }

    // Numbers a file writes its own way ("1.50", "1e3", "-0") show and save as written, and a
    // typed text stays as typed while its record takes the value.
    void NumberTextsShowAndSaveAsTheFileWroteThem() {
        const int32_t Net = BuildNet({2, 3, 1}, "сеть");
        QTemporaryDir Dir;
        const QString Source = QString(KELVO_FIXTURES) + "/training_number_texts.csv";
        const QString Copy = Dir.filePath("copy.csv");
        QString Answer;
        F->AskOpenFileName = [&] { return Answer; };
        F->AskSaveFileName = [&] { return Answer; };
        const auto ReadAll = [](const QString& Name) {
            std::ifstream In(Name.toStdString(), std::ios::binary);
            std::ostringstream S;
            S << In.rdbuf();
            return S.str();
        };
        TRecordedDialogs Errors;
        Open(Net, [&] {
            Answer = Source;
            F->OpenAction->trigger();
            QTableView* G = F->NeuronsGrid;
            QCOMPARE(Rows(G), 4);
            QCOMPARE(Text(G, 0, 0), QString("1.50"));
            QCOMPARE(Text(G, 0, 1), QString("1e3"));
            QCOMPARE(Text(G, 0, 6), QString("-0"));
            QCOMPARE(Text(G, 1, 1), QString("007"));
            QCOMPARE(Text(G, 2, 0), QString("0.30000000000000004"));
            QCOMPARE(Text(G, 3, 5), QString("a \"b\""));
            Answer = Copy;
            F->SaveAction->trigger();
            QCOMPARE(ReadAll(Copy), ReadAll(Source));
            SetCellText(0, 0, "2,50"); // a decimal comma is taken as the point
            SetCellText(1, 6, "1e-1");
            QCOMPARE(Text(G, 0, 0), QString("2.50"));
            QCOMPARE(Text(G, 1, 6), QString("1e-1"));
            F->SaveAction->trigger();
        });
        QCOMPARE(Errors.Errors, std::vector<std::string>{});
        QCOMPARE(NetAt(Net).TrainingDataset[0].Inputs, (std::vector<double>{2.5, 1000}));
        QCOMPARE(NetAt(Net).TrainingDataset[1].Outputs, (std::vector<double>{0.1}));
        QCOMPARE(ReadAll(Copy),
                 std::string("2.50,1e3,,x,,\"  \",-0\r\n+2,007,,,,,1e-1\r\n"
                             "0.30000000000000004,1E-5,,,,0.5,1E3\r\n.5,-0.0,,,,\"a \"\"b\"\"\",0.25\r\n"));
    }

    // A data set made for other layers takes no record of the net's present state.
    void AddingToADataSetOfOtherWidthsIsRefused() {
        test::TTestWindow M;
        const int32_t Net = BuildNet({2, 3, 1}, "сеть");
        NetAt(Net).TrainingDataset.push_back({{1, 2, 3}, {0, 0, 0}, {1}});
        TRecordedDialogs Errors;
        WhenModal([](QDialog* D) { D->reject(); });
        SelectedItem = Net;
        M.AddToTrainingDatasetAction->trigger();
        QCOMPARE(Errors.Errors, (std::vector<std::string>{"Данные не соответствуют структуре нейросети"}));
        QCOMPARE(NetAt(Net).TrainingDataset.size(), size_t(1));
        QCOMPARE(NetAt(Net).TrainingDataset[0].Inputs, (std::vector<double>{1, 2, 3}));
        SelectedItem = -1;
    }
};

QTEST_MAIN(TrainingFormTest)
#include "training_form_test.moc"
