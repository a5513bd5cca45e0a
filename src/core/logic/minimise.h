// SPDX-License-Identifier: GPL-3.0-or-later
// Minimal two-level forms of a Boolean function: prime implicants (Quine–McCluskey), essential
// ones, and a minimum cover found by reduction and branch and bound; beyond ExactInputs inputs a
// heuristic (expand each uncovered row into a prime, then drop redundant terms).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/logic/formula.h"

namespace kelvo {

constexpr int32_t ExactInputs = 12;

enum TFormKind : int32_t { fkSop = 0, fkPos = 1 };

struct TMinimalForm {
    TFormKind Kind = fkSop;
    // Products (SOP) or sums (POS, the literals as written in the sum).
    std::vector<TCube> Terms;
    // False when the result is not proven minimal (heuristic, or the search hit its limit).
    bool Exact = true;
    // Every prime implicant of the function (of its complement for POS), when found.
    std::vector<TCube> Primes;
    // Indices into Primes: the essential ones and the rest of the cover, in the order chosen.
    std::vector<int32_t> Essential, Chosen;
    // The way there, for the student, one line each.
    std::vector<std::string> Steps;
};

// Values: one per row (TLogicValue); Names: the inputs, for the steps' texts.
TMinimalForm MinimiseSop(const std::vector<uint8_t>& Values, const std::vector<std::string>& Names);
TMinimalForm MinimisePos(const std::vector<uint8_t>& Values, const std::vector<std::string>& Names);

// "S = ¬A·B + A·¬B" (with " (не обязательно минимальная)" when not exact).
std::string FormText(const std::string& Output, const TMinimalForm& F, const std::vector<std::string>& Names,
                     bool Pretty);

// Whether the form gives every 0 and 1 row of Values its value.
bool FormMatches(const TMinimalForm& F, const std::vector<uint8_t>& Values);

} // namespace kelvo
