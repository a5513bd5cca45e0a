// SPDX-License-Identifier: GPL-3.0-or-later
// Building a two-level circuit from a truth table: named on/off sources, the gates and named
// lamps, laid out in columns, added to the current Scheme.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/logic/minimise.h"
#include "core/seams/canvas.h"

namespace kelvo {

// AND-OR with NOT gates for negated inputs; NAND only and NOR only (AND and OR gates with their
// inversion; a negation is a NAND or NOR of one input).
enum TGateSet : int32_t { gsAndOr = 0, gsNand = 1, gsNor = 2 };

// "and-or", "nand", "nor"; false for any other text.
bool GateSetFromText(const std::string& S, TGateSet& G);

struct TSynthesisResult {
    // Indices of the elements added (sources first, lamps last).
    int32_t First = -1, Last = -1;
    int32_t Gates = 0; // gates added
    // The minimal forms built, one per output (sums of products, products of sums for NOR).
    std::vector<TMinimalForm> Forms;
};

// Adds the circuit for every output of the table with its top-left corner at (X, Y) in scheme
// units: sources in the first column, negations, then the first and second level gates, lamps
// last. Fan-out goes through nodes. Answers "Ok" or why it cannot be built.
std::string SynthesiseCircuit(TCanvas& Canvas, const TTruthTable& Table, TGateSet Gates, double X, double Y,
                              TSynthesisResult& Result);

} // namespace kelvo
