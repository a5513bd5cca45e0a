// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_options.h"

#include <getopt.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/records/record_text.h"

namespace kelvo::cli {

const TOption HelpOption{"help", nullptr, "show this command's usage and options"};
const TOption QuietOption{"quiet", nullptr, "show no progress on standard error"};

std::string TCommandLine::Value(const std::string& Name, const std::string& Default) const {
    const auto It = Values.find(Name);
    return It == Values.end() || It->second.empty() ? Default : It->second.back();
}

std::vector<std::string> TCommandLine::All(const std::string& Name) const {
    const auto It = Values.find(Name);
    return It == Values.end() ? std::vector<std::string>{} : It->second;
}

namespace {
constexpr int FirstLong = 1000;

std::string Dashed(const char* Name) {
    return std::string("--") + Name;
}
} // namespace

std::string ParseCommandLine(const TCommand& Command, const std::vector<std::string>& Args,
                             TCommandLine& Line) {
    std::vector<TOption> Options = Command.Options;
    Options.push_back(HelpOption);
    std::vector<option> Long;
    for (size_t I = 0; I < Options.size(); ++I)
        Long.push_back({Options[I].Name, Options[I].Value ? required_argument : no_argument, nullptr,
                        FirstLong + static_cast<int>(I)});
    Long.push_back({nullptr, 0, nullptr, 0});

    std::string Program = std::string("kelvo-cli ") + Command.Name;
    std::vector<std::string> Storage(Args);
    std::vector<char*> Argv{Program.data()};
    for (std::string& A : Storage)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    const int Argc = static_cast<int>(Argv.size() - 1);

    Line = TCommandLine{};
    // getopt keeps its place in globals: 0 starts it afresh; its own messages are replaced by ours.
    optind = 0;
    opterr = 0;
    for (;;) {
        int Index = -1;
        const int C = getopt_long(Argc, Argv.data(), ":h", Long.data(), &Index);
        if (C == -1) break;
        if (C >= FirstLong) {
            const TOption& O = Options[static_cast<size_t>(C - FirstLong)];
            Line.Values[O.Name].push_back(O.Value ? optarg : "");
        } else if (C == 'h') {
            Line.Values["help"].push_back("");
        } else if (C == ':') {
            if (optopt >= FirstLong)
                return Dashed(Options[static_cast<size_t>(optopt - FirstLong)].Name) + " needs a value";
            return std::string("-") + static_cast<char>(optopt) + " needs a value";
        } else {
            if (optopt >= FirstLong)
                return Dashed(Options[static_cast<size_t>(optopt - FirstLong)].Name) + " takes no value";
            if (optopt != 0) return std::string("unknown option -") + static_cast<char>(optopt);
            std::string Given = optind > 0 && optind <= Argc ? Argv[static_cast<size_t>(optind - 1)] : "?";
            Given = Given.substr(0, Given.find('='));
            // An abbreviation that fits several options is named as such.
            std::string Fits;
            if (Given.size() > 2 && Given.compare(0, 2, "--") == 0)
                for (const TOption& O : Options)
                    if (std::strncmp(O.Name, Given.c_str() + 2, Given.size() - 2) == 0)
                        Fits += (Fits.empty() ? "" : ", ") + Dashed(O.Name);
            if (Fits.find(',') != std::string::npos) return "ambiguous option " + Given + " (" + Fits + ")";
            return "unknown option " + Given + " for " + Command.Name;
        }
    }
    for (int I = optind; I < Argc; ++I)
        Line.Operands.emplace_back(Argv[static_cast<size_t>(I)]);
    for (const TOption& O : Options)
        if (!O.Repeatable && Line.Values.count(O.Name) && Line.Values[O.Name].size() > 1)
            return Dashed(O.Name) + " is given more than once";
    return "Ok";
}

std::string CommandHelp(const TCommand& Command) {
    std::string S =
        std::string("Usage: kelvo-cli ") + Command.Name + " " + Command.Operands + " [OPTIONS]\n\n";
    S += Command.Summary;
    S += "\n\nOptions:\n";
    std::vector<TOption> Options = Command.Options;
    Options.push_back(HelpOption);
    for (const TOption& O : Options) {
        std::string Left = "  " + Dashed(O.Name);
        if (O.Value) Left += std::string(" ") + O.Value;
        if (Left.size() < 28)
            Left.resize(28, ' ');
        else
            Left += "\n" + std::string(28, ' ');
        std::string Help = O.Help;
        for (size_t P = Help.find('\n'); P != std::string::npos; P = Help.find('\n', P + 1))
            Help.insert(P + 1, std::string(28, ' '));
        S += Left + Help + "\n";
    }
    return S;
}

int UsageError(const std::string& Message, const TCommand* Command) {
    if (Command)
        std::fprintf(stderr, "kelvo-cli: %s\n(kelvo-cli %s --help shows its usage)\n", Message.c_str(),
                     Command->Name);
    else
        std::fprintf(stderr, "kelvo-cli: %s\n(kelvo-cli --help lists the commands)\n", Message.c_str());
    return ExitUsage;
}

bool WholeValue(const TCommandLine& Line, const char* Name, int32_t Min, int32_t& To, std::string& Error) {
    if (!Line.Has(Name)) return true;
    const std::string V = Line.Value(Name);
    int32_t N = 0;
    if (TryStrToInt(V, N) && N >= Min) {
        To = N;
        return true;
    }
    Error = Dashed(Name) + " needs a whole number of " + std::to_string(Min) + " or more, not \"" + V + "\"";
    return false;
}

bool WholeValue64(const TCommandLine& Line, const char* Name, uint64_t& To, std::string& Error) {
    if (!Line.Has(Name)) return true;
    const std::string V = Line.Value(Name);
    try {
        size_t Used = 0;
        if (!V.empty() && V[0] >= '0' && V[0] <= '9') {
            const uint64_t N = std::stoull(V, &Used);
            if (Used == V.size()) {
                To = N;
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    Error = Dashed(Name) + " needs a whole number of 0 or more, not \"" + V + "\"";
    return false;
}

bool NumberValue(const TCommandLine& Line, const char* Name, double Min, bool MinAllowed, double& To,
                 std::string& Error) {
    if (!Line.Has(Name)) return true;
    const std::string V = Line.Value(Name);
    double X = 0;
    if (TryStrToFloat(V, X) && std::isfinite(X) && (MinAllowed ? X >= Min : X > Min)) {
        To = X;
        return true;
    }
    const std::string Bound = FloatToStr(Min);
    Error = Dashed(Name) + " needs " +
            (MinAllowed ? "a number of " + Bound + " or more"
             : Min == 0 ? std::string("a positive number")
                        : "a number greater than " + Bound) +
            ", not \"" + V + "\"";
    return false;
}

bool FileValue(const TCommandLine& Line, const char* Name, std::string& To, std::string& Error) {
    if (!Line.Has(Name)) return true;
    const std::string V = Line.Value(Name);
    // An empty name is a mistake, not a request for standard output.
    if (V.empty()) {
        Error = Dashed(Name) + " needs a file name";
        return false;
    }
    To = V;
    return true;
}

TProgress::TProgress(bool IsEnabled, std::FILE* To, double Seconds)
    : Enabled(IsEnabled), Out(To), Interval(Seconds) {}

bool TProgress::Wanted(const TCommandLine& Line) {
    return !Line.Has("quiet") && isatty(fileno(stderr)) == 1;
}

void TProgress::Show(const char* What, uint64_t Done, uint64_t Total) {
    if (!Enabled) return;
    const double Now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (Last >= 0 && Now - Last < Interval) return;
    Last = Now;
    const int Percent =
        Total == 0 ? 100 : static_cast<int>(static_cast<double>(Done) * 100.0 / static_cast<double>(Total));
    std::fprintf(Out, "\r%s %llu of %llu (%d%%)\033[K", What, static_cast<unsigned long long>(Done),
                 static_cast<unsigned long long>(Total), Percent);
    std::fflush(Out);
    Visible = true;
    ++ShownCount;
}

void TProgress::Done() {
    if (!Visible) return;
    std::fprintf(Out, "\r\033[K");
    std::fflush(Out);
    Visible = false;
}

std::string JsonString(const std::string& S) {
    std::string J = "\"";
    for (const char C : S) {
        if (C == '"' || C == '\\') {
            J += '\\';
            J += C;
        } else if (static_cast<unsigned char>(C) < 0x20) {
            char Buf[8];
            std::snprintf(Buf, sizeof Buf, "\\u%04x", static_cast<unsigned>(C));
            J += Buf;
        } else {
            J += C;
        }
    }
    return J + "\"";
}

std::string JsonNumber(double X) {
    if (!std::isfinite(X)) return "null";
    char Buf[32];
    std::snprintf(Buf, sizeof Buf, "%.9g", X);
    return Buf;
}

} // namespace kelvo::cli
