// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/node.h"
#include "core/records/record_text.h"
#include "test_helpers.h"

namespace kelvo {
namespace {

using test::TRecordingCanvas;
using test::TTestInverter;
using ::testing::ElementsAre;

class ConnectorTest : public test::CoreTest {
  protected:
    TNullCanvas C;

    // A 40 x 50 element with one input and one output, placed so that its output pin is at (X, Y).
    int32_t SourceAt(double X, double Y) {
        auto E = std::make_unique<TTestInverter>();
        E->SetX(X - 50);
        E->SetY(Y - 25);
        return AddItem(std::move(E));
    }
    // The same element placed so that its input pin is at (X, Y).
    int32_t TargetAt(double X, double Y) {
        auto E = std::make_unique<TTestInverter>();
        E->SetX(X + 10);
        E->SetY(Y - 25);
        return AddItem(std::move(E));
    }
    TConnector& WireAt(int32_t I) { return dynamic_cast<TConnector&>(*Scheme.at(I)); }
    // A wire from a pin at (SX, SY) to a pin at (TX, TY) along Route.
    int32_t Route(double SX, double SY, double TX, double TY, std::vector<TSegment> Segs) {
        int32_t S = SourceAt(SX, SY), T = TargetAt(TX, TY);
        int32_t W = test::Wire(S, 0, T, 0);
        WireAt(W).Segments = std::move(Segs);
        return W;
    }
    // Where the route of wire W ends now.
    std::pair<double, double> End(int32_t W) {
        TConnector& Wi = WireAt(W);
        double X = Wi.InputX(C, 0), Y = Wi.InputY(C, 0);
        for (const TSegment& S : Wi.Segments)
            X += S.DX, Y += S.DY;
        return {X, Y};
    }
    std::pair<double, double> Target(int32_t W) { return {WireAt(W).OutputX(C, 0), WireAt(W).OutputY(C, 0)}; }
};

constexpr TSegmentType H = stHorizontal, V = stVertical;

TEST(PointToSegmentDistance, ProjectsClampsAndHandlesCoincidingEnds) {
    struct Case {
        TPoint P, P1, P2;
        double Want;
    };
    const Case Cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},  // above the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5}, // beyond the first end: distance to it
        {{13, 4}, {0, 0}, {10, 0}, 5}, // beyond the last end
        {{3, 4}, {0, 0}, {0, 0}, 5},   // coinciding ends
        {{0, 0}, {7, 7}, {7, 7}, 7 * std::sqrt(2.0)},
        {{0, 10}, {0, 0}, {10, 10}, std::sqrt(50.0)},
    };
    for (const Case& K : Cases)
        EXPECT_NEAR(PointToSegmentDistance(K.P, K.P1, K.P2), K.Want, 1e-9) << K.P.X << "," << K.P.Y;
}

TEST_F(ConnectorTest, RoutesHalfWayAcrossRoundingTheMiddleToEven) {
    struct Case {
        double MX, MY;
        std::vector<TSegment> Want;
    };
    const Case Cases[] = {
        {50, 60, {{H, 20, 0}, {V, 0, 40}, {H, 20, 0}}},
        {59, 60, {{H, 24, 0}, {V, 0, 40}, {H, 25, 0}}}, // CX = 34.5 -> 34
        {61, 60, {{H, 26, 0}, {V, 0, 40}, {H, 25, 0}}}, // CX = 35.5 -> 36
        {10, 0, {{H, 0, 0}, {V, 0, -20}, {H, 0, 0}}},
    };
    int32_t S = SourceAt(10, 20);
    for (const Case& K : Cases) {
        TConnector W("");
        W.Inputs[0] = {"", S, 0, 0};
        TRecordingCanvas R;
        W.RouteToPoint(R, K.MX, K.MY);
        EXPECT_EQ(W.Segments, K.Want) << K.MX;
    }
    // The drawing follows the route, corner to corner, in pixels.
    TConnector W("");
    W.Inputs[0] = {"", S, 0, 0};
    Scale = 2;
    SchemeDX = 4;
    TRecordingCanvas R;
    R.Pen.Color = 12345;
    W.DrawToPoint(R, 59, 60);
    EXPECT_THAT(R.Calls, ElementsAre("Line 16,40-64,40 pen=12345/1", "Line 64,40-64,120 pen=12345/1",
                                     "Line 64,120-114,120 pen=12345/1"));
    // Drawing only reads: the stored route is what the last routing made of it.
    EXPECT_TRUE(W.Segments.empty());
    W.RouteToPoint(R, 20, 20);
    const std::vector<TSegment> Routed = W.Segments;
    W.DrawToPoint(R, 59, 60);
    EXPECT_EQ(W.Segments, Routed);
}

