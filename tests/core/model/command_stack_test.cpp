// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/elements/text.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/fragment.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The delete command: the selection with the wires on its pins.
void DeleteSelected(TCanvas& C) {
    ListSelectionForDeletion();
    DeleteAllWhatInDeleteList(C);
}

int32_t Named(const std::string& Name) {
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->ItemName == Name) return static_cast<int32_t>(I);
    return -1;
}

class CommandStackTest : public CoreTest {
  protected:
    TNullCanvas C;
    void LoadHalfAdder() { ASSERT_EQ(LoadScheme(std::string(KELVO_EXAMPLES) + "/half_adder.kvo"), "Ok"); }
    int32_t AddNet(const TNeuralNetConfiguration& Config, double X, double Y) {
        const int32_t I = AddItem(std::make_unique<TNeuralNet>());
        Scheme[I]->SetX(X);
        Scheme[I]->SetY(Y);
        static_cast<TNeuralNet&>(*Scheme[I]).Build(C, I, Config);
        return I;
    }
    // Runs Action as one step and checks that undo and redo give back the files before and after.
    void ExpectExactStep(const std::function<void()>& Action, const std::string& What) {
        const std::string Before = SchemeFileText();
        CommandStack.Begin();
        Action();
        ASSERT_TRUE(CommandStack.Commit()) << What << ": no step";
        ASSERT_EQ(LinkFault(), "") << What;
        ASSERT_EQ(CommandStack.LastTouchCheck(), "Ok") << What;
        const std::string After = SchemeFileText();
        ASSERT_NE(Before, After) << What;
        ASSERT_TRUE(CommandStack.Undo()) << What;
        EXPECT_EQ(SchemeFileText(), Before) << What;
        EXPECT_EQ(LinkFault(), "") << What;
        ASSERT_TRUE(CommandStack.Redo()) << What;
        EXPECT_EQ(SchemeFileText(), After) << What;
        EXPECT_EQ(LinkFault(), "") << What;
    }
};

TEST_F(CommandStackTest, EveryKindOfEditUndoesAndRedoesToTheExactFile) {
    struct TCase {
        const char* What;
        std::function<void(TCanvas&)> Action;
    };
    const std::vector<TCase> Cases{
        {"placing a gate", [](TCanvas&) { Scheme[AddItem(std::make_unique<TNot>("new"))]->SetX(5); }},
        {"deleting an element near the start with its wires",
         [](TCanvas& Canvas) {
             Scheme[Named("A")]->Selected = true;
             DeleteSelected(Canvas);
         }},
        {"deleting a node in the middle",
         [](TCanvas& Canvas) {
             Scheme[3]->Selected = true;
             DeleteSelected(Canvas);
         }},
        {"deleting a whole net with its children",
         [](TCanvas& Canvas) {
             for (auto& E : Scheme)
                 E->Selected = E->ItemType() == "TNeuralNet";
             DeleteSelected(Canvas);
         }},
        {"dragging two elements",
         [](TCanvas& Canvas) {
             Scheme[Named("A")]->Selected = Scheme[Named("S")]->Selected = true;
             for (auto& E : Scheme)
                 if (E->Selected) E->MoveBy(Canvas, -1, 13, 7);
         }},
        {"a wire between two free pins",
         [](TCanvas& Canvas) {
             const int32_t N = AddItem(std::make_unique<TNot>("n"));
             Scheme[N]->SetX(600);
             ASSERT_GE(Connect2Items(Canvas, N, 0, N, 0), 0);
         }},
        {"a dialog changes a name and the inversion",
         [](TCanvas&) {
             TouchLinked(5); // as the properties command does before its dialog
             Scheme[5]->ItemName = "renamed";
             dynamic_cast<TTwoInputGate&>(*Scheme[5]).Inversion = true;
         }},
        {"rebuilding the net with another configuration",
         [](TCanvas& Canvas) {
             for (size_t I = 0; I < Scheme.size(); ++I)
                 if (auto* Net = dynamic_cast<TNeuralNet*>(Scheme[I].get())) {
                     Net->Rebuild(Canvas, static_cast<int32_t>(I), {3, 2});
                     break;
                 }
         }},
        {"pasting a copy of the half adder",
         [](TCanvas& Canvas) {
             std::vector<int32_t> All;
             for (int32_t I = 0; I < 24; ++I)
                 All.push_back(I);
             ASSERT_EQ(PasteFragment(CopyFragment(Canvas, All), 0, 400), "Ok");
         }},
    };
    for (const TCase& Case : Cases) {
        ResetGlobals();
        LoadHalfAdder();
        AddNet({2, 2, 1}, 100, 400);
        CommandStack.Clear();
        ExpectExactStep([&] { Case.Action(C); }, Case.What);
    }
}

