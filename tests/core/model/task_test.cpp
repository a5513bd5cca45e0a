// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks inside scheme files: the record read and written, and what an edit may do to the fixed
// elements.
#include <sstream>

#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/document.h"
#include "core/model/edit.h"
#include "core/model/scheme_edit.h"
#include "core/model/task.h"
#include "core/model/wire_operations.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

class TaskTest : public CoreTest {
  protected:
    TNullCanvas C;
    int32_t A = -1, Gate = -1, S = -1;
    // A source and a lamp the task fixes, a gate between them the student may do anything with.
    void MakeTask() {
        A = AddItem(std::make_unique<TOnOff>("A"));
        Gate = AddItem(std::make_unique<TNot>(""));
        S = AddItem(std::make_unique<TLamp>("S"));
        Scheme[Gate]->TheX = 100;
        Scheme[S]->TheX = 200;
        BuildLayers();
        EXPECT_FALSE(HasTask());
        SetFixed(NamedInputsAndOutputs(), true);
        EXPECT_TRUE(HasTask()); // fixing makes a task
        CurrentDocument().Task.Text = "Постройте инвертор \"НЕ\"\nмежду A и S\\";
        CurrentDocument().Task.PublicRows = "A,S\n0,1\n1,0\n";
        CommandStack.Clear();
    }
};

std::string LoadText(const std::string& Text) {
    std::istringstream F(Text);
    return LoadSchemeFromStream(F);
}

TEST_F(TaskTest, ASchemeWithoutATaskWritesNoTaskRecord) {
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/half_adder.kvo"), "Ok");
    const std::string Text = SchemeFileText();
    EXPECT_EQ(Text.find("Task "), std::string::npos);
    EXPECT_FALSE(HasTask());
    ASSERT_EQ(LoadText(Text), "Ok");
    EXPECT_EQ(SchemeFileText(), Text);
}

