// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "adder_builder.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/edit.h"
#include "core/model/scheme_edit.h"
#include "core/simulation/test_vectors.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class SubschemeTest : public CoreTest {
  protected:
    TNullCanvas C;

    static int32_t Top(const std::string& Name) {
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (NamedByPath(*Scheme[I], Name)) return static_cast<int32_t>(I);
        ADD_FAILURE() << "no element " << Name;
        return -1;
    }
    static std::string Load(const std::string& Text) {
        std::istringstream F(Text);
        return LoadSchemeFromStream(F);
    }
    // The lamp levels named Outs after settling with the sources named Ins set to the bits of V.
    static std::string Outputs(const std::vector<std::string>& Ins, const std::vector<std::string>& Outs,
                               uint32_t V) {
        for (size_t K = 0; K < Ins.size(); ++K)
            static_cast<TOnOff&>(*Scheme[Top(Ins[K])]).Position = (V >> K) & 1;
        for (int P = 0; P < 30; ++P)
            EXPECT_NE(ProcessItems(), psError);
        std::string R;
        for (const std::string& O : Outs)
            R += Scheme[Top(O)]->VectorOutput() != 0 ? '1' : '0';
        return R;
    }
    // Every combination's outputs, in counting order.
    static std::vector<std::string> Table(const std::vector<std::string>& Ins,
                                          const std::vector<std::string>& Outs) {
        StartProcess();
        std::vector<std::string> T;
        for (uint32_t V = 0; V < (1u << Ins.size()); ++V)
            T.push_back(Outputs(Ins, Outs, V));
        return T;
    }
};

const std::vector<std::string> HalfIns{"A", "B"}, HalfOuts{"S", "C"};
} // namespace

// Wrapping the shipped half adder keeps its table, and its sources and lamps become the pins.
TEST_F(SubschemeTest, WrappingAHalfAdderKeepsItsTableAndMakesItsPorts) {
    ASSERT_EQ(PasteFragment(HalfAdderText(), 0, 0), "Ok");
    const std::vector<std::string> Flat = Table(HalfIns, HalfOuts);
    EXPECT_EQ(Flat, (std::vector<std::string>{"00", "10", "10", "01"}));
    const std::string Before = SchemeFileText();
    const int32_t Box = WrapFrom(C, 0, "ha");
    ASSERT_GE(Box, 0);
    EXPECT_EQ(CurrentDocument().LastEditCheck, "Ok");
    const TSubschemePorts& P = PortsOf(Box);
    ASSERT_EQ(P.Inputs.size(), 2u);
    ASSERT_EQ(P.Outputs.size(), 2u);
    EXPECT_EQ(Scheme[P.Inputs[0]]->ItemName, "A");
    EXPECT_EQ(Scheme[P.Outputs[1]]->ItemName, "C");
    // Nothing joined from outside: the sources inside are clicked as before, found by path.
    EXPECT_EQ(Table({"ha.A", "ha.B"}, {"ha.S", "ha.C"}), Flat);
    // One undo step takes it back to the very file it was.
    ASSERT_TRUE(CurrentDocument().Commands.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
    ASSERT_TRUE(CurrentDocument().Commands.Redo());
    EXPECT_NE(SchemeFileText(), Before);
}

// A selection whose border wires cross gets ports for them; outputs over a run stay identical,
// and taking the box apart again gives the same outputs too.
TEST_F(SubschemeTest, MakeAndUnmakeKeepEveryOutputOverARun) {
    ASSERT_EQ(PasteFragment(HalfAdderText(), 0, 0), "Ok");
    // Select the gates and nodes only: the sources and lamps stay outside.
    DeselectAll();
    std::vector<int32_t> Inner;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const std::string T = Scheme[I]->ItemType();
        Scheme[I]->Selected = T == "TAnd" || T == "TOr" || T == "TNot" || T == "TNode";
    }
    const std::vector<std::string> Flat = Table(HalfIns, HalfOuts);
    const int32_t Box = MakeSubscheme(C, "core");
    ASSERT_GE(Box, 0);
    EXPECT_EQ(CurrentDocument().LastEditCheck, "Ok");
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    EXPECT_EQ(CheckSubschemes(), "Ok");
    // Two wires came in, two went out; each port is named after the element outside.
    const TSubschemePorts& P = PortsOf(Box);
    ASSERT_EQ(P.Inputs.size(), 2u);
    ASSERT_EQ(P.Outputs.size(), 2u);
    EXPECT_EQ(Scheme[P.Inputs[0]]->ItemName, "A");
    EXPECT_EQ(Scheme[P.Outputs[0]]->ItemName, "S");
    EXPECT_EQ(Table(HalfIns, HalfOuts), Flat);
    // Saved and loaded, it computes the same and writes back byte for byte.
    const std::string Saved = SchemeFileText();
    ASSERT_EQ(Load(Saved), "Ok");
    EXPECT_EQ(SchemeFileText(), Saved);
    EXPECT_EQ(Table(HalfIns, HalfOuts), Flat);
    int32_t Loaded = -1;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->ItemType() == "TSubscheme") Loaded = static_cast<int32_t>(I);
    ASSERT_TRUE(UnmakeSubscheme(C, Loaded));
    EXPECT_EQ(CurrentDocument().LastEditCheck, "Ok");
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    for (auto& E : Scheme)
        EXPECT_NE(E->ItemType(), "TSubscheme");
    EXPECT_EQ(Table(HalfIns, HalfOuts), Flat);
    ASSERT_TRUE(CurrentDocument().Commands.Undo());
    EXPECT_EQ(SchemeFileText(), Saved);
}