TEST_F(ConnectorTest, WireDrawnFromAnInputIsRoutedFromThatInput) {
    int32_t T = TargetAt(100.4, 40);
    TConnector W("");
    W.Outputs[0] = {"", T, 0, 0};
    W.RouteToPoint(C, 60, 30);
    // Starts at the rounded pin (100, 40).
    EXPECT_EQ(W.Segments, (std::vector<TSegment>{{H, -20, 0}, {V, 0, -10}, {H, -20, 0}}));
}

TEST_F(ConnectorTest, WireBeingDrawnEndsWhereItsRouteEnds) {
    int32_t S = SourceAt(10, 20);
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0] = {"", S, 0, 0};
    NewConnector->RouteToPoint(C, 47, 81);
    EXPECT_DOUBLE_EQ(NewConnector->OutputX(C, 0), 47);
    EXPECT_DOUBLE_EQ(NewConnector->OutputY(C, 0), 81);
    // The same object outside the editor's slot answers its (absent) target pin.
    std::unique_ptr<TConnector> Loose = std::move(NewConnector);
    EXPECT_EQ(Loose->OutputX(C, 0), -1);
}

TEST_F(ConnectorTest, HorizontalRunIsHitInAnInclusiveBandOfThreeUnits) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    struct Case {
        double Scale;
        int32_t MX, MY, Want;
    };
    const Case Cases[] = {
        {1, 70, 22, 0},   {1, 70, 28, 0},   {1, 70, 21, -1},   {1, 70, 29, -1},
        {1, 60, 25, 0},   {1, 59, 25, -1},  {5, 350, 143, -1}, // 28.6 rounds to 29
        {5, 350, 142, 0},                                      // 28.4 rounds to 28
        {2, 140, 56, 0},  {2, 140, 44, 0},                     // six pixels either side at Scale 2
        {2, 140, 58, -1}, {2, 140, 42, -1}, {1, 90, 35, 1},    {1, 93, 35, 1},
        {1, 94, 35, -1}, // the vertical run at X = 90
        {1, 110, 40, 2},
    };
    for (const Case& K : Cases) {
        Scale = K.Scale;
        EXPECT_EQ(Wi.MouseOnPart(C, K.MX, K.MY), K.Want) << K.Scale << ": " << K.MX << "," << K.MY;
    }
}

TEST_F(ConnectorTest, HitTestFarOutOnTheSchemeDoesNotOverflowThePixelSum) {
    // The pixel plus the scroll offset exceeds 32 bits; in scheme units it is (4E7 + 10, 25).
    int32_t W = Route(4E7, 25, 4E7 + 60, 25, {{H, 30, 0}, {V, 0, 0}, {H, 30, 0}});
    Scale = 100;
    SchemeDX = 2000000000;
    EXPECT_EQ(WireAt(W).MouseOnPart(C, 2000001000, 2500), 0);
    EXPECT_EQ(WireAt(W).MouseOnPart(C, 2000001000, 2900), -1);
}

TEST_F(ConnectorTest, ZeroLengthRunIsNeverHitButLaterRunsAre) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 0}, {H, 0, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    EXPECT_EQ(Wi.MouseOnPart(C, 90, 25), 0); // the corner belongs to the first run
    EXPECT_EQ(Wi.MouseOnPart(C, 90, 33), 3);
    EXPECT_EQ(Wi.MouseOnPart(C, 100, 40), 4);
    EXPECT_EQ(Wi.MouseOnOutput(C, 120, 40), -1);
    EXPECT_EQ(Wi.MouseOnInput(C, 60, 25), -1);
}

TEST_F(ConnectorTest, LinearWireIsHitNearTheStraightLineAndItsEnds) {
    int32_t W = Route(0, 0, 40, 30, {{H, 20, 0}, {V, 0, 30}, {H, 20, 0}});
    TConnector& Wi = WireAt(W);
    Wi.ConnectorType = ctLinear;
    EXPECT_EQ(Wi.MouseOnPart(C, 20, 15), 0);
    EXPECT_EQ(Wi.MouseOnPart(C, 9, 3), 0);    // distance 3 from the line
    EXPECT_EQ(Wi.MouseOnPart(C, 8, 2), -1);   // distance 3.2
    EXPECT_EQ(Wi.MouseOnPart(C, 40, 33), 0);  // beyond the end: to the end point
    EXPECT_EQ(Wi.MouseOnPart(C, 42, 33), -1); // sqrt(13) from the end
    EXPECT_EQ(Wi.MouseOnPart(C, 40, 0), -1);  // the segmented route is not what counts
}

