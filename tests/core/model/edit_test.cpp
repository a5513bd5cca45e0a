// SPDX-License-Identifier: GPL-3.0-or-later
// The edit object: what its commit does for the changes it is told of.
#include <algorithm>
#include <functional>
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/neural_net.h"
#include "core/elements/on_off.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/document.h"
#include "core/model/edit.h"
#include "core/model/editor_state.h"
#include "core/model/scheme_edit.h"
#include "core/simulation/pass.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

bool Near(TCanvas& C, int32_t Index, double X, double Y) {
    const std::vector<int32_t>& N = SchemeArea().NearPoint(C, X, Y, 1);
    return std::find(N.begin(), N.end(), Index) != N.end();
}

class EditTest : public CoreTest {
  protected:
    TNullCanvas C;
};

TEST_F(EditTest, AMoveIsOneStepThatTheHitTestsAndTheChangedFlagFollow) {
    const int32_t Not = AddItem(std::make_unique<TNot>("n"));
    Scheme[Not]->TheX = 100;
    Scheme[Not]->TheY = 100;
    BuildLayers();
    CommandStack.Clear();
    SchemeChanged = false;
    const std::string Before = SchemeFileText();
    ASSERT_TRUE(Near(C, Not, 105, 105));
    {
        TEdit Edit;
        Edit.CheckWith(C);
        Edit.SetPosition(Not, 400, 300);
        EXPECT_TRUE(Edit.Commit("перемещение"));
    }
    EXPECT_TRUE(Near(C, Not, 405, 305)) << "the area index follows the edit without being told";
    EXPECT_FALSE(Near(C, Not, 105, 105));
    EXPECT_TRUE(SchemeChanged);
    EXPECT_EQ(CommandStack.Size(), 1u);
    EXPECT_EQ(CommandStack.UndoCaption(), "перемещение");
    EXPECT_EQ(CurrentDocument().LastEditCheck, "Ok");
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
    EXPECT_FALSE(SchemeChanged) << "back at the saved point";
}

TEST_F(EditTest, ACoefficientReachesTheNextPass) {
    // On/off source -> wire (coefficient) -> NOT gate.
    const int32_t Src = AddItem(std::make_unique<TOnOff>("s"));
    const int32_t W = AddItem(std::make_unique<TConnector>(""));
    const int32_t N = AddItem(std::make_unique<TNot>("n"));
    ASSERT_TRUE(LinkPins(Src, 0, W, 0));
    ASSERT_TRUE(LinkPins(W, 0, N, 0));
    static_cast<TOnOff&>(*Scheme[Src]).Position = 1;
    StartProcess();
    ASSERT_EQ(ProcessItems(), psDone);
    ASSERT_EQ(Scheme[N]->Outputs[0].Value, 0);
    {
        TEdit Edit;
        Edit.SetCoefficient(W, 0);
    }
    ASSERT_EQ(ProcessItems(), psDone);
    EXPECT_EQ(Scheme[N]->Outputs[0].Value, 1) << "the compiled pass saw the new coefficient";
    EXPECT_EQ(CheckPlanStructure(), "Ok");
}

TEST_F(EditTest, AnEditInsideAnotherJoinsItAndOnlyTheOuterMakesTheStep) {
    const int32_t A = AddItem(std::make_unique<TNot>("a"));
    const int32_t B = AddItem(std::make_unique<TNot>("b"));
    CommandStack.Clear();
    {
        TEdit Outer("двигаем");
        Outer.SetPosition(A, 10, 10);
        {
            TEdit Inner("внутри");
            Inner.SetPosition(B, 20, 20);
            EXPECT_FALSE(Inner.Commit());
            EXPECT_EQ(CommandStack.Size(), 0u);
        }
        EXPECT_EQ(Outer.Changes(), static_cast<unsigned>(ekGeometry));
        EXPECT_TRUE(Outer.Commit());
    }
    ASSERT_EQ(CommandStack.Size(), 1u);
    EXPECT_EQ(CommandStack.Step(0).Changed.size(), 2u);
    EXPECT_EQ(CommandStack.UndoCaption(), "двигаем");
}

