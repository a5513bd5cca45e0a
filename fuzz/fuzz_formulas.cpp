// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds formulas to the parser (the first byte picks known names or none) or a table file to the
// truth table reader; a small table that reads is minimised and each form checked against it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/logic/karnaugh.h"
#include "core/logic/minimise.h"
#include "core/logic/truth_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kelvo;
    if (Size < 1) return 0;
    // Short texts: a formula's table has a row per combination of up to 20 inputs.
    const std::string Text(reinterpret_cast<const char*>(Data + 1), std::min<size_t>(Size - 1, 256));
    TTruthTable T;
    std::string R;
    if (Data[0] % 3 == 2) {
        R = TableFromCsv(Text, "", T);
    } else {
        TFormulaError E;
        R = ParseFormulas(
            Text, Data[0] % 3 ? std::vector<std::string>{"A", "Cin", "x1"} : std::vector<std::string>{}, T,
            E);
        if (R != "Ok") {
            if (E.Position < 1 || E.Message.empty()) std::abort();
            (void)DescribeFormulaError(Text, E);
        }
    }
    if (R != "Ok" || T.Inputs.size() > 8) return 0;
    for (const TBoolFunction& F : T.Outputs)
        for (const TMinimalForm& M : {MinimiseSop(F.Values, T.Inputs), MinimisePos(F.Values, T.Inputs)}) {
            if (!FormMatches(M, F.Values)) std::abort();
            (void)FormText(F.Name, M, T.Inputs, false);
        }
    TKarnaughMap Map;
    KarnaughLayout(T.Inputs, Map);
    return 0;
}