TEST_F(ConnectorTest, DraggingMiddleRunsMovesOnlyAcross) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    Wi.MoveSegment(C, 1, 5, 7);
    EXPECT_EQ(Wi.Segments, (std::vector<TSegment>{{H, 35, 0}, {V, 0, 15}, {H, 25, 0}}));
    // A middle horizontal run of a longer route moves up and down.
    Wi.Segments = {{V, 0, 5}, {H, 30, 0}, {V, 0, 10}, {H, 30, 0}};
    Wi.MoveSegment(C, 1, 9, -4);
    EXPECT_EQ(Wi.Segments, (std::vector<TSegment>{{V, 0, 1}, {H, 30, 0}, {V, 0, 14}, {H, 30, 0}}));
    EXPECT_EQ(End(W), Target(W));
}

TEST_F(ConnectorTest, DraggingAFirstVerticalRunInsertsARunAndFollowsItWithSelectedPart) {
    int32_t W = Route(60, 25, 120, 40, {{V, 0, 15}, {H, 60, 0}});
    TConnector& Wi = WireAt(W);
    SelectedPart = 0;
    Wi.MoveBy(C, SelectedPart, 4, 100);
    EXPECT_EQ(Wi.Segments, (std::vector<TSegment>{{H, 4, 0}, {V, 0, 15}, {H, 56, 0}}));
    EXPECT_EQ(SelectedPart, 1);
    // The next step of the same drag treats it as a middle run.
    Wi.MoveBy(C, SelectedPart, 2, 0);
    EXPECT_EQ(Wi.Segments, (std::vector<TSegment>{{H, 6, 0}, {V, 0, 15}, {H, 54, 0}}));
    EXPECT_EQ(SelectedPart, 1);
    EXPECT_EQ(End(W), Target(W));
}

TEST_F(ConnectorTest, DraggingEndRunsAppendsARunThatClosesOnThePin) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    Wi.MoveSegment(C, 2, 100, 6);
    EXPECT_EQ(Wi.Segments, (std::vector<TSegment>{{H, 30, 0}, {V, 0, 21}, {H, 30, 0}, {V, 0, -6}}));
    EXPECT_EQ(End(W), Target(W));
    // The first run when it is horizontal: a vertical run goes in front.
    SelectedPart = 0;
    Wi.MoveSegment(C, 0, 100, -3);
    EXPECT_EQ(Wi.Segments,
              (std::vector<TSegment>{{V, 0, -3}, {H, 30, 0}, {V, 0, 24}, {H, 30, 0}, {V, 0, -6}}));
    EXPECT_EQ(SelectedPart, 1);
    // The last run when it is vertical: a horizontal run goes after it.
    Wi.MoveSegment(C, 4, 8, 100);
    EXPECT_EQ(Wi.Segments.back(), (TSegment{H, -8, 0}));
    EXPECT_EQ(Wi.Segments[3], (TSegment{H, 38, 0}));
    EXPECT_EQ(End(W), Target(W));
    // A part that names no run changes nothing.
    auto Before = Wi.Segments;
    Wi.MoveBy(C, 99, 5, 5);
    Wi.MoveBy(C, -1, 5, 5);
    EXPECT_EQ(Wi.Segments, Before);
}

// An element that owns movable points where wires leave and enter it, as a bus does.
class TMovablePoints : public test::TTestInverter {
  public:
    std::vector<std::string> Moves;
    bool MoveOutputPointBy(int32_t Output, double D) override {
        Moves.push_back("out " + std::to_string(Output) + " " + FloatToStr(D));
        return true;
    }
    bool MoveInputPointBy(int32_t Input, double D) override {
        Moves.push_back("in " + std::to_string(Input) + " " + FloatToStr(D));
        return true;
    }
};