// Four full adders of two half adders each, wrapped at every level, add every pair of nibbles
// with a carry; inner signals are named by path.
TEST_F(SubschemeTest, AFourBitAdderOfNestedSubschemesAddsEveryPair) {
    const int32_t Add4 = Adder4(C, 0, 0, true);
    ASSERT_GE(Add4, 0);
    EXPECT_EQ(CheckSubschemes(), "Ok");
    EXPECT_EQ(PortsOf(Add4).Inputs.size(), 9u);
    EXPECT_EQ(PortsOf(Add4).Outputs.size(), 5u);
    std::vector<std::string> Ins, Outs;
    for (int K = 0; K < 4; ++K)
        Ins.push_back("add4.A" + std::to_string(K));
    for (int K = 0; K < 4; ++K)
        Ins.push_back("add4.B" + std::to_string(K));
    Ins.push_back("add4.Cin");
    for (int K = 0; K < 4; ++K)
        Outs.push_back("add4.S" + std::to_string(K));
    Outs.push_back("add4.Cout");
    const std::vector<std::string> T = Table(Ins, Outs);
    for (uint32_t V = 0; V < 512; ++V) {
        const uint32_t Sum = (V & 15) + ((V >> 4) & 15) + (V >> 8);
        std::string Want;
        for (int K = 0; K < 5; ++K)
            Want += (Sum >> K) & 1 ? '1' : '0';
        ASSERT_EQ(T[V], Want) << "row " << V;
    }
    EXPECT_EQ(SignalPath(*Scheme[ElementAtPath("add4.fa2.ha1.S")]), "add4.fa2.ha1.S");
    EXPECT_EQ(ElementAtPath("add4.fa9.S"), -1);
    EXPECT_EQ(ShownPath(), "Схема");
    ShowSubscheme(ElementAtPath("add4.fa2"));
    EXPECT_EQ(ShownPath(), "Схема › add4 › fa2");
    // The test vectors name inner elements by path too.
    TVectorTable Vectors;
    ASSERT_EQ(ParseVectorTable("add4.A0,add4.B0,add4.Cin,add4.fa0.S,add4.fa0.ha1.C\n1,1,0,0,1\n1,0,0,1,0\n",
                               Vectors),
              "Ok");
    ASSERT_EQ(BindVectorTable(Vectors), "Ok");
    EXPECT_EQ(RunVectorTable(Vectors, {}).Failed, 0);
}

