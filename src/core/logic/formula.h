// SPDX-License-Identifier: GPL-3.0-or-later
// Boolean formulas: printing sums of products and products of sums, and reading typed formulas
// ("S = A'B + AB'") into truth tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/logic/truth_table.h"

namespace kelvo {

// A conjunction (or, in a product of sums, a disjunction) of literals over rows numbered as in
// TBoolFunction: bit (N - 1 - I) stands for input I. Care bits are the inputs that appear;
// Value gives their polarity (1: the input itself, 0: its negation).
struct TCube {
    uint32_t Value = 0;
    uint32_t Care = 0;
    bool operator==(const TCube&) const = default;
};

int32_t LiteralCount(const TCube& C);
// Whether row Row lies in the product C.
inline bool CubeHas(const TCube& C, uint32_t Row) {
    return (Row & C.Care) == C.Value;
}

// Pretty: "¬A·B", plain: "A'B" (or "A'*Bc" when some name is more than a letter with digits).
std::string ProductText(const TCube& C, const std::vector<std::string>& Names, bool Pretty);
std::string SumText(const TCube& C, const std::vector<std::string>& Names, bool Pretty);
// A whole sum of products ("0" when empty) or product of sums ("1" when empty).
std::string SopText(const std::vector<TCube>& Terms, const std::vector<std::string>& Names, bool Pretty);
std::string PosText(const std::vector<TCube>& Terms, const std::vector<std::string>& Names, bool Pretty);

// A parse failure: Position counts characters from 1 in the text given.
struct TFormulaError {
    int32_t Position = 0;
    std::string Message; // "позиция 7: ожидалась «)»"
};

// Reads one or more formulas separated by ";" or line ends, each "NAME = EXPRESSION" or just an
// expression (its output named F). Operators: negation ¬ ! (before) and ' (after), AND · * & or
// nothing between operands, OR + |, parentheses, constants 0 and 1. A name is one of KnownNames
// (the longest that fits), a name in braces, or a letter followed by digits, so "AB'" is A·¬B.
// The inputs are every name used, in natural order (A2 before A10), unless KnownNames is given,
// whose order is kept. Answers "Ok" with the table, or the error.
std::string ParseFormulas(const std::string& Text, const std::vector<std::string>& KnownNames,
                          TTruthTable& Table, TFormulaError& Error);
// "Ошибка в формуле, позиция 7: ожидалась «)»" followed by the line and a caret under the place.
std::string DescribeFormulaError(const std::string& Text, const TFormulaError& Error);

} // namespace kelvo