TEST_F(ConnectorTest, DraggingAnEndRunAtAnElementWithMovablePointsMovesThePointNotTheRoute) {
    struct Case {
        std::vector<TSegment> Route;
        int32_t Segment;
        double DX, DY;
        bool AtSource;
        const char* Move;
    };
    const Case Cases[] = {
        {{{V, 0, 15}, {H, 60, 0}}, 0, 4, 9, true, "out 0 4"},             // across a first vertical run
        {{{H, 30, 0}, {V, 0, 15}, {H, 30, 0}}, 0, 4, 9, true, "out 0 9"}, // up or down a first horizontal run
        {{{H, 60, 0}, {V, 0, 15}}, 1, -3, 9, false, "in 0 -3"},           // the last vertical run
        {{{H, 30, 0}, {V, 0, 15}, {H, 30, 0}}, 2, 4, -2, false, "in 0 -2"}, // the last horizontal run
    };
    for (const Case& K : Cases) {
        test::ResetGlobals();
        auto Src = std::make_unique<test::TTestInverter>();
        auto Dst = std::make_unique<test::TTestInverter>();
        auto Movable = std::make_unique<TMovablePoints>();
        TMovablePoints& M = *Movable;
        (K.AtSource ? Src : Dst) = std::move(Movable);
        Src->SetX(10);
        Dst->SetX(130);
        Dst->SetY(15);
        const int32_t S = AddItem(std::move(Src)), T = AddItem(std::move(Dst));
        const int32_t W = test::Wire(S, 0, T, 0);
        WireAt(W).Segments = K.Route;
        SelectedPart = K.Segment;
        WireAt(W).MoveSegment(C, K.Segment, K.DX, K.DY);
        EXPECT_THAT(M.Moves, ElementsAre(K.Move)) << K.Move;
        EXPECT_EQ(WireAt(W).Segments, K.Route) << K.Move;
        EXPECT_EQ(SelectedPart, K.Segment) << K.Move;
    }
}

TEST_F(ConnectorTest, MovingOneEndReshapesTheRouteMovingBothKeepsIt) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TItem& Src = *Scheme[0];
    TItem& Dst = *Scheme[1];
    Src.MoveBy(C, 0, 10, 0);
    EXPECT_EQ(WireAt(W).Segments, (std::vector<TSegment>{{H, 20, 0}, {V, 0, 15}, {H, 30, 0}}));
    Dst.MoveBy(C, 0, 4, -5);
    EXPECT_EQ(WireAt(W).Segments, (std::vector<TSegment>{{H, 20, 0}, {V, 0, 10}, {H, 34, 0}}));
    EXPECT_EQ(End(W), Target(W));
    Src.Selected = Dst.Selected = true;
    Src.MoveBy(C, 0, 7, 7);
    Dst.MoveBy(C, 0, 7, 7);
    EXPECT_EQ(WireAt(W).Segments, (std::vector<TSegment>{{H, 20, 0}, {V, 0, 10}, {H, 34, 0}}));
    EXPECT_EQ(End(W), Target(W));
}

// Routes from a hand-edited file may lack a direction or be shorter than three runs.
TEST_F(ConnectorTest, ShortAndOneDirectionRoutesStayInsideAndKeepTheEndOnThePin) {
    const std::vector<std::vector<TSegment>> Routes = {
        {}, {{H, 60, 0}}, {{V, 0, 15}}, {{H, 60, 15}}, {{H, 30, 0}, {H, 30, 15}}, {{V, 0, 5}, {V, 0, 10}},
    };
    for (size_t K = 0; K < Routes.size(); ++K) {
        test::ResetGlobals();
        int32_t W = Route(60, 25, 120, 40, Routes[K]);
        TConnector& Wi = WireAt(W);
        Wi.CorrectEnd(C);
        EXPECT_EQ(End(W), Target(W)) << "route " << K;
        Scheme[0]->MoveBy(C, 0, 3, 4);
        EXPECT_EQ(End(W), Target(W)) << "route " << K;
        Scheme[1]->MoveBy(C, 0, 5, -2);
        EXPECT_EQ(End(W), Target(W)) << "route " << K;
        const int32_t Runs = static_cast<int32_t>(Wi.Segments.size());
        for (int32_t S = 0; S < Runs; ++S) {
            SelectedPart = S;
            Wi.MoveSegment(C, S, 2, 3);
            EXPECT_EQ(End(W), Target(W)) << "route " << K << " run " << S;
        }
        while (!Wi.Segments.empty())
            Wi.DeleteFirstSegmentAndRebuild();
        EXPECT_FALSE(Wi.DeleteFirstSegmentAndRebuild());
        EXPECT_FALSE(Wi.DeleteLastSegmentAndRebuild());
        EXPECT_EQ(Wi.LastSegment(), TSegment{});
    }
}

