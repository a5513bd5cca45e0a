// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry and painting of schemes a hand-edited or hostile file can hold: wires joined to
// wires or to themselves, deep and cyclic parent chains, huge sizes.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "bounds_canvas.h"
#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/socket.h"
#include "core/elements/text.h"
#include "core/files/scheme_file.h"
#include "core/geometry/geometry_cache.h"
#include "core/records/record_text.h"
#include "test_helpers.h"

namespace kelvo {
namespace {

using test::TRecordingCanvas;

std::string Fixture(const std::string& Name) {
    return std::string(KELVO_FIXTURES) + "/" + Name;
}

class HostileGeometryTest : public test::CoreTest {
  protected:
    TNullCanvas C;
    TConnector& WireAt(int32_t I) { return dynamic_cast<TConnector&>(*Scheme.at(I)); }
    // Paints every element the way the view does and answers the calls.
    std::vector<std::string> PaintAll() {
        TRecordingCanvas R;
        DrawScheme(R);
        return R.Calls;
    }
};

// A wire fed by a wire starts where the feeding wire's route ends, and the feeding wire ends
// there too; wires in a ring or feeding themselves have no start: they draw nothing and have no
// bounds. Checked with and without the paint-time cache.
TEST_F(HostileGeometryTest, WiresJoinedToWiresOrThemselvesHaveDefinedEnds) {
    for (bool Scoped : {false, true}) {
        SCOPED_TRACE(Scoped ? "in a geometry scope" : "uncached");
        test::ResetGlobals();
        ASSERT_EQ(LoadScheme(Fixture("wire_feeds_wire.kvo")), "Ok");
        std::optional<TGeometryScope> Scope;
        if (Scoped) Scope.emplace();
        const double SX = Scheme[0]->OutputX(C, 0), SY = Scheme[0]->OutputY(C, 0);
        TConnector& W1 = WireAt(1);
        TConnector& W2 = WireAt(2);
        EXPECT_DOUBLE_EQ(W1.InputX(C, 0), SX);
        // W1's route: (h 20), (v 10), (h 20).
        EXPECT_DOUBLE_EQ(W1.OutputX(C, 0), SX + 40);
        EXPECT_DOUBLE_EQ(W1.OutputY(C, 0), SY + 10);
        EXPECT_DOUBLE_EQ(W2.InputX(C, 0), SX + 40);
        EXPECT_DOUBLE_EQ(W2.InputY(C, 0), SY + 10);
        EXPECT_DOUBLE_EQ(W2.OutputX(C, 0), Scheme[3]->InputX(C, 0));
        EXPECT_DOUBLE_EQ(W2.LeftPoint(C), SX + 40);
        EXPECT_DOUBLE_EQ(W2.RightPoint(C), SX + 100);
        EXPECT_DOUBLE_EQ(RightPoint(C), Scheme[3]->RightPoint(C));
        // Correcting the end of the first wire keeps it where the second starts.
        W1.CorrectEnd(C);
        EXPECT_EQ(W1.SegmentsToStr(), "(h, 20, 0), (v, 0, 10), (h, 20, 0)");
        const std::vector<std::string> Calls = PaintAll();
        const std::string W2Start = std::to_string(Round(SX + 40)) + "," + std::to_string(Round(SY + 10));
        EXPECT_THAT(Calls, ::testing::Contains(::testing::HasSubstr("Line " + W2Start + "-")));
    }
    for (const char* Name : {"wire_feeds_itself.kvo", "wire_ring.kvo"}) {
        SCOPED_TRACE(Name);
        for (bool Scoped : {false, true}) {
            test::ResetGlobals();
            ASSERT_EQ(LoadScheme(Fixture(Name)), "Ok");
            std::optional<TGeometryScope> Scope;
            if (Scoped) Scope.emplace();
            for (size_t I = 0; I < Scheme.size(); ++I) {
                TConnector& W = WireAt(static_cast<int32_t>(I));
                EXPECT_EQ(W.InputX(C, 0), -1);
                EXPECT_EQ(W.OutputY(C, 0), -1);
                EXPECT_EQ(W.RightPoint(C), -1);
                EXPECT_EQ(W.MouseOnPart(C, 0, 0), -1);
                W.CorrectEnd(C);
            }
            EXPECT_EQ(RightPoint(C), 0);
            EXPECT_THAT(PaintAll(), ::testing::IsEmpty());
        }
    }
}

// The chain's first wire fed by an element nested in others: in a paint the element's offset is
// looked up in the middle of the walk along the wires, and both walks keep their own places.
TEST_F(HostileGeometryTest, WireChainFedByANestedElement) {
    const int32_t Outer = AddItem(std::make_unique<test::TTestInverter>());
    const int32_t Inner = AddItem(std::make_unique<test::TTestInverter>());
    const int32_t Src = AddItem(std::make_unique<test::TTestInverter>());
    Scheme[Outer]->TheX = 100;
    Scheme[Inner]->TheX = 10;
    Scheme[Inner]->ParentItem = Outer;
    Scheme[Src]->TheX = 1;
    Scheme[Src]->ParentItem = Inner;
    int32_t Prev = Src;
    std::vector<int32_t> Wires;
    for (int32_t I = 0; I < 3; ++I) {
        auto W = std::make_unique<TConnector>("");
        W->Segments = {{stHorizontal, 5, 0}, {stVertical, 0, 3}};
        const int32_t Index = AddItem(std::move(W));
        Scheme[Index]->Inputs[0] = {"", Prev, 0, 0};
        Scheme[Prev]->Outputs[0] = {"", Index, 0, 0};
        Wires.push_back(Prev = Index);
    }
    const double X0 = Scheme[Src]->OutputX(C, 0), Y0 = Scheme[Src]->OutputY(C, 0);
    EXPECT_DOUBLE_EQ(X0, 100 + 10 + 1 + 40 + PinLength);
    for (bool Scoped : {false, true}) {
        std::optional<TGeometryScope> Scope;
        if (Scoped) Scope.emplace();
        // Asked last wire first, so that the walk along the wires reaches the nested element.
        EXPECT_DOUBLE_EQ(WireAt(Wires[2]).InputX(C, 0), X0 + 10) << Scoped;
        EXPECT_DOUBLE_EQ(WireAt(Wires[2]).InputY(C, 0), Y0 + 6) << Scoped;
        EXPECT_DOUBLE_EQ(WireAt(Wires[1]).InputX(C, 0), X0 + 5) << Scoped;
        EXPECT_DOUBLE_EQ(WireAt(Wires[0]).InputX(C, 0), X0) << Scoped;
        EXPECT_DOUBLE_EQ(Scheme[Src]->XInScheme(), 111) << Scoped;
    }
}

// A chain of many wires, each fed by the one before: the last one starts at the sum of all the
// routes before it, computed without the call stack.
TEST_F(HostileGeometryTest, LongChainOfWiresEndsAtTheSumOfItsRoutes) {
    constexpr int32_t N = 200000;
    auto Src = std::make_unique<test::TTestInverter>();
    Src->SetX(0);
    Src->SetY(0);
    const int32_t S = AddItem(std::move(Src));
    int32_t Prev = S;
    for (int32_t I = 0; I < N; ++I) {
        auto W = std::make_unique<TConnector>("");
        W->Segments = {{stHorizontal, 1, 0}, {stVertical, 0, 2}};
        const int32_t Index = AddItem(std::move(W));
        Scheme[Index]->Inputs[0] = {"", Prev, 0, 0};
        Scheme[Prev]->Outputs[0] = {"", Index, 0, 0};
        Prev = Index;
    }
    const double X0 = Scheme[S]->OutputX(C, 0), Y0 = Scheme[S]->OutputY(C, 0);
    EXPECT_DOUBLE_EQ(WireAt(Prev).InputX(C, 0), X0 + (N - 1));
    EXPECT_DOUBLE_EQ(WireAt(Prev).InputY(C, 0), Y0 + 2.0 * (N - 1));
    TGeometryScope Scope;
    EXPECT_DOUBLE_EQ(RightPoint(C), X0 + N);
    EXPECT_DOUBLE_EQ(BottomPoint(C), Y0 + 2.0 * N);
    TRecordingCanvas Alone;
    Scheme[S]->Draw(Alone);
    const std::vector<std::string> Calls = PaintAll();
    ASSERT_EQ(Calls.size(), Alone.Calls.size() + 2u * N); // the element, then two runs per wire
    EXPECT_THAT(Calls.back(), ::testing::StartsWith("Line " + std::to_string(Round(X0 + N)) + "," +
                                                    std::to_string(Round(Y0 + 2.0 * (N - 1))) + "-"));
}

} // namespace
} // namespace kelvo

