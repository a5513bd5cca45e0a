// SPDX-License-Identifier: GPL-3.0-or-later
// The view's painting: at ordinary zoom its batched drawing gives exactly the pixels of drawing
// every element one by one; zoomed far out, elements a few pixels across become blocks that
// still show each element's place, in its outline colour.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

#include <map>
#include <memory>
#include <vector>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/files/scheme_file.h"
#include "core/geometry/area_index.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"
#include "gui/main_window.h"
#include "gui/qt_canvas.h"
#include "gui/scheme_view.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

class ViewDetailTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // The scheme part of the view: the scroll bars lie over its right and bottom edges.
    QRect SchemeRect() const { return {0, 0, F->VScrollBar->x(), F->HScrollBar->y()}; }

    QImage Painted() {
        QImage Image(View()->size(), QImage::Format_ARGB32_Premultiplied);
        View()->render(&Image);
        return Image.copy(SchemeRect());
    }

    // What the view painted last, each element drawn on its own by a plain canvas.
    QImage OneByOne(bool Texts) {
        QImage Image(View()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter Painter(&Image);
        Painter.setFont(View()->font());
        Painter.fillRect(Image.rect(), Qt::white);
        {
            TQtCanvas Canvas(Painter);
            Canvas.DrawTexts = Texts;
            TGeometryScope Geometry;
            for (int32_t I : View()->LastPainted())
                if (TItem* E = ItemAt(I)) E->Draw(Canvas);
        }
        Painter.end();
        return Image.copy(SchemeRect());
    }

    // A row of gates, each feeding the next through a wire; every third gate selected.
    static void BuildRow(int32_t Gates, double Pitch = 120) {
        DeleteScheme();
        std::vector<int32_t> G;
        for (int32_t I = 0; I < Gates; ++I) {
            G.push_back(Add(std::make_unique<TNot>(""), 100 + I * Pitch, 100 + (I % 2) * 60));
            Scheme[static_cast<size_t>(G.back())]->Selected = I % 3 == 1;
        }
        for (int32_t I = 0; I + 1 < Gates; ++I) {
            auto W = std::make_unique<TConnector>("");
            W->Segments = {
                {stHorizontal, 30, 0}, {stVertical, 0, (I % 2) ? -60.0 : 60.0}, {stHorizontal, 30, 0}};
            const int32_t Wire = AddItem(std::move(W));
            Scheme[G[I]]->Outputs[0].ToItem = Wire;
            Scheme[G[I]]->Outputs[0].ToInput = 0;
            Scheme[Wire]->Inputs[0].FromItem = G[I];
            Scheme[Wire]->Inputs[0].FromOutput = 0;
            Scheme[Wire]->Outputs[0].ToItem = G[I + 1];
            Scheme[Wire]->Outputs[0].ToInput = 0;
            Scheme[G[I + 1]]->Inputs[0].FromItem = Wire;
            Scheme[G[I + 1]]->Inputs[0].FromOutput = 0;
        }
        BuildLayers();
    }

  private slots:
    void initTestCase() { OpenSuiteWindow(); }
    void cleanupTestCase() {
        DeleteScheme();
        CloseSuiteWindow();
    }

    // Each test loads or builds its own scheme; only the view's state is put back.
    void init() {
        Selection.Clear();
        Scale = 1;
        SchemeDX = SchemeDY = 0;
    }

    // Every example, with live wires drawn thick, values shown and some elements selected, at
    // the zooms where elements keep their full drawing.
    void ordinaryZoomMatchesDrawingOneByOne_data() {
        QTest::addColumn<QString>("File");
        QTest::addColumn<double>("Zoom");
        for (const char* Name : {"counter.kvo", "digits.kvo", "half_adder.kvo", "xor_net.kvo"})
            for (double Z : {1.0, 2.0, 0.5, 0.125})
                QTest::newRow(QString("%1 at %2").arg(Name).arg(Z).toUtf8()) << QString(Name) << Z;
    }
    void ordinaryZoomMatchesDrawingOneByOne() {
        QFETCH(QString, File);
        QFETCH(double, Zoom);
        QCOMPARE(QString::fromStdString(LoadScheme((QString(KELVO_EXAMPLES) + "/" + File).toStdString())),
                 QString("Ok"));
        for (size_t K = 0; K < Scheme.size(); ++K) {
            TItem& E = *Scheme[K];
            E.Selected = K % 5 == 2;
            if (auto* W = dynamic_cast<TConnector*>(&E)) {
                if (!W->Inputs.empty()) W->Inputs[0].Value = K % 2 ? 1 : 0;
                W->ShowValue = K % 3 == 0;
            }
        }
        Scale = Zoom;
        const QImage View1 = Painted();
        QVERIFY(!View()->LastPainted().empty());
        const QImage Plain = OneByOne(true);
        QCOMPARE(View1.size(), Plain.size());
        QVERIFY(View1 == Plain);
        // The picture is not blank: the comparison saw the drawing.
        QImage White(Plain.size(), Plain.format());
        White.fill(Qt::white);
        QVERIFY(Plain != White);
        SchemeChanged = false;
    }

    // Gates drawn over each other's bodies and pins, and over a thick and a thin wire: the
    // later drawing covers the earlier one just as when each is drawn on its own.
    void overlappingElementsKeepTheirOrder() {
        BuildRow(6);
        for (size_t K = 0; K < 6; ++K) { // each gate over the previous one's output pin
            Scheme[K]->TheX = 100 + 35 * static_cast<double>(K);
            Scheme[K]->TheY = 100 + 7 * static_cast<double>(K);
        }
        Scheme[7]->Inputs[0].Value = 1;
        // AND gates end their drawing with pin lines, the next one's body drawn over them.
        for (int32_t K = 0; K < 4; ++K) {
            auto G = std::make_unique<TAnd>("");
            G->TheX = 100 + 45 * K;
            G->TheY = 220 + 9 * K;
            G->Selected = K == 2;
            AddItem(std::move(G));
        }
        BuildLayers();
        SchemeGeometryChanged();
        for (double Z : {1.0, 2.0, 0.5}) {
            Scale = Z;
            const QImage Image = Painted();
            QVERIFY2(Image == OneByOne(true), qPrintable(QString("at %1").arg(Z)));
        }
    }

    // Zoomed out so that a gate is under five pixels: each gate is a block over its bounds,
    // black, red when selected; the wires keep their routes.
    void farOutGatesAreBlocksAtTheirPlaces() {
        BuildRow(12);
        Scale = 0.05;
        const QImage Image = Painted();
        QVERIFY(Image != OneByOne(false)); // the simplified form differs from the full one
        int32_t Gates = 0;
        for (const auto& Item : Scheme) {
            if (dynamic_cast<TConnector*>(Item.get())) continue;
            ++Gates;
            // The middle of the bounds: inside the body's outline, white in the full drawing.
            const double X = (Item->GetX() + Item->RightPoint(F->ViewCanvas())) / 2,
                         Y = (Item->GetY() + Item->BottomPoint(F->ViewCanvas())) / 2;
            const QPoint P(static_cast<int>(X * Scale), static_cast<int>(Y * Scale));
            QCOMPARE(Image.pixelColor(P), Item->Selected ? QColor(Qt::red) : QColor(Qt::black));
        }
        QCOMPARE(Gates, 12);
        // A wire's vertical run, well clear of the gates.
        auto& W = static_cast<TConnector&>(*Scheme[12]);
        double SX = 0, SY = 0;
        QVERIFY(W.StartPoint(F->ViewCanvas(), SX, SY));
        const int VX = Round((SX + 30) * Scale), VY = Round((SY + 30) * Scale);
        QCOMPARE(Image.pixelColor(VX, VY), QColor(Qt::black));
    }

    // Further out a wire whose whole route lies within two pixels is a block too: one pixel
    // thick, three for a live wire.
    void farOutTinyWiresAreBlocks() {
        BuildRow(6, 2000);
        auto& Live = static_cast<TConnector&>(*Scheme[7]);
        Live.Inputs[0].Value = 1;
        Scale = 0.015;
        const QImage Image = Painted();
        const auto Dark = [&](QPoint P) {
            return Image.rect().contains(P) && Image.pixelColor(P) == Qt::black;
        };
        for (size_t K = 6; K < 11; ++K) {
            TItem& W = *Scheme[K];
            TCanvas& C = F->ViewCanvas();
            QVERIFY((W.RightPoint(C) - W.LeftPoint(C)) * Scale < 2);
            const QPoint P(Round(W.LeftPoint(C) * Scale), Round(W.TopPoint(C) * Scale));
            QVERIFY2(Dark(P), qPrintable(QString("wire %1").arg(K)));
            // Three pixels thick only when live.
            QCOMPARE(Dark(P + QPoint(0, -1)) && Dark(P + QPoint(-1, 0)), K == 7);
            QVERIFY(!Dark(P + QPoint(0, -3)));
        }
    }

    // At a zoom where a gate is still five pixels or more, the gates keep their full drawing
    // (only texts are left out).
    void farOutLargeEnoughKeepsFullDrawing() {
        BuildRow(12);
        Scale = 0.1;
        const QImage Image = Painted();
        QVERIFY(Image == OneByOne(false));
    }

    // The run leaves the values of simple elements in its plan; the view brings each element it
    // draws up to date, so what it shows after ticks that no input followed is the last pass.
    void aRunningSchemeIsDrawnWithTheLastPass() {
        QCOMPARE(QString::fromStdString(LoadScheme(std::string(KELVO_EXAMPLES) + "/counter.kvo")),
                 QString("Ok"));
        Scale = 2;
        const QImage Before = Painted();
        QTest::keyClick(F, Qt::Key_F5);
        QVERIFY(F->Timer1->isActive());
        QTest::qWait(800);
        F->Timer1->stop(); // not an input: nothing syncs the elements here
        const QImage Shown = Painted();
        SyncPinValues();
        const QImage Current = OneByOne(true);
        QVERIFY(Shown == Current);
        QVERIFY(Shown != Before); // the wires and the digit changed while it ran
        QTest::keyClick(F, Qt::Key_F6);
        SchemeChanged = false;
    }

    // Ticks of a run and other changes of the scheme repaint the scheme's part of the view; the
    // scroll bars, whose drawing costs as much as a screenful of elements, only when they change.
    void schemeChangesLeaveTheScrollBarsAlone() {
        QCOMPARE(QString::fromStdString(LoadScheme(std::string(KELVO_EXAMPLES) + "/counter.kvo")),
                 QString("Ok"));
        QApplication::processEvents();
        struct TPaints : QObject {
            std::map<QObject*, int> Count;
            std::vector<QRect> ViewRects;
            QObject* View = nullptr;
            bool eventFilter(QObject* O, QEvent* E) override {
                if (E->type() == QEvent::Paint) {
                    ++Count[O];
                    if (O == View) ViewRects.push_back(static_cast<QPaintEvent*>(E)->rect());
                }
                return false;
            }
        } Paints;
        Paints.View = View();
        for (QObject* O : {static_cast<QObject*>(View()), static_cast<QObject*>(F->HScrollBar),
                           static_cast<QObject*>(F->VScrollBar)})
            O->installEventFilter(&Paints);
        QTest::keyClick(F, Qt::Key_F5);
        QTest::qWait(500);
        QTest::keyClick(F, Qt::Key_F6);
        QApplication::processEvents();
        QVERIFY(Paints.Count[View()] >= 3);
        for (const QRect& R : Paints.ViewRects)
            QCOMPARE(R, SchemeRect());
        QCOMPARE(Paints.Count[F->HScrollBar], 0);
        QCOMPARE(Paints.Count[F->VScrollBar], 0);
        // A scroll bar still repaints itself when it moves.
        F->HScrollBar->setRange(0, 1000);
        F->HScrollBar->setValue(500);
        QApplication::processEvents();
        QVERIFY(Paints.Count[F->HScrollBar] > 0);
        for (QObject* O : {static_cast<QObject*>(View()), static_cast<QObject*>(F->HScrollBar),
                           static_cast<QObject*>(F->VScrollBar)})
            O->removeEventFilter(&Paints);
        SchemeChanged = false;
    }
};

QTEST_MAIN(ViewDetailTest)
#include "view_detail_test.moc"
