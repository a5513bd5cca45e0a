// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of the kind table, by construction: a new kind gets these checks without a line here.
#include <algorithm>
#include <climits>
#include <sstream>
#include <string>

#include "core/area_index.h"
#include "core/command_stack.h"
#include "core/elements/touchscreen.h"
#include "core/item_factory.h"
#include "core/scheme_edit.h"
#include "core/scheme_file.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Notes the pixels every primitive covers, texts by the canvas's own metrics.
class TExtentCanvas : public TRecordingCanvas {
  public:
    int64_t L = INT_MAX, T = INT_MAX, R = INT_MIN, B = INT_MIN;
    void Add(int64_t X, int64_t Y) {
        L = std::min(L, X), R = std::max(R, X);
        T = std::min(T, Y), B = std::max(B, Y);
    }
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        Add(X1, Y1);
        Add(X2, Y2);
    }
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Line(X1, Y1, X2, Y2); }
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override {
        Line(CX - RX, CY - RY, CX + RX, CY + RY);
    }
    void Polygon(const std::vector<TPoint>& Points) override {
        for (const TPoint& P : Points)
            Add(P.X, P.Y);
    }
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        Add(X, Y);
        Add(int64_t{X} + TextWidth(Text), int64_t{Y} + TextHeight(Text));
    }
};

// A name longer than any kind's body.
const char* const LongName = "очень длинное имя элемента схемы, шире любого корпуса";

class KindTableTest : public CoreTest, public ::testing::WithParamInterface<const char*> {
  protected:
    TNullCanvas C;
    // The kind's element, named LongName, placed away from the origin in an empty scheme.
    int32_t Place() {
        std::unique_ptr<TItem> E = CreateItem(GetParam());
        EXPECT_TRUE(E) << GetParam();
        // What placing it in the editor gives it first.
        if (auto* T = dynamic_cast<TTouchScreen*>(E.get())) T->Build(4, 3);
        E->ItemName = LongName;
        E->TheX = 200;
        E->TheY = 150;
        return AddItem(std::move(E));
    }
};

TEST_P(KindTableTest, ItsRecordComesBackAsItWasWritten) {
    const int32_t I = Place();
    const std::string Record = Scheme[I]->AsString();
    std::string Error;
    std::unique_ptr<TItem> Back = ItemFromRecord(Record, Error);
    ASSERT_TRUE(Back) << Record << ": " << Error;
    EXPECT_TRUE(KindOf(*Back) && KindOf(*Back)->IsKind(*Back));
    EXPECT_EQ(Back->AsString(), Record);
    EXPECT_EQ(Back->ItemName, LongName);
}

TEST_P(KindTableTest, WhatItPaintsLiesInsideTheBoundsTheViewCullsBy) {
    const int32_t I = Place();
    TItem& E = *Scheme[I];
    TExtentCanvas Canvas;
    E.Draw(Canvas);
    if (Canvas.L > Canvas.R) GTEST_SKIP() << "paints nothing alone";
    // Scale 1 and no scrolling: pixels are scheme units. The view draws the elements whose bounds
    // come within PaintMargin of the area it repaints.
    const auto M = static_cast<int64_t>(PaintMargin);
    EXPECT_GE(Canvas.L + M, static_cast<int64_t>(E.LeftPoint(Canvas))) << GetParam();
    EXPECT_GE(Canvas.T + M, static_cast<int64_t>(E.TopPoint(Canvas))) << GetParam();
    EXPECT_LE(Canvas.R - M, static_cast<int64_t>(E.RightPoint(Canvas))) << GetParam();
    EXPECT_LE(Canvas.B - M, static_cast<int64_t>(E.BottomPoint(Canvas))) << GetParam();
}

TEST_P(KindTableTest, DeletingItAndUndoingGivesBackTheFile) {
    const int32_t I = Place();
    BuildAllNeuronsLayers();
    CommandStack.Clear();
    const std::string Before = SchemeFileText();
    ASSERT_TRUE(CommandStack.Begin());
    Scheme[I]->Selected = true;
    ListSelectionForDeletion();
    DeleteAllWhatInDeleteList(C);
    CommandStack.Commit("удаление");
    EXPECT_TRUE(Scheme.empty());
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
    EXPECT_EQ(CommandStack.LastLinkCheck(), "Ok");
    EXPECT_EQ(CommandStack.LastTouchCheck(), "Ok");
}

std::vector<const char*> AllKeywords() {
    std::vector<const char*> K;
    for (const TItemKind& Kind : Keywords())
        K.push_back(Kind.Keyword);
    return K;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindTableTest, ::testing::ValuesIn(AllKeywords()),
                         [](const ::testing::TestParamInfo<const char*>& P) { return std::string(P.param); });

} // namespace
