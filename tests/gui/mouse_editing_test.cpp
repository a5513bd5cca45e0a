// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse editing on the scheme view, driven by real mouse and wheel events on a shown main window.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/neuron.h"
#include "core/elements/node.h"
#include "core/elements/text.h"
#include "core/elements/touchscreen.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "gui/error_message.h"
#include "gui/forms/text_form.h"
#include "gui/main_window.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Layout used throughout, at Scale 1 and no scroll: three NOT gates and a node.
//   A at (100, 100): input pin x 90..100 at y 125, output pin x 140..150 at y 125.
//   B at (300, 140): input pin x 290..300 at y 165, output pin x 340..350 at y 165.
//   C at (100, 300): input pin at y 325, output pin x 140..150 at y 325.
//   N (node) at (220, 300), body 220..230 x 300..310.
const QPoint AOut(145, 125), AIn(95, 125), ABody(120, 120);
const QPoint BOut(345, 165), BIn(295, 165), BBody(320, 160);
const QPoint COut(145, 325), CIn(95, 325), CBody(120, 320);
const QPoint NBody(225, 305);
const QPoint Empty(600, 450);

// End point of a wire's route: its start pin plus every segment.
QPointF RouteEnd(TConnector& W, TCanvas& Canvas) {
    double X = 0, Y = 0;
    W.StartPoint(Canvas, X, Y);
    for (const TSegment& S : W.Segments)
        X += S.DX, Y += S.DY;
    return {X, Y};
}

// Start point of segment K of a wire's route.
QPointF SegmentStart(TConnector& W, TCanvas& Canvas, size_t K) {
    double X = 0, Y = 0;
    W.StartPoint(Canvas, X, Y);
    for (size_t I = 0; I < K; ++I)
        X += W.Segments[I].DX, Y += W.Segments[I].DY;
    return {X, Y};
}

} // namespace

class MouseEditingTest : public QObject, public TWindowFixture {
    Q_OBJECT

    int32_t A = -1, B = -1, C = -1, N = -1;

    TNode& Node() { return dynamic_cast<TNode&>(At(N)); }

    // Runs Step, which must show the error window once; answers the text shown and closes it.
    QString ErrorShownBy(const std::function<void()>& Step) {
        QString Shown;
        bool Seen = false;
        OnModal([&](QWidget* W) {
            auto* E = qobject_cast<TErrorMessage*>(W);
            if (!E) return;
            Shown = E->Memo1->toPlainText();
            Seen = true;
            E->BitBtn1->click();
        });
        Step();
        if (!Seen) return "<no error window>";
        return Shown;
    }

    void ConnectAToB() { QVERIFY(Connect2Items(Canvas(), A, 0, B, 0) >= 0); }

  private slots:
    void initTestCase() {
        OpenSuiteWindow();
        // The pointer's diagnostics are shown only when asked for in the Вид menu.
        F->findChild<QAction*>("CoordinatesAction")->setChecked(true);
        QVERIFY(View()->width() > 650 && View()->height() > 480);
    }
    void cleanupTestCase() { CloseSuiteWindow(); }

    void init() {
        ResetSuiteWindow();
        A = Add(std::make_unique<TNot>("A"), 100, 100);
        B = Add(std::make_unique<TNot>("B"), 300, 140);
        C = Add(std::make_unique<TNot>("C"), 100, 300);
        N = Add(std::make_unique<TNode>("N"), 220, 300);
        SchemeChanged = false;
    }

    // ---- selection -------------------------------------------------------------------------

    void PressSelectsOrAddsWithShiftOrCtrl_data() {
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<bool>("AllSelected");
        QTest::newRow("plain press") << int(Qt::NoModifier) << false;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << true;
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << true;
    }

    void PressSelectsOrAddsWithShiftOrCtrl() {
        QFETCH(int, Modifiers);
        QFETCH(bool, AllSelected);
        At(A).Selected = At(B).Selected = true;
        Click(CBody, Qt::KeyboardModifiers(Modifiers));
        QVERIFY(At(C).Selected);
        QCOMPARE(At(A).Selected, AllSelected);
        QCOMPARE(At(B).Selected, AllSelected);
        QCOMPARE(SelectedItem, C);
        QCOMPARE(SelectedPart, 0);
        QCOMPARE(F->SelectedItemsNum(), AllSelected ? 3 : 1);
    }

