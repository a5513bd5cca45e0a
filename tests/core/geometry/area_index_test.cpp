// SPDX-License-Identifier: GPL-3.0-or-later
// The area index against the full walk over the layers: random schemes of every element kind,
// random edits and moves, random points and rectangles.
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/item_factory.h"
#include "core/elements/text.h"
#include "core/geometry/area_index.h"
#include "core/records/record_text.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class AreaIndexTest : public CoreTest {
  protected:
    TRecordingCanvas Canvas;
    std::mt19937 Rng{12345};
    // Probes that found something, so that a test of nothing cannot pass.
    int32_t HitsFound = 0, VisibleFound = 0;

    int32_t Any(int32_t N) { return N <= 0 ? 0 : static_cast<int32_t>(Rng() % static_cast<uint32_t>(N)); }
    double Coord() { return static_cast<double>(Any(2000)) - 100; }

    // What the painting walk draws: layer by layer, skipping elements outside the area.
    std::vector<int32_t> FullVisible(double L, double T, double R, double B) {
        std::vector<int32_t> V;
        for (const TItemsIndexes& Layer : Layers)
            for (int32_t I : Layer) {
                TItem* E = ItemAt(I);
                if (!E) continue;
                // Bounds are relative to the parent, except a wire's and a bus's.
                double OX = 0, OY = 0;
                if (!dynamic_cast<TConnector*>(E) && !dynamic_cast<TBus*>(E)) {
                    for (TItem* P = ItemAt(E->ParentItem); P; P = ItemAt(P->ParentItem)) {
                        OX += P->GetX();
                        OY += P->GetY();
                    }
                }
                if (E->RightPoint(Canvas) + OX < L || E->LeftPoint(Canvas) + OX > R ||
                    E->BottomPoint(Canvas) + OY < T || E->TopPoint(Canvas) + OY > B)
                    continue;
                V.push_back(I);
            }
        return V;
    }

    // Every element answering a hit at the pixel, in the order the user sees them, with what
    // it answers; Order is the elements to ask, in the order to ask them.
    using THit = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    std::vector<THit> Hits(const std::vector<int32_t>& Order, int32_t PX, int32_t PY) {
        std::vector<THit> H;
        for (int32_t I : Order) {
            TItem* E = ItemAt(I);
            if (!E) continue;
            const int32_t P = E->MouseOnPart(Canvas, PX, PY), In = E->MouseOnInput(Canvas, PX, PY),
                          Out = E->MouseOnOutput(Canvas, PX, PY);
            if (P >= 0 || In >= 0 || Out >= 0) H.emplace_back(I, P, In, Out);
        }
        return H;
    }
    static std::vector<int32_t> SearchOrder() {
        std::vector<int32_t> O;
        for (int32_t L = LTText; L >= LTItems; --L)
            for (size_t K = Layers[static_cast<size_t>(L)].size(); K-- > 0;)
                O.push_back(Layers[static_cast<size_t>(L)][K]);
        return O;
    }

    std::vector<TSegment> RandomRoute() {
        std::vector<TSegment> R;
        const int32_t N = Any(5);
        for (int32_t K = 0; K < N; ++K) {
            const bool H = K % 2 == 0;
            const double D = static_cast<double>(Any(300)) - 150;
            R.push_back({H ? stHorizontal : stVertical, H ? D : 0, H ? 0 : D});
        }
        return R;
    }

    // An element of a random kind at a random place.
    void AddRandom() {
        const auto& K = Keywords();
        std::unique_ptr<TItem> E = K[static_cast<size_t>(Any(static_cast<int32_t>(K.size())))].Create();
        E->SetX(Coord());
        E->SetY(Coord());
        if (auto* B = dynamic_cast<TBus*>(E.get())) B->Segments = RandomRoute();
        if (auto* T = dynamic_cast<TText*>(E.get())) T->Value = std::string(static_cast<size_t>(Any(8)), 'x');
        AddItem(std::move(E));
    }

    // A wire from a free output to a free input, straight or routed.
    void AddWire() {
        const int32_t From = Any(static_cast<int32_t>(Scheme.size())),
                      To = Any(static_cast<int32_t>(Scheme.size()));
        TItem *F = ItemAt(From), *T = ItemAt(To);
        if (!F || !T || F->Outputs.empty() || T->Inputs.empty() || dynamic_cast<TConnector*>(F) ||
            dynamic_cast<TConnector*>(T))
            return;
        const int32_t O = Any(static_cast<int32_t>(F->Outputs.size())),
                      I = Any(static_cast<int32_t>(T->Inputs.size()));
        if (F->Outputs[O].ToItem >= 0 || T->Inputs[I].FromItem >= 0) return;
        auto W = std::make_unique<TConnector>("");
        W->ConnectorType = Any(3) == 0 ? ctLinear : ctSegmented;
        W->Segments = RandomRoute();
        const int32_t WI = AddItem(std::move(W));
        Link(From, O, WI, 0);
        Link(WI, 0, To, I);
    }

    void BuildRandom(int32_t N) {
        for (int32_t K = 0; K < N; ++K)
            AddRandom();
        for (int32_t K = 0; K < N / 2; ++K)
            AddWire();
        // Some elements nested in others (a parent below the child: no loop, which loading refuses).
        for (int32_t K = 0; K < N / 10; ++K) {
            const int32_t I = Any(static_cast<int32_t>(Scheme.size()));
            TItem* E = ItemAt(I);
            if (E && I > 0 && !dynamic_cast<TConnector*>(E)) E->ParentItem = Any(I);
        }
        BuildLayers();
    }

    // One edit of the kinds the editor makes.
    void RandomEdit() {
        const int32_t N = static_cast<int32_t>(Scheme.size());
        TItem* E = ItemAt(Any(N));
        switch (Any(9)) {
        case 0: // a drag, of a part or of the whole element
            if (E)
                E->MoveBy(Canvas, Any(3) - 1, static_cast<double>(Any(200)) - 100,
                          static_cast<double>(Any(200)) - 100);
            break;
        case 1:
            if (E) E->SetX(Coord());
            break;
        case 2:
            if (E) E->SetY(Coord());
            break;
        case 3: // removal, with and without the layers rebuilt after it
            DeleteItem(Canvas, Any(N));
            if (Any(2)) BuildLayers();
            break;
        case 4:
            AddRandom();
            break;
        case 5:
            AddWire();
            break;
        case 6: // a route or a text edited in place, as dialogs and mouse editing do
            if (auto* W = dynamic_cast<TConnector*>(E)) W->Segments = RandomRoute();
            if (auto* B = dynamic_cast<TBus*>(E)) B->Segments = RandomRoute();
            if (auto* T = dynamic_cast<TText*>(E)) T->Value = std::string(static_cast<size_t>(Any(20)), 'y');
            SchemeGeometryChanged();
            break;
        case 7: // a place of no use: far, infinite or not a number
            if (E) {
                const double Odd[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN(), 4e9};
                E->SetX(Odd[Any(5)]);
            }
            break;
        case 8: // zoom and scroll: bounds in scheme units do not change
            Scale = std::pow(2.0, Any(9) - 4);
            SchemeDX = Any(400) - 100;
            SchemeDY = Any(400) - 100;
            break;
        }
    }

    int32_t ToPixelX(double X) const { return Round(X * Scale - SchemeDX); }
    int32_t ToPixelY(double Y) const { return Round(Y * Scale - SchemeDY); }

    // Pixels on and around an element's pins, body or route, or anywhere.
    std::pair<int32_t, int32_t> Probe() {
        TItem* E = ItemAt(Any(static_cast<int32_t>(Scheme.size())));
        double X = Coord(), Y = Coord();
        if (E && Any(8) != 0) {
            switch (Any(4)) {
            case 0:
                if (!E->Inputs.empty()) {
                    const int32_t I = Any(static_cast<int32_t>(E->Inputs.size()));
                    X = E->InputX(Canvas, I) + Any(PinLength + 1);
                    Y = E->InputY(Canvas, I);
                }
                break;
            case 1:
                if (!E->Outputs.empty()) {
                    const int32_t I = Any(static_cast<int32_t>(E->Outputs.size()));
                    X = E->OutputX(Canvas, I) - Any(PinLength + 1);
                    Y = E->OutputY(Canvas, I);
                }
                break;
            case 2:
                X = E->XInScheme() + Any(E->Width(Canvas) + 1);
                Y = E->YInScheme() + Any(E->Height(Canvas) + 1);
                break;
            case 3: // a corner of the bounds: on a route for wires and buses
                X = Any(2) ? E->LeftPoint(Canvas) : E->RightPoint(Canvas);
                Y = Any(2) ? E->TopPoint(Canvas) : E->BottomPoint(Canvas);
                break;
            }
        }
        if (!std::isfinite(X) || std::abs(X) > 1e6) X = Coord();
        if (!std::isfinite(Y) || std::abs(Y) > 1e6) Y = Coord();
        return {ToPixelX(X) + Any(13) - 6, ToPixelY(Y) + Any(13) - 6};
    }

    // The index answers what the full walk answers, for many rectangles and pixels.
    void CheckAgainstFullWalk(int32_t Round) {
        TAreaIndex& A = SchemeArea();
        for (int32_t K = 0; K < 30; ++K) {
            double L = Coord(), T = Coord(), R = L + Any(800) - 50, B = T + Any(800) - 50;
            if (K == 0) L = T = -1e308, R = B = 1e308; // everything
            const std::vector<int32_t> Want = FullVisible(L, T, R, B);
            VisibleFound += !Want.empty();
            ASSERT_EQ(A.Visible(Canvas, L, T, R, B), Want)
                << "round " << Round << " rect " << L << "," << T << "-" << R << "," << B;
        }
        const std::vector<int32_t> Order = SearchOrder();
        for (int32_t K = 0; K < 60; ++K) {
            const auto [PX, PY] = Probe();
            const std::vector<int32_t> Near = A.NearPixel(Canvas, PX, PY);
            const std::vector<THit> Want = Hits(Order, PX, PY);
            HitsFound += !Want.empty();
            ASSERT_EQ(Hits(Near, PX, PY), Want) << "round " << Round << " pixel " << PX << "," << PY;
            // Asked in the order the user sees them.
            size_t At = 0;
            for (int32_t I : Near) {
                while (At < Order.size() && Order[At] != I)
                    ++At;
                ASSERT_LT(At, Order.size()) << "element " << I << " out of order";
                ++At;
            }
        }
    }
};
} // namespace

