#include "cli_test.h"

#include <cstdio>

#include "cli_output.h"
#include "core/document.h"
#include "core/history.h"
#include "core/record_text.h"
#include "core/scheme_file.h"
#include "core/test_vectors.h"

namespace kelvo {

namespace {
constexpr int ExitUsage = 1;
constexpr int ExitLoad = 2;
constexpr int ExitSimulation = 3;
constexpr int ExitFailed = 4;

int Usage(const std::string& Message) {
    std::fprintf(stderr,
                 "kelvo-cli: %s\nUsage: kelvo-cli test FILE.kvo VECTORS.csv [--limit N] [--tolerance T]\n",
                 Message.c_str());
    return ExitUsage;
}
} // namespace

int TestVectorsCommand(const std::vector<std::string>& Args) {
    std::vector<std::string> Files;
    TVectorOptions Options;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (A == "--limit" || A == "--tolerance") {
            if (I + 1 >= Args.size()) return Usage(A + " needs a value");
            const std::string& V = Args[++I];
            if (A == "--limit" && (!TryStrToInt(V, Options.PassLimit) || Options.PassLimit < 1))
                return Usage("--limit needs a whole number of 1 or more, not \"" + V + "\"");
            if (A == "--tolerance" && (!TryStrToFloat(V, Options.Tolerance) || !(Options.Tolerance >= 0)))
                return Usage("--tolerance needs a number of 0 or more, not \"" + V + "\"");
        } else if (!A.empty() && A[0] == '-') {
            return Usage("unknown option " + A);
        } else {
            Files.push_back(A);
        }
    }
    if (Files.size() != 2) return Usage("test needs a scheme file and a table file");

    const std::string R = LoadScheme(Files[0]);
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    TVectorTable Table;
    std::string E = ReadVectorFile(Files[1], Table);
    if (E == "Ok") E = BindVectorTable(Table);
    if (E != "Ok") {
        std::fprintf(stderr, "%s: %s\n", Files[1].c_str(), E.c_str());
        return ExitUsage;
    }
    CurrentDocument().History.SetLength(0); // nothing here reads the history
    const TVectorReport Report = RunVectorTable(Table, Options);
    for (const TVectorRowResult& Row : Report.Rows)
        if (!Row.Passed()) std::printf("%s\n", DescribeFailedRow(Row).c_str());
    if (!Report.Error.empty()) {
        std::fprintf(stderr, "%s\n", Report.Error.c_str());
        return ExitSimulation;
    }
    std::printf("%s\n", VectorSummary(Report).c_str());
    // The rows and the summary went nowhere: no answer may look like a verdict.
    if (!cli::StandardOutputWritten()) return ExitUsage;
    return Report.Failed > 0 ? ExitFailed : 0;
}

} // namespace kelvo