    void GroupDragMovesAllAndKeepsTheWireShape() {
        ConnectAToB();
        auto& W = dynamic_cast<TConnector&>(*Scheme.back());
        const auto Route = W.Segments;
        QVERIFY(!Route.empty());
        At(A).Selected = At(B).Selected = W.Selected = true;
        Press(ABody);
        Move(ABody + QPoint(5, 5), Qt::LeftButton);
        QCOMPARE(SelectedPart, -1); // the release sets it again
        Move(ABody + QPoint(20, 10), Qt::LeftButton);
        Release(ABody + QPoint(20, 10));
        QCOMPARE(At(A).TheX, 120.0);
        QCOMPARE(At(A).TheY, 110.0);
        QCOMPARE(At(B).TheX, 320.0);
        QCOMPARE(At(B).TheY, 150.0);
        QCOMPARE(At(C).TheX, 100.0); // not selected
        QVERIFY(W.Segments == Route);
        QVERIFY(At(A).Selected && At(B).Selected && W.Selected);
        QCOMPARE(RouteEnd(W, Canvas()), QPointF(310, 175)); // B's input pin, moved along
        QVERIFY(SchemeChanged);
    }

    void DraggingASingleWireMovesOnlyThatSegment() {
        ConnectAToB();
        auto& W = dynamic_cast<TConnector&>(*Scheme.back());
        // The middle of the route's first vertical segment.
        size_t K = 0;
        while (K < W.Segments.size() && !(W.Segments[K].DX == 0 && W.Segments[K].DY != 0))
            ++K;
        QVERIFY(K < W.Segments.size());
        const QPointF S0 = SegmentStart(W, Canvas(), K);
        const QPoint OnSegment(qRound(S0.x()), qRound(S0.y() + W.Segments[K].DY / 2));
        Click(OnSegment); // selects the wire alone
        QVERIFY(W.Selected);
        QCOMPARE(F->SelectedItemsNum(), 1);
        Drag(OnSegment, OnSegment + QPoint(15, 0));
        QCOMPARE(SegmentStart(W, Canvas(), K).x(), S0.x() + 15);
        QCOMPARE(At(A).TheX, 100.0);
        QCOMPARE(At(B).TheX, 300.0);
        QCOMPARE(RouteEnd(W, Canvas()), QPointF(290, 165));
        QVERIFY(SchemeChanged);
    }

    void RubberBandWithShiftSelectsOnlyWhatItTouches() {
        Click(ABody);
        QVERIFY(At(A).Selected);
        Press(QPoint(280, 130), Qt::ShiftModifier);
        QVERIFY(At(A).Selected); // the band drops the earlier selection only once it moves
        Move(QPoint(320, 170), Qt::LeftButton);
        QVERIFY(!At(A).Selected);
        QVERIFY(At(B).Selected);
        Move(QPoint(360, 200), Qt::LeftButton);
        Release(QPoint(360, 200));
        QCOMPARE(Selection.P1X, -1.0);
        QVERIFY(At(B).Selected);
        QVERIFY(!At(A).Selected && !At(C).Selected && !At(N).Selected);
        QCOMPARE(At(B).TheX, 300.0); // a band drags nothing
        QVERIFY(!SchemeChanged);
    }

    // ---- wiring ----------------------------------------------------------------------------

    void OutputPinPressAndReleaseStartsAWire_data() {
        QTest::addColumn<bool>("MoveBetween");
        QTest::newRow("released at once") << false;
        QTest::newRow("band drawn before the release") << true;
    }

    void OutputPinPressAndReleaseStartsAWire() {
        QFETCH(bool, MoveBetween);
        Press(AOut);
        QCOMPARE(SelectedItem, -1);
        QVERIFY(!At(A).Selected);
        QVERIFY(Selection.P1X >= 0);
        QPoint ReleaseAt = AOut;
        if (MoveBetween) {
            ReleaseAt = QPoint(200, 200);
            Move(ReleaseAt, Qt::LeftButton);
            QVERIFY(!Selection.Empty());
        }
        Release(ReleaseAt);
        QVERIFY(NewConnector);
        QCOMPARE(ConnectFrom, FromOutput);
        QCOMPARE(NewConnector->Inputs[0].FromItem, A);
        QCOMPARE(NewConnector->Inputs[0].FromOutput, 0);
        QCOMPARE(SelectedOutp, 0);
        QCOMPARE(Scheme.size(), size_t(4));
        QVERIFY(!SchemeChanged);
    }