TEST_F(AreaIndexTest, RandomSchemesAndEditsAnswerAsTheFullWalk) {
    for (int32_t Scheme = 0; Scheme < 6; ++Scheme) {
        ResetGlobals();
        Rng.seed(static_cast<uint32_t>(Scheme) * 7919u + 1u);
        BuildRandom(40 + Any(300));
        for (int32_t Round = 0; Round < 40; ++Round) {
            CheckAgainstFullWalk(Round);
            if (HasFatalFailure()) return;
            const int32_t Edits = 1 + Any(4);
            for (int32_t K = 0; K < Edits; ++K)
                RandomEdit();
        }
    }
    EXPECT_GT(HitsFound, 1000);
    EXPECT_GT(VisibleFound, 1000);
}

// Large enough for the grid to take its extent from a sample, with a few elements far away.
TEST_F(AreaIndexTest, LargeSchemeWithFarElementsAnswersAsTheFullWalk) {
    Rng.seed(99);
    BuildRandom(9000);
    for (int32_t K = 0; K < 20; ++K)
        if (TItem* E = ItemAt(Any(static_cast<int32_t>(Scheme.size())))) E->SetX(1e7 + Any(1000));
    for (int32_t Round = 0; Round < 4; ++Round) {
        CheckAgainstFullWalk(Round);
        if (HasFatalFailure()) return;
        for (int32_t K = 0; K < 20; ++K)
            RandomEdit();
    }
    EXPECT_GT(HitsFound, 100);
    EXPECT_GT(VisibleFound, 50);
}