TEST_F(CommandStackTest, AChangeNobodyReportedIsFoundByTheWholeSchemeCheck) {
    LoadHalfAdder();
    const std::string Before = SchemeFileText();
    // Without the check the history sees only what was reported: nothing here.
    CommandStack.VerifyTouched = false;
    CommandStack.Begin();
    Scheme[5]->ItemName = "unreported";
    EXPECT_FALSE(CommandStack.Commit());
    Scheme[5]->ItemName = "";
    ASSERT_EQ(SchemeFileText(), Before);
    // With it, the change is named, and the step still holds it so that undo is exact.
    CommandStack.VerifyTouched = true;
    CommandStack.Begin();
    Scheme[5]->ItemName = "unreported";
    ASSERT_TRUE(CommandStack.Commit());
    EXPECT_THAT(CommandStack.LastTouchCheck(),
                testing::AllOf(testing::HasSubstr("Changed without being reported"),
                               testing::HasSubstr("unreported")));
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
    // A reported change passes the check.
    CommandStack.Begin();
    TouchItem(5);
    Scheme[5]->ItemName = "reported";
    ASSERT_TRUE(CommandStack.Commit());
    EXPECT_EQ(CommandStack.LastTouchCheck(), "Ok");
}

TEST_F(CommandStackTest, AnEditLooksOnlyAtTheElementsItReports) {
    struct TCase {
        const char* What;
        std::function<void(TCanvas&)> Action;
        size_t Touched, Removed, Added, Changed;
    };
    // Gates 0 and 1 stand free; after them a chain gate 2 -> wire 3 -> gate 4 -> wire 5 ...
    const std::vector<TCase> Cases{
        {"a wire between two free gates",
         [](TCanvas& Canvas) { ASSERT_GE(Connect2Items(Canvas, 0, 0, 1, 0), 0); }, 2, 0, 1, 2},
        {"deleting a wire near the start",
         [](TCanvas& Canvas) {
             AddToDeleteList(3);
             DeleteAllWhatInDeleteList(Canvas);
         },
         3, 1, 0, 2},
        {"moving one gate and the wires on it", [](TCanvas& Canvas) { Scheme[4]->MoveBy(Canvas, -1, 5, 5); },
         3, 0, 0, 3},
        {"a wire after a removal shifted the numbers",
         [](TCanvas& Canvas) {
             AddToDeleteList(3);
             DeleteAllWhatInDeleteList(Canvas);
             ASSERT_GE(Connect2Items(Canvas, 0, 0, 1, 0), 0);
         },
         5, 1, 1, 4},
    };
    for (const TCase& Case : Cases) {
        ResetGlobals();
        for (int32_t I = 0; I < 2; ++I)
            AddItem(std::make_unique<TNot>("free" + std::to_string(I)));
        for (int32_t I = 0; I < 200; ++I) {
            const int32_t G = AddItem(std::make_unique<TNot>(""));
            Scheme[G]->SetX(40 * I);
            if (I == 199) break;
            auto W = std::make_unique<TConnector>("");
            W->Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 0}, {stHorizontal, 10, 0}};
            AddItem(std::move(W));
        }
        for (int32_t G = 2; G + 2 < static_cast<int32_t>(Scheme.size()); G += 2) {
            ASSERT_TRUE(LinkPins(G, 0, G + 1, 0));
            ASSERT_TRUE(LinkPins(G + 1, 0, G + 2, 0));
        }
        BuildLayers();
        CommandStack.Clear();
        CommandStack.VerifyTouched = false;
        const std::string Before = SchemeFileText();
        CommandStack.Begin();
        Case.Action(C);
        EXPECT_EQ(CommandStack.TouchedCount(), Case.Touched) << Case.What;
        ASSERT_TRUE(CommandStack.Commit()) << Case.What;
        const TEditStep& S = CommandStack.Step(0);
        EXPECT_EQ(S.Removed.size(), Case.Removed) << Case.What;
        EXPECT_EQ(S.Added.size(), Case.Added) << Case.What;
        EXPECT_EQ(S.Changed.size(), Case.Changed) << Case.What;
        const std::string After = SchemeFileText();
        ASSERT_TRUE(CommandStack.Undo()) << Case.What;
        EXPECT_EQ(SchemeFileText(), Before) << Case.What;
        ASSERT_TRUE(CommandStack.Redo()) << Case.What;
        EXPECT_EQ(SchemeFileText(), After) << Case.What;
        EXPECT_EQ(LinkFault(), "") << Case.What;
    }
}