namespace kelvo {
namespace {

std::string SchemeText() {
    std::ostringstream S;
    WriteScheme(S);
    return S.str();
}

// Painting reads the scheme and changes nothing: every example and the wiring fixtures are saved
// byte for byte the same after being painted at several zoom levels and scroll offsets, with a
// wire being drawn.
TEST_F(HostileGeometryTest, PaintingLeavesTheSavedSchemeUnchanged) {
    std::vector<std::string> Files;
    for (const auto& E : std::filesystem::directory_iterator(KELVO_EXAMPLES))
        if (E.path().extension() == ".kvo" &&
            E.path().filename().string().find("broken") == std::string::npos)
            Files.push_back(E.path().string());
    for (const char* F : {"good.kvo", "feedback.kvo", "sources_all.kvo", "indicators_all.kvo",
                          "wire_feeds_wire.kvo", "wire_ring.kvo"})
        Files.push_back(Fixture(F));
    std::sort(Files.begin(), Files.end());
    ASSERT_GE(Files.size(), 8u);
    auto PaintAndCompare = [this] {
        const std::string Before = SchemeText();
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Inputs[0] = {"", 0, 0, 0};
        NewConnector->RouteToPoint(C, 5, 5);
        const std::vector<TSegment> Route = NewConnector->Segments;
        for (double S : {1.0, 0.32, 2.5, 7.0}) {
            Scale = S;
            SchemeDX = S > 2 ? 100 : 0;
            TRecordingCanvas R;
            DrawScheme(R);
            NewConnector->DrawToPoint(R, 300, 200);
            EXPECT_FALSE(R.Calls.empty());
        }
        EXPECT_EQ(NewConnector->Segments, Route);
        NewConnector.reset();
        EXPECT_EQ(SchemeText(), Before);
    };
    for (const std::string& File : Files) {
        SCOPED_TRACE(File);
        test::ResetGlobals();
        ASSERT_EQ(LoadScheme(File), "Ok");
        PaintAndCompare();
    }
    // A neural net with its sockets, neurons and linear wires, and a bus with taps.
    SCOPED_TRACE("net and bus");
    test::ResetGlobals();
    const int32_t Net = AddItem(std::make_unique<TNeuralNet>(""));
    Scheme[Net]->SetX(20);
    Scheme[Net]->SetY(30);
    dynamic_cast<TNeuralNet&>(*Scheme[Net]).Build(C, Net, {2, 3, 1});
    auto B = std::make_unique<TBus>("");
    std::string Rec = "\"\": x=300; y=40; Inputs:(\"1\",0,-1,-1,0,20,(0,1)); Outputs:(\"1\",0,-1,-1,1,30,0), "
                      "(\"1\",0,-1,-1,0,80,0); Segments:(h,120,0),(v,0,60)";
    ASSERT_EQ(B->GetFromString(Rec), "Ok");
    AddItem(std::move(B));
    PaintAndCompare();
}

} // namespace
} // namespace kelvo

