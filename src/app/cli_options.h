// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli's command table and option parsing (getopt_long underneath): each command lists its
// options once, and the parser, the help text and the manual page check all read that list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kelvo::cli {

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitLoad = 2;
constexpr int ExitSimulation = 3;
constexpr int ExitFailed = 4;
constexpr int ExitData = 5;
constexpr int ExitInternal = 6;

struct TOption {
    const char* Name;  // without the dashes: "passes"
    const char* Value; // what the value is called in the help ("N"), or nullptr for a switch
    const char* Help;
    bool Repeatable = false; // may be given more than once (--probe A --probe B)
};

// A command line after parsing: the values of each option given, in order, and the operands.
struct TCommandLine {
    std::map<std::string, std::vector<std::string>> Values;
    std::vector<std::string> Operands;

    bool Has(const std::string& Name) const { return Values.count(Name) > 0; }
    // The value given (the last one for a repeatable option), or Default when the option is absent.
    std::string Value(const std::string& Name, const std::string& Default = "") const;
    std::vector<std::string> All(const std::string& Name) const;
};

struct TCommand {
    const char* Name;
    const char* Operands; // "FILE.kvo VECTORS.csv"
    const char* Summary;  // a paragraph for the help, lines of at most 90 characters
    std::vector<TOption> Options;
    int (*Run)(const TCommandLine& Line);
};

// Every command takes --help; the parser adds it.
extern const TOption HelpOption;

// Parses Args (after the command's name) against the command's options: "--name value" and
// "--name=value" alike, options and operands in any order, "--" ends the options. Answers "Ok" or
// one message saying what is wrong.
std::string ParseCommandLine(const TCommand& Command, const std::vector<std::string>& Args,
                             TCommandLine& Line);

// The usage of one command with its options, as `kelvo-cli COMMAND --help` prints it.
std::string CommandHelp(const TCommand& Command);

// "kelvo-cli: MESSAGE" and where to find the usage on standard error; answers ExitUsage.
int UsageError(const std::string& Message, const TCommand* Command = nullptr);

// Reads an option's value as a whole number of Min or more, as a number of Min or more, or as one
// of the given words; on failure Error holds the message, worded the same way for every option.
bool WholeValue(const TCommandLine& Line, const char* Name, int32_t Min, int32_t& To, std::string& Error);
bool WholeValue64(const TCommandLine& Line, const char* Name, uint64_t& To, std::string& Error);
bool NumberValue(const TCommandLine& Line, const char* Name, double Min, bool MinAllowed, double& To,
                 std::string& Error);
bool FileValue(const TCommandLine& Line, const char* Name, std::string& To, std::string& Error);

// Progress on standard error while a long run goes on: shown only when standard error is a terminal
// and --quiet was not given, redrawn at most every Interval seconds, wiped when the run ends.
class TProgress {
  public:
    TProgress(bool Enabled, std::FILE* Out = stderr, double Interval = 0.25);
    ~TProgress() { Done(); }
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    // Shows "WHAT DONE of TOTAL (P%)" when the interval has passed since the last showing (the first
    // call always shows).
    void Show(const char* What, uint64_t Done, uint64_t Total);
    void Done();
    // True when progress should be shown for this command line: not --quiet and stderr a terminal.
    static bool Wanted(const TCommandLine& Line);
    int32_t Shown() const { return ShownCount; }

  private:
    bool Enabled;
    std::FILE* Out;
    double Interval;
    double Last = -1;
    bool Visible = false;
    int32_t ShownCount = 0;
};

extern const TOption QuietOption;

// A JSON string (quotes, backslashes and control characters escaped) and a JSON number.
std::string JsonString(const std::string& S);
std::string JsonNumber(double X);

} // namespace kelvo::cli