TEST_F(CommandStackTest, BusEditsUndoAndRedoToTheExactFile) {
    TDialogsScope Dialogs;
    // Two gates feed the two lines of a bus; one tap of line 0 feeds a third gate.
    const auto Gate = [](double X, double Y) {
        const int32_t I = AddItem(std::make_unique<TAnd>(""));
        Scheme[I]->SetX(X);
        Scheme[I]->SetY(Y);
        return I;
    };
    const auto Build = [&] {
        ResetGlobals();
        SetDialogs(&Dialogs.D);
        const int32_t G0 = Gate(0, 0), G1 = Gate(0, 100);
        auto B = std::make_unique<TBus>("");
        B->TheX = 100;
        B->TheY = 200;
        B->Segments = {{stHorizontal, 300, 0}};
        const int32_t Bus = AddItem(std::move(B));
        auto& TheBus = dynamic_cast<TBus&>(*Scheme[Bus]);
        TheBus.AddInput(0, 10);
        TheBus.AddInput(0, 20);
        Wire(G0, 0, Bus, 0);
        Wire(G1, 0, Bus, 1);
        TheBus.AddOutput(0, 50, 0);
        Wire(Bus, 0, Gate(300, 300), 0);
        CommandStack.Clear();
        return Bus;
    };
    struct TCase {
        const char* What;
        std::function<void(int32_t Bus)> Action;
    };
    const std::vector<TCase> Cases{
        {"removing a feeding wire takes its line, taps and their wires",
         [](int32_t Bus) {
             AddToDeleteList(Scheme[Bus]->Inputs[0].FromItem);
             TNullCanvas Canvas;
             DeleteAllWhatInDeleteList(Canvas);
         }},
        {"joining all inputs of a gate to the bus",
         [&](int32_t Bus) {
             const int32_t G = Gate(200, 400);
             TNullCanvas Canvas;
             dynamic_cast<TBus&>(*Scheme[Bus]).MouseUp(Canvas, 0, 100, 0);
             Dialogs.D.Answers = {mrYes};
             SelectedInp = 0;
             ASSERT_EQ(dynamic_cast<TBus&>(*Scheme[Bus]).ConnectBusToInput(Canvas, G), "Ok");
         }},
        {"dragging the bus",
         [](int32_t Bus) {
             TNullCanvas Canvas;
             Scheme[Bus]->Selected = true;
             Scheme[Bus]->MoveBy(Canvas, -1, 0, 30);
         }},
        {"drawing a new bus",
         [](int32_t) {
             auto B = std::make_unique<TBus>("");
             TBus& Drawn = *B;
             AddItem(std::move(B));
             Drawn.MoveTo(10, 500);
             Drawn.AppendSegment(0, 0);
             Drawn.MoveLastSegmentEndTo(200, 500);
             Drawn.AppendSegment(0, 0);
             Drawn.DeleteLastSegment();
             Drawn.CorrectSegments();
         }},
    };
    for (const TCase& Case : Cases) {
        const int32_t Bus = Build();
        ASSERT_EQ(LinkFault(), "");
        ExpectExactStep([&] { Case.Action(Bus); }, Case.What);
    }
}

// The training data lives beside the net's record; undo and redo must not lose it.
TEST_F(CommandStackTest, ANetKeepsItsTrainingDataThroughUndoAndRedo) {
    const std::vector<TTrainingRecord> Data{{{0, 1}, {0, 1}, {1}}, {{1, 1}, {1, 1}, {0}}};
    const auto NetIndex = [] {
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) return static_cast<int32_t>(I);
        return -1;
    };
    const auto DataOf = [&]() -> TTrainingDataset& {
        return dynamic_cast<TNeuralNet&>(*Scheme.at(static_cast<size_t>(NetIndex()))).TrainingDataset;
    };
    const auto Same = [](const TTrainingDataset& A, const std::vector<TTrainingRecord>& B) {
        if (A.size() != B.size()) return false;
        for (size_t I = 0; I < A.size(); ++I)
            if (A[I].Inputs != B[I].Inputs || A[I].Outputs != B[I].Outputs) return false;
        return true;
    };
    struct TCase {
        const char* What;
        std::function<void(TCanvas&)> Action;
        bool Removes; // the net is gone after the action
        bool Clears;  // the action clears the data
    };
    const std::vector<TCase> Cases{
        {"moving the net",
         [&](TCanvas& Canvas) { Scheme[static_cast<size_t>(NetIndex())]->MoveBy(Canvas, -1, 10, 10); }, false,
         false},
        {"deleting the net",
         [&](TCanvas& Canvas) {
             AddToDeleteList(NetIndex());
             DeleteAllWhatInDeleteList(Canvas);
         },
         true, false},
        {"editing the data alone (a cell of the training window)",
         [&](TCanvas&) {
             TouchItem(NetIndex());
             DataOf().SetOutput(0, 0, 5);
         },
         false, false},
        {"rebuilding the net",
         [&](TCanvas& Canvas) {
             const int32_t I = NetIndex();
             dynamic_cast<TNeuralNet&>(*Scheme[static_cast<size_t>(I)]).Rebuild(Canvas, I, {2, 3, 1});
         },
         false, true},
    };
    for (const TCase& Case : Cases) {
        ResetGlobals();
        AddItem(std::make_unique<TNot>(""));
        AddNet({2, 2, 1}, 100, 100);
        DataOf() = Data;
        CommandStack.Begin();
        Case.Action(C);
        ASSERT_TRUE(CommandStack.Commit()) << Case.What;
        EXPECT_EQ(CommandStack.LastTouchCheck(), "Ok") << Case.What;
        if (!Case.Removes) {
            EXPECT_EQ(DataOf().empty(), Case.Clears) << Case.What;
        }
        ASSERT_TRUE(CommandStack.Undo());
        EXPECT_TRUE(Same(DataOf(), Data)) << Case.What << ": undo";
        ASSERT_TRUE(CommandStack.Redo());
        if (Case.Removes) {
            EXPECT_EQ(NetIndex(), -1) << Case.What;
        } else {
            EXPECT_EQ(DataOf().empty(), Case.Clears) << Case.What << ": redo";
        }
        ASSERT_TRUE(CommandStack.Undo());
        EXPECT_TRUE(Same(DataOf(), Data)) << Case.What << ": undo again";
    }
}

TEST_F(CommandStackTest, AnActionThatChangesNothingMakesNoStep) {
    LoadHalfAdder();
    CommandStack.Begin();
    Scheme[2]->Selected = true; // selection is not part of the file
    EXPECT_FALSE(CommandStack.Commit());
    EXPECT_FALSE(CommandStack.CanUndo());
}