TEST_F(TaskTest, TheTaskRecordComesBackWithItsTextRowsAndFixedElements) {
    MakeTask();
    const std::string Text = SchemeFileText();
    EXPECT_NE(
        Text.find(
            "\r\nTask \"Постройте инвертор \\\"НЕ\\\"\\nмежду A и S\\\\\"; Rows=\"A,S\\n0,1\\n1,0\\n\"; "
            "Fixed=0,2\r\n"),
        std::string::npos)
        << Text;
    ASSERT_EQ(LoadText(Text), "Ok");
    EXPECT_TRUE(CurrentDocument().Task.Present);
    EXPECT_EQ(CurrentDocument().Task.Text, "Постройте инвертор \"НЕ\"\nмежду A и S\\");
    EXPECT_EQ(CurrentDocument().Task.PublicRows, "A,S\n0,1\n1,0\n");
    EXPECT_EQ(FixedElements(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(SchemeFileText(), Text);
    // A new scheme holds no task.
    DeleteScheme();
    EXPECT_FALSE(HasTask());
}

TEST_F(TaskTest, ABadTaskRecordIsRefusedAndEmptiesTheScheme) {
    const std::string Head =
        "Kelvo\r\n2.0\r\n1\r\nNot \"\": x=0; y=0; Inputs:(\"\", -1, -1, 0); Outputs:(\"\", -1, -1, 0)\r\n";
    const struct {
        const char* Record;
        const char* Answer;
    } Cases[] = {
        {"Task text", "Task record: bad text"},
        {"Task \"open", "Task record: bad text"},
        {"Task \"bad \\x escape\"", "Task record: bad text"},
        {"Task \"t\"; Fixed=5", "Task record: element 5 does not exist"},
        {"Task \"t\"; Fixed=0,", "Task record: bad element list"},
        {"Task \"t\"; Fixed=-1", "Task record: bad element list"},
        {"Task \"t\"; Rows=nothing", "Task record: bad rows"},
        {"Task \"t\"; Colour=1", "Task record: unexpected"},
        {"Task \"t\"\r\nTask \"u\"", "Second task record in line 6"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Record);
        EXPECT_EQ(LoadText(Head + Case.Record + "\r\n").rfind(Case.Answer, 0), 0u);
        EXPECT_TRUE(Scheme.empty());
        EXPECT_FALSE(HasTask());
    }
    // The task may stand before the elements it names.
    EXPECT_EQ(LoadText("Kelvo\r\n2.0\r\n1\r\nTask \"t\"; Fixed=0\r\n" + Head.substr(15)), "Ok");
    EXPECT_EQ(FixedElements(), std::vector<int32_t>{0});
}

TEST_F(TaskTest, WiresMayJoinFixedElementsButMovesAndDeletionsAreTold) {
    MakeTask();
    TFixedSnapshot Before = TakeFixedSnapshot();
    {
        TEdit E("провода");
        ASSERT_GE(Connect2Items(C, A, 0, Gate, 0), 0);
        ASSERT_GE(Connect2Items(C, Gate, 0, S, 0), 0);
    }
    EXPECT_EQ(FixedChange(Before), "");
    // Undoing the wires replaces the fixed elements from their records: they stay fixed.
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(FixedElements(), (std::vector<int32_t>{A, S}));
    EXPECT_EQ(FixedChange(Before), "");
    ASSERT_TRUE(CommandStack.Redo());
    EXPECT_EQ(FixedElements(), (std::vector<int32_t>{A, S}));

    // Moving the gate is fine, moving the lamp is not.
    Before = TakeFixedSnapshot();
    {
        TEdit E("перемещение");
        E.MoveBy(C, Gate, 5, 5);
    }
    EXPECT_EQ(FixedChange(Before), "");
    {
        TEdit E("перемещение");
        E.MoveBy(C, S, 5, 5);
    }
    EXPECT_NE(FixedChange(Before).find("Lamp «S»"), std::string::npos);
    ASSERT_TRUE(CommandStack.Undo());
    EXPECT_EQ(FixedChange(Before), "");

    // A deletion, undone, gives the element back without its mark: the snapshot restores it.
    {
        TEdit E("удаление");
        DeleteList.push_back(S);
        DeleteAllWhatInDeleteList(C);
    }
    EXPECT_NE(FixedChange(Before), "");
    ASSERT_TRUE(CommandStack.Undo());
    CommandStack.DropRedo();
    EXPECT_FALSE(CommandStack.CanRedo());
    RestoreFixedMarks(Before);
    EXPECT_EQ(FixedChange(Before), "");
    EXPECT_EQ(FixedElements(), (std::vector<int32_t>{A, S}));
    EXPECT_EQ(FixedRefusal({Gate}, "удалить"), "");
    EXPECT_NE(FixedRefusal({Gate, S}, "удалить").find("нельзя удалить: Lamp «S»"), std::string::npos);
}

TEST_F(TaskTest, TheGraderFindsFixedElementsByKindNameAndPins) {
    MakeTask();
    const std::vector<std::string> Wanted = FixedSignatures();
    ASSERT_EQ(Wanted.size(), 2u);
    EXPECT_EQ(Wanted[0], "OnOff \"A\" in: out: \"\"");
    // A work: the same elements elsewhere and in another order, unmarked, pass.
    DeleteScheme();
    AddItem(std::make_unique<TLamp>("S"));
    AddItem(std::make_unique<TOnOff>("A"));
    EXPECT_EQ(CheckFixedPresent(Wanted), "Ok");
    // Renamed, of another kind, or gone: named.
    Scheme[0]->ItemName = "Q";
    EXPECT_EQ(CheckFixedPresent(Wanted), "missing or changed: Lamp \"S\" in: \"\" out:");
    Scheme[0]->ItemName = "S";
    Scheme[1] = std::make_unique<TLamp>("A");
    EXPECT_EQ(CheckFixedPresent(Wanted), "missing or changed: OnOff \"A\" in: out: \"\"");
    // Two fixed elements of one signature need two in the work.
    EXPECT_NE(CheckFixedPresent({Wanted[1], Wanted[1]}), "Ok");
}

} // namespace
