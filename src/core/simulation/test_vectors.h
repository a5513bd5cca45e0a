// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a scheme against a table of input values and expected outputs (test vectors, a
// comma-separated file): each row sets the inputs, runs passes, and compares the outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {

class TItem;

// Largest table file read, most cells a table may hold, and most passes one row may ask for: a
// table beyond them is refused with a message instead of filling memory or running for ever.
constexpr uintmax_t MaxVectorFileBytes = 16u << 20;
constexpr size_t MaxVectorCells = 2'000'000;
constexpr int32_t MaxVectorPasses = 1'000'000;

enum TVectorColumnKind : int32_t { vcInput = 0, vcOutput = 1, vcPasses = 2 };

struct TVectorColumn {
    std::string Name;
    TVectorColumnKind Kind = vcInput;
    // The element's index in Scheme (inputs and outputs); -1 for the passes column.
    int32_t Item = -1;
};

struct TVectorTable {
    std::vector<TVectorColumn> Columns;
    // One entry per row, one cell per column, spaces trimmed.
    std::vector<std::vector<std::string>> Rows;
    // The file's line number (from 1) of every row.
    std::vector<int32_t> RowLines;
};

// One compared output of one row.
struct TVectorCheck {
    std::string Column;
    std::string Expected;
    std::string Actual;
    bool Ok = true;
};

struct TVectorRowResult {
    int32_t Line = 0;
    // Passes run for the row.
    int32_t Passes = 0;
    // False when the outputs were still changing after the pass limit.
    bool Settled = true;
    // Every output the row names (cells other than x), in column order.
    std::vector<TVectorCheck> Checks;
    bool Passed() const;
};

struct TVectorOptions {
    // Passes at most while waiting for the outputs to settle.
    int32_t PassLimit = 100;
    // Largest difference accepted between a real output and its expected value.
    double Tolerance = 1e-6;
    // Told the rows done so far before each row and every few thousand passes; answering false
    // stops the run (the report's Error says so).
    std::function<bool(size_t Done, size_t Rows)> Progress;
};

struct TVectorReport {
    std::vector<TVectorRowResult> Rows;
    int32_t Failed = 0;
    // Empty, or the message of a simulation pass that failed (the run stops there).
    std::string Error;
    // Where that pass failed: the row's line in the table and the pass within the row (0: stopped).
    int32_t ErrorLine = 0;
    int32_t ErrorPass = 0;
};

// Splits the text into rows of cells (lines end at LF, CR LF or a lone CR; commas, or semicolons when
// the header has no comma; cells may be quoted; blank lines and lines starting with "#" are skipped)
// and checks that every row has as many cells as the header. Answers "Ok" or an error text (file
// text in it bounded and escaped).
std::string ParseVectorTable(const std::string& Text, TVectorTable& Table);
// S without the blanks, tabs and carriage returns around it, as the reader trims each cell and
// name of a table.
std::string TrimVectorCell(const std::string& S);
// Reads a regular file of at most MaxVectorFileBytes.
std::string ReadVectorFile(const std::string& FileName, TVectorTable& Table);
// Finds the element of every column in the current Scheme and checks every cell against its kind.
// Inputs: on/off sources (0 is off, any other level is on at that level), switches and keyboards
// (0..15, decimal or one hexadecimal digit). Outputs: lamps (0 or 1), voltmeters (reals),
// seven-segment indicators (the digit shown) and counters (the count). "passes" is a whole number
// of passes for the row; empty cells keep an input and make an output a don't-care, as "x" does.
std::string BindVectorTable(TVectorTable& Table);
// Starts the simulation (StartProcess) and runs every row in order: sets its inputs, then runs its
// number of passes, or passes until a pass changes no output pin of the scheme (at most
// PassLimit), and compares. The input elements' own settings are restored afterwards.
TVectorReport RunVectorTable(const TVectorTable& Table, const TVectorOptions& Options);

// How an element takes part in a table: its cells are set (inputs) or read (outputs) as below.
enum TVectorElementKind : int32_t { vkOnOff, vkDigitInput, vkLamp, vkReal, vkDigitOutput, vkCount, vkNone };
TVectorElementKind VectorElementKind(const TItem* Item);
bool IsVectorInputKind(TVectorElementKind K);
// Sets an input element to a cell's value (on/off: 0 is off; switch, keyboard: 0..15).
void SetVectorInput(TItem& Item, const std::string& Cell);
// The digit a seven-segment indicator shows (its first four inputs as bits).
int32_t VectorIndicatorDigit(const TItem& Item);

// The passes one row runs: Limit passes, or with WaitSettled until a pass changes no output pin
// and no generator or counter state (at most Limit). KeepGoing is asked every 4096 passes.
struct TRowPasses {
    int32_t Passes = 0;
    bool Settled = false;
    bool Failed = false;  // a pass answered psError
    bool Stopped = false; // KeepGoing answered false
};
// The elements with state besides output pins that a pass may change (generators' times,
// counters), gathered once for many rows; the scheme's structure must not change meanwhile.
struct TSettleWatch {
    std::vector<const TItem*> Stateful;
};
TSettleWatch WatchSettling();
TRowPasses RunRowPasses(int32_t Limit, bool WaitSettled, const std::function<bool()>& KeepGoing,
                        const TSettleWatch& Watch);

// "Строка 3: S: ожидалось 1, получено 0" for a failing row.
std::string DescribeFailedRow(const TVectorRowResult& Row);
std::string VectorSummary(const TVectorReport& Report);

} // namespace kelvo