TEST_F(CommandStackTest, TheUnsavedMarkFollowsTheSavedPoint) {
    LoadHalfAdder();
    CommandStack.Clear();
    SchemeChanged = false;
    for (int K = 0; K < 2; ++K) {
        CommandStack.Begin();
        TouchItem(0);
        Scheme[0]->ItemName += "x";
        CommandStack.Commit();
    }
    EXPECT_TRUE(SchemeChanged);
    CommandStack.MarkSaved();
    SchemeChanged = false;
    CommandStack.Undo();
    EXPECT_TRUE(SchemeChanged);
    CommandStack.Redo();
    EXPECT_FALSE(SchemeChanged);
    CommandStack.Undo();
    CommandStack.Undo();
    EXPECT_TRUE(SchemeChanged);
    // A new action after undoing past the saved point makes that point unreachable.
    CommandStack.Begin();
    TouchItem(1);
    Scheme[1]->ItemName = "other";
    CommandStack.Commit();
    CommandStack.Undo();
    EXPECT_TRUE(SchemeChanged);
    EXPECT_FALSE(CommandStack.CanUndo());
}

TEST_F(CommandStackTest, RedoIsForgottenByANewAction) {
    LoadHalfAdder();
    CommandStack.Begin();
    TouchItem(0);
    Scheme[0]->ItemName = "one";
    CommandStack.Commit();
    CommandStack.Undo();
    EXPECT_TRUE(CommandStack.CanRedo());
    CommandStack.Begin();
    TouchItem(0);
    Scheme[0]->ItemName = "two";
    CommandStack.Commit();
    EXPECT_FALSE(CommandStack.CanRedo());
    EXPECT_EQ(CommandStack.Size(), 1u);
}

TEST_F(CommandStackTest, CaptionsSayWhatWillBeUndone) {
    struct TCase {
        size_t N;
        const char* Text;
    };
    for (TCase Case :
         {TCase{1, "элемента"}, TCase{2, "2 элементов"}, TCase{5, "5 элементов"}, TCase{11, "11 элементов"},
          TCase{12, "12 элементов"}, TCase{21, "21 элемента"}, TCase{111, "111 элементов"}})
        EXPECT_EQ(ElementsText(Case.N), Case.Text) << Case.N;

    LoadHalfAdder();
    CommandStack.Clear();
    CommandStack.Begin();
    for (int I : {5, 6, 9})
        Scheme[I]->Selected = true;
    DeleteSelected(C);
    CommandStack.Commit();
    // Three gates and the eight wires on their pins.
    EXPECT_EQ(CommandStack.UndoCaption(), "удаление 11 элементов");
    CommandStack.Begin();
    const int32_t N = AddItem(std::make_unique<TNot>(""));
    CommandStack.Commit();
    EXPECT_EQ(CommandStack.UndoCaption(), "добавление элемента");
    CommandStack.Begin();
    Connect2Items(C, N, 0, N, 0);
    CommandStack.Commit();
    EXPECT_EQ(CommandStack.UndoCaption(), "соединение");
    CommandStack.Begin();
    TouchItem(0);
    Scheme[0]->SetX(1);
    CommandStack.Commit("перемещение");
    EXPECT_EQ(CommandStack.UndoCaption(), "перемещение");
    CommandStack.Undo();
    EXPECT_EQ(CommandStack.RedoCaption(), "перемещение");
}

TEST_F(CommandStackTest, AStepHoldsOnlyWhatTheActionChanged) {
    for (int I = 0; I < 5000; ++I)
        Scheme[AddItem(std::make_unique<TNot>("g"))]->SetX(I);
    CommandStack.Begin();
    Connect2Items(C, 10, 0, 4000, 0);
    CommandStack.Commit();
    // The new wire and the two gates it joins, before and after.
    EXPECT_EQ(CommandStack.Step(0).Changed.size(), 2u);
    EXPECT_EQ(CommandStack.Step(0).Added.size(), 1u);
    EXPECT_LT(CommandStack.Step(0).Bytes(), 2000u);
    // Removing the first gate renumbers every element but keeps only the removed record.
    CommandStack.Begin();
    AddToDeleteList(0);
    DeleteAllWhatInDeleteList(C);
    CommandStack.Commit();
    EXPECT_EQ(CommandStack.Step(1).Removed.size(), 1u);
    EXPECT_TRUE(CommandStack.Step(1).Changed.empty());
    EXPECT_LT(CommandStack.Step(1).Bytes(), 2000u);
}

TEST_F(CommandStackTest, LargeSchemesAreComparedInChunksWithTheSameResult) {
    // Large enough for the records to be written on several threads.
    for (int I = 0; I < 60000; ++I)
        Scheme[AddItem(std::make_unique<TNot>("g" + std::to_string(I % 7)))]->SetX(I % 1000);
    for (int32_t I = 0; I + 1 < 60000; I += 2)
        Connect2Items(C, I, 0, I + 1, 0);
    CommandStack.Clear();
    const std::string Start = SchemeFileText();
    CommandStack.Begin();
    for (int32_t I : {3, 30001, 59999}) // wires above shift down; changes on both sides of chunk borders
        AddToDeleteList(I);
    DeleteAllWhatInDeleteList(C);
    TouchItem(45000);
    Scheme[45000]->ItemName = "changed";
    ASSERT_TRUE(CommandStack.Commit());
    const TEditStep& Step = CommandStack.Step(0);
    // The three gates; the wires into them lose their ends, one gate its name.
    EXPECT_EQ(Step.Removed.size(), 3u);
    EXPECT_EQ(Step.Changed.size(), 4u);
    EXPECT_TRUE(Step.Added.empty());
    const std::string After = SchemeFileText();
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Start);
    ASSERT_TRUE(CommandStack.Redo());
    EXPECT_EQ(SchemeFileText(), After);
}

