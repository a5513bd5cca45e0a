// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at the example nets in the editor: the weights view on the scheme, the decision map,
// the confusion matrix and weights export and import from the training window, and a training
// run watched live. KELVO_SHOT_DIR, when set, receives the grabbed pictures.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>

#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/training/weights_view.h"
#include "gui/confusion_form.h"
#include "gui/decision_map.h"
#include "gui/export_image.h"
#include "gui/training_form.h"
#include "weight_bits.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

void Shot(const QImage& I, const char* Name) {
    const QByteArray Dir = qgetenv("KELVO_SHOT_DIR");
    if (!Dir.isEmpty()) I.save(QString::fromUtf8(Dir) + "/" + Name);
}

// Pixels near colour C (each channel within 40).
int CountNear(const QImage& I, QColor C) {
    int N = 0;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X) {
            const QColor P = I.pixelColor(X, Y);
            N += std::abs(P.red() - C.red()) < 40 && std::abs(P.green() - C.green()) < 40 &&
                 std::abs(P.blue() - C.blue()) < 40;
        }
    return N;
}
const QColor Blue(0, 114, 178), Orange(230, 159, 0);

int32_t FirstNet() {
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) return static_cast<int32_t>(I);
    return -1;
}

// Runs Act; an error box it shows is closed and its text answered ("" when none showed).
QString ErrorShownBy(const std::function<void()>& Act) {
    QString Said;
    TModalWatch Watch([&Said](QWidget* W) {
        if (auto* B = qobject_cast<QMessageBox*>(W)) {
            Said = B->text();
            B->accept();
        }
    });
    Act();
    return Said;
}

} // namespace

class NetViewsTest : public QObject, public TWindowFixture {
    Q_OBJECT

    TTrainingForm* T() { return F->findChild<TTrainingForm*>("TrainingForm"); }
    TSchemeView* View() { return F->findChild<TSchemeView*>("SchemePanel"); }

    // Opens the example, shows the weights view and checks both colours are drawn; answers the net.
    int32_t OpenExample(const char* Name, const char* ShotName) {
        F->FileCommands.ChooseOpenFile = [Name] { return QString(KELVO_EXAMPLES) + "/" + Name; };
        // The last test's changes are not to be saved.
        SchemeChanged = false;
        F->OpenAction->trigger();
        const int32_t Net = FirstNet();
        if (Net < 0) {
            qWarning("no net in %s", Name);
            return Net;
        }
        F->findChild<QAction*>("ShowWeightsAction")->trigger();
        if (!WeightsView.Show) return -1;
        QCoreApplication::processEvents();
        const QImage Image = View()->grab().toImage();
        // The picture of the net only, not of the empty view around it.
        Shot(Image.copy(SchemeDrawingBounds(Scale, false).adjusted(-8, -8, 8, 8) & Image.rect()), ShotName);
        if (CountNear(Image, Blue) < 20 || CountNear(Image, Orange) < 20) {
            qWarning("blue %d, orange %d", CountNear(Image, Blue), CountNear(Image, Orange));
            return -1;
        }
        return Net;
    }
    // Runs Act inside the training window opened for Net, then closes it.
    void InTrainingWindow(int32_t Net, const char* Data, std::function<void()> Act) {
        T()->AskOpenFileName = [Data] { return QString(KELVO_EXAMPLES) + "/" + Data; };
        OnModal([this, Act](QWidget* W) {
            QCOMPARE(W, static_cast<QWidget*>(T()));
            T()->OpenAction->trigger();
            Act();
            T()->DecisionMap->close();
            T()->ConfusionWindow->close();
            static_cast<QDialog*>(T())->reject();
        });
        T()->Execute(Net);
    }
    // Exports the weights as Suffix, zeroes them, imports them: the same doubles.
    void RoundTrip(const char* Suffix) {
        const QString File = Path(QString("weights.") + Suffix);
        const std::vector<uint64_t> Before = WeightBits();
        T()->AskWeightsFileName = [File](bool) { return File; };
        T()->ExportWeightsAction->trigger();
        QVERIFY(QFile::exists(File));
        T()->SetConnectorsTo0Action->trigger();
        T()->SetBiasesTo0Action->trigger();
        QVERIFY(WeightBits() != Before);
        // An error would be shown in a window: say what it was.
        const QString Said = ErrorShownBy([this] { T()->ImportWeightsAction->trigger(); });
        QVERIFY2(Said.isEmpty(), qPrintable(Said));
        QVERIFY(WeightBits() == Before);
    }

  private slots:
    void initTestCase() { OpenSuiteWindow(); }
    void cleanupTestCase() { CloseSuiteWindow(); }
    void init() {
        ResetSuiteWindow();
        TrainingRows = 10;
    }
    void cleanup() {
        if (WeightsView.Show) F->findChild<QAction*>("ShowWeightsAction")->trigger();
        WeightsView = TWeightsView{};
    }

