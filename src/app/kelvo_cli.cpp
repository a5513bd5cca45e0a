// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli: the simulator without a screen, for batch checks, scripts and tests.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "cli_options.h"
#include "cli_output.h"
#include "core/files/scheme_file.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/vcd.h"
#include "support/app_version.h"
#include "support/file_write.h"

using namespace kelvo;
using namespace kelvo::cli;

namespace {

int Run(const TCommandLine& Line);

const TCommand RunCommand{
    "run",
    "FILE.kvo",
    "Load FILE, reset every element, run N simulation passes and write the scheme with every pin\n"
    "value to OUT, or to standard output.",
    {
        {"passes", "N", "run N passes (default 1; 0 only loads the file and writes it back)"},
        {"out", "OUT.kvo", "write the scheme to OUT.kvo instead of standard output"},
        {"vcd", "OUT.vcd", "also write the value change dump of the run, a step a pass"},
        {"probe", "NAME", "dump this named element (repeatable; default: every named element)", true},
        {"stats", nullptr,
         "print the passes, the time and the element counts as JSON\n"
         "on standard output; the scheme is then written only with --out"},
        QuietOption,
    },
    Run};

// Every command, in the order the help lists them.
const std::vector<const TCommand*>& Commands() {
    static const std::vector<const TCommand*> Table{&RunCommand,     &TestCommand(),  &TrainCommand(),
                                                    &TableCommand(), &SynthCommand(), &GradeCommand()};
    return Table;
}

void PrintHelp(std::FILE* Out) {
    std::fprintf(Out,
                 "Usage: kelvo-cli COMMAND ARGUMENTS [OPTIONS]\n"
                 "       kelvo-cli COMMAND --help\n"
                 "       kelvo-cli --help | --version\n\n"
                 "Options take their value as --name VALUE or --name=VALUE, before or after the files.\n\n"
                 "Commands:\n");
    for (const TCommand* C : Commands()) {
        std::string Help = CommandHelp(*C);
        // The command's own help without its first line, indented under the command.
        std::fprintf(Out, "  %s %s\n", C->Name, C->Operands);
        Help = Help.substr(Help.find("\n\n") + 2);
        size_t From = 0;
        while (From < Help.size()) {
            const size_t End = Help.find('\n', From);
            const std::string L = Help.substr(From, End - From);
            if (!L.empty() && L != "Options:") std::fprintf(Out, "    %s\n", L.c_str());
            From = End == std::string::npos ? Help.size() : End + 1;
        }
        std::fprintf(Out, "\n");
    }
    std::fprintf(
        Out, "  --help, -h                show this text\n"
             "  --version                 show the version and the licence\n\n"
             "Exit codes: 0 success, 1 bad command line or the output could not be written,\n"
             "2 the scheme file did not load, 3 a simulation pass failed, 4 a test row failed (test) or a\n"
             "table row did not settle or depends on the rows before (table),\n"
             "5 the training data cannot be used (train), 6 out of memory or another internal failure.\n");
}

void PrintVersion() {
    std::printf("kelvo-cli (Kelvo) %s\n"
                "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n",
                AppVersionString().c_str());
}

void PrintStats(const std::string& File, int32_t Passes, double Seconds) {
    std::map<std::string, int64_t> Kinds;
    int64_t Elements = 0;
    for (const auto& Item : Scheme)
        if (Item) ++Kinds[Item->ItemType()], ++Elements;
    std::string S = "{\"scheme\": " + JsonString(File) + ", \"passes\": " + std::to_string(Passes) +
                    ", \"seconds\": " + JsonNumber(Seconds) +
                    ", \"passes_per_second\": " + JsonNumber(Seconds > 0 ? Passes / Seconds : 0) +
                    ", \"elements\": " + std::to_string(Elements) + ", \"kinds\": {";
    bool First = true;
    for (const auto& [Kind, Count] : Kinds) {
        S += (First ? "" : ", ") + JsonString(Kind) + ": " + std::to_string(Count);
        First = false;
    }
    S += "}}\n";
    std::fputs(S.c_str(), stdout);
}

int Run(const TCommandLine& Line) {
    std::string Out, Vcd, E;
    int32_t Passes = 1;
    if (!WholeValue(Line, "passes", 0, Passes, E) || !FileValue(Line, "out", Out, E) ||
        !FileValue(Line, "vcd", Vcd, E))
        return UsageError(E, &RunCommand);
    const std::vector<std::string> Probes = Line.All("probe");
    if (Line.Operands.empty()) return UsageError("run needs a scheme file", &RunCommand);
    if (Line.Operands.size() > 1) return UsageError("more than one scheme file given", &RunCommand);
    if (Vcd.empty() && !Probes.empty()) return UsageError("--probe needs --vcd", &RunCommand);
    const std::string& File = Line.Operands[0];
    const bool Stats = Line.Has("stats");

    // The run works on a document of its own.
    TDocument Document;
    TUseDocument Use(Document);
    std::string R = LoadScheme(File);
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    std::vector<TSignal> Signals;
    if (!Vcd.empty()) {
        if (R = FindSignals(Probes, Signals); R != "Ok") return UsageError(R, &RunCommand);
        Document.History.SetLength(
            static_cast<uint32_t>(std::max<int32_t>(Passes, 1))); // the whole run goes into the dump
        Document.History.Clear();
    } else {
        Document.History.SetLength(0);
    }
    TProgress Progress(TProgress::Wanted(Line));
    const auto T0 = std::chrono::steady_clock::now();
    if (Passes > 0) StartProcess(); // 0 passes writes back exactly what was loaded
    for (int32_t Pass = 1; Pass <= Passes; ++Pass) {
        Progress.Show("pass", static_cast<uint64_t>(Pass - 1), static_cast<uint64_t>(Passes));
        ClearProcessedFlags();
        if (ProcessItemsDeferred() == psError) {
            Progress.Done();
            std::fprintf(stderr, "kelvo-cli: simulation error in pass %d\n", Pass);
            return ExitSimulation;
        }
    }
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    Progress.Done();
    if (const std::string Written =
            Vcd.empty() ? "Ok" : WriteVcdFile(Vcd, Signals, 0, static_cast<uint32_t>(Passes));
        Written != "Ok") {
        std::fprintf(stderr, "%s\n", Written.c_str());
        return ExitUsage;
    }
    if (Stats) PrintStats(File, Passes, Seconds);
    if (Out.empty() && !Stats) WriteScheme(std::cout);
    if (!StandardOutputWritten()) return ExitUsage;
    if (!Out.empty())
        if (const std::string Written = WriteSchemeFile(Out); Written != "Ok") {
            std::fprintf(stderr, "%s\n", Written.c_str());
            return ExitUsage;
        }
    return ExitOk;
}

} // namespace

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal(); // a write cut by the file-size limit ends with a message
    std::vector<std::string> Args(argv + 1, argv + argc);
    if (Args.empty()) return UsageError("no command given");
    // The texts too must reach standard output.
    if (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "help") {
        PrintHelp(stdout);
        return cli::StandardOutputWritten() ? ExitOk : ExitUsage;
    }
    if (Args[0] == "--version") {
        PrintVersion();
        return cli::StandardOutputWritten() ? ExitOk : ExitUsage;
    }
    for (const TCommand* C : Commands())
        if (Args[0] == C->Name) {
            TCommandLine Line;
            if (const std::string R = ParseCommandLine(*C, {Args.begin() + 1, Args.end()}, Line); R != "Ok")
                return UsageError(R, C);
            if (Line.Has("help")) {
                std::fputs(CommandHelp(*C).c_str(), stdout);
                return cli::StandardOutputWritten() ? ExitOk : ExitUsage;
            }
            // Whatever escapes (memory exhausted...) ends with a message, never with an abort.
            try {
                return C->Run(Line);
            } catch (const std::bad_alloc&) {
                std::fprintf(stderr, "kelvo-cli: out of memory\n");
            } catch (const std::exception& E) {
                std::fprintf(stderr, "kelvo-cli: %s\n", E.what());
            }
            return ExitInternal;
        }
    if (!Args[0].empty() && Args[0][0] == '-') return UsageError("unknown option " + Args[0]);
    return UsageError("unknown command " + Args[0]);
}
