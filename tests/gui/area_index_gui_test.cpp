// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's hit tests and painting go through the area index: after drags, dialog edits,
// zoom and scrolling a click still finds the element under it, and a paint draws what the
// full walk over the layers would.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/text.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "gui/forms/text_form.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

class AreaIndexGuiTest : public QObject, public TWindowFixture {
    Q_OBJECT

    int32_t A = -1, B = -1;

    // The pixel of a scheme point at the current zoom and scroll.
    static QPoint Pixel(double X, double Y) {
        return {Round(X * Scale - SchemeDX), Round(Y * Scale - SchemeDY)};
    }
    // The element a click at P selects, -1 for none.
    int32_t Clicked(QPoint P) {
        Click(P);
        return SelectedItem;
    }
    // What the walk over every layer draws for the whole view, in drawing order.
    std::vector<int32_t> FullWalk() {
        const double M = 3 * PinLength;
        const double L = SchemeDX / Scale - M, T = SchemeDY / Scale - M;
        const double R = (View()->width() + SchemeDX) / Scale + M,
                     Bt = (View()->height() + SchemeDY) / Scale + M;
        std::vector<int32_t> V;
        for (const TItemsIndexes& Layer : Layers)
            for (int32_t I : Layer)
                if (TItem* E = ItemAt(I); E && !(E->RightPoint(Canvas()) < L || E->LeftPoint(Canvas()) > R ||
                                                 E->BottomPoint(Canvas()) < T || E->TopPoint(Canvas()) > Bt))
                    V.push_back(I);
        return V;
    }
    std::vector<int32_t> Painted() {
        View()->repaint();
        return View()->LastPainted();
    }

  private slots:
    void initTestCase() { OpenSuiteWindow(); }
    void cleanupTestCase() { CloseSuiteWindow(); }

    void init() {
        ResetSuiteWindow();
        // A at (100, 100) and B at (300, 140), NOT gates 40 x 50.
        A = Add(std::make_unique<TNot>("A"), 100, 100);
        B = Add(std::make_unique<TNot>("B"), 300, 140);
        SchemeChanged = false;
    }

    void ClickAfterADragFindsTheMovedElement_data() {
        QTest::addColumn<QPoint>("To");
        QTest::addColumn<bool>("OverB");
        QTest::newRow("to empty space") << QPoint(520, 420) << false;
        QTest::newRow("onto B, drawn below it") << QPoint(325, 165) << true;
    }
    void ClickAfterADragFindsTheMovedElement() {
        QFETCH(QPoint, To);
        QFETCH(bool, OverB);
        QCOMPARE(Clicked(QPoint(120, 125)), A); // warm the index up on the old places
        Drag(QPoint(120, 125), To);
        QCOMPARE(At(A).TheX, 100.0 + To.x() - 120);
        // The old place is empty now; the new one is A's, or B's where B is drawn over A
        // (B spans 300..340 across).
        QCOMPARE(Clicked(QPoint(105, 105)), -1);
        QCOMPARE(Clicked(Pixel(At(A).TheX + 38, At(A).TheY + 5)), A);
        QCOMPARE(Clicked(To), OverB ? B : A);
        QCOMPARE(Painted(), FullWalk());
    }

    // Painted while the button is still down: a drag needs no press or release to be seen.
    void DuringADragThePaintFollowsTheElement() {
        QVERIFY(Painted() == FullWalk());
        QVERIFY(std::count(View()->LastPainted().begin(), View()->LastPainted().end(), A) == 1);
        Press(QPoint(120, 125));
        const QPoint Out(View()->width() + 300, 125); // A dragged past the right edge
        Move(QPoint(400, 125), Qt::LeftButton);
        Move(Out, Qt::LeftButton);
        QVERIFY(At(A).TheX > View()->width());
        const std::vector<int32_t> P = Painted();
        QCOMPARE(P, FullWalk());
        QCOMPARE(std::count(P.begin(), P.end(), A), 0);
        Move(QPoint(400, 125), Qt::LeftButton); // and back into view
        QCOMPARE(Painted(), FullWalk());
        QCOMPARE(std::count(View()->LastPainted().begin(), View()->LastPainted().end(), A), 1);
        Release(QPoint(400, 125));
    }

