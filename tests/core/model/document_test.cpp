// SPDX-License-Identifier: GPL-3.0-or-later
// Documents: two schemes held at once, each with its own plan, history and undo stack, and passed
// on two threads at once (this suite also runs under ThreadSanitizer, see KELVO_TSAN).
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/elements/gates.h"
#include "core/files/scheme_file.h"
#include "core/model/document.h"
#include "core/model/fragment.h"
#include "core/model/scheme_edit.h"
#include "core/seams/canvas.h"
#include "core/simulation/history.h"
#include "core/simulation/pass.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class DocumentTest : public CoreTest {};

// Rings of NOT gates (an odd ring toggles every pass) of Length elements each, in the current
// document.
void AddRings(size_t Rings, int32_t Length) {
    for (size_t R = 0; R < Rings; ++R) {
        const int32_t First = static_cast<int32_t>(Scheme.size());
        for (int32_t K = 0; K < Length; ++K)
            AddItem(std::make_unique<TNot>("n"));
        for (int32_t K = 0; K < Length; ++K)
            LinkPins(First + K, 0, First + (K + 1) % Length, 0);
    }
}

// Every output value of the current document after each of Passes passes, with the pass results.
std::string RunPasses(int Passes) {
    std::ostringstream S;
    StartProcess();
    for (int P = 0; P < Passes; ++P) {
        S << ProcessItems() << ':';
        for (const auto& E : Scheme)
            for (const TOutput& O : E->Outputs)
                S << (O.Value != 0 ? '1' : '0');
        S << '\n';
    }
    return S.str();
}

// A scheme in a document of its own: its file text.
std::string SchemeText(TDocument& D) {
    TUseDocument Use(D);
    return SchemeFileText();
}

TEST_F(DocumentTest, TwoDocumentsKeepTheirOwnElementsPlansAndHistories) {
    AddRings(1, 3);
    const std::string MainText = SchemeText(MainDocument());
    TDocument A, B;
    {
        TUseDocument Use(A);
        EXPECT_TRUE(Scheme.empty()) << "a new document is empty";
        AddRings(2, 5);
        A.History.SetLength(10);
        RunPasses(4);
    }
    {
        TUseDocument Use(B);
        AddRings(1, 7);
        B.History.SetLength(10);
        RunPasses(2);
    }
    EXPECT_EQ(A.Elements.size(), 10u);
    EXPECT_EQ(B.Elements.size(), 7u);
    EXPECT_EQ(A.History.LastPass(), 4u);
    EXPECT_EQ(B.History.LastPass(), 2u);
    EXPECT_EQ(History.LastPass(), 0u) << "the main document's history saw no pass";
    EXPECT_EQ(SchemeText(MainDocument()), MainText);
    EXPECT_EQ(Scheme.size(), 3u);
}

TEST_F(DocumentTest, TwoDocumentsPassOnTwoThreadsAsTheyDoOneAfterTheOther) {
    // Small parts, so that the plans' builds are split among the pool's threads too.
    TLoopPartsForTest Parts(4, 64);
    constexpr int Passes = 40;
    auto Fill = [](TDocument& D, size_t Rings, int32_t Length) {
        TUseDocument Use(D);
        AddRings(Rings, Length);
        D.History.SetLength(Passes);
    };
    std::string ExpectA, ExpectB;
    {
        TDocument A, B;
        Fill(A, 60, 9);
        Fill(B, 40, 13);
        {
            TUseDocument Use(A);
            ExpectA = RunPasses(Passes);
        }
        {
            TUseDocument Use(B);
            ExpectB = RunPasses(Passes);
        }
    }
    TDocument A, B;
    Fill(A, 60, 9);
    Fill(B, 40, 13);
    std::string GotA, GotB;
    std::thread TA([&] {
        TUseDocument Use(A);
        GotA = RunPasses(Passes);
    });
    std::thread TB([&] {
        TUseDocument Use(B);
        GotB = RunPasses(Passes);
    });
    TA.join();
    TB.join();
    EXPECT_EQ(GotA, ExpectA);
    EXPECT_EQ(GotB, ExpectB);
    EXPECT_EQ(A.History.LastPass(), static_cast<uint32_t>(Passes));
    EXPECT_EQ(B.History.LastPass(), static_cast<uint32_t>(Passes));
    // The rings toggle: the histories hold both values of a ring's gate (history queries name
    // elements of the current document).
    TUseDocument Use(A);
    double First = -1, Next = -1;
    ASSERT_TRUE(A.History.ValueAt(0, 0, Passes - 1, First));
    ASSERT_TRUE(A.History.ValueAt(0, 0, Passes, Next));
    EXPECT_NE(First, Next);
}

TEST_F(DocumentTest, CopyingAFragmentLeavesTheEditedSchemeAndItsUndoStackAlone) {
    AddRings(1, 3);
    const std::string Before = SchemeText(MainDocument());
    for (auto& E : Scheme)
        E->Selected = true;
    TNullCanvas Canvas;
    ASSERT_TRUE(CommandStack.Begin());
    const std::string Fragment = CopySelectedFragment(Canvas);
    EXPECT_EQ(CommandStack.TouchedCount(), 0u) << "the fragment's own edits are not the scheme's";
    CommandStack.Cancel();
    EXPECT_FALSE(Fragment.empty());
    EXPECT_EQ(SchemeText(MainDocument()), Before);
    TDocument Other;
    {
        TUseDocument Use(Other);
        ASSERT_EQ(PasteFragment(Fragment, 0, 0), "Ok");
        EXPECT_EQ(Scheme.size(), 3u);
    }
    EXPECT_EQ(Scheme.size(), 3u);
}

} // namespace