    void XorShowsWeightsMapConfusionAndWeightsInAndOut() {
        const int32_t Net = OpenExample("xor_net.kvo", "weights_view_xor.png");
        QVERIFY(Net >= 0);
        auto& N = static_cast<TNeuralNet&>(*Scheme[Net]);
        // The tooltip of a hidden neuron gives its exact bias.
        auto* H = static_cast<TNeuron*>(Scheme[N.NeuronsLayers[1][0]].get());
        const QPoint Centre(static_cast<int>(H->CountRealX() + 20 * Scale),
                            static_cast<int>(H->CountRealY() + 20 * Scale));
        QHelpEvent Help(QEvent::ToolTip, Centre, View()->mapToGlobal(Centre));
        QCoreApplication::sendEvent(View(), &Help);
        QCOMPARE(QToolTip::text(),
                 QString::fromStdString("Нейрон 2:1, смещение: " + ExactNumberText(H->Bias)));

        InTrainingWindow(Net, "xor_net.data.csv", [&] {
            QTableView* G = T()->NeuronsGrid;
            QCOMPARE(G->model()->rowCount(), 4);
            T()->FirstTestRowNumEdit->setValue(5);
            // Each row shows what the trained net answers: XOR.
            for (int R = 0; R < 4; ++R) {
                const double P = G->model()->index(R, 5).data().toDouble();
                QVERIFY2((P > 0.5) == (R == 1 || R == 2), qPrintable(QString::number(P)));
            }
            QVERIFY(T()->LegendLabel->isVisible());
            QVERIFY(T()->LegendLabel->text().contains("тестовые строки"));

            T()->DecisionMapAction->trigger();
            TDecisionMapForm* M = T()->DecisionMap;
            QVERIFY(M->isVisible());
            QCOMPARE(M->HiddenViews.size(), size_t(3));
            // Samples at the four rows (the plane runs from -0.1 to 1.1 on both axes).
            const std::vector<double>& V = M->MapView->Values();
            auto At = [&](double X, double Y) {
                auto Cell = [&](double A) { return static_cast<int>((A + 0.1) / 1.2 * M->Res); };
                return V[static_cast<size_t>(Cell(Y) * M->Res + Cell(X))];
            };
            QVERIFY(At(0, 0) < 0.5 && At(1, 1) < 0.5 && At(0, 1) > 0.5 && At(1, 0) > 0.5);
            QCoreApplication::processEvents();
            const QImage Map = M->grab().toImage();
            Shot(Map, "decision_map_xor.png");
            QVERIFY(CountNear(Map, Blue) > 100 && CountNear(Map, Orange) > 100);
            // A hidden neuron's map points at it in the scheme.
            QTest::mouseClick(M->HiddenViews[1], Qt::LeftButton);
            QCOMPARE(WeightsView.Highlighted, static_cast<const TItem*>(Scheme[N.NeuronsLayers[1][1]].get()));
            for (const char* Suffix : {"png", "svg"}) {
                const QString File = Path(QString("map.") + Suffix);
                M->AskImageFileName = [File] { return File; };
                M->ExportBtn->click();
                QVERIFY(QFile(File).size() > 1000);
            }
            QCOMPARE(QImage(Path("map.png")).size(), QSize(520, 580));
            QVERIFY(ReadFile(Path("map.svg")).contains("<svg"));

            // All four rows train: the matrix of the training rows.
            T()->ConfusionAction->trigger();
            TConfusionForm* C = T()->ConfusionWindow;
            QVERIFY(C->isVisible());
            QCOMPARE(C->MessageLabel->text(), QString("Нет строк этого вида"));
            C->RowsBox->setCurrentIndex(1);
            QCOMPARE(C->ConfusionGrid->rowCount(), 2);
            QCOMPARE(C->ConfusionGrid->item(0, 0)->text(), QString("2"));
            QCOMPARE(C->ConfusionGrid->item(1, 1)->text(), QString("2"));
            QCOMPARE(C->ConfusionGrid->item(0, 2)->text(), QString("100.0 %"));
            QCOMPARE(C->SummaryLabel->text(), QString("Верно: 4 из 4 (100.0 %)"));

            RoundTrip("json");
            RoundTrip("csv");
            // Weights of another shape are refused with the reason; nothing changes.
            const std::vector<uint64_t> Before = WeightBits();
            WriteText("other.csv", "kind,layer,neuron,input,value\r\nlayers,2,4,1\r\n");
            T()->AskWeightsFileName = [this](bool) { return Path("other.csv"); };
            const QString Said = ErrorShownBy([this] { T()->ImportWeightsAction->trigger(); });
            QCOMPARE(Said,
                     QString("Веса рассчитаны на сеть 2-4-1, а у этой сети 2-3-1: число слоев и нейронов "
                             "должно совпадать"));
            QVERIFY(WeightBits() == Before);
        });
        // Closing the window unmarks the neuron its map pointed at.
        QCOMPARE(WeightsView.Highlighted, static_cast<const TItem*>(nullptr));
    }