// The elements' own routines report to the open edit what they change, so that its commit
// invalidates just that: pins reach the plan, a move the area index, a source's position nothing.
TEST_F(EditTest, AnEditThatChangedNoRecordKeepsThePlanAndTheAreaIndex) {
    // A click that only selects opens an edit and reports the element it may drag; on a big
    // scheme a rebuild of the area index and the plan for it costs seconds.
    const int32_t Not = AddItem(std::make_unique<TNot>("n"));
    const int32_t Source = AddItem(std::make_unique<TOnOff>("s"));
    LinkPins(Source, 0, Not, 0);
    BuildLayers();
    CommandStack.Clear();
    struct TCase {
        const char* What;
        std::function<void(TEdit&)> Change;
        bool Changes;
    };
    const TCase Cases[] = {
        {"reported, unchanged", [&](TEdit& E) { E.Touch(Not, ekGeometry | ekLinks); }, false},
        {"moved", [&](TEdit& E) { E.MoveBy(C, Not, 5, 0); }, true},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.What);
        (void)SchemeArea(); // built, so that a rebuild would show
        const uint64_t Geometry = SchemeGeometryVersion(), Structure = StructureVersion();
        {
            TEdit Edit;
            Edit.CheckWith(C);
            K.Change(Edit);
            EXPECT_EQ(Edit.Commit("щелчок"), K.Changes);
        }
        EXPECT_EQ(SchemeGeometryVersion() != Geometry, K.Changes) << "the area index";
        EXPECT_EQ(StructureVersion(), Structure) << "no link changed";
        EXPECT_EQ(CurrentDocument().LastEditCheck, "Ok");
        EXPECT_TRUE(Near(C, Not, Scheme[Not]->TheX + 5, Scheme[Not]->TheY + 5));
    }
}

TEST_F(EditTest, ElementCodeTellsTheOpenEditWhatItChanges) {
    struct TCase {
        const char* What;
        std::function<void(int32_t Not, int32_t Source)> Change;
        unsigned How;
    };
    const TCase Cases[] = {
        {"a pin added", [](int32_t Not, int32_t) { Scheme[Not]->AddInput(""); }, ekLinks},
        {"a link made", [](int32_t Not, int32_t S) { LinkPins(S, 0, Not, 0); }, ekLinks},
        {"a move", [this](int32_t Not, int32_t) { Scheme[Not]->MoveBy(C, -1, 5, 5); }, ekGeometry},
        {"a source switched during a run",
         [this](int32_t, int32_t S) {
             Mode = Simulate;
             Scheme[S]->MouseDown(C, 0, 1, 1);
             Mode = Design;
         },
         ekState},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.What);
        ResetEditorState();
        const int32_t Not = AddItem(std::make_unique<TNot>("n"));
        const int32_t Source = AddItem(std::make_unique<TOnOff>("s"));
        SchemeChanged = false;
        const uint64_t Geometry = SchemeGeometryVersion(), Structure = StructureVersion();
        TEdit Edit("", TEdit::NoStep);
        K.Change(Not, Source);
        EXPECT_EQ(Edit.Changes(), K.How);
        Edit.Commit();
        EXPECT_EQ(SchemeGeometryVersion() != Geometry, K.How != ekState) << "the area index";
        EXPECT_EQ(StructureVersion() != Structure, K.How == ekLinks) << "the plan";
        // Geometry alone is no change of the file; a switched source is, at once.
        EXPECT_EQ(SchemeChanged, K.How != ekGeometry);
    }
}

