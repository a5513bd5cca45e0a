// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli test: checks a scheme against a table of test vectors.
#include <cstdio>
#include <string>

#include "cli_commands.h"
#include "cli_output.h"
#include "core/files/scheme_file.h"
#include "core/model/document.h"
#include "core/records/record_text.h"
#include "core/simulation/history.h"
#include "core/simulation/test_vectors.h"
#include "support/visible_text.h"

namespace kelvo::cli {

namespace {

int Test(const TCommandLine& Line);

const TCommand Command{
    "test",
    "FILE.kvo VECTORS.csv",
    "Check FILE against a table of test vectors; print every failing row and a summary. Exit 0\n"
    "when all rows pass, 4 when any fails (1 for a table that cannot be used).",
    {
        {"limit", "N", "the most passes a row may take to settle (default 100)"},
        {"tolerance", "T", "how far a voltmeter may be from the expected value (default 1e-6)"},
        {"format", "FORMAT",
         "the report on standard output: text (default), junit\n"
         "(JUnit XML, as CI systems read it), json or csv"},
        QuietOption,
    },
    Test};

enum TFormat { fText, fJUnit, fJson, fCsv };

std::string FailedChecks(const TVectorRowResult& Row) {
    std::string S;
    if (!Row.Settled) S = "outputs did not settle in " + std::to_string(Row.Passes) + " passes";
    for (const TVectorCheck& C : Row.Checks)
        if (!C.Ok) S += (S.empty() ? "" : "; ") + C.Column + ": expected " + C.Expected + ", got " + C.Actual;
    return S;
}

std::string ErrorText(const TVectorReport& Report) {
    if (Report.ErrorPass > 0)
        return "simulation error in row " + std::to_string(Report.ErrorLine) + ", pass " +
               std::to_string(Report.ErrorPass);
    return "the check was stopped";
}

std::string Xml(const std::string& S) {
    std::string X;
    for (const char C : S) {
        switch (C) {
        case '<':
            X += "&lt;";
            break;
        case '>':
            X += "&gt;";
            break;
        case '&':
            X += "&amp;";
            break;
        case '"':
            X += "&quot;";
            break;
        case '\n':
            X += "&#10;";
            break;
        default:
            if (static_cast<unsigned char>(C) >= 0x20 || C == '\t') X += C;
        }
    }
    return X;
}

std::string BaseName(const std::string& Path) {
    const size_t Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string Report(TFormat Format, const TVectorReport& R, const std::string& SchemeFile,
                   const std::string& TableFile) {
    const size_t Total = R.Rows.size();
    const bool Broken = !R.Error.empty();
    std::string S;
    switch (Format) {
    case fText:
        for (const TVectorRowResult& Row : R.Rows)
            if (!Row.Passed()) S += "Row " + std::to_string(Row.Line) + ": " + FailedChecks(Row) + "\n";
        if (!Broken)
            S += "Rows checked: " + std::to_string(Total) + ", passed: " + std::to_string(Total - R.Failed) +
                 ", failed: " + std::to_string(R.Failed) + "\n";
        break;
    case fJUnit: {
        const std::string Counts = " tests=\"" + std::to_string(Total + (Broken ? 1 : 0)) + "\" failures=\"" +
                                   std::to_string(R.Failed) + "\" errors=\"" + (Broken ? "1" : "0") + "\"";
        const std::string Class = Xml(BaseName(SchemeFile));
        S = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + Counts + ">\n  <testsuite name=\"" +
            Xml(BaseName(TableFile)) + "\"" + Counts + ">\n";
        for (const TVectorRowResult& Row : R.Rows) {
            S += "    <testcase classname=\"" + Class + "\" name=\"row " + std::to_string(Row.Line) + "\"";
            if (Row.Passed())
                S += "/>\n";
            else
                S += ">\n      <failure message=\"" + Xml(FailedChecks(Row)) + "\"/>\n    </testcase>\n";
        }
        if (Broken)
            S += "    <testcase classname=\"" + Class + "\" name=\"row " + std::to_string(R.ErrorLine) +
                 "\">\n      <error message=\"" + Xml(ErrorText(R)) + "\"/>\n    </testcase>\n";
        S += "  </testsuite>\n</testsuites>\n";
        break;
    }
    case fJson:
        S = "{\"scheme\": " + JsonString(SchemeFile) + ", \"table\": " + JsonString(TableFile) +
            ", \"rows\": [";
        for (size_t I = 0; I < Total; ++I) {
            const TVectorRowResult& Row = R.Rows[I];
            S += std::string(I ? ", " : "") + "{\"line\": " + std::to_string(Row.Line) +
                 ", \"passed\": " + (Row.Passed() ? "true" : "false") +
                 ", \"passes\": " + std::to_string(Row.Passes) +
                 ", \"settled\": " + (Row.Settled ? "true" : "false") + ", \"checks\": [";
            for (size_t C = 0; C < Row.Checks.size(); ++C) {
                const TVectorCheck& K = Row.Checks[C];
                S += std::string(C ? ", " : "") + "{\"column\": " + JsonString(K.Column) +
                     ", \"expected\": " + JsonString(K.Expected) + ", \"actual\": " + JsonString(K.Actual) +
                     ", \"ok\": " + (K.Ok ? "true" : "false") + "}";
            }
            S += "]}";
        }
        S += "], \"checked\": " + std::to_string(Total) +
             ", \"passed\": " + std::to_string(Total - R.Failed) +
             ", \"failed\": " + std::to_string(R.Failed) +
             ", \"error\": " + (Broken ? JsonString(ErrorText(R)) : std::string("null")) + "}\n";
        break;
    case fCsv:
        S = "line,result,passes,settled,failures\r\n";
        for (const TVectorRowResult& Row : R.Rows)
            S += std::to_string(Row.Line) + "," + (Row.Passed() ? "pass" : "fail") + "," +
                 std::to_string(Row.Passes) + "," + (Row.Settled ? "1" : "0") + "," + Csv(FailedChecks(Row)) +
                 "\r\n";
        if (Broken) S += std::to_string(R.ErrorLine) + ",error,,," + Csv(ErrorText(R)) + "\r\n";
        break;
    }
    return S;
}

int Test(const TCommandLine& Line) {
    TVectorOptions Options;
    std::string E;
    if (!WholeValue(Line, "limit", 1, Options.PassLimit, E) ||
        !NumberValue(Line, "tolerance", 0, true, Options.Tolerance, E))
        return UsageError(E, &Command);
    const std::string FormatName = Line.Value("format", "text");
    TFormat Format = fText;
    if (FormatName == "junit")
        Format = fJUnit;
    else if (FormatName == "json")
        Format = fJson;
    else if (FormatName == "csv")
        Format = fCsv;
    else if (FormatName != "text")
        return UsageError("--format is text, junit, json or csv, not \"" + FormatName + "\"", &Command);
    if (Line.Operands.size() != 2) return UsageError("test needs a scheme file and a table file", &Command);
    const std::string& SchemeFile = Line.Operands[0];
    const std::string& TableFile = Line.Operands[1];

    const std::string R = LoadScheme(SchemeFile);
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    TVectorTable Table;
    E = ReadVectorFile(TableFile, Table);
    if (E == "Ok") E = BindVectorTable(Table);
    if (E != "Ok") {
        std::fprintf(stderr, "%s: %s\n", VisibleText(TableFile).c_str(), E.c_str());
        return ExitUsage;
    }
    CurrentDocument().History.SetLength(0); // nothing here reads the history
    TProgress Progress(TProgress::Wanted(Line));
    Options.Progress = [&](size_t Done, size_t Rows) {
        Progress.Show("row", Done, Rows);
        return true;
    };
    const TVectorReport Result = RunVectorTable(Table, Options);
    Progress.Done();
    std::fputs(Report(Format, Result, SchemeFile, TableFile).c_str(), stdout);
    const bool Written = StandardOutputWritten();
    if (!Result.Error.empty()) {
        std::fprintf(stderr, "kelvo-cli: %s\n", ErrorText(Result).c_str());
        return ExitSimulation;
    }
    // The rows and the summary went nowhere: no answer may look like a verdict.
    if (!Written) return ExitUsage;
    return Result.Failed > 0 ? ExitFailed : ExitOk;
}

} // namespace

const TCommand& TestCommand() {
    return Command;
}

} // namespace kelvo::cli
