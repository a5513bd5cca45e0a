// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds a table of test vectors to the parser and, when it binds, runs it on a small scheme with
// every input and output kind the tables know.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/indicator7.h"
#include "core/elements/keyboard.h"
#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/elements/switch.h"
#include "core/elements/voltmeter.h"
#include "core/model/scheme.h"
#include "core/simulation/history.h"
#include "core/simulation/test_vectors.h"

namespace {
void Link(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    using namespace kelvo;
    Scheme[From]->Outputs[FromOutp].ToItem = To;
    Scheme[From]->Outputs[FromOutp].ToInput = ToInp;
    Scheme[To]->Inputs[ToInp].FromItem = From;
    Scheme[To]->Inputs[ToInp].FromOutput = FromOutp;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kelvo;
    History.SetLength(0);
    DeleteScheme();
    AddItem(std::make_unique<TOnOff>("a"));  // 0
    AddItem(std::make_unique<TSwitch>("s")); // 1
    AddItem(std::make_unique<TKeyb>("k"));   // 2
    AddItem(std::make_unique<TNot>("n"));    // 3
    AddItem(std::make_unique<TLamp>("l"));   // 4
    AddItem(std::make_unique<TVoltmeter>()); // 5
    Scheme[5]->ItemName = "v";
    AddItem(std::make_unique<TIndicator7>("d")); // 6
    AddItem(std::make_unique<TCounter>("c"));    // 7
    Link(0, 0, 3, 0);
    Link(3, 0, 4, 0);
    Link(1, 0, 5, 0);
    for (int32_t K = 0; K < 4; ++K)
        Link(2, K, 6, K);
    Link(1, 1, 7, 0);

    TVectorTable Table;
    const std::string Parsed =
        ParseVectorTable(std::string(reinterpret_cast<const char*>(Data), Size), Table);
    const std::string Bound = Parsed == "Ok" && Table.Rows.size() <= 64 ? BindVectorTable(Table) : "";
    // An error text quotes file text bounded and escaped: no control byte, never near the input's size.
    for (const std::string* E : {&Parsed, &Bound}) {
        if (E->size() > 1200) __builtin_trap();
        for (unsigned char C : *E)
            if (C < 0x20 || C == 0x7F) __builtin_trap();
    }
    if (Parsed == "Ok" && Table.Rows.size() <= 64 && Bound == "Ok") {
        // Rows may ask for any number of passes; a few are enough here.
        for (size_t C = 0; C < Table.Columns.size(); ++C)
            if (Table.Columns[C].Kind == vcPasses)
                for (auto& Row : Table.Rows)
                    if (Row[C].size() > 2) Row[C] = "9";
        TVectorOptions Options;
        Options.PassLimit = 5;
        const TVectorReport R = RunVectorTable(Table, Options);
        for (const TVectorRowResult& Row : R.Rows)
            if (!Row.Passed()) DescribeFailedRow(Row);
        VectorSummary(R);
    }
    DeleteScheme();
    return 0;
}