TEST_F(EditTest, AValueWrittenDuringARunIsNoStepButChangesTheFileAndTheNextPass) {
    // A NOT gate feeding itself reads its own output before it writes it.
    const int32_t Not = AddItem(std::make_unique<TNot>("n"));
    ASSERT_TRUE(LinkPins(Not, 0, Not, 0));
    CommandStack.Clear();
    SchemeChanged = false;
    StartProcess();
    ASSERT_EQ(ProcessItemsDeferred(), psDone);
    for (int Round = 0; Round < 2; ++Round) {
        {
            TEdit Edit("", TEdit::NoStep);
            Edit.SetOutputValue(Not, 0, 1);
        }
        ASSERT_EQ(ProcessItemsDeferred(), psDone);
        SyncPinValues();
        EXPECT_EQ(Scheme[Not]->Outputs[0].Value, 0)
            << "round " << Round << ": the pass read the value written";
    }
    EXPECT_EQ(CommandStack.Size(), 0u);
    EXPECT_TRUE(SchemeChanged);
}

TEST_F(EditTest, ReplacingFromARecordIsOneStepBackToTheOldRecord) {
    const int32_t Not = AddItem(std::make_unique<TNot>("old"));
    CommandStack.Clear();
    const std::string Before = SchemeFileText();
    std::string Record = Scheme[Not]->AsString();
    const size_t At = Record.find("old");
    ASSERT_NE(At, std::string::npos);
    Record.replace(At, 3, "new");
    {
        TEdit Edit;
        EXPECT_EQ(Edit.ReplaceFromRecord(Not, Record), "Ok");
        EXPECT_NE(Edit.ReplaceFromRecord(Not, "Nonsense 1"), "Ok");
    }
    EXPECT_EQ(Scheme[Not]->ItemName, "new");
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
}

TEST_F(EditTest, TheCheckAfterACommitFindsAGeometryChangeNobodyWasToldOf) {
    const int32_t Not = AddItem(std::make_unique<TNot>("n"));
    BuildLayers();
    ASSERT_TRUE(Near(C, Not, Scheme[Not]->TheX + 5, Scheme[Not]->TheY + 5)); // the index is built
    EXPECT_EQ(CheckDerivedState(C), "Ok");
    Scheme[Not]->TheX += 500; // behind every edit's back
    EXPECT_NE(CheckDerivedState(C), "Ok");
    SchemeGeometryChanged();
    EXPECT_EQ(CheckDerivedState(C), "Ok");
}

// Removing elements of a net and undoing gives back what the net works out from the scheme: its
// neurons by layer, for a neuron removed from it and for the whole net removed.
TEST_F(EditTest, UndoGivesANetBackItsNeuronsByLayer) {
    ASSERT_EQ(LoadScheme(std::string(KELVO_EXAMPLES) + "/xor_net.kvo"), "Ok");
    CommandStack.Clear();
    int32_t NetAt = -1;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) NetAt = static_cast<int32_t>(I);
    ASSERT_GE(NetAt, 0);
    const auto Layers = [&] { return static_cast<TNeuralNet&>(*Scheme[NetAt]).NeuronsLayers; };
    const TNeuronsLayers Before = Layers();
    ASSERT_FALSE(Before.empty());
    ASSERT_FALSE(Before.back().empty());
    const std::string File0 = SchemeFileText();
    for (const int32_t Victim : {Before.back().front(), NetAt}) {
        DeselectAll();
        Scheme[Victim]->Selected = true;
        {
            TEdit Edit;
            ListSelectionForDeletion();
            DeleteAllWhatInDeleteList(C);
        }
        ASSERT_TRUE(CommandStack.Undo());
        EXPECT_EQ(SchemeFileText(), File0);
        EXPECT_EQ(Layers(), Before) << "after removing " << Victim;
        ASSERT_TRUE(CommandStack.Redo());
        ASSERT_TRUE(CommandStack.Undo());
        EXPECT_EQ(Layers(), Before) << "after redoing and undoing the removal of " << Victim;
    }
}

} // namespace