TEST_F(CommandStackTest, TheOldestStepsGoWhenTheHistoryIsFull) {
    AddItem(std::make_unique<TNot>(""));
    CommandStack.MaxBytes = 3000;
    for (int K = 0; K < 50; ++K) {
        CommandStack.Begin();
        TouchItem(0);
        Scheme[0]->ItemName = std::string(100, static_cast<char>('a' + K % 26));
        CommandStack.Commit();
    }
    EXPECT_LE(CommandStack.Bytes(), 3000u);
    EXPECT_GT(CommandStack.Size(), 1u);
    EXPECT_LT(CommandStack.Size(), 50u);
    while (CommandStack.Undo()) {
    }
    EXPECT_EQ(Scheme[0]->ItemName,
              std::string(100, static_cast<char>('a' + (50 - CommandStack.Size() - 1) % 26)));
}

TEST_F(CommandStackTest, AStepThatNoLongerFitsTheSchemeClearsTheHistoryAndChangesNothing) {
    AddItem(std::make_unique<TNot>(""));
    CommandStack.Begin();
    AddItem(std::make_unique<TNot>(""));
    CommandStack.Commit();
    // Changed behind the history's back.
    AddItem(std::make_unique<TAnd>(""));
    const std::string Before = SchemeFileText();
    EXPECT_FALSE(CommandStack.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
    EXPECT_FALSE(CommandStack.CanUndo());
}

// ---- the randomised run ------------------------------------------------------------------

class TRandomEdits {
  public:
    explicit TRandomEdits(uint32_t Seed) : R(Seed) {}
    std::mt19937 R;
    TNullCanvas C;
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(R); }

    void Place() {
        std::unique_ptr<TItem> E;
        switch (Pick(6)) {
        case 0:
            E = std::make_unique<TNot>("n" + std::to_string(Pick(100)));
            break;
        case 1:
            E = std::make_unique<TAnd>("");
            break;
        case 2:
            E = std::make_unique<TOr>("");
            break;
        case 3:
            E = std::make_unique<TOnOff>("s");
            break;
        case 4:
            E = std::make_unique<TLamp>("l");
            break;
        default:
            E = std::make_unique<TText>("t");
            break;
        }
        E->SetX(Pick(1000));
        E->SetY(Pick(1000));
        AddItem(std::move(E));
    }
    // Top-level elements other than wires.
    std::vector<int32_t> Bodies() {
        std::vector<int32_t> Found;
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->ParentItem < 0 && !dynamic_cast<TConnector*>(Scheme[I].get()))
                Found.push_back(static_cast<int32_t>(I));
        return Found;
    }
    void Wire() {
        std::vector<std::pair<int32_t, int32_t>> Outs, Ins;
        for (int32_t I : Bodies()) {
            if (dynamic_cast<TNode*>(Scheme[I].get())) continue;
            for (size_t K = 0; K < Scheme[I]->Outputs.size(); ++K)
                if (Scheme[I]->Outputs[K].ToItem < 0) Outs.emplace_back(I, static_cast<int32_t>(K));
            for (size_t K = 0; K < Scheme[I]->Inputs.size(); ++K)
                if (Scheme[I]->Inputs[K].FromItem < 0) Ins.emplace_back(I, static_cast<int32_t>(K));
        }
        if (Outs.empty() || Ins.empty()) return;
        auto [F, FO] = Outs[Pick(static_cast<int>(Outs.size()))];
        auto [T, TI] = Ins[Pick(static_cast<int>(Ins.size()))];
        Connect2Items(C, F, FO, T, TI);
    }
    void SelectSome(int Most) {
        DeselectAll();
        auto B = Bodies();
        if (B.empty()) return;
        for (int K = 1 + Pick(Most); K > 0; --K)
            Scheme[B[Pick(static_cast<int>(B.size()))]]->Selected = true;
    }
    void Delete() {
        SelectSome(3);
        DeleteSelected(C);
    }
    void Drag() {
        SelectSome(4);
        for (int Moves = 1 + Pick(3); Moves > 0; --Moves)
            for (auto& E : Scheme)
                if (E->Selected) E->MoveBy(C, -1, Pick(41) - 20, Pick(41) - 20);
    }
    void Dialog() {
        auto B = Bodies();
        if (B.empty()) return;
        const int32_t I = B[Pick(static_cast<int>(B.size()))];
        TItem& E = *Scheme[I];
        // As the properties command does before its dialog opens.
        TouchLinked(I);
        if (auto* G = dynamic_cast<TTwoInputGate*>(&E))
            G->Inversion = !G->Inversion;
        else
            E.ItemName = "d" + std::to_string(Pick(1000));
    }
    void Paste() {
        SelectSome(5);
        const std::string Text = CopySelectedFragment(C);
        if (!Text.empty()) {
            ASSERT_EQ(PasteFragment(Text, 30, 30), "Ok");
        }
    }
    void Net() {
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (auto* N = dynamic_cast<TNeuralNet*>(Scheme[I].get())) {
                N->Rebuild(C, static_cast<int32_t>(I), {1 + Pick(3), 1 + Pick(2)});
                return;
            }
    }
    void Action() {
        switch (Pick(8)) {
        case 0:
            Place();
            break;
        case 1:
        case 2:
            Wire();
            break;
        case 3:
            Delete();
            break;
        case 4:
            Drag();
            break;
        case 5:
            Dialog();
            break;
        case 6:
            Paste();
            break;
        default:
            Net();
            break;
        }
        DeselectAll();
    }
};