    void ClickAfterAWireSegmentDragFindsTheWireOnItsNewRoute() {
        const int32_t W = Connect2Items(Canvas(), A, 0, B, 0);
        QVERIFY(W >= 0);
        auto& Wire = dynamic_cast<TConnector&>(At(W));
        QVERIFY(Wire.Segments.size() >= 2);
        // The vertical run of the wire, dragged 60 pixels to the right.
        double X = 0, Y = 0;
        Wire.StartPoint(Canvas(), X, Y);
        size_t V = 0;
        while (V < Wire.Segments.size() && Wire.Segments[V].SegType != stVertical)
            X += Wire.Segments[V].DX, Y += Wire.Segments[V].DY, ++V;
        QVERIFY(V < Wire.Segments.size());
        const QPoint OnRun = Pixel(X, Y + Wire.Segments[V].DY / 2);
        QCOMPARE(Clicked(OnRun), W);
        Drag(OnRun, OnRun + QPoint(60, 0));
        F->MousePressed = false;
        QCOMPARE(Clicked(OnRun + QPoint(60, 0)), W);
        QCOMPARE(Clicked(OnRun), -1);
        QCOMPARE(Painted(), FullWalk());
    }

    void ClickAfterZoomAndScrollFindsTheElement() {
        Add(std::make_unique<TNot>("far"), 3000, 100); // room to scroll
        QCOMPARE(Clicked(QPoint(120, 125)), A);
        Wheel(120, Qt::ControlModifier);
        QVERIFY(Scale > 1);
        const int Scroll = std::min(40, F->HScrollBar->maximum());
        QVERIFY(Scroll > 0);
        F->HScrollBar->setValue(Scroll);
        QCOMPARE(SchemeDX, Scroll);
        QCOMPARE(Clicked(Pixel(120, 125)), A);
        QCOMPARE(Clicked(Pixel(320, 165)), B);
        QCOMPARE(Clicked(Pixel(220, 125)), -1);
        QCOMPARE(Painted(), FullWalk());
    }

    void ClickOnATextWidenedInItsDialogFindsIt() {
        auto Text = std::make_unique<TText>("T");
        Text->Value = "ab";
        const int32_t T = Add(std::move(Text), 100, 400);
        const int32_t OldWidth = At(T).Width(Canvas());
        const QPoint Beyond(100 + OldWidth + 30, 405);
        QCOMPARE(Clicked(Beyond), -1);
        QCOMPARE(Clicked(QPoint(103, 405)), T);
        OnModal([](QWidget* W) {
            auto* Form = qobject_cast<TTextForm*>(W);
            QVERIFY(Form);
            Form->Edit1->setText("a much longer line of text");
            QTest::mouseClick(Form->OkBtn, Qt::LeftButton);
        });
        Press(QPoint(103, 405));
        SendDoubleClick(QPoint(103, 405));
        Release(QPoint(103, 405));
        QVERIFY(At(T).Width(Canvas()) > OldWidth + 40);
        QCOMPARE(Clicked(Beyond), T);
        QCOMPARE(Painted(), FullWalk());
    }

    // Far out over a big scheme the view draws by the index's cells: what it draws one by one is
    // a small part of the scheme, and the picture still shows the elements where they are and
    // nothing in the gap between two blocks of them.
    void FarOutABigSchemeIsDrawnByCells() {
        DeleteScheme();
        const QSize Was = F->size();
        F->resize(400, 300);
        QApplication::processEvents();
        constexpr int32_t Columns = 1000, Rows = 250, Gap = 20000;
        Scheme.reserve(size_t{Columns} * Rows);
        for (int32_t R = 0; R < Rows; ++R)
            for (int32_t C = 0; C < Columns; ++C)
                Add(std::make_unique<TNot>(""), C * 45 + (C >= Columns / 2 ? Gap : 0), R * 55);
        F->ZoomFitActionExecute();
        QVERIFY(Scale < 0.01);
        const QImage Picture = View()->grab().toImage();
        QVERIFY(View()->LastPainted().size() < Scheme.size() / 10);
        const auto Dark = [&](double X, double Y) {
            const QPoint P = Pixel(X, Y);
            return qGray(Picture.pixel(P)) < 128;
        };
        // The middle of each block, a little above and below it, and the gap's middle.
        QVERIFY(Dark(Columns / 4 * 45, Rows / 2 * 55));
        QVERIFY(Dark(Columns * 3 / 4 * 45 + Gap, Rows / 2 * 55));
        QVERIFY(!Dark(Columns / 2 * 45 + Gap / 2, Rows / 2 * 55));
        DeleteScheme();
        F->resize(Was);
    }
};

QTEST_MAIN(AreaIndexGuiTest)
#include "area_index_gui_test.moc"
