// kelvo-cli table and synth: a scheme's truth table with its minimal formulas, and a circuit built
// from a table or a formula.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

// table FILE.kvo [--inputs A,B] [--outputs S,C] [--csv OUT.csv] [--limit N]; answers the exit code.
int TableCommand(const std::vector<std::string>& Args);
// synth (TABLE.csv | --expr "S = ...") --out OUT.kvo [--gates and-or|nand|nor] [--inputs A,B]
int SynthCommand(const std::vector<std::string>& Args);

} // namespace kelvo