TEST_F(CommandStackTest, RandomEditsUndoToTheStartAndRedoToTheEnd) {
    for (uint32_t Seed = 1; Seed <= 25; ++Seed) {
        ResetGlobals();
        TRandomEdits E(Seed);
        for (int K = 0; K < 20; ++K)
            E.Place();
        for (int K = 0; K < 15; ++K)
            E.Wire();
        if (Seed % 3 == 0) AddNet({2, 1 + static_cast<int32_t>(Seed % 2), 1}, 1200, 100);
        CommandStack.Clear();
        std::vector<std::string> States{SchemeFileText()};
        for (int K = 0; K < 40; ++K) {
            CommandStack.Begin();
            E.Action();
            if (HasFatalFailure()) return;
            const bool Step = CommandStack.Commit();
            ASSERT_EQ(LinkFault(), "") << "seed " << Seed << " action " << K;
            ASSERT_EQ(CommandStack.LastLinkCheck(), "Ok");
            // Every change the action made was reported by the operation that made it.
            ASSERT_EQ(CommandStack.LastTouchCheck(), "Ok") << "seed " << Seed << " action " << K;
            const std::string Now = SchemeFileText();
            ASSERT_EQ(Step, Now != States.back()) << "seed " << Seed << " action " << K;
            if (Step) States.push_back(Now);
        }
        ASSERT_EQ(CommandStack.Size(), States.size() - 1);
        for (size_t K = States.size() - 1; K > 0; --K) {
            ASSERT_TRUE(CommandStack.Undo()) << "seed " << Seed;
            ASSERT_EQ(SchemeFileText(), States[K - 1]) << "seed " << Seed << " undo to " << K - 1;
            ASSERT_EQ(LinkFault(), "");
        }
        EXPECT_FALSE(CommandStack.Undo());
        for (size_t K = 1; K < States.size(); ++K) {
            ASSERT_TRUE(CommandStack.Redo()) << "seed " << Seed;
            ASSERT_EQ(SchemeFileText(), States[K]) << "seed " << Seed << " redo to " << K;
        }
        EXPECT_FALSE(CommandStack.Redo());
    }
}

// ---- fragments ------------------------------------------------------------------------------

class FragmentTest : public CommandStackTest {};

TEST_F(FragmentTest, ACopiedHalfAdderPastesAsASecondWorkingOne) {
    LoadHalfAdder();
    for (auto& E : Scheme)
        E->Selected = true;
    const std::string Text = CopySelectedFragment(C);
    EXPECT_EQ(Text, SchemeFileText()) << "the whole scheme copies as itself";
    int32_t Count = 0;
    ASSERT_EQ(PasteFragment(Text, 0, 300, &Count), "Ok");
    EXPECT_EQ(Count, 24);
    ASSERT_EQ(Scheme.size(), 48u);
    EXPECT_EQ(LinkFault(), "");
    for (int32_t I = 0; I < 48; ++I)
        EXPECT_EQ(Scheme[I]->Selected, I >= 24) << I;
    EXPECT_EQ(Scheme[25]->TheY, Scheme[1]->TheY + 300);

    Mode = Simulate;
    StartProcess();
    // Sources A and B of both copies (1, 2 and 25, 26); lamps S and C (10, 11 and 34, 35).
    bool A = false, B = false;
    for (auto [NA, NB] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true}}) {
        for (int32_t Base : {0, 24}) {
            if (NA != A) Scheme[Base + 1]->MouseDown(C, 0, 20, 20);
            if (NB != B) Scheme[Base + 2]->MouseDown(C, 0, 20, 20);
        }
        A = NA;
        B = NB;
        for (int P = 0; P < 3; ++P)
            ASSERT_NE(ProcessItems(), psError);
        for (int32_t Base : {0, 24}) {
            EXPECT_EQ(Scheme[Base + 10]->Inputs[0].Value, (A != B) ? 1 : 0) << A << B << Base;
            EXPECT_EQ(Scheme[Base + 11]->Inputs[0].Value, (A && B) ? 1 : 0) << A << B << Base;
        }
    }
}