namespace kelvo {
namespace {

using test::TBoundsCanvas;

// Every kind of element, far out on the scheme, huge, at extreme zoom and scroll offsets: the
// drawing sums never overflow (UBSan watches them in the sanitizer build) and every primitive
// gets coordinates near the canvas limit at most, where the 32-bit range used to be reached.
TEST_F(HostileGeometryTest, HugeAndFarElementsPaintWithinTheCanvasLimit) {
    std::vector<std::function<void()>> Zoo = {
        [] { ASSERT_EQ(LoadScheme(Fixture("sources_all.kvo")), "Ok"); },
        [] { ASSERT_EQ(LoadScheme(Fixture("indicators_all.kvo")), "Ok"); },
        [] { ASSERT_EQ(LoadScheme(Fixture("good.kvo")), "Ok"); },
        [] { ASSERT_EQ(LoadScheme(std::string(KELVO_EXAMPLES) + "/half_adder.kvo"), "Ok"); },
        [this] {
            const int32_t Net = AddItem(std::make_unique<TNeuralNet>(""));
            dynamic_cast<TNeuralNet&>(*Scheme[Net]).Build(C, Net, {2, 3, 1});
            auto B = std::make_unique<TBus>("");
            std::string Rec = "\"\": x=300; y=40; Inputs:(\"1\",0,-1,-1,0,20,(0)); "
                              "Outputs:(\"1\",0,-1,-1,1,30,0); Segments:(h,120,0),(v,0,60)";
            ASSERT_EQ(B->GetFromString(Rec), "Ok");
            AddItem(std::move(B));
        },
    };
    for (size_t Z = 0; Z < Zoo.size(); ++Z) {
        SCOPED_TRACE("scheme " + std::to_string(Z));
        test::ResetGlobals();
        Zoo[Z]();
        // Sizes as large as a record can give them.
        for (auto& E : Scheme) {
            if (auto* N = dynamic_cast<TNeuralNet*>(E.get())) N->TheWidth = N->TheHeight = 2147483647;
            if (auto* S = dynamic_cast<TSocket*>(E.get())) S->PinsDistance = 1E308;
            if (auto* L = dynamic_cast<TLamp*>(E.get())) L->FontSize = 2147483647;
            if (auto* T = dynamic_cast<TText*>(E.get())) T->FontSize = 2147483647;
        }
        for (double Far : {0.0, 2147483000.0, -2147483000.0, 1E300, -1E300}) {
            for (auto& E : Scheme)
                if (!dynamic_cast<TConnector*>(E.get())) E->TheX = E->TheY = Far;
            for (double S : {1.0, 1E6, 1E-6}) {
                for (int32_t D : {0, 2147483647, -2147483647 - 1}) {
                    Scale = S;
                    SchemeDX = SchemeDY = D;
                    TBoundsCanvas B;
                    DrawScheme(B);
                    EXPECT_TRUE(B.WithinLimit()) << B.Max << " at " << Far << " " << S << " " << D;
                }
            }
        }
    }
}

} // namespace
} // namespace kelvo

