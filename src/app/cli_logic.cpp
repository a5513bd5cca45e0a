// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli table and synth: a scheme's truth table with its minimal formulas, and a circuit built
// from a table or a formula.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli_commands.h"
#include "cli_output.h"
#include "core/files/scheme_file.h"
#include "core/logic/minimise.h"
#include "core/logic/synthesis.h"
#include "core/logic/truth_table.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/seams/canvas.h"
#include "core/simulation/history.h"
#include "support/file_write.h"

namespace kelvo::cli {

namespace {

int Table(const TCommandLine& Line);
int Synth(const TCommandLine& Line);

const TCommand TableCmd{
    "table",
    "FILE.kvo",
    "Print the truth table of FILE over its named inputs and outputs and each output's minimal sum\n"
    "of products and product of sums (exact up to 12 inputs). Exit 4 when a row does not settle or\n"
    "the scheme has memory (its outputs depend on the rows set before).",
    {
        {"inputs", "A,B,...", "the inputs (default: every named source, switch and keyboard)"},
        {"outputs", "S,C,...", "the outputs (default: every named lamp, voltmeter, indicator, counter)"},
        {"csv", "OUT.csv", "also write the table as a test-vector file"},
        {"limit", "N", "the most passes a row may take to settle (default 100)"},
        QuietOption,
    },
    Table};

const TCommand SynthCmd{
    "synth",
    "[TABLE.csv]",
    "Build a two-level circuit of named on/off sources, gates and lamps from a truth table (the\n"
    "test-vector format) or from formulas, and write it to OUT.",
    {
        {"expr", "\"S = A'B + AB'\"", "formulas instead of a table, separated by \";\""},
        {"out", "OUT.kvo", "the scheme file to write (required)"},
        {"gates", "SET", "and-or (default), nand or nor"},
        {"inputs", "A,B,...",
         "the input columns (default: the \"# входы:\" comment's, else all but the last)"},
    },
    Synth};

void PrintForms(const TTruthTable& T) {
    for (const TBoolFunction& F : T.Outputs) {
        const TMinimalForm Sop = MinimiseSop(F.Values, T.Inputs);
        const TMinimalForm Pos = MinimisePos(F.Values, T.Inputs);
        std::printf("%s\n  %s\n%s\n  %s\n", FormText(F.Name, Sop, T.Inputs, true).c_str(),
                    FormText(F.Name, Sop, T.Inputs, false).c_str(),
                    FormText(F.Name, Pos, T.Inputs, true).c_str(),
                    FormText(F.Name, Pos, T.Inputs, false).c_str());
    }
}

int Table(const TCommandLine& Line) {
    TTabulateOptions Options;
    std::string E;
    if (!WholeValue(Line, "limit", 1, Options.PassLimit, E)) return UsageError(E, &TableCmd);
    std::string Csv;
    if (Line.Has("csv") && !FileValue(Line, "csv", Csv, E)) return UsageError(E, &TableCmd);
    if (Line.Operands.size() != 1) return UsageError("table needs one scheme file", &TableCmd);
    if (const std::string R = LoadScheme(Line.Operands[0]); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    CurrentDocument().History.SetLength(0); // nothing here reads the history
    const TTableCandidates C = FindTableCandidates();
    std::vector<int32_t> Inputs = C.Inputs, Outputs = C.Outputs;
    if (Line.Has("inputs"))
        if (const std::string R = FindTableElements(Line.Value("inputs"), true, Inputs); R != "Ok")
            return UsageError(R, &TableCmd);
    if (Line.Has("outputs"))
        if (const std::string R = FindTableElements(Line.Value("outputs"), false, Outputs); R != "Ok")
            return UsageError(R, &TableCmd);
    if (InputBitsOf(Inputs) > 24)
        return UsageError("too many inputs: " + std::to_string(InputBitsOf(Inputs)) + " bits (at most 24)",
                          &TableCmd);
    TProgress Progress(TProgress::Wanted(Line));
    Options.Progress = [&](uint64_t Done, uint64_t Total) {
        Progress.Show("row", Done, Total);
        return true;
    };
    TTruthTable T;
    const std::string R = TabulateScheme(Inputs, Outputs, Options, T);
    Progress.Done();
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return R.rfind("Ошибка моделирования", 0) == 0 ? ExitSimulation : ExitUsage;
    }
    std::fputs(TableToText(T).c_str(), stdout);
    std::printf("\n");
    PrintForms(T);
    if (!StandardOutputWritten()) return ExitUsage;
    if (!Csv.empty()) {
        const std::string Text = TableToCsv(T);
        if (const std::string W =
                WriteFileAtomically(Csv, "Не удалось записать ", [&](std::ostream& F) { F << Text; });
            W != "Ok") {
            std::fprintf(stderr, "%s\n", W.c_str());
            return ExitUsage;
        }
    }
    if (T.MemoryRows > 0)
        std::fprintf(stderr,
                     "kelvo-cli: the scheme has memory: the outputs of %d rows depend on the rows set before "
                     "them (marked \"память\", taken as don't-care)\n",
                     T.MemoryRows);
    if (T.OscillatingRows > 0)
        std::fprintf(stderr,
                     "kelvo-cli: the outputs of %d rows did not settle (marked \"не установилась\", taken as "
                     "don't-care)\n",
                     T.OscillatingRows);
    return T.MemoryRows + T.OscillatingRows > 0 ? ExitFailed : ExitOk;
}

int Synth(const TCommandLine& Line) {
    std::string Out, E;
    if (!Line.Has("out")) return UsageError("synth needs --out OUT.kvo", &SynthCmd);
    if (!FileValue(Line, "out", Out, E)) return UsageError(E, &SynthCmd);
    TGateSet G = gsAndOr;
    const std::string Gates = Line.Value("gates", "and-or");
    if (!GateSetFromText(Gates, G))
        return UsageError("--gates is and-or, nand or nor, not \"" + Gates + "\"", &SynthCmd);
    if (Line.Has("expr") == (Line.Operands.size() == 1) || Line.Operands.size() > 1)
        return UsageError("synth needs either a table file or --expr", &SynthCmd);
    TTruthTable T;
    if (Line.Has("expr")) {
        const std::string Expr = Line.Value("expr");
        TFormulaError FE;
        if (ParseFormulas(Expr, {}, T, FE) != "Ok") {
            std::fprintf(stderr, "%s\n", DescribeFormulaError(Expr, FE).c_str());
            return ExitUsage;
        }
    } else {
        const std::string& File = Line.Operands[0];
        std::ifstream F(File, std::ios::binary);
        if (!F) {
            std::fprintf(stderr, "kelvo-cli: cannot open %s\n", File.c_str());
            return ExitUsage;
        }
        std::ostringstream S;
        S << F.rdbuf();
        if (const std::string R = TableFromCsv(S.str(), Line.Value("inputs"), T); R != "Ok") {
            std::fprintf(stderr, "%s: %s\n", File.c_str(), R.c_str());
            return ExitUsage;
        }
    }
    DeleteScheme();
    TNullCanvas Canvas;
    TSynthesisResult Result;
    if (const std::string R = SynthesiseCircuit(Canvas, T, G, 20, 40, Result); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitUsage;
    }
    for (size_t O = 0; O < T.Outputs.size(); ++O)
        std::printf("%s\n", FormText(T.Outputs[O].Name, Result.Forms[O], T.Inputs, true).c_str());
    if (!StandardOutputWritten()) return ExitUsage;
    if (const std::string R = WriteSchemeFile(Out); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitUsage;
    }
    return ExitOk;
}

} // namespace

const TCommand& TableCommand() {
    return TableCmd;
}
const TCommand& SynthCommand() {
    return SynthCmd;
}

} // namespace kelvo::cli