TEST_F(ConnectorTest, DeletingAnEndRunHandsItsLengthToTheNextRunOfItsDirection) {
    TConnector W("");
    W.Segments = {{H, 10, 0}, {V, 0, 5}, {H, 20, 0}, {V, 0, 7}};
    EXPECT_TRUE(W.DeleteFirstSegmentAndRebuild());
    EXPECT_EQ(W.Segments, (std::vector<TSegment>{{V, 0, 5}, {H, 30, 0}, {V, 0, 7}}));
    EXPECT_TRUE(W.DeleteLastSegmentAndRebuild());
    EXPECT_EQ(W.Segments, (std::vector<TSegment>{{V, 0, 12}, {H, 30, 0}}));
    EXPECT_FALSE(W.DeleteLastSegmentAndRebuild()); // no horizontal run left to take it
    EXPECT_EQ(W.Segments, (std::vector<TSegment>{{V, 0, 12}}));
    EXPECT_EQ(W.FirstHSegment(), -1);
    EXPECT_EQ(W.LastVSegment(), 0);
}

TEST_F(ConnectorTest, SegmentListEditsAndFlip) {
    TConnector W("");
    W.AppendSegment(H, 1, 0);
    W.AppendSegment(V, 0, 2);
    W.InsertSegment(1, H, 3, 0);
    W.InsertSegment(99, V, 0, 4); // past the end: appended
    EXPECT_EQ(W.Segments, (std::vector<TSegment>{{H, 1, 0}, {H, 3, 0}, {V, 0, 2}, {V, 0, 4}}));
    EXPECT_EQ(W.LastHSegment(), 1);
    EXPECT_EQ(W.FirstVSegment(), 2);
    W.DeleteSegment(0);
    W.DeleteSegment(7);
    W.FlipSegments();
    EXPECT_EQ(W.Segments, (std::vector<TSegment>{{H, -3, 0}, {V, 0, -2}, {V, 0, -4}}));
    EXPECT_EQ(W.LastSegment(), (TSegment{V, 0, -4}));
}

TEST_F(ConnectorTest, BoundsWalkTheRouteFromTheSourcePin) {
    int32_t W = Route(60, 25, 120, 40, {{H, -10, 0}, {V, 0, -20}, {H, 80, 0}, {V, 0, 35}, {H, -10, 0}});
    TConnector& Wi = WireAt(W);
    EXPECT_EQ(Wi.LeftPoint(C), 50);
    EXPECT_EQ(Wi.RightPoint(C), 130);
    EXPECT_EQ(Wi.TopPoint(C), 5);
    EXPECT_EQ(Wi.BottomPoint(C), 40);
    Wi.Segments.clear();
    EXPECT_EQ(Wi.LeftPoint(C), 60); // the start counts
    EXPECT_EQ(Wi.BottomPoint(C), 25);
}

TEST_F(ConnectorTest, WireWithoutASourceDrawsAndAnswersNothing) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    for (int32_t Bad : {-1, 57}) {
        Wi.Inputs[0].FromItem = Bad;
        TRecordingCanvas R;
        Wi.Draw(R);
        EXPECT_TRUE(R.Calls.empty());
        EXPECT_EQ(Wi.MouseOnPart(C, 70, 25), -1);
        EXPECT_EQ(Wi.MouseOnPart(C, 0, 0), -1);
        EXPECT_EQ(Wi.LeftPoint(C), -1);
        EXPECT_EQ(Wi.BottomPoint(C), -1);
        EXPECT_EQ(Wi.InputX(C, 0), -1);
        Wi.CorrectEnd(C);
        EXPECT_EQ(Wi.Segments[2], (TSegment{H, 30, 0}));
    }
    // A source output number that names no pin counts as unconnected too.
    Wi.Inputs[0] = {"", 0, 5, 0};
    EXPECT_EQ(Wi.InputY(C, 0), -1);
    EXPECT_EQ(Wi.MouseOnPart(C, 70, 25), -1);
    // Without a target, a linear wire ends where its route ends.
    Wi.Inputs[0] = {"", 0, 0, 0};
    Wi.Outputs[0].ToItem = -1;
    Wi.ConnectorType = ctLinear;
    TRecordingCanvas R;
    Wi.Draw(R);
    EXPECT_THAT(R.Calls, ElementsAre("Line 60,25-120,40 pen=0/1"));
    EXPECT_EQ(Wi.OutputX(C, 0), -1);
}