TEST_F(FragmentTest, LinksToElementsLeftBehindAreCutAndNodesDropThosePins) {
    LoadHalfAdder();
    // Source A, the upper node (3) with its source wire (12), gate OR (5) and the wire between
    // them (14), but not the AND the node also feeds: A, node, OR, wire, wire.
    const std::string Text = CopyFragment(C, {1, 3, 5, 12, 14});
    ResetGlobals();
    ASSERT_EQ(PasteFragment(Text, 0, 0), "Ok");
    ASSERT_EQ(Scheme.size(), 5u);
    EXPECT_EQ(LinkFault(), "");
    const TItem& Node = *Scheme[1];
    EXPECT_EQ(Node.ItemType(), "TNode");
    // The node keeps its input and the output to OR; the output to the AND left behind is gone.
    EXPECT_EQ(Node.Inputs.size(), 1u);
    ASSERT_EQ(Node.Outputs.size(), 1u);
    EXPECT_EQ(Node.Outputs[0].ToItem, 4);
    // OR's second input came from node 4, left behind.
    ASSERT_EQ(Scheme[2]->ItemType(), "TOr");
    EXPECT_EQ(Scheme[2]->Inputs[0].FromItem, 4);
    EXPECT_EQ(Scheme[2]->Inputs[1].FromItem, -1);
    EXPECT_EQ(Scheme[2]->Outputs[0].ToItem, -1);
}

TEST_F(FragmentTest, AWireGoesAlongOnlyWithBothItsEnds) {
    LoadHalfAdder();
    // Lamp C alone: the wire into it stays behind, and so does a wire selected without its ends.
    const std::string Text = CopyFragment(C, {11, 23});
    ResetGlobals();
    ASSERT_EQ(PasteFragment(Text, 0, 0), "Ok");
    ASSERT_EQ(Scheme.size(), 1u);
    EXPECT_EQ(Scheme[0]->ItemName, "C");
    EXPECT_EQ(Scheme[0]->Inputs[0].FromItem, -1);
}

TEST_F(FragmentTest, ChildrenOfACopiedNetGoAlong) {
    const int32_t Net = AddNet({2, 2, 1}, 50, 60);
    AddItem(std::make_unique<TNot>(""));
    const size_t NetSize = Scheme.size() - 1;
    const std::string Text = CopyFragment(C, {Net});
    ASSERT_EQ(PasteFragment(Text, 500, 0), "Ok");
    ASSERT_EQ(Scheme.size(), 2 * NetSize + 1);
    EXPECT_EQ(LinkFault(), "");
    auto& Copy = dynamic_cast<TNeuralNet&>(*Scheme[NetSize + 1]);
    EXPECT_EQ(Copy.TheX, 550);
    for (size_t I = NetSize + 2; I < Scheme.size(); ++I)
        EXPECT_EQ(Scheme[I]->ParentItem, static_cast<int32_t>(NetSize + 1)) << I;
}

TEST_F(FragmentTest, TextThatIsNoFragmentIsRefusedAndChangesNothing) {
    LoadHalfAdder();
    const std::string Before = SchemeFileText();
    for (const char* Text : {"", "hello", "Kelvo\r\n2.0\r\n1\r\nNoSuchThing \"\": x=1\r\n",
                             "Kelvo\r\n2.0\r\n1\r\nConnector \"\": Inputs:(\"\", 0, 7, 0); Outputs:\r\n"}) {
        const std::string R = PasteFragment(Text, 10, 10);
        EXPECT_THAT(R, testing::StartsWith("В буфере обмена нет фрагмента схемы Kelvo")) << Text;
        EXPECT_EQ(SchemeFileText(), Before) << Text;
    }
}