// Broken subscheme structure is refused on load with a message naming the fault.
TEST_F(SubschemeTest, LoadRefusesBrokenSubschemes) {
    const std::string Head = "Kelvo\r\n2.0\r\n3\r\nSubscheme \"s\": x=0; y=0; File=\r\n";
    const struct {
        std::string Records, Message;
    } Cases[] = {
        {"OnOff \"A\": p=0; x=0; y=0; Value=1; Inputs:; Outputs:\r\n"
         "OnOff \"A\": p=0; x=0; y=50; Value=1; Inputs:; Outputs:\r\n",
         "Subscheme 0 (\"s\") has two inputs named \"A\""},
        {"OnOff \"A\": p=0; x=0; y=0; Value=1; Inputs:(\"\", 0, 2, 0); Outputs:\r\n"
         "Connector \"\": p=0; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, 1, 0); Type:0; Value:1; "
         "ShowValue:0; "
         "Segments:\r\n",
         "Input \"A\" of subscheme 0 is fed from inside it, by element 2"},
        {"OnOff \"\": p=0; x=0; y=0; Value=1; Inputs:(\"\", 0, 2, 0); Outputs:\r\n"
         "Connector \"\": Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, 1, 0); Type:0; Value:1; ShowValue:0; "
         "Segments:\r\n",
         "Element 1 (TOnOff) is joined from outside but is no named port of a subscheme"},
        {"Lamp \"S\": p=2; x=0; y=0; Color=clRed; FontSize=10; Text=; Inputs:; Outputs:\r\n"
         "Subscheme \"t\": p=1; x=0; y=0; File=\r\n",
         "Parent chain of element"},
        {"Lamp \"S\": p=0; x=0; y=0; Color=clRed; FontSize=10; Text=; Inputs:; Outputs:\r\n"
         "Subscheme \"t\": p=0; x=0; y=0; Path=a\r\n",
         "TSubscheme.GetFromString: \"File=\" absent in "},
    };
    for (const auto& Case : Cases) {
        const std::string R = Load(Head + Case.Records);
        EXPECT_EQ(R.substr(0, Case.Message.size()), Case.Message) << R;
        EXPECT_TRUE(Scheme.empty());
    }
    // The same records without the fault load.
    EXPECT_EQ(Load(Head + "OnOff \"A\": p=0; x=0; y=0; Value=1; Inputs:; Outputs:\r\n"
                          "Subscheme \"t\": p=0; x=0; y=0; File=lib/ha.kvo\r\n"),
              "Ok");
    EXPECT_EQ(static_cast<TSubscheme&>(*Scheme[2]).SourceFile, "lib/ha.kvo");
}

// Repeated port names are found in a box of few ports and in one of many alike, the same name
// named first whatever the ports' order.
TEST_F(SubschemeTest, LoadNamesTheSameRepeatedPortNameInSmallAndLargeBoxes) {
    for (const int Ports : {4, 5, 16, 17, 40}) {
        std::string Text =
            "Kelvo\r\n2.0\r\n" + std::to_string(Ports + 1) + "\r\nSubscheme \"s\": x=0; y=0; File=\r\n";
        for (int K = 0; K < Ports; ++K) {
            // Top to bottom: Z, Z, B, B, then names of their own.
            const std::string Name = K < 2 ? "Z" : K < 4 ? "B" : "Q" + std::to_string(K);
            Text += "Lamp \"" + Name + "\": p=0; x=0; y=" + std::to_string(20 * K) +
                    "; Color=clRed; FontSize=10; Text=; Inputs:; Outputs:\r\n";
        }
        EXPECT_EQ(Load(Text), "Subscheme 0 (\"s\") has two outputs named \"B\"") << Ports << " ports";
        EXPECT_TRUE(Scheme.empty());
    }
}

