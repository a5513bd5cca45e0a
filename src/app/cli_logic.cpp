#include "cli_logic.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/canvas.h"
#include "core/history.h"
#include "core/logic/minimise.h"
#include "core/logic/synthesis.h"
#include "core/logic/truth_table.h"
#include "core/record_text.h"
#include "core/scheme.h"
#include "core/scheme_file.h"
#include "support/file_write.h"

namespace kelvo {

namespace {
constexpr int ExitUsage = 1;
constexpr int ExitLoad = 2;
constexpr int ExitSimulation = 3;
constexpr int ExitRowsFailed = 4;

int Usage(const std::string& Message, const char* Synopsis) {
    std::fprintf(stderr, "kelvo-cli: %s\nUsage: kelvo-cli %s\n", Message.c_str(), Synopsis);
    return ExitUsage;
}

const char* TableSynopsis =
    "table FILE.kvo [--inputs A,B,...] [--outputs S,C,...] [--csv OUT.csv] [--limit N]";
const char* SynthSynopsis =
    "synth (TABLE.csv | --expr \"S = ...\") --out OUT.kvo [--gates and-or|nand|nor] [--inputs A,B,...]";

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

} // namespace

int TableCommand(const std::vector<std::string>& Args) {
    std::string File, InputNames, OutputNames, Csv;
    bool HaveInputs = false, HaveOutputs = false;
    TTabulateOptions Options;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (A == "--inputs" || A == "--outputs" || A == "--csv" || A == "--limit") {
            if (I + 1 >= Args.size()) return Usage(A + " needs a value", TableSynopsis);
            const std::string& V = Args[++I];
            if (A == "--inputs") InputNames = V, HaveInputs = true;
            if (A == "--outputs") OutputNames = V, HaveOutputs = true;
            if (A == "--csv") {
                if (V.empty()) return Usage("--csv needs a file name", TableSynopsis);
                Csv = V;
            }
            if (A == "--limit" && (!TryStrToInt(V, Options.PassLimit) || Options.PassLimit < 1))
                return Usage("--limit needs a whole number of 1 or more, not \"" + V + "\"", TableSynopsis);
        } else if (!A.empty() && A[0] == '-') {
            return Usage("unknown option " + A, TableSynopsis);
        } else if (File.empty()) {
            File = A;
        } else {
            return Usage("more than one scheme file given", TableSynopsis);
        }
    }
    if (File.empty()) return Usage("table needs a scheme file", TableSynopsis);
    if (const std::string R = LoadScheme(File); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    History.SetLength(0);
    const TTableCandidates C = FindTableCandidates();
    std::vector<int32_t> Inputs = C.Inputs, Outputs = C.Outputs;
    if (HaveInputs)
        if (const std::string R = FindTableElements(InputNames, true, Inputs); R != "Ok")
            return Usage(R, TableSynopsis);
    if (HaveOutputs)
        if (const std::string R = FindTableElements(OutputNames, false, Outputs); R != "Ok")
            return Usage(R, TableSynopsis);
    if (InputBitsOf(Inputs) > 24)
        return Usage("too many inputs: " + IntToStr(InputBitsOf(Inputs)) + " bits (at most 24)",
                     TableSynopsis);
    TTruthTable T;
    if (const std::string R = TabulateScheme(Inputs, Outputs, Options, T); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return R.rfind("Ошибка моделирования", 0) == 0 ? ExitSimulation : ExitUsage;
    }
    std::fputs(TableToText(T).c_str(), stdout);
    std::printf("\n");
    PrintForms(T);
    if (!Csv.empty()) {
        const std::string Text = TableToCsv(T);
        if (const std::string R =
                WriteFileAtomically(Csv, "Не удалось записать ", [&](std::ostream& F) { F << Text; });
            R != "Ok") {
            std::fprintf(stderr, "%s\n", R.c_str());
            return ExitUsage;
        }
    }
    if (const std::string W = TableWarnings(T); !W.empty()) {
        std::fprintf(stderr, "%s\n", W.c_str());
        return ExitRowsFailed;
    }
    std::fflush(stdout);
    return ferror(stdout) ? ExitUsage : 0;
}

int SynthCommand(const std::vector<std::string>& Args) {
    std::string File, Expr, Out, Gates = "and-or", InputNames;
    bool HaveExpr = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (A == "--expr" || A == "--out" || A == "--gates" || A == "--inputs") {
            if (I + 1 >= Args.size()) return Usage(A + " needs a value", SynthSynopsis);
            const std::string& V = Args[++I];
            if (A == "--expr") Expr = V, HaveExpr = true;
            if (A == "--out") Out = V;
            if (A == "--gates") Gates = V;
            if (A == "--inputs") InputNames = V;
        } else if (!A.empty() && A[0] == '-') {
            return Usage("unknown option " + A, SynthSynopsis);
        } else if (File.empty()) {
            File = A;
        } else {
            return Usage("more than one table file given", SynthSynopsis);
        }
    }
    TGateSet G = gsAndOr;
    if (!GateSetFromText(Gates, G))
        return Usage("--gates needs and-or, nand or nor, not \"" + Gates + "\"", SynthSynopsis);
    if (HaveExpr == !File.empty()) return Usage("synth needs either a table file or --expr", SynthSynopsis);
    if (Out.empty()) return Usage("synth needs --out OUT.kvo", SynthSynopsis);
    TTruthTable T;
    if (HaveExpr) {
        TFormulaError E;
        if (ParseFormulas(Expr, {}, T, E) != "Ok") {
            std::fprintf(stderr, "%s\n", DescribeFormulaError(Expr, E).c_str());
            return ExitUsage;
        }
    } else {
        std::ifstream F(File, std::ios::binary);
        if (!F) {
            std::fprintf(stderr, "Не удалось открыть файл %s\n", File.c_str());
            return ExitUsage;
        }
        std::ostringstream S;
        S << F.rdbuf();
        if (const std::string R = TableFromCsv(S.str(), InputNames, T); R != "Ok") {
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
    if (const std::string R = WriteSchemeFile(Out); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitUsage;
    }
    return 0;
}

} // namespace kelvo
