// SPDX-License-Identifier: GPL-3.0-or-later
// Truth tables: Boolean functions of named inputs, the table of a scheme worked out by setting
// every combination of its inputs, and the table as text and as a test-vector file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {

// A cell of a function: 0, 1 or don't care.
enum TLogicValue : uint8_t { lvZero = 0, lvOne = 1, lvDontCare = 2 };

// How a row of a scheme's table came out.
enum TRowState : uint8_t {
    rsOk = 0,
    rsOscillating = 1, // the outputs were still changing after the pass limit
    rsMemory = 2,      // the outputs differ with the rows set before it
};

struct TBoolFunction {
    std::string Name;
    // One value per row; row R gives input I the value of bit (Inputs - 1 - I) of R, so the
    // first input is the most significant and the rows count up as a textbook table does.
    std::vector<uint8_t> Values;
};

// An element of the scheme behind a group of the table's bits (a switch or an indicator has four,
// most significant first), for the test-vector file, whose cells are the elements' values.
struct TTableElement {
    std::string Name;
    bool Input = true;
    int32_t Item = -1;
    int32_t FirstBit = 0; // the first input or function of the group
    int32_t Bits = 1;
};

struct TTruthTable {
    std::vector<std::string> Inputs;
    std::vector<TBoolFunction> Outputs;
    // Empty, or one state per row (tables worked out from a scheme).
    std::vector<uint8_t> RowStates;
    // Empty for a table typed or read from a file.
    std::vector<TTableElement> Elements;
    // Set when the pass limit was reached on a row, or memory was found.
    int32_t OscillatingRows = 0;
    int32_t MemoryRows = 0;

    size_t Rows() const { return size_t(1) << Inputs.size(); }
    int32_t InputBit(size_t Row, size_t Input) const {
        return static_cast<int32_t>((Row >> (Inputs.size() - 1 - Input)) & 1);
    }
    // A table of N inputs and the given outputs, every value 0.
    static TTruthTable Make(std::vector<std::string> InputNames, const std::vector<std::string>& OutputNames);
};

// "0", "1", "x".
char LogicChar(uint8_t V);

// The elements of the current Scheme a table can use: every named input (on/off source, switch,
// keyboard) and output (lamp, voltmeter, indicator, counter), in index order.
struct TTableCandidates {
    std::vector<int32_t> Inputs, Outputs;
};
TTableCandidates FindTableCandidates();
// Inputs and outputs named in Names (comma-separated list as typed); answers "Ok" or the error.
std::string FindTableElements(const std::string& Names, bool Inputs, std::vector<int32_t>& Items);
// The table's width in input bits for the given elements.
int32_t InputBitsOf(const std::vector<int32_t>& Items);

struct TTabulateOptions {
    // As for the test vectors: passes at most while waiting for a row to settle.
    int32_t PassLimit = 100;
    // Also set every row after each of the rows that differ from it in one input and compare, to
    // find memory (a latch); beyond 16 inputs after two of them. Without it only rows that do not
    // settle are found.
    bool CheckMemory = true;
    // Told the work done and the whole (rows set) every few hundred rows; false stops.
    std::function<bool(uint64_t Done, uint64_t Total)> Progress;
};

// Works out the table of the current Scheme over the given input and output elements: sets every
// combination of the inputs (the first input most significant) and runs passes until the scheme
// settles, as a test-vector row does. Answers "Ok", or an error (a failed pass, a stop). The
// inputs' own settings are put back afterwards.
std::string TabulateScheme(const std::vector<int32_t>& Inputs, const std::vector<int32_t>& Outputs,
                           const TTabulateOptions& Options, TTruthTable& Table);

// The table as a test-vector file: a comment naming inputs and outputs, the header, and a row per
// combination; rows that did not settle have x for their outputs and a comment before them.
std::string TableToCsv(const TTruthTable& Table);
// The table as aligned text columns (for the clipboard and the terminal).
std::string TableToText(const TTruthTable& Table);
// Reads a test-vector file into a table: the inputs are those named by a "# входы: ..." comment
// as TableToCsv writes it, else InputNames (comma-separated), else every column but the last.
// Rows missing from the file are don't-care; input cells x stand for both values.
std::string TableFromCsv(const std::string& Text, const std::string& InputNames, TTruthTable& Table);

// A short Russian description of the rows that could not be given values, empty when none.
std::string TableWarnings(const TTruthTable& Table);

} // namespace kelvo