    void OutputThenInputMakesOneWire() {
        Click(AOut);
        Move(QPoint(250, 150));
        QCOMPARE(F->MouseX, 250);
        Click(BIn);
        QVERIFY(!NewConnector);
        QCOMPARE(Scheme.size(), size_t(5));
        auto* W = dynamic_cast<TConnector*>(Scheme.back().get());
        QVERIFY(W);
        const int32_t WI = 4;
        QCOMPARE(W->Inputs[0].FromItem, A);
        QCOMPARE(W->Outputs[0].ToItem, B);
        QCOMPARE(At(A).Outputs[0].ToItem, WI);
        QCOMPARE(At(B).Inputs[0].FromItem, WI);
        QCOMPARE(RouteEnd(*W, Canvas()), QPointF(290, 165));
        QVERIFY(SchemeChanged);
    }

    void InputThenOutputMakesTheWireFromTheOutput() {
        Click(BIn);
        QVERIFY(NewConnector);
        QCOMPARE(ConnectFrom, FromInput);
        QCOMPARE(NewConnector->Outputs[0].ToItem, B);
        Move(QPoint(250, 150));
        Click(AOut);
        QVERIFY(!NewConnector);
        auto* W = dynamic_cast<TConnector*>(Scheme.back().get());
        QVERIFY(W);
        QCOMPARE(W->Inputs[0].FromItem, A);
        QCOMPARE(W->Outputs[0].ToItem, B);
        double SX = 0, SY = 0;
        QVERIFY(W->StartPoint(Canvas(), SX, SY));
        QCOMPARE(QPointF(SX, SY), QPointF(150, 125));
        QCOMPARE(RouteEnd(*W, Canvas()), QPointF(290, 165));
        QVERIFY(SchemeChanged);
    }

    void NeuronGivesEveryWireAnOutputAndTakesWiresOnItsBody() {
        // Neuron at (20, 200): body 20..60, every output pin at x 60..70, y 220; its wires leave
        // to the right, clear of the pin.
        const int32_t U = Add(std::make_unique<TNeuron>(""), 20, 200);
        const QPoint UOut(65, 220), UBody(40, 210);
        Click(UOut);
        Click(BIn);

        Click(UOut); // its only output is taken: the next wire gets a new one
        Click(CIn);
        QCOMPARE(At(U).Outputs.size(), size_t(2));
        QVERIFY(At(U).Outputs[0].ToItem >= 0 && At(U).Outputs[1].ToItem >= 0);
        QVERIFY(!NewConnector);
        // A wire drawn from A's output is taken by a press on the neuron's body.
        Click(AOut);
        Press(UBody);
        Release(UBody);
        QVERIFY(!NewConnector);
        QCOMPARE(At(U).Inputs.size(), size_t(1));
        auto* W = dynamic_cast<TConnector*>(ItemAt(At(U).Inputs[0].FromItem));
        QVERIFY(W);
        QCOMPARE(W->Inputs[0].FromItem, A);
        QVERIFY(W->ShowValue);
    }

    void ReleaseOnEmptySpaceThrowsTheWireAway() {
        Click(AOut);
        QVERIFY(NewConnector);
        Move(QPoint(500, 400));
        Click(Empty);
        QVERIFY(!NewConnector);
        QCOMPARE(Scheme.size(), size_t(4));
        QCOMPARE(At(A).Outputs[0].ToItem, -1);
        QVERIFY(!SchemeChanged);
    }

    void RefusedWiringStepsShowTheirMessage_data() {
        QTest::addColumn<QPoint>("First"); // empty point: no wire drawn before
        QTest::addColumn<QPoint>("Second");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<bool>("StillDrawing");
        // A's output already feeds B's input. Starting at either end of that wire, or finishing a
        // wire drawn from an input on A's output, rewires or fans out instead (student_editor_test).
        QTest::newRow("finish on a connected input") << COut << BIn << "Вход уже подключен" << true;
        QTest::newRow("input to input") << CIn << AIn << "Нельзя соединять вход со входом" << true;
        QTest::newRow("output to output") << COut << BOut << "Нельзя подключать выход к выходу" << true;
    }