namespace kelvo {
namespace {

// Each element nested in the one before it, 1 unit right and down of its parent: element K lies
// at (K + 1, K + 1). A paint reads every position through the chain once.
TEST_F(HostileGeometryTest, DeepParentChainPaintsEveryElementAtItsNestedPosition) {
    constexpr int32_t N = 50000;
    for (int32_t I = 0; I < N; ++I) {
        const int32_t E = AddItem(std::make_unique<test::TTestInverter>());
        Scheme[E]->TheX = Scheme[E]->TheY = 1;
        Scheme[E]->ParentItem = I - 1;
    }
    EXPECT_DOUBLE_EQ(Scheme[N - 1]->XInScheme(), N);
    TRecordingCanvas R;
    DrawScheme(R);
    const std::vector<std::string> Rects = R.Matching("Rectangle");
    ASSERT_EQ(Rects.size(), static_cast<size_t>(N));
    EXPECT_THAT(Rects.front(), ::testing::StartsWith("Rectangle 1,1-41,51"));
    const std::string Last = std::to_string(N);
    EXPECT_THAT(Rects.back(), ::testing::StartsWith("Rectangle " + Last + "," + Last + "-"));
    TGeometryScope Scope;
    EXPECT_DOUBLE_EQ(Scheme[N - 1]->XInScheme(), N);
    EXPECT_DOUBLE_EQ(Scheme[N / 2]->YInScheme(), N / 2 + 1);
}

// A parent cycle that slips past the loader still paints, each element at a defined position:
// inside a paint the walk up the chain stops where it would meet an element again.
TEST_F(HostileGeometryTest, ParentCyclePaintsAndEnds) {
    for (int32_t I = 0; I < 3; ++I) {
        const int32_t E = AddItem(std::make_unique<test::TTestInverter>());
        Scheme[E]->TheX = 10.0 * (I + 1);
        Scheme[E]->TheY = 0;
    }
    // 0 -> 1 -> 2 -> 0
    Scheme[0]->ParentItem = 1;
    Scheme[1]->ParentItem = 2;
    Scheme[2]->ParentItem = 0;
    TRecordingCanvas R;
    DrawScheme(R);
    EXPECT_EQ(R.Matching("Rectangle").size(), 3u);
    // Outside a paint the walk is cut after as many steps as the scheme has elements: it ends too.
    EXPECT_TRUE(std::isfinite(Scheme[0]->XInScheme()));
    TGeometryScope Scope;
    // Each element's ancestors are taken at most once round the cycle: its own offset plus at
    // most every element of the cycle once.
    for (int32_t I = 0; I < 3; ++I) {
        const double X = Scheme[I]->XInScheme();
        EXPECT_GE(X, Scheme[I]->TheX) << I;
        EXPECT_LE(X, Scheme[I]->TheX + 60) << I;
    }
}

} // namespace
} // namespace kelvo