    void DigitsShowAllFourAndARunIsWatchedLive() {
        const int32_t Net = OpenExample("digits.kvo", "weights_view_digits.png");
        QVERIFY(Net >= 0);
        InTrainingWindow(Net, "digits.data.csv", [&] {
            T()->FirstTestRowNumEdit->setValue(1501);
            QCOMPARE(TrainingRows, 1500);
            T()->ConfusionAction->trigger();
            TConfusionForm* C = T()->ConfusionWindow;
            C->RowsBox->setCurrentIndex(0);
            QCOMPARE(C->ConfusionGrid->rowCount(), 10);
            QCOMPARE(C->ConfusionGrid->columnCount(), 11);
            int64_t Sum = 0, Diagonal = 0;
            for (int E = 0; E < 10; ++E)
                for (int P = 0; P < 10; ++P) {
                    Sum += C->ConfusionGrid->item(E, P)->text().toLongLong();
                    if (E == P) Diagonal += C->ConfusionGrid->item(E, P)->text().toLongLong();
                }
            QCOMPARE(Sum, int64_t(297));
            // The trained example recognises most digits, and lists the others.
            QVERIFY(Diagonal > 250);
            QCOMPARE(C->MisclassifiedList->count(), static_cast<int>(297 - Diagonal));
            Shot(C->grab().toImage(), "confusion_digits.png");
            // A misclassified row opens as its 8×8 picture.
            OnModal([](QWidget* W) {
                auto* P = W->findChild<TInputsPicture*>("InputsPicture");
                QVERIFY(P);
                QCOMPARE(P->Inputs().size(), size_t(64));
                QCoreApplication::processEvents();
                Shot(W->grab().toImage(), "misclassified_digit.png");
                QVERIFY(CountNear(P->grab().toImage(), Qt::black) > 50);
                static_cast<QDialog*>(W)->reject();
            });
            C->ShowRowBtn->click();

            // The map over two pixels, the other 62 held at 0; one small map per hidden neuron.
            T()->DecisionMapAction->trigger();
            TDecisionMapForm* M = T()->DecisionMap;
            QCOMPARE(M->OutputBox->count(), 10);
            QCOMPARE(M->HiddenViews.size(), size_t(32));
            M->XInputBox->setCurrentIndex(20);
            M->YInputBox->setCurrentIndex(43);
            M->OutputBox->setCurrentIndex(3);
            QCOMPARE(M->MapView->Values().size(), size_t(M->Res * M->Res));
            const std::vector<double> Before = M->MapView->Values();
            M->OthersEdit->setValue(8);
            QVERIFY(M->MapView->Values() != Before);
            Shot(M->grab().toImage(), "decision_map_digits.png");

            RoundTrip("json");

            // A short run, watched: the map and the wires follow it, the chart gets the test cost.
            const std::vector<double> Trained = M->MapView->Values();
            bool Looked = false;
            auto Show = T()->Training.OnLiveValues;
            T()->Training.OnLiveValues = [&] {
                Show();
                Looked = Looked || (!WeightsView.LiveWeights.empty() && M->MapView->Values() != Trained);
            };
            const double Share = T()->Training.WatchShare;
            T()->Training.LiveIntervalMs = 0;
            T()->Training.WatchShare = 1e9; // a look after every epoch of this short run
            T()->EpochsEdit->setValue(2);
            T()->MiniBatchSizeEdit->setValue(10);
            const QString Finished = ErrorShownBy([this] { T()->StartBtn->click(); });
            QVERIFY2(Finished.startsWith("Обучение завершено"), qPrintable(Finished));
            T()->Training.OnLiveValues = Show;
            T()->Training.LiveIntervalMs = 40;
            T()->Training.WatchShare = Share;
            QVERIFY(Looked);
            QVERIFY(WeightsView.LiveWeights.empty());
            QCOMPARE(T()->Chart1TestSeries->count(), 2);
            QCOMPARE(T()->Chart1LineSeries1->count(), 2);
        });
    }

    void TheProgressBarStaysInsideANarrowWindow() {
        // The status panel gives way: the window can be narrow and the bar is still all inside it.
        TTrainingForm* W = T();
        W->resize(380, 432);
        W->show();
        W->EpochsProgress->setVisible(true);
        QCoreApplication::processEvents();
        QCOMPARE(W->width(), 380);
        const QRect Bar(W->EpochsProgress->mapTo(W, QPoint(0, 0)), W->EpochsProgress->size());
        QVERIFY(Bar.width() >= 60);
        QVERIFY2(W->rect().contains(Bar), qPrintable(QString("%1,%2 %3x%4 in %5")
                                                         .arg(Bar.x())
                                                         .arg(Bar.y())
                                                         .arg(Bar.width())
                                                         .arg(Bar.height())
                                                         .arg(W->width())));
        W->EpochsProgress->setVisible(false);
        W->hide();
    }
};

QTEST_MAIN(NetViewsTest)
#include "net_views_test.moc"