TEST_F(ConnectorTest, DrawsRouteInPixelsThickWhenCarryingOneAndRedWhenSelected) {
    int32_t W = Route(60.4, 25, 120.4, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    Scale = 2;
    SchemeDX = 10;
    SchemeDY = 5;
    TRecordingCanvas R;
    Wi.Draw(R);
    EXPECT_THAT(R.Calls, ElementsAre("Line 111,45-171,45 pen=0/1", "Line 171,45-171,75 pen=0/1",
                                     "Line 171,75-231,75 pen=0/1"));
    Wi.Selected = true;
    Wi.Inputs[0].Value = Logical1Bottom;
    R.Calls.clear();
    Wi.Draw(R);
    EXPECT_EQ(R.Calls.size(), 3u);
    EXPECT_EQ(R.Calls[0], "Line 111,45-171,45 pen=255/3");
    Wi.Inputs[0].Value = 0.5;
    R.Calls.clear();
    Wi.Draw(R);
    EXPECT_EQ(R.Calls[0], "Line 111,45-171,45 pen=255/1");
}

TEST_F(ConnectorTest, LinearWireShowsItsCoefficientCentredOnTheLine) {
    int32_t W = Route(60, 25, 121, 40, {{H, 30, 0}, {V, 0, 15}, {H, 31, 0}});
    TConnector& Wi = WireAt(W);
    Wi.ConnectorType = ctLinear;
    Wi.Value = 0.25;
    TRecordingCanvas R;
    R.Font.Size = 10;
    Wi.Draw(R);
    EXPECT_THAT(R.Calls, ElementsAre("Line 60,25-121,40 pen=0/1"));
    Wi.ShowValue = true;
    R.Calls.clear();
    Wi.Draw(R);
    // Mid = (90, 32); the text "0.25" is 20 x 10 pixels on the recording canvas.
    EXPECT_THAT(R.Calls,
                ElementsAre("Line 60,25-121,40 pen=0/1", "Text 80,27 \"0.25\" size=10 color=16711680"));
    EXPECT_EQ(R.Brush.Style, TBrushStyle::Clear);
    Wi.Selected = true;
    R.Calls.clear();
    Wi.Draw(R);
    EXPECT_EQ(R.Calls.at(1), "Text 80,27 \"0.25\" size=10 color=255");
}

TEST_F(ConnectorTest, CoefficientOfAFarOutLinearWireIsStillCentred) {
    // The two ends' X add up to more than 32 bits hold.
    int32_t W = Route(2E9, 25, 2E9 + 60, 25, {{H, 60, 0}});
    TConnector& Wi = WireAt(W);
    Wi.ConnectorType = ctLinear;
    Wi.ShowValue = true;
    SchemeDX = 2000000000;
    TRecordingCanvas R;
    R.Font.Size = 10;
    Wi.Draw(R);
    // Mid = (2E9 + 30, 25); the text "1" is 5 x 10 pixels.
    EXPECT_THAT(R.Calls, ElementsAre("Line 0,25-60,25 pen=0/1", "Text 28,20 \"1\" size=10 color=16711680"));
}

TEST_F(ConnectorTest, PassMultipliesByTheCoefficientAndRejectsAnInputAboveAnother) {
    // One: an inverter with its input open; zero: an inverter fed by it.
    int32_t One = SourceAt(50, 25), Zero = SourceAt(50, 100);
    test::Link(One, 0, Zero, 0);
    auto Wire = std::make_unique<TConnector>("");
    Wire->Value = 0.5;
    int32_t W = AddItem(std::move(Wire));
    int32_t Sink = TargetAt(200, 25);
    struct Case {
        int32_t First, Second; // -1: no second input
        TProcessState Want;
        double Out;
    };
    const Case Cases[] = {{One, -1, psDone, 0.5}, {One, Zero, psError, 0}, {Zero, One, psDone, 0}};
    for (const Case& K : Cases) {
        TConnector& Wi = WireAt(W);
        Wi.Inputs.resize(1);
        Wi.Inputs[0] = {"", K.First, 0, 0};
        if (K.Second >= 0) Wi.Inputs.push_back({"", K.Second, 0, 0});
        Wi.Outputs[0] = {"", Sink, 0, -7};
        Scheme[Sink]->Inputs[0] = {"", W, 0, 0};
        StructureChanged(); // the links were written directly
        EXPECT_EQ(ProcessItems(), K.Want) << K.First << "," << K.Second;
        if (K.Want == psDone) {
            EXPECT_DOUBLE_EQ(Wi.Outputs[0].Value, K.Out);
            EXPECT_DOUBLE_EQ(Scheme[Sink]->Inputs[0].Value, K.Out);
        }
        EXPECT_EQ(Wi.ProcessState, K.Want == psError ? psError : psDone);
    }
}

TEST_F(ConnectorTest, RecordIsWrittenAsTheFileHoldsIt) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    TConnector& Wi = WireAt(W);
    Wi.Inputs[0].Value = 1;
    Wi.Outputs[0].Value = 1;
    EXPECT_EQ(Wi.AsString(),
              "Connector \"\": Inputs:(\"\", 1, 0, 0); Outputs:(\"\", 1, 1, 0); Type:0; Value:1; "
              "ShowValue:0; Segments:(h, 30, 0), (v, 0, 15), (h, 30, 0)");
    Wi.ItemName = "провод";
    Wi.ParentItem = 3;
    Wi.ConnectorType = ctLinear;
    Wi.Value = 0.125;
    Wi.ShowValue = true;
    Wi.Segments = {{V, 0, -2.5}};
    const std::string Text = Wi.AsString();
    EXPECT_EQ(Text, "Connector \"провод\": p=3; Inputs:(\"\", 1, 0, 0); Outputs:(\"\", 1, 1, 0); Type:1; "
                    "Value:0.125; ShowValue:1; Segments:(v, 0, -2.5)");
    TConnector Back("");
    std::string S = Text.substr(std::string("Connector ").size());
    ASSERT_EQ(Back.GetFromString(S), "Ok");
    EXPECT_EQ(Back.AsString(), Text);
}