// The shipped example is the four-bit adder of subschemes with its sources and lamps outside.
// KELVO_WRITE_ADDER4=FILE writes the scheme this test builds there.
TEST_F(SubschemeTest, TheShippedFourBitAdderLoadsAndIsMadeOfSubschemes) {
    const int32_t Add4 = Adder4(C, 200, 0, true);
    ASSERT_GE(Add4, 0);
    const TSubschemePorts P = PortsOf(Add4);
    for (size_t K = 0; K < P.Inputs.size(); ++K) {
        const std::string Name = Scheme[P.Inputs[K]]->ItemName;
        const int32_t S = Place(std::make_unique<TOnOff>(Name), 0, 20 + 60.0 * static_cast<double>(K));
        Wire(C, S, 0, Add4, static_cast<int32_t>(K));
    }
    for (size_t K = 0; K < P.Outputs.size(); ++K) {
        const std::string Name = Scheme[P.Outputs[K]]->ItemName;
        const int32_t L = Place(std::make_unique<TLamp>(Name), 500, 20 + 60.0 * static_cast<double>(K));
        Wire(C, Add4, static_cast<int32_t>(K), L, 0);
    }
    ShowSubscheme(-1);
    if (const char* Out = std::getenv("KELVO_WRITE_ADDER4")) {
        ASSERT_EQ(WriteSchemeFile(Out), "Ok");
    }
    const std::string Built = SchemeFileText();
    ASSERT_EQ(LoadScheme(KELVO_EXAMPLES "/adder4.kvo"), "Ok");
    EXPECT_EQ(SchemeFileText(), Built);
    TVectorTable Vectors;
    ASSERT_EQ(ReadVectorFile(KELVO_EXAMPLES "/adder4.csv", Vectors), "Ok");
    EXPECT_EQ(Vectors.Rows.size(), 512u);
    ASSERT_EQ(BindVectorTable(Vectors), "Ok");
    EXPECT_EQ(RunVectorTable(Vectors, {}).Failed, 0);
}

// A scheme file inserted as a subscheme remembers its file; updating from a changed file keeps
// the outer wires of the pins that stay and names the pins that went.
TEST_F(SubschemeTest, InsertedFromAFileAndUpdatedFromIt) {
    int32_t Box = -1;
    ASSERT_EQ(InsertSubschemeFromText(C, HalfAdderText(), "lib/half_adder.kvo", 200, 0, Box), "Ok");
    ASSERT_GE(Box, 0);
    EXPECT_EQ(Scheme[Box]->ItemName, "half_adder");
    const int32_t A = Place(std::make_unique<TOnOff>("X"), 0, 0);
    const int32_t B = Place(std::make_unique<TOnOff>("Y"), 0, 100);
    const int32_t S = Place(std::make_unique<TLamp>("Sum"), 500, 0);
    const int32_t Cy = Place(std::make_unique<TLamp>("Carry"), 500, 100);
    Wire(C, A, 0, Box, 0);
    Wire(C, B, 0, Box, 1);
    Wire(C, Box, 0, S, 0);
    Wire(C, Box, 1, Cy, 0);
    const std::vector<std::string> Ins{"X", "Y"}, Outs{"Sum", "Carry"};
    const std::vector<std::string> Want{"00", "10", "10", "01"};
    EXPECT_EQ(Table(Ins, Outs), Want);
    // The same file again: every pin stays joined.
    std::vector<std::string> Gone;
    int32_t Count = 0;
    ASSERT_EQ(UpdateSubschemesFromText(C, HalfAdderText(), "lib/half_adder.kvo", Gone, Count), "Ok");
    EXPECT_EQ(Count, 1);
    EXPECT_TRUE(Gone.empty());
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    EXPECT_EQ(Table(Ins, Outs), Want);
    // A version whose carry lamp is called differently loses that pin.
    std::string Changed = HalfAdderText();
    Changed.replace(Changed.find("Lamp \"C\""), 8, "Lamp \"K\"");
    ASSERT_EQ(UpdateSubschemesFromText(C, Changed, "lib/half_adder.kvo", Gone, Count), "Ok");
    EXPECT_EQ(Gone, std::vector<std::string>{"C"});
    EXPECT_EQ(CurrentDocument().LastEditCheck, "Ok");
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    EXPECT_EQ(Table(Ins, {"Sum"}), (std::vector<std::string>{"0", "1", "1", "0"}));
    // Undo brings the old inside back, joined as it was.
    ASSERT_TRUE(CurrentDocument().Commands.Undo());
    EXPECT_EQ(Table(Ins, Outs), Want);
}

