// kelvo-cli: the simulator without a screen, for batch checks, scripts and tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli_test.h"
#include "core/document.h"
#include "core/record_text.h"
#include "core/scheme.h"
#include "core/scheme_file.h"
#include "core/vcd.h"
#include "support/file_write.h"

using namespace kelvo;

namespace kelvo::cli {
int Train(const std::vector<std::string>& Args); // cli_train.cpp
}

namespace {

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitLoad = 2;
constexpr int ExitSimulation = 3;
constexpr int ExitInternal = 6;

struct TCommand {
    const char* Name;
    const char* Synopsis;
    const char* Description;
    std::function<int(const std::vector<std::string>& Args)> Run;
};

const std::vector<TCommand>& Commands();

void PrintHelp(std::FILE* Out) {
    std::fprintf(Out, "Usage: kelvo-cli COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const TCommand& C : Commands())
        std::fprintf(Out, "  %s\n      %s\n", C.Synopsis, C.Description);
    std::fprintf(
        Out, "  --help\n      Show this text.\n\n"
             "Exit codes: 0 success, 1 bad command line or the output could not be written,\n"
             "2 the scheme file did not load, 3 a simulation pass failed, 4 a test row failed (test),\n"
             "5 the training data cannot be used (train), 6 out of memory or another internal failure.\n");
}

int Usage(const std::string& Message) {
    std::fprintf(stderr, "kelvo-cli: %s\n\n", Message.c_str());
    PrintHelp(stderr);
    return ExitUsage;
}

int Run(const std::vector<std::string>& Args) {
    std::string File, Out, Vcd;
    std::vector<std::string> Probes;
    int32_t Passes = 1;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (A == "--passes" || A == "--out" || A == "--vcd" || A == "--probe") {
            if (I + 1 >= Args.size()) return Usage(A + " needs a value");
            const std::string& V = Args[++I];
            if (A == "--vcd") {
                Vcd = V;
            } else if (A == "--probe") {
                Probes.push_back(V);
            } else if (A == "--out") {
                // An empty name is a mistake, not a request for standard output.
                if (V.empty()) return Usage("--out needs a file name");
                Out = V;
            } else if (!TryStrToInt(V, Passes) || Passes < 0) {
                return Usage("--passes needs a whole number of 0 or more, not \"" + V + "\"");
            }
        } else if (!A.empty() && A[0] == '-' && A != "-") {
            return Usage("unknown option " + A);
        } else if (File.empty()) {
            File = A;
        } else {
            return Usage("more than one scheme file given");
        }
    }
    if (File.empty()) return Usage("run needs a scheme file");
    if (Vcd.empty() && !Probes.empty()) return Usage("--probe needs --vcd");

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
        if (R = FindSignals(Probes, Signals); R != "Ok") return Usage(R);
        Document.History.SetLength(
            static_cast<uint32_t>(std::max<int32_t>(Passes, 1))); // the whole run goes into the dump
        Document.History.Clear();
    } else {
        Document.History.SetLength(0);
    }
    if (Passes > 0) StartProcess(); // 0 passes writes back exactly what was loaded
    for (int32_t Pass = 1; Pass <= Passes; ++Pass) {
        ClearProcessedFlags();
        if (ProcessItemsDeferred() == psError) {
            std::fprintf(stderr, "Ошибка моделирования: проход %d\n", Pass);
            return ExitSimulation;
        }
    }
    if (const std::string R =
            Vcd.empty() ? "Ok" : WriteVcdFile(Vcd, Signals, 0, static_cast<uint32_t>(Passes));
        R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitUsage;
    }
    if (Out.empty()) {
        WriteScheme(std::cout);
        std::cout.flush();
        if (!std::cout) {
            std::fprintf(stderr, "kelvo-cli: cannot write to standard output\n");
            return ExitUsage;
        }
        return ExitOk;
    }
    if (const std::string R = WriteSchemeFile(Out); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitUsage;
    }
    return ExitOk;
}

const std::vector<TCommand>& Commands() {
    static const std::vector<TCommand> Table{
        {"run", "run FILE.kvo [--passes N] [--out OUT.kvo] [--vcd OUT.vcd [--probe NAME]...]",
         "Load FILE, reset every element, run N simulation passes (default 1; 0 just loads) and write\n"
         "      the scheme with every pin value to OUT, or to standard output. --vcd also writes the\n"
         "      value change dump of the probed elements (every named element by default), a step a pass.",
         Run},
        {"test", "test FILE.kvo VECTORS.csv [--limit N] [--tolerance T]",
         "Check FILE against a table of test vectors; print every failing row and a summary. Exit 0\n"
         "      when all rows pass, 4 when any fails (1 for a table that cannot be used).",
         TestVectorsCommand},
        {"train",
         "train FILE.kvo DATA.csv [--epochs N] [--batch B] [--rate R] [--test-rows T] [--seed S] [--init "
         "algorithm|xavier] [--out TRAINED.kvo] [--costs COSTS.csv]",
         "Train the scheme's first neural net on DATA (the last T rows are test rows) as the training\n"
         "      window does; print each epoch's cost, the time and the test accuracy; write the trained\n"
         "      scheme to TRAINED and the costs to COSTS. The same seed gives the same result. Exit code 5:\n"
         "      the data cannot be used.",
         cli::Train},
    };
    return Table;
}

} // namespace

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal(); // a write cut by the file-size limit ends with a message
    std::vector<std::string> Args(argv + 1, argv + argc);
    if (Args.empty()) return Usage("no command given");
    if (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "help") {
        PrintHelp(stdout);
        return ExitOk;
    }
    for (const TCommand& C : Commands())
        if (Args[0] == C.Name) {
            std::vector<std::string> Rest(Args.begin() + 1, Args.end());
            for (const std::string& A : Rest)
                if (A == "--help") {
                    PrintHelp(stdout);
                    return ExitOk;
                }
            // Whatever escapes (memory exhausted...) ends with a message, never with an abort.
            try {
                return C.Run(Rest);
            } catch (const std::bad_alloc&) {
                std::fprintf(stderr, "kelvo-cli: out of memory\n");
            } catch (const std::exception& E) {
                std::fprintf(stderr, "kelvo-cli: %s\n", E.what());
            }
            return ExitInternal;
        }
    return Usage("unknown command " + Args[0]);
}