TEST_F(ConnectorTest, RecordParserReadsOlderLayoutsAndAnswersEveryError) {
    struct Case {
        const char* Record; // after the keyword
        const char* Answer;
        TConnectorType Type = ctSegmented;
        double Value = 1;
        bool ShowValue = false;
        size_t Segments = 0;
    };
    const std::string P = "\"\": Inputs:(\"\", 1, 3, 0); Outputs:(\"\", 1, 7, 1); ";
    const Case Cases[] = {
        {"Type:1; Value:2; ShowValue:1; Segments:(h, 10, 0)", "Ok", ctLinear, 2, true, 1},
        {"Segments:(h, 10, 0), (v, 0, 5)", "Ok", ctSegmented, 1, false, 2}, // before wires had a type
        {"Type:0; Value:1; ShowValue:0; Segments:", "Ok", ctSegmented, 1, false, 0},
        {"Segments:", "Ok", ctSegmented, 1, false, 0},
        // Once a record has a type, the value and the show-value flag must follow it.
        {"Type:1; Segments:(v, 0, 5)", "TConnector.GetFromString: Bad connector value (v, 0, 5)"},
        {"Type:0; Value:0.5; Segments:(v, 0, 5)", "TConnector.GetFromString: Bad ShowValue value (v, 0, 5)"},
        {"Type:0; Coefficient:0.5; Show:1; Segments:(v, 0, 5)", "Ok", ctSegmented, 0.5, true, 1},
        {"Type:2; Value:1; ShowValue:0; Segments:",
         "TConnector.GetFromString: Bad connector type 2; Value:1; "
         "ShowValue:0; Segments:"},
        {"Type:x; Value:1; ShowValue:0; Segments:",
         "TConnector.GetFromString: Bad connector type x; Value:1; "
         "ShowValue:0; Segments:"},
        {"Type:0; Value:1,5; ShowValue:0; Segments:", "TConnector.GetFromString: Bad connector value 1,5; "
                                                      "ShowValue:0; Segments:"},
        {"Type:0; Value:1; ShowValue:yes; Segments:",
         "TConnector.GetFromString: Bad ShowValue value yes; Segments:"},
        {"Type:0; Value:1; ShowValue:0; Segments:(d, 1, 0)", "Bad segment type in d, 1, 0)"},
        {"Type:0; Value:1; ShowValue:0; Segments:(h, x, 0)", "Bad dx value in x, 0)"},
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0), (v, 0, y)", "Bad dy value in y)"},
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0", "Bad dy value in 0"},
        // More segment texts than "(": refused, nothing written past the list.
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0), v, 0, 1), h, 2, 0)",
         "\"(\" not found in v, 0, 1), h, 2, 0)"},
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0), (v, 0, 1), h, 2, 0)",
         "\"(\" not found in h, 2, 0)"},
        // Text after the last segment that is no segment at all.
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0)x", "Bad segment type in x"},
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0) ", "Bad segment type in  "},
        {"Type:0; Value:1; ShowValue:0; Segments:(h, 1, 0), q", "Bad segment type in q"},
        {"Type:0; Value:1", "TConnector.GetFromString: Bad connector value 1"},
        {"Type:0", "TConnector.GetFromString: Bad connector type 0"},
        {"", "TConnector.GetFromString: Unknown Error"},
    };
    for (const Case& K : Cases) {
        TConnector W("");
        std::string S = P + K.Record;
        EXPECT_EQ(W.GetFromString(S), K.Answer) << K.Record;
        if (std::string(K.Answer) != "Ok") continue;
        EXPECT_EQ(W.ConnectorType, K.Type) << K.Record;
        EXPECT_EQ(W.Value, K.Value) << K.Record;
        EXPECT_EQ(W.ShowValue, K.ShowValue) << K.Record;
        EXPECT_EQ(W.Segments.size(), K.Segments) << K.Record;
        EXPECT_EQ(W.Inputs.at(0).FromItem, 3);
        EXPECT_EQ(W.Outputs.at(0).ToInput, 1);
    }
    // The pin lists and the common part answer their own texts.
    TConnector W("");
    std::string S = "\"\": Inputs:(\"\", 1, x, 0); Outputs:(\"\", 1, 7, 1); Segments:";
    EXPECT_EQ(W.GetFromString(S), "FromItem param is invalid in x, 0)");
    S = "\"\": Inputs:(\"\", 1, 3, 0); Outputs:(\"\", 1, 7; Segments:";
    EXPECT_EQ(W.GetFromString(S), "\", \" not found in 7");
    S = "x";
    EXPECT_EQ(W.GetFromString(S), "opening \" absent in x");
    S = "\"\": Inputs";
    EXPECT_EQ(W.GetFromString(S), "TConnector.GetFromString: Unknown Error");
}