// Deleting a box takes its inside and the wires on its pins with it, as for any element; undo
// brings all of it back.
TEST_F(SubschemeTest, DeletingABoxTakesItsInsideAndItsWires) {
    int32_t Box = -1;
    ASSERT_EQ(InsertSubschemeFromText(C, HalfAdderText(), "ha.kvo", 200, 0, Box), "Ok");
    const int32_t A = Place(std::make_unique<TOnOff>("X"), 0, 0);
    const int32_t S = Place(std::make_unique<TLamp>("Sum"), 500, 0);
    Wire(C, A, 0, Box, 0);
    Wire(C, Box, 0, S, 0);
    const std::string Before = SchemeFileText();
    {
        TEdit Edit("удаление");
        DeselectAll();
        Scheme[Box]->Selected = true;
        ListSelectionForDeletion();
        DeleteAllWhatInDeleteList(C);
    }
    EXPECT_EQ(CheckLinkInvariant(), "Ok");
    ASSERT_EQ(Scheme.size(), 2u);
    EXPECT_EQ(Scheme[0]->ItemName, "X");
    EXPECT_EQ(Scheme[0]->Outputs[0].ToItem, -1);
    ASSERT_TRUE(CurrentDocument().Commands.Undo());
    EXPECT_EQ(SchemeFileText(), Before);
}

// At the top level a subscheme draws as its box alone (as the image export and the view show it);
// opened, its inside is drawn and the level around it is not.
TEST_F(SubschemeTest, TheLevelShownIsTheOneDrawn) {
    int32_t Box = -1;
    ASSERT_EQ(InsertSubschemeFromText(C, HalfAdderText(), "ha.kvo", 200, 0, Box), "Ok");
    Place(std::make_unique<TLamp>("outside"), 0, 300);
    TRecordingCanvas Top;
    DrawScheme(Top);
    // The one lamp outside; the box's name and its four pin labels.
    EXPECT_EQ(Top.Matching("Ellipse").size(), 1u);
    for (const std::string Label : {"ha", "A", "B", "S", "C"}) {
        size_t Found = 0;
        for (const std::string& Call : Top.Matching("Text "))
            Found += Call.find(" \"" + Label + "\" ") != std::string::npos;
        EXPECT_EQ(Found, 1u) << Label;
    }
    ShowSubscheme(Box);
    TRecordingCanvas Inside;
    DrawScheme(Inside);
    // The half adder's lamps and nodes, not the lamp outside.
    EXPECT_GE(Inside.Matching("Ellipse").size(), 2u);
    EXPECT_TRUE(Inside.Matching(Top.Matching("Ellipse").at(0)).empty());
}

// Pasted while a subscheme is open, a fragment goes inside it, where it was pointed at; a pasted
// box whose name its level has already gets a name of its own.
TEST_F(SubschemeTest, PastingIntoAnOpenedSubschemeAndPastingABoxAgain) {
    int32_t Box = -1;
    ASSERT_EQ(InsertSubschemeFromText(C, HalfAdderText(), "ha.kvo", 200, 100, Box), "Ok");
    const std::string Copy = CopyFragment(C, {Box});
    ASSERT_EQ(PasteFragment(Copy, 0, 300), "Ok");
    ASSERT_EQ(PasteFragment(Copy, 0, 600), "Ok");
    std::vector<std::string> Names;
    for (auto& E : Scheme)
        if (E->ItemType() == "TSubscheme") Names.push_back(E->ItemName);
    EXPECT_EQ(Names, (std::vector<std::string>{"ha", "ha2", "ha3"}));
    ShowSubscheme(Box);
    const size_t First = Scheme.size();
    ASSERT_EQ(PasteFragment(Copy, 0, 0), "Ok");
    const TItem& Pasted = *Scheme[First];
    EXPECT_EQ(Pasted.ParentItem, Box);
    // Seen where the copy was: its position inside counts from the box.
    EXPECT_EQ(Pasted.XInScheme(), 200);
    EXPECT_EQ(Pasted.YInScheme(), 100);
    EXPECT_EQ(SignalPath(*Scheme[ElementAtPath("ha.ha.S")]), "ha.ha.S");
    EXPECT_EQ(CheckSubschemes(), "Ok");
}