    void RefusedWiringStepsShowTheirMessage() {
        QFETCH(QPoint, First);
        QFETCH(QPoint, Second);
        QFETCH(QString, Message);
        QFETCH(bool, StillDrawing);
        ConnectAToB();
        SchemeChanged = false;
        if (!First.isNull()) {
            Click(First);
            QVERIFY(NewConnector);
        }
        QCOMPARE(ErrorShownBy([&] { Click(Second); }), Message);
        QCOMPARE(bool(NewConnector), StillDrawing);
        QCOMPARE(Scheme.size(), size_t(5));
        QCOMPARE(At(A).Outputs[0].ToItem, 4);
        QCOMPARE(At(B).Inputs[0].FromItem, 4);
        QVERIFY(!SchemeChanged);
        if (StillDrawing) { // the refused wire can still be finished elsewhere
            Click(First == COut ? CIn : COut);
            QVERIFY(!NewConnector);
            QCOMPARE(Scheme.size(), size_t(6));
            QCOMPARE(At(C).Outputs[0].ToItem, 5);
            QCOMPARE(At(C).Inputs[0].FromItem, 5);
        }
    }

    void RightButtonCancelsTheWireAndTheNodeDropsItsOutput() {
        Click(NBody);
        QVERIFY(NewConnector);
        QCOMPARE(Node().Outputs.size(), size_t(1));
        Press(Empty, Qt::NoModifier, Qt::RightButton);
        Release(Empty, Qt::RightButton);
        QVERIFY(!NewConnector);
        QCOMPARE(Node().Outputs.size(), size_t(0));
        QCOMPARE(Scheme.size(), size_t(4));
    }

    void NodeClickStartsAWireFromANewOutput() {
        Click(NBody);
        QVERIFY(NewConnector);
        QCOMPARE(ConnectFrom, FromOutput);
        QCOMPARE(NewConnector->Inputs[0].FromItem, N);
        QCOMPARE(SelectedItem, N);
        Click(BIn);
        QVERIFY(!NewConnector);
        QCOMPARE(Node().Outputs.size(), size_t(1));
        QCOMPARE(Node().Outputs[0].ToItem, 4);
        QCOMPARE(At(B).Inputs[0].FromItem, 4);
        QCOMPARE(Scheme[4]->Inputs[0].FromItem, N);
    }

    void WireFromANodeFinishedOnAnOutputFeedsTheNode() {
        Click(NBody);
        Click(COut);
        QVERIFY(!NewConnector);
        auto* W = dynamic_cast<TConnector*>(Scheme.back().get());
        QVERIFY(W);
        QCOMPARE(W->Inputs[0].FromItem, C);
        QCOMPARE(W->Outputs[0].ToItem, N);
        QCOMPARE(Node().Outputs.size(), size_t(0));
        QCOMPARE(Node().Inputs.size(), size_t(1));
        QCOMPARE(Node().Inputs[0].FromItem, 4);
        QCOMPARE(At(C).Outputs[0].ToItem, 4);
        QCOMPARE(RouteEnd(*W, Canvas()), QPointF(Node().InputX(Canvas(), 0), Node().InputY(Canvas(), 0)));
        QVERIFY(SchemeChanged);
    }

    void WireFromANodeRefusedOnAConnectedOutputLeavesTheNodeAsItWas() {
        ConnectAToB();
        Click(NBody);
        QCOMPARE(ErrorShownBy([&] { Click(AOut); }), QString("Выход уже подключен"));
        QVERIFY(NewConnector);
        QCOMPARE(NewConnector->Inputs[0].FromItem, N);
        QCOMPARE(Node().Outputs.size(), size_t(1));
        QCOMPARE(Node().Inputs.size(), size_t(0));
        Click(Empty);
        QVERIFY(!NewConnector);
        QCOMPARE(Node().Outputs.size(), size_t(0));
        QCOMPARE(At(A).Outputs[0].ToItem, 4); // the other wire is untouched
        QCOMPARE(At(B).Inputs[0].FromItem, 4);
    }