TEST_F(ConnectorTest, DisconnectReleasesBothEndsTheWayTheirClassesDo) {
    int32_t W = Route(60, 25, 120, 40, {{H, 30, 0}, {V, 0, 15}, {H, 30, 0}});
    Scheme[1]->Inputs[0].Value = 1;
    WireAt(W).Disconnect(C);
    EXPECT_EQ(Scheme[0]->Outputs[0].ToItem, -1);
    EXPECT_EQ(Scheme[1]->Inputs[0].FromItem, -1);
    EXPECT_EQ(Scheme[1]->Inputs[0].Value, 0);
    EXPECT_EQ(WireAt(W).Inputs[0].FromItem, -1);
    EXPECT_EQ(WireAt(W).Outputs[0].ToInput, -1);
    WireAt(W).Disconnect(C); // nothing left to release
    // A node drops the pin it had made for the wire.
    int32_t N = AddItem(std::make_unique<TNode>(""));
    Scheme[N]->AddOutput("");
    NewConnector = std::make_unique<TConnector>("");
    NewConnector->Inputs[0] = {"", N, 0, 0};
    NewConnector->Disconnect(C);
    EXPECT_TRUE(Scheme[N]->Outputs.empty());
    EXPECT_EQ(NewConnector->Inputs[0].FromItem, -1);
}

TEST_F(ConnectorTest, EndsKnowWhetherTheElementAtTheOtherEndIsSelected) {
    int32_t W = Route(60, 25, 120, 40, {});
    EXPECT_FALSE(WireAt(W).InputItemSelected());
    Scheme[0]->Selected = true;
    EXPECT_TRUE(WireAt(W).InputItemSelected());
    EXPECT_FALSE(WireAt(W).OutputItemSelected());
    Scheme[1]->Selected = true;
    EXPECT_TRUE(WireAt(W).OutputItemSelected());
    WireAt(W).Outputs[0].ToItem = 40;
    EXPECT_FALSE(WireAt(W).OutputItemSelected());
}

} // namespace
} // namespace kelvo