// A text that loads but whose links do not answer each other (a damaged input list moves the pins
// after it) must not reach the scheme: every later edit relies on the links.
TEST_F(FragmentTest, AFragmentWithLinksThatDoNotAnswerIsRefused) {
    std::ifstream F(std::string(KELVO_FIXTURES) + "/asymmetric_fragment.kvo", std::ios::binary);
    const std::string Text((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(Text.empty());
    LoadHalfAdder();
    const std::string Before = SchemeFileText();
    const std::string R = PasteFragment(Text, 0, 0);
    EXPECT_THAT(R, testing::StartsWith("В буфере обмена нет фрагмента схемы Kelvo: ")) << R;
    EXPECT_EQ(SchemeFileText(), Before);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(FragmentTest, CopyingNothingGivesNoText) {
    LoadHalfAdder();
    EXPECT_EQ(CopySelectedFragment(C), "");
}

} // namespace

namespace {

// ---- the low-level edits -----------------------------------------------------------------

class SchemeEditTest : public CoreTest {
  protected:
    TNullCanvas C;
    // Five NOT gates in a chain 0 -> 1 -> 2 -> 3 -> 4, joined directly.
    void SetUp() override {
        CoreTest::SetUp();
        for (int I = 0; I < 5; ++I)
            Scheme[AddItem(std::make_unique<TNot>("g" + std::to_string(I)))]->SetX(10 * I);
        for (int32_t I = 0; I + 1 < 5; ++I)
            ASSERT_TRUE(LinkPins(I, 0, I + 1, 0));
    }
    std::string Names() {
        std::string S;
        for (auto& E : Scheme)
            S += E->ItemName + " ";
        return S;
    }
};

TEST_F(SchemeEditTest, RemovingAndInsertingRenumbersEveryReferenceOnce) {
    TPlacedItems Put;
    Put.emplace_back(0, std::make_unique<TAnd>("a"));
    Put.emplace_back(3, std::make_unique<TAnd>("b"));
    ASSERT_TRUE(RemoveAndInsertItems({1, 4}, std::move(Put)));
    EXPECT_EQ(Names(), "a g0 g2 b g3 ");
    // g0 fed g1 (removed): cut. g2 -> g3 now at 2 -> 4; g3 fed g4 (removed): cut.
    EXPECT_EQ(Scheme[1]->Outputs[0].ToItem, -1);
    EXPECT_EQ(Scheme[1]->Outputs[0].ToInput, -1);
    EXPECT_EQ(Scheme[2]->Inputs[0].FromItem, -1);
    EXPECT_EQ(Scheme[2]->Outputs[0].ToItem, 4);
    EXPECT_EQ(Scheme[4]->Inputs[0].FromItem, 2);
    EXPECT_EQ(Scheme[4]->Outputs[0].ToItem, -1);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(SchemeEditTest, IndicesThatDoNotFitChangeNothing) {
    const auto Before = Records();
    struct TCase {
        std::vector<int32_t> Drop;
        std::vector<int32_t> Put;
    };
    for (const TCase& Case : {TCase{{2, 1}, {}}, TCase{{5}, {}}, TCase{{-1}, {}}, TCase{{}, {6}},
                              TCase{{}, {1, 1}}, TCase{{0}, {5}}}) {
        TPlacedItems Put;
        for (int32_t I : Case.Put)
            Put.emplace_back(I, std::make_unique<TAnd>(""));
        EXPECT_FALSE(RemoveAndInsertItems(Case.Drop, std::move(Put)));
        EXPECT_EQ(Records(), Before);
    }
}

TEST_F(SchemeEditTest, LinkingNeedsBothPinsAndSetsBothEnds) {
    const int32_t A = AddItem(std::make_unique<TAnd>(""));
    EXPECT_FALSE(LinkPins(4, 1, A, 0)); // a NOT has one output
    EXPECT_FALSE(LinkPins(4, 0, A, 2));
    EXPECT_FALSE(LinkPins(4, 0, 99, 0));
    EXPECT_EQ(Scheme[4]->Outputs[0].ToItem, -1);
    ASSERT_TRUE(LinkPins(4, 0, A, 1));
    EXPECT_EQ(Scheme[4]->Outputs[0].ToItem, A);
    EXPECT_EQ(Scheme[4]->Outputs[0].ToInput, 1);
    EXPECT_EQ(Scheme[A]->Inputs[1].FromItem, 4);
    EXPECT_EQ(Scheme[A]->Inputs[1].FromOutput, 0);
    EXPECT_EQ(LinkFault(), "");
}

TEST_F(SchemeEditTest, TheInvariantCheckNamesTheFirstFault) {
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    Scheme[3]->Inputs[0].FromItem = 0; // 2 feeds 3, but 3 says 0 feeds it
    EXPECT_THAT(CheckLinkInvariant(), testing::HasSubstr("of element 2"));
    Scheme[3]->Inputs[0].FromItem = 2;
    Scheme[0]->ParentItem = 7;
    EXPECT_THAT(CheckLinkInvariant(), testing::HasSubstr("Parent 7"));
}

TEST_F(SchemeEditTest, TheCheckOfSomeElementsLooksAtThoseOnly) {
    struct TCase {
        const char* What;
        std::function<void()> Break;
        std::vector<int32_t> At;
        const char* Fault; // "" when the elements checked are sound
    };
    const std::vector<TCase> Cases{
        {"an input not answered", [] { Scheme[3]->Inputs[0].FromItem = 0; }, {3}, "of element 3"},
        {"the same fault seen from the source",
         [] { Scheme[3]->Inputs[0].FromItem = 0; },
         {2},
         "of element 2"},
        {"a fault elsewhere", [] { Scheme[3]->Inputs[0].FromItem = 0; }, {1, 4}, ""},
        {"a parent that does not exist", [] { Scheme[1]->ParentItem = 9; }, {1}, "Parent 9"},
        {"a parent loop", [] { Scheme[1]->ParentItem = 2, Scheme[2]->ParentItem = 1; }, {2}, "loops"},
        {"an index past the end", [] {}, {5}, "does not exist"},
    };
    for (const TCase& Case : Cases) {
        SetUp(); // the sound chain again
        Case.Break();
        if (*Case.Fault)
            EXPECT_THAT(CheckLinksAt(Case.At), testing::HasSubstr(Case.Fault)) << Case.What;
        else
            EXPECT_EQ(CheckLinksAt(Case.At), "Ok") << Case.What;
    }
}

TEST_F(SchemeEditTest, RecordsAreReadAsCurrentOnesWhateverFileWasLoaded) {
    FileVersion = "1.0";
    std::string Error;
    const std::string Record =
        "Lamp \"L\": x=5; y=6; Color=clRed; FontSize=12; Text=t; Inputs:(\"\", 0, -1, -1); Outputs:";
    auto Lamp = ItemFromRecord(Record, Error);
    ASSERT_TRUE(Lamp) << Error;
    EXPECT_EQ(Lamp->AsString(), Record);
    EXPECT_EQ(FileVersion, "1.0");
    EXPECT_FALSE(ItemFromRecord("NoSuch \"\": x=1", Error));
    EXPECT_EQ(Error, "Unknown item type NoSuch");
    EXPECT_FALSE(ItemFromRecord("Lamp", Error));
    EXPECT_FALSE(ItemFromRecord("Lamp \"L\": x=oops", Error));
    EXPECT_NE(Error, "Ok");
}

} // namespace