    // A drag ends as a drag: the release that drops the node starts no wire from it.
    void ReleasingADraggedNodeEndsTheDrag() {
        const size_t Outputs = Node().Outputs.size();
        Drag(NBody, NBody + QPoint(10, 10));
        QCOMPARE(Node().TheX, 230.0);
        QCOMPARE(Node().TheY, 310.0);
        QVERIFY(!NewConnector);
        QCOMPARE(Node().Outputs.size(), Outputs);
        // A click without a drag still starts one.
        Click(NBody + QPoint(10, 10));
        QVERIFY(NewConnector);
        QCOMPARE(NewConnector->Inputs[0].FromItem, N);
    }

    // ---- hover, hand-over and status -------------------------------------------------------

    void TextLabelOverAGateTakesTheMouse() {
        const int32_t T = Add(std::make_unique<TText>("T"), 105, 105);
        Move(QPoint(110, 112));
        QVERIFY2(F->CoordPanel->text().endsWith("Body: -1 Inp: 0 Outp: 0"),
                 qPrintable(F->CoordPanel->text()));
        QCOMPARE(View()->cursor().shape(), Qt::PointingHandCursor);
        Click(QPoint(110, 112));
        QCOMPARE(SelectedItem, T);
        QVERIFY(At(T).Selected);
        QVERIFY(!At(A).Selected);
    }

    void OfOverlappingElementsTheOneDrawnLastIsFound() {
        const int32_t D = Add(std::make_unique<TNot>("D"), 110, 110); // over A, same layer
        Click(ABody);
        QCOMPARE(SelectedItem, D);
        QVERIFY(At(D).Selected && !At(A).Selected);
        Click(QPoint(105, 105)); // only A lies here
        QCOMPARE(SelectedItem, A);
    }

    void DoubleClickOpensTheDialogOfTheElement() {
        const int32_t T = Add(std::make_unique<TText>("T"), 400, 400);
        const QPoint P(405, 405);
        bool Opened = false;
        OnModal([&](QWidget* W) {
            Opened = qobject_cast<TTextForm*>(W) != nullptr;
            QVERIFY(F->MousePressed); // the dialog opens while the press is still recorded
            W->close();
        });
        Click(P);
        QCOMPARE(SelectedItem, T);
        Press(P); // Qt: press, release, double click, release
        SendDoubleClick(P);
        QVERIFY(Opened);
        QVERIFY(!F->MousePressed);
        Release(P);
        QCOMPARE(At(T).TheX, 400.0);
    }

    void StatusTextAtScaleTwoOverNothing() {
        Scale = 2;
        Move(QPoint(15, 20));
        QCOMPARE(F->CoordPanel->text(),
                 QString("mx: 15 my: 20 SchemeDX: 0 cx: 8 cy:10 Body: 0 Inp: 0 Outp: 0"));
        QCOMPARE(View()->cursor().shape(), Qt::ArrowCursor);
    }

    void CursorAndFlagsFollowWhatIsUnderTheMouse() {
        ConnectAToB();
        auto& W = dynamic_cast<TConnector&>(*Scheme.back());
        size_t H = 0, V = 0;
        while (H < W.Segments.size() && W.Segments[H].DY != 0)
            ++H;
        while (V < W.Segments.size() && !(W.Segments[V].DX == 0 && W.Segments[V].DY != 0))
            ++V;
        QVERIFY(H < W.Segments.size() && V < W.Segments.size());
        const QPointF HS = SegmentStart(W, Canvas(), H), VS = SegmentStart(W, Canvas(), V);
        const struct {
            QPoint At;
            Qt::CursorShape Cursor;
            const char* Flags;
        } Cases[] = {
            {ABody, Qt::PointingHandCursor, "Body: -1 Inp: 0 Outp: 0"},
            {CIn, Qt::SizeAllCursor, "Body: 0 Inp: -1 Outp: 0"},
            {COut, Qt::SizeAllCursor, "Body: 0 Inp: 0 Outp: -1"},
            {QPoint(qRound(HS.x() + W.Segments[H].DX / 2), qRound(HS.y())), Qt::SizeVerCursor,
             "Body: 0 Inp: 0 Outp: 0"},
            {QPoint(qRound(VS.x()), qRound(VS.y() + W.Segments[V].DY / 2)), Qt::SizeHorCursor,
             "Body: 0 Inp: 0 Outp: 0"},
            {Empty, Qt::ArrowCursor, "Body: 0 Inp: 0 Outp: 0"},
        };
        for (const auto& K : Cases) {
            Move(K.At);
            QVERIFY2(F->CoordPanel->text().endsWith(K.Flags), qPrintable(F->CoordPanel->text()));
            QCOMPARE(View()->cursor().shape(), K.Cursor);
        }
    }

