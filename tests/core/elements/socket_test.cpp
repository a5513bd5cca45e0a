// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/item_factory.h"
#include "core/elements/socket.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class SocketTest : public CoreTest {
  protected:
    TNullCanvas C;
};
} // namespace

TEST_F(SocketTest, PinsLieAlongTheBar) {
    TSocket S;
    S.Build(4);
    S.SetX(100);
    S.SetY(200);
    EXPECT_EQ(S.Width(C), 10);
    EXPECT_EQ(S.Height(C), 50);
    for (int32_t N = 0; N < 4; ++N) {
        EXPECT_DOUBLE_EQ(S.InputX(C, N), 90);
        EXPECT_DOUBLE_EQ(S.InputY(C, N), 210 + 10 * N);
        EXPECT_DOUBLE_EQ(S.OutputX(C, N), 120);
        EXPECT_DOUBLE_EQ(S.OutputY(C, N), 210 + 10 * N);
    }
    TSocket T;
    T.PinsDistance = 7.5;
    T.Build(2);
    EXPECT_EQ(T.Height(C), 22); // 22.5 rounds to even
    EXPECT_DOUBLE_EQ(T.InputY(C, 0), 22.0 / 3);
    EXPECT_DOUBLE_EQ(T.InputY(C, 1), 44.0 / 3);
    EXPECT_DOUBLE_EQ(T.OutputY(C, 0), 7);
    EXPECT_DOUBLE_EQ(T.OutputY(C, 1), 14);
}

TEST_F(SocketTest, PassesEveryInputStraightThrough) {
    auto Owned = std::make_unique<TSocket>();
    Owned->Build(3);
    int32_t S = AddItem(std::move(Owned));
    int32_t A = AddItem(std::make_unique<TTestInverter>(0, 1)); // outputs 1
    Link(A, 0, S, 1);
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[S]->Outputs[0].Value, 0);
    EXPECT_EQ(Scheme[S]->Outputs[1].Value, 1);
    EXPECT_EQ(Scheme[S]->Outputs[2].Value, 0);
    // A record with fewer outputs than inputs copies only what has a place.
    Scheme[S]->Outputs.resize(1);
    StructureChanged();
    EXPECT_EQ(ProcessItems(), psDone);
}

TEST_F(SocketTest, RecordRoundTripsAndRefusesABadDistance) {
    const std::string Rec =
        "Socket \"\": p=12; x=0; y=0; PinsDistance=10; Inputs:(\"\", 0, -1, -1), "
        "(\"\", 0, -1, -1), (\"\", 0, -1, -1); Outputs:(\"\", 0, 20, 0), (\"\", 0, 21, 0), "
        "(\"\", 0, 22, 0)";
    auto Item = CreateItem("Socket");
    ASSERT_TRUE(Item);
    std::string S = Rec.substr(7);
    ASSERT_EQ(Item->GetFromString(S), "Ok");
    EXPECT_EQ(Item->ParentItem, 12);
    EXPECT_EQ(Item->Inputs.size(), 3u);
    EXPECT_EQ(Item->Outputs[2].ToItem, 22);
    EXPECT_EQ(Item->AsString(), Rec);

    const std::pair<const char*, const char*> Bad[] = {
        {"\"\": x=0; y=0; PinsDistance=wide; Inputs:; Outputs:",
         "Bar PinsDistance value in wide; Inputs:; Outputs:"},
        {"\"\": x=a; y=0; PinsDistance=1; Inputs:; Outputs:", "TSocket.GetFromString: Unknown error"},
        {"\"\": x=0; y=0; PinsDistance=NAN; Inputs:; Outputs:",
         "Bad PinsDistance value (not a finite number) in NAN; Inputs:; Outputs:"},
        {"\"\": x=0; y=0; PinsDistance=-inf; Inputs:; Outputs:",
         "Bad PinsDistance value (not a finite number) in -inf; Inputs:; Outputs:"},
        {"\"\": x=0; y=0; PinsDistance=1; Inputs:(\"\", x, 1, 1); Outputs:",
         "Value param is invalid in x, 1, 1)"},
    };
    for (auto [In, Answer] : Bad) {
        TSocket T;
        std::string Text = In;
        EXPECT_EQ(T.GetFromString(Text), Answer) << In;
    }
}

TEST_F(SocketTest, DrawsABarWithItsPins) {
    TSocket S;
    S.Build(2);
    S.SetX(10);
    S.SetY(20);
    S.Selected = true;
    TRecordingCanvas R;
    S.Draw(R);
    ASSERT_FALSE(R.Calls.empty());
    EXPECT_EQ(R.Calls[0], "Rectangle 10,20-20,50 pen=255/1 brush=16777215");
    EXPECT_EQ(R.Matching("Line").size(), 4u);
}
