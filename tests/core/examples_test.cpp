// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/elements/touchscreen.h"
#include "core/files/scheme_file.h"
#include "core/records/record_text.h"
#include "core/training/training.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class ExamplesTest : public CoreTest {
  protected:
    TNullCanvas C;
    int32_t Named(const std::string& Name) {
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->ItemName == Name) return static_cast<int32_t>(I);
        ADD_FAILURE() << "no element " << Name;
        return 0;
    }
    double Lamp(const std::string& Name) { return Scheme[Named(Name)]->Inputs.at(0).Value; }
};
} // namespace

TEST_F(ExamplesTest, EveryExampleLoadsAndRuns) {
    int Files = 0;
    for (const auto& E : std::filesystem::directory_iterator(KELVO_EXAMPLES)) {
        if (E.path().extension() != ".kvo") continue;
        ++Files;
        // A grading example: the work handed in cut short, which must not load.
        if (E.path().filename().string().find("broken") != std::string::npos) {
            EXPECT_NE(LoadScheme(E.path().string()), "Ok") << E.path();
            EXPECT_TRUE(Scheme.empty());
            continue;
        }
        ASSERT_EQ(LoadScheme(E.path().string()), "Ok") << E.path();
        StartProcess();
        for (int P = 0; P < 20; ++P)
            ASSERT_NE(ProcessItems(), psError) << E.path() << " pass " << P;
    }
    EXPECT_GT(Files, 0);
}

// Files written before sources kept their positions, with every source off and every grid
// blank, are written back byte for byte.
TEST_F(ExamplesTest, FilesWithoutRunStateWriteBackUnchanged) {
    const std::string Files[] = {KELVO_EXAMPLES "/half_adder.kvo",     KELVO_EXAMPLES "/counter.kvo",
                                 KELVO_EXAMPLES "/digits.kvo",         KELVO_EXAMPLES "/xor_net.kvo",
                                 KELVO_FIXTURES "/good.kvo",           KELVO_FIXTURES "/sources_all.kvo",
                                 KELVO_FIXTURES "/indicators_all.kvo", KELVO_FIXTURES "/feedback.kvo"};
    for (const std::string& F : Files) {
        std::ifstream In(F, std::ios::binary);
        const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        ASSERT_EQ(LoadScheme(F), "Ok") << F;
        std::ostringstream Out;
        WriteScheme(Out);
        EXPECT_EQ(Out.str(), Text) << F;
    }
}

TEST_F(ExamplesTest, HalfAdderAddsWhenTheSourcesAreClicked) {
    ASSERT_EQ(LoadScheme(std::string(KELVO_EXAMPLES) + "/half_adder.kvo"), "Ok");
    Mode = Simulate;
    StartProcess();
    struct Row {
        bool A, B;
        double S, Carry;
    };
    bool A = false, B = false;
    for (Row R :
         {Row{false, false, 0, 0}, Row{true, false, 1, 0}, Row{true, true, 0, 1}, Row{false, true, 1, 0}}) {
        if (R.A != A) Scheme[Named("A")]->MouseDown(C, 0, 20, 20);
        if (R.B != B) Scheme[Named("B")]->MouseDown(C, 0, 20, 20);
        A = R.A;
        B = R.B;
        for (int P = 0; P < 3; ++P)
            ASSERT_NE(ProcessItems(), psError);
        EXPECT_EQ(Lamp("S"), R.S) << A << B;
        EXPECT_EQ(Lamp("C"), R.Carry) << A << B;
    }
}

namespace {
// The rows of a training data file as numbers.
std::vector<std::vector<double>> DataRows(const std::string& File) {
    std::ifstream F(File, std::ios::binary);
    std::ostringstream Text;
    Text << F.rdbuf();
    std::vector<std::vector<double>> Rows;
    for (const auto& Fields : ParseCsv(Text.str())) {
        std::vector<double> Row;
        for (const std::string& S : Fields)
            Row.push_back(S.empty() ? 0 : std::stod(S));
        Rows.push_back(std::move(Row));
    }
    return Rows;
}
} // namespace

TEST_F(ExamplesTest, ADigitDrawnOnTheTouchscreenLightsItsLamp) {
    ASSERT_EQ(LoadScheme(std::string(KELVO_EXAMPLES) + "/digits.kvo"), "Ok");
    Mode = Simulate;
    StartProcess();
    auto& Screen = static_cast<TTouchScreen&>(*Scheme[Named("экран")]);
    const auto Rows = DataRows(std::string(KELVO_EXAMPLES) + "/digits.data.csv");
    ASSERT_EQ(Rows.size(), 1797u);
    // The test rows (the last 297, not trained on): a pixel of 8 or more is drawn; only the
    // digit's lamp must light.
    int32_t Right = 0, Total = 0;
    for (size_t R = 1500; R < Rows.size(); ++R) {
        Screen.Clear();
        for (int32_t P = 0; P < 64; ++P)
            if (Rows[R][P] >= 8) {
                const double X = (P % 8) * 25 + 12.5, Y = (P / 8) * 25 + 12.5;
                Screen.MouseDown(C, 0, X, Y);
                Screen.MouseUp(C, 0, X, Y);
            }
        ASSERT_NE(ProcessItems(), psError);
        int32_t Digit = 0;
        for (int32_t K = 0; K < 10; ++K)
            if (Rows[R][Rows[R].size() - 20 + 2 * K + 1] == 1) Digit = K;
        bool OnlyItsLamp = Lamp(IntToStr(Digit)) >= Logical1Bottom;
        for (int32_t K = 0; K < 10; ++K)
            if (K != Digit && Lamp(IntToStr(K)) >= Logical1Bottom) OnlyItsLamp = false;
        Right += OnlyItsLamp;
        ++Total;
    }
    // The net learnt grey pixels (0 to 16); drawn cells are black or white, which costs some.
    EXPECT_GE(Right, Total * 3 / 4) << Right << " of " << Total;
}

TEST_F(ExamplesTest, TheXorNetComputesXor) {
    ASSERT_EQ(LoadScheme(std::string(KELVO_EXAMPLES) + "/xor_net.kvo"), "Ok");
    Mode = Simulate;
    StartProcess();
    bool A = false, B = false;
    for (int32_t J : {0, 1, 3, 2}) {
        const bool NA = J / 2, NB = J % 2;
        if (NA != A) Scheme[Named("A")]->MouseDown(C, 0, 20, 20);
        if (NB != B) Scheme[Named("B")]->MouseDown(C, 0, 20, 20);
        A = NA;
        B = NB;
        ASSERT_NE(ProcessItems(), psError);
        EXPECT_EQ(Lamp("0") >= Logical1Bottom, A != B) << A << B << " " << Lamp("0");
    }
}
