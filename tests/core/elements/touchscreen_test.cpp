// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/elements/item_factory.h"
#include "core/elements/touchscreen.h"
#include "test_helpers.h"

namespace kelvo::test {
namespace {

class TouchScreenTest : public CoreTest {
  protected:
    // A touchscreen of Rows x Cols at index 0.
    TTouchScreen& Place(int32_t Rows, int32_t Cols) {
        auto T = std::make_unique<TTouchScreen>();
        T->Build(Cols, Rows);
        TTouchScreen& R = *T;
        AddItem(std::move(T));
        return R;
    }
    // Indices of the cells that hold 1, row by row.
    static std::vector<int> Black(const TTouchScreen& T) {
        std::vector<int> R;
        for (size_t Row = 0; Row < T.Data.size(); ++Row)
            for (size_t C = 0; C < T.Data[Row].size(); ++C)
                if (T.Data[Row][C]) R.push_back(static_cast<int>(Row * T.Data[Row].size() + C));
        return R;
    }
    TRecordingCanvas Canvas;
};

TEST_F(TouchScreenTest, PressSetsTheCellAndItsOutputFollowsOnThePass) {
    TTouchScreen& T = Place(8, 8);
    ASSERT_EQ(T.Outputs.size(), 64u);
    Mode = Simulate;
    T.MouseDown(Canvas, 0, 60, 30);
    EXPECT_EQ(T.Data[1][2], 1);
    EXPECT_FALSE(SchemeChanged);
    EXPECT_EQ(T.Outputs[10].Value, 0); // not before the pass
    ASSERT_EQ(ProcessItems(), psDone);
    for (size_t J = 0; J < 64; ++J)
        EXPECT_EQ(T.Outputs[J].Value, J == 10 ? 1 : 0) << J;
}

TEST_F(TouchScreenTest, HeldPressDrawsATraceUntilReleased) {
    TTouchScreen& T = Place(8, 8);
    Mode = Simulate;
    T.MouseDown(Canvas, 0, 5, 5);
    EXPECT_EQ(T.MouseMove(Canvas, 0, 30, 5), mProcessed);
    EXPECT_EQ(T.MouseMove(Canvas, 0, 55, 30), mProcessed);
    EXPECT_TRUE(SchemeChanged);
    EXPECT_EQ(T.MouseMove(Canvas, 0, 55, 205), mNotProcessed); // over the tool strip
    T.MouseUp(Canvas, 0, 55, 30);
    EXPECT_EQ(T.MouseMove(Canvas, 0, 180, 180), mNotProcessed);
    EXPECT_EQ(Black(T), (std::vector<int>{0, 1, 10}));
}

TEST_F(TouchScreenTest, CellsSurviveTheStartOfARun) {
    TTouchScreen& T = Place(2, 2);
    Mode = Simulate;
    T.MouseDown(Canvas, 0, 150, 150);
    T.MouseUp(Canvas, 0, 150, 150);
    StartProcess();
    EXPECT_EQ(Black(T), (std::vector<int>{3}));
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(T.Outputs[3].Value, 1);
}

TEST_F(TouchScreenTest, DesignModeLeavesTheCellsAlone) {
    TTouchScreen& T = Place(8, 8);
    T.MouseDown(Canvas, 0, 60, 30);
    EXPECT_EQ(T.MouseMove(Canvas, 0, 80, 30), mNotProcessed);
    EXPECT_TRUE(Black(T).empty());
    EXPECT_FALSE(T.MousePressed);
}

TEST_F(TouchScreenTest, ToolButtonsSelectModeEraseAndClear) {
    TTouchScreen& T = Place(8, 8);
    Mode = Simulate;
    T.Draw(Canvas); // places the buttons: "+" at 8, "-" at 32, "X" at 56, each 4 wide
    EXPECT_EQ(Canvas.Matching("Text 8,201 \"+\" size=9 color=0 bold").size(), 1u);
    EXPECT_EQ(Canvas.Matching("Text 32,201 \"-\" size=9 color=0").size(), 1u);
    EXPECT_EQ(Canvas.Matching("Text 56,201 \"X\" size=9 color=0").size(), 1u);
    EXPECT_TRUE(Canvas.Matching("Text 32,201 \"-\" size=9 color=0 bold").empty());

    T.MouseDown(Canvas, 0, 60, 30);
    T.MouseDown(Canvas, 0, 85, 30);
    T.MouseUp(Canvas, 0, 85, 30);
    T.MouseDown(Canvas, 0, 20, 210); // between the buttons
    EXPECT_EQ(T.PixelMode, pmAdd);
    EXPECT_EQ(Black(T), (std::vector<int>{10, 11}));

    T.MouseDown(Canvas, 0, 34, 210);
    EXPECT_EQ(T.PixelMode, pmErase);
    TRecordingCanvas C2;
    T.Draw(C2);
    EXPECT_EQ(C2.Matching("Text 32,201 \"-\" size=9 color=0 bold").size(), 1u);
    EXPECT_EQ(C2.Matching("Text 8,201 \"+\" size=9 color=0 bold").size(), 0u);
    T.MouseDown(Canvas, 0, 60, 30); // erase mode clears the cell under the pointer
    T.MouseUp(Canvas, 0, 60, 30);
    EXPECT_EQ(Black(T), (std::vector<int>{11}));

    T.MouseDown(Canvas, 0, 10, 210);
    EXPECT_EQ(T.PixelMode, pmAdd);
    T.MouseDown(Canvas, 0, 5, 5);
    T.MouseUp(Canvas, 0, 5, 5);
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(T.Outputs[0].Value, 1);
    T.MouseDown(Canvas, 0, 58, 210); // "X"
    EXPECT_TRUE(Black(T).empty());
    EXPECT_FALSE(SchemeChanged); // presses, tool buttons and "X" do not mark the scheme
    ClearProcessedFlags();
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(T.Outputs[0].Value, 0);
    EXPECT_EQ(T.Outputs[11].Value, 0);
}

TEST_F(TouchScreenTest, PressesNeverLandOutsideTheGrid) {
    struct Case {
        int32_t Rows, Cols;
        double MX, MY;
        int Cell; // -1: nothing drawn
    };
    const Case Cases[] = {
        {9, 9, 199, 199, 80},    // rounded cell 22: column and row 9 go to the last cell
        {1, 400, 199.9, 5, 399}, // rounded cell 0: the exact size is used
        {400, 1, 5, 199.9, 399}, {400, 400, 0.2, 0.7, 400 + 0}, // row 1, column 0
        {8, 8, -1, 30, -1},                                     // beside the grid
        {8, 8, 200, 30, -1},     {8, 8, 30, -0.5, -1},          {3, 7, 199.99, 199.99, 20},
    };
    for (const Case& K : Cases) {
        ResetGlobals();
        TTouchScreen& T = Place(K.Rows, K.Cols);
        Mode = Simulate;
        T.MouseDown(Canvas, 0, K.MX, K.MY);
        T.MouseUp(Canvas, 0, K.MX, K.MY);
        T.MousePressed = true; // a drag that leaves the body paints nothing either
        T.MouseMove(Canvas, 0, K.MX, K.MY);
        EXPECT_EQ(Black(T), K.Cell < 0 ? std::vector<int>{} : std::vector<int>{K.Cell})
            << K.Rows << "x" << K.Cols << " at " << K.MX << "," << K.MY;
    }
}

TEST_F(TouchScreenTest, DrawsCellsFilledByTheirValue) {
    TTouchScreen& T = Place(2, 2);
    T.Data[0][1] = 1;
    T.Draw(Canvas);
    auto Cells = Canvas.Matching("Rectangle ");
    ASSERT_EQ(Cells.size(), 5u); // body and four cells
    EXPECT_EQ(Cells[0], "Rectangle 0,0-200,218 pen=0/1 brush=16777215");
    EXPECT_EQ(Cells[1], "Rectangle 0,0-99,99 pen=0/1 brush=16777215");
    EXPECT_EQ(Cells[2], "Rectangle 100,0-199,99 pen=0/1 brush=0");
    EXPECT_EQ(Cells[3], "Rectangle 0,100-99,199 pen=0/1 brush=16777215");
    EXPECT_EQ(Cells[4], "Rectangle 100,100-199,199 pen=0/1 brush=16777215");
    EXPECT_EQ(Canvas.Matching("Line 0,200-200,200").size(), 1u);

    // Zoom 1.5 with 3 columns: exact cell edges 0, 100, 200, 300 pixels.
    ResetGlobals();
    TTouchScreen& U = Place(1, 3);
    Scale = 1.5;
    U.Selected = true;
    TRecordingCanvas C;
    U.Draw(C);
    auto R = C.Matching("Rectangle ");
    ASSERT_EQ(R.size(), 4u);
    EXPECT_EQ(R[0], "Rectangle 0,0-300,327 pen=255/1 brush=16777215");
    EXPECT_EQ(R[2], "Rectangle 100,0-199,299 pen=255/1 brush=16777215");
    EXPECT_EQ(C.Matching("Text 8,301 \"+\" size=14 color=255 bold").size(), 1u);
    EXPECT_DOUBLE_EQ(U.AddButtonX, 8 / 1.5);
    EXPECT_DOUBLE_EQ(U.AddButtonWidth, 7 / 1.5);
}

TEST_F(TouchScreenTest, RecordRoundTripsAndLoadsBlank) {
    FileVersion = "2.0";
    auto Item = CreateItem("Touchscreen");
    ASSERT_TRUE(Item);
    auto& T = static_cast<TTouchScreen&>(*Item);
    EXPECT_EQ(T.ItemType(), "TTouchScreen");
    T.Build(2, 2);
    T.SetX(20);
    T.SetY(30);
    const std::string New =
        "Touchscreen \"\": x=20; y=30; Rows=2; Cols=2; Inputs:; Outputs:(\"\", 0, -1, -1), "
        "(\"\", 0, -1, -1), (\"\", 0, -1, -1), (\"\", 0, -1, -1)";
    EXPECT_EQ(T.AsString(), New);

    const std::string Rec =
        "\"ts\": x=5; y=6; Rows=1; Cols=3; Inputs:; Outputs:(\"\", 1, 4, 0), (\"\", 0, -1, -1), "
        "(\"\", 1, -1, -1)";
    TTouchScreen L;
    std::string S = Rec;
    ASSERT_EQ(L.GetFromString(S), "Ok");
    EXPECT_EQ(L.AsString(), "Touchscreen " + Rec);
    ASSERT_EQ(L.Data.size(), 1u);
    EXPECT_EQ(L.Data[0], (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(L.Outputs[0].Value, 1); // until the first pass
}

// The cells drawn are saved row by row and come back; a blank grid writes no cells at all.
TEST_F(TouchScreenTest, DrawnCellsAreSavedAndComeBack) {
    FileVersion = "2.0";
    TTouchScreen T;
    T.Build(3, 2); // 3 columns, 2 rows
    T.Data[0][1] = 1;
    T.Data[1][2] = 1;
    const std::string Rec = T.AsString();
    EXPECT_EQ(Rec.substr(0, Rec.find(" Inputs:")),
              "Touchscreen \"\": x=0; y=0; Rows=2; Cols=3; Cells=010001;");
    TTouchScreen L;
    std::string S = Rec.substr(12);
    ASSERT_EQ(L.GetFromString(S), "Ok");
    EXPECT_EQ(L.Data, T.Data);
    EXPECT_EQ(L.AsString(), Rec);
    // Cleared again: the record is the blank grid's.
    L.Clear();
    EXPECT_EQ(L.AsString().find("Cells"), std::string::npos);

    const std::string Six =
        "Outputs:(\"\", 0, -1, -1), (\"\", 0, -1, -1), (\"\", 0, -1, -1), (\"\", 0, -1, -1), "
        "(\"\", 0, -1, -1), (\"\", 0, -1, -1)";
    const char* Bad[] = {"Cells=01000", "Cells=0100011", "Cells=010002", "Cells=01 001"};
    for (const char* B : Bad) {
        TTouchScreen U;
        std::string R = std::string("\"\": x=0; y=0; Rows=2; Cols=3; ") + B + "; Inputs:; " + Six;
        EXPECT_EQ(U.GetFromString(R), std::string("Bad Cells value in ") + B + "; Inputs:; " + Six);
    }
    TTouchScreen U;
    std::string R = "\"\": x=0; y=0; Rows=2; Cols=3; Cells=010001";
    EXPECT_EQ(U.GetFromString(R), "Bad Cells value in Cells=010001");
}

TEST_F(TouchScreenTest, BadRecordsAreRefused) {
    struct Case {
        std::string Record, Answer;
    };
    const std::string Two = "Outputs:(\"\", 0, -1, -1), (\"\", 0, -1, -1)";
    const Case Cases[] = {
        {"\"\": x=0; y=q; Rows=1; Cols=2; Inputs:; " + Two, "TTouchscreen.GetFromString: Unknown error"},
        {"\"\": x=0; y=0; Rows=x; Cols=2; Inputs:; " + Two, "Bad Rows value in x; Cols=2; Inputs:; " + Two},
        {"\"\": x=0; y=0; Rows=0; Cols=2; Inputs:; " + Two, "Bad Rows value in 0; Cols=2; Inputs:; " + Two},
        {"\"\": x=0; y=0; Rows=1; Cols=-2; Inputs:; " + Two, "Bad Cols value in -2; Inputs:; " + Two},
        {"\"\": x=0; y=0; Rows=2; Cols=2; Inputs:; " + Two,
         "TTouchscreen.GetFromString: 2 outputs do not match Rows=2 x Cols=2"},
        {"\"\": x=0; y=0; Rows=65536; Cols=65536; Inputs:; " + Two,
         "TTouchscreen.GetFromString: 2 outputs do not match Rows=65536 x Cols=65536"},
    };
    for (const Case& K : Cases) {
        TTouchScreen T;
        std::string S = K.Record;
        EXPECT_EQ(T.GetFromString(S), K.Answer) << K.Record;
    }
}

TEST_F(TouchScreenTest, BuildAppendsOutputsAndIgnoresCountsBelowOne) {
    TTouchScreen T;
    T.AddOutput("kept");
    T.Build(3, 2);
    EXPECT_EQ(T.Outputs.size(), 7u);
    EXPECT_EQ(T.Outputs[0].Name, "kept");
    TTouchScreen E;
    E.Build(0, 5);
    EXPECT_TRUE(E.Outputs.empty());
    EXPECT_TRUE(E.Data.empty());
    Mode = Simulate;
    E.MouseDown(Canvas, 0, 10, 10); // nothing to draw on
    EXPECT_FALSE(E.MousePressed);
    E.Draw(Canvas);
}

} // namespace
} // namespace kelvo::test
