#include <filesystem>

#include "core/scheme_file.h"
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
        ASSERT_EQ(LoadScheme(E.path().string()), "Ok") << E.path();
        StartProcess();
        for (int P = 0; P < 20; ++P)
            ASSERT_NE(ProcessItems(), psError) << E.path() << " pass " << P;
    }
    EXPECT_GT(Files, 0);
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
