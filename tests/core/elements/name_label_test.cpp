// SPDX-License-Identifier: GPL-3.0-or-later
// Outputs show their names under them, so that several lamps or meters can be told apart.
#include <cstdio>
#include <functional>
#include <memory>

#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/indicator7.h"
#include "core/elements/lamp.h"
#include "core/elements/voltmeter.h"
#include "core/records/record_text.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {
class NameLabelTest : public CoreTest {};

struct TLabelCase {
    const char* Kind;
    std::function<std::unique_ptr<TItem>()> Make;
};

const TLabelCase LabelCases[] = {
    {"lamp", [] { return std::make_unique<TLamp>(""); }},
    {"voltmeter", [] { return std::make_unique<TVoltmeter>(); }},
    {"indicator", [] { return std::make_unique<TIndicator7>(""); }},
    {"counter", [] { return std::make_unique<TCounter>(""); }},
    {"not", [] { return std::make_unique<TNot>(""); }},
    {"and", [] { return std::make_unique<TAnd>(""); }},
    {"or", [] { return std::make_unique<TOr>(""); }},
};
} // namespace

TEST_F(NameLabelTest, NamedOutputsShowTheNameUnderTheirBodyAndNothingWithoutOne) {
    for (double Zoom : {1.0, 2.0}) {
        Scale = Zoom;
        for (const TLabelCase& C : LabelCases) {
            std::unique_ptr<TItem> E = C.Make();
            E->SetX(100);
            E->SetY(50);
            TRecordingCanvas Plain;
            E->Draw(Plain);
            const size_t Before = Plain.Matching("Text ").size();

            E->ItemName = "sum";
            TRecordingCanvas Named;
            Named.Font.Color = clRed; // what a selected element before it may leave
            Named.Font.Size = 30;
            E->Draw(Named);
            const auto Texts = Named.Matching("Text ");
            ASSERT_EQ(Texts.size(), Before + 1) << C.Kind;
            const std::string& Label = Texts.back();
            EXPECT_NE(Label.find("\"sum\""), std::string::npos) << Label;
            // Small and black, whatever the canvas held.
            EXPECT_NE(Label.find("size=" + std::to_string(Round(8 * Zoom)) + " color=0"), std::string::npos)
                << Label;
            // Under the body: its top below the element's top edge by the body's height.
            int32_t X = 0, Y = 0;
            ASSERT_EQ(std::sscanf(Label.c_str(), "Text %d,%d", &X, &Y), 2) << Label;
            EXPECT_GE(Y, E->CountRealY() + E->CountRealHeight(Named) - 1) << C.Kind << " " << Label;
            EXPECT_LT(X, E->CountRealX() + E->CountRealWidth(Named) / 2) << C.Kind << " " << Label;
        }
    }
}

TEST_F(NameLabelTest, VoltmeterReadingIsBlackAfterARedDrawing) {
    TVoltmeter V;
    V.Inputs[0].Value = 0.5;
    TRecordingCanvas Canvas;
    Canvas.Font.Color = clRed;
    V.Draw(Canvas);
    const auto Texts = Canvas.Matching("Text ");
    ASSERT_FALSE(Texts.empty());
    EXPECT_NE(Texts[0].find("\"0.5\" size=10 color=0"), std::string::npos) << Texts[0];
}