    void TouchScreenTakesTheMoveWhileSimulatingAndIsDraggedOtherwise_data() {
        QTest::addColumn<bool>("Simulating");
        QTest::newRow("simulate") << true;
        QTest::newRow("design") << false;
    }

    void TouchScreenTakesTheMoveWhileSimulatingAndIsDraggedOtherwise() {
        QFETCH(bool, Simulating);
        auto Owned = std::make_unique<TTouchScreen>();
        TTouchScreen& TS = *Owned;
        TS.Build(4, 4); // cells of 50 x 50
        Add(std::move(Owned), 400, 50);
        F->RepaintView();
        Mode = Simulating ? Simulate : Design;
        Drag(QPoint(425, 75), QPoint(475, 75));
        if (Simulating) {
            QCOMPARE(TS.Data[0][0], 1);
            QCOMPARE(TS.Data[0][1], 1);
            QCOMPARE(TS.TheX, 400.0);
        } else {
            QCOMPARE(TS.Data[0][0] + TS.Data[0][1], 0);
            QCOMPARE(TS.TheX, 450.0);
        }
        QVERIFY(SchemeChanged);
    }

    void ContextMenuHandOverSelectsTheElementUnderTheMouse() {
        At(A).Selected = At(B).Selected = true;
        F->MousePressedX = CBody.x();
        F->MousePressedY = CBody.y();
        F->SelectItemUnderMouse();
        QCOMPARE(SelectedItem, C);
        QVERIFY(At(C).Selected && !At(A).Selected && !At(B).Selected);
        // On an element already selected the selection is kept.
        At(A).Selected = true;
        F->SelectItemUnderMouse();
        QVERIFY(At(A).Selected && At(C).Selected);
        F->MousePressedX = Empty.x();
        F->SelectItemUnderMouse();
        QCOMPARE(SelectedItem, -1);
        QVERIFY(At(A).Selected && At(C).Selected);
    }

    // ---- wheel -----------------------------------------------------------------------------

    void CtrlWheelZooms() {
        Wheel(120, Qt::ControlModifier);
        QCOMPARE(Scale, 1.25);
        Wheel(-120, Qt::ControlModifier);
        QCOMPARE(Scale, 1.0);
        QCOMPARE(F->VScrollBar->value(), 0);
    }

    void WheelScrollsByEightWithinTheRange_data() {
        QTest::addColumn<int>("Start");
        QTest::addColumn<int>("Delta");
        QTest::addColumn<int>("End");
        QTest::newRow("back at 4 of 10") << 4 << -120 << 10;
        QTest::newRow("back at 1 of 10") << 1 << -120 << 9;
        QTest::newRow("back at the maximum") << 10 << -120 << 10;
        QTest::newRow("forward at 5") << 5 << 120 << 0;
        QTest::newRow("forward at 9") << 9 << 120 << 1;
        QTest::newRow("no turn") << 5 << 0 << 5;
    }

    void WheelScrollsByEightWithinTheRange() {
        QFETCH(int, Start);
        QFETCH(int, Delta);
        QFETCH(int, End);
        F->VScrollBar->setMaximum(10);
        F->VScrollBar->setValue(Start);
        Wheel(Delta);
        QCOMPARE(F->VScrollBar->value(), End);
        QCOMPARE(SchemeDY, End);
        QCOMPARE(Scale, 1.0);
        F->VScrollBar->setValue(0);
    }
};

QTEST_MAIN(MouseEditingTest)
#include "mouse_editing_test.moc"
