// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli grade: checks a class's works against one table of test vectors. Each work is graded
// in a child process of its own with limits on time and memory, so a work that never settles,
// is huge or is hostile is graded failed with the reason and cannot stall or take down the batch.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cli_commands.h"
#include "cli_grade_report.h"
#include "cli_output.h"
#include "core/files/scheme_file.h"
#include "core/model/document.h"
#include "core/model/task.h"
#include "core/simulation/history.h"
#include "core/simulation/test_vectors.h"
#include "support/file_write.h"
#include "support/visible_text.h"

namespace kelvo::cli {

namespace {

namespace fs = std::filesystem;

int Grade(const TCommandLine& Line);

const TCommand Command{
    "grade",
    "VECTORS.csv (WORK.kvo ... | --dir FOLDER)",
    "Grade every work against the table of test vectors: whether it loads, whether the fixed\n"
    "elements of TASK are still there (same kind, name and pins), the rows passed, the score and\n"
    "the first failing row. Each work runs in a process of its own with a time and memory limit.\n"
    "Prints a line per work as it is graded and a summary. Exit 0 when every work was graded,\n"
    "whatever the scores (1 for a table that cannot be used, 2 for a task that does not load).",
    {
        {"dir", "FOLDER", "grade every .kvo file in FOLDER (not its subfolders)"},
        {"task", "TASK.kvo", "the task the works were made from: its fixed elements are checked"},
        {"report", "OUT.csv", "write one line per work as comma-separated text"},
        {"html", "OUT.html",
         "write a report page: the table sortable by score, a summary and\n"
         "the failing rows of each work"},
        {"jobs", "N", "grade N works at once (default: the number of processors)"},
        {"time-limit", "SECONDS", "the longest a work may take (default 10)"},
        {"memory-limit", "MIB", "the most memory a work may use, in MiB (default 2048)"},
        {"limit", "N", "the most passes a row may take to settle (default 100)"},
        QuietOption,
    },
    Grade};

// The most failing rows one work reports.
constexpr size_t MaxFailingRows = 100;

using TClock = std::chrono::steady_clock;

// The memory limit of the children, for their messages.
uint64_t ChildMiB = 0;

// --- the child's side -----------------------------------------------------------------------

// Values travel from the child as "key<TAB>value" lines, the values escaped as a task text is.
void Put(std::string& Out, const char* Key, const std::string& Value) {
    Out += std::string(Key) + "\t" + EscapeTaskText(Value) + "\n";
}

std::string FailureText(const TVectorRowResult& Row) {
    std::string S;
    if (!Row.Settled) S = "outputs did not settle in " + std::to_string(Row.Passes) + " passes";
    for (const TVectorCheck& C : Row.Checks)
        if (!C.Ok) S += (S.empty() ? "" : "; ") + C.Column + ": expected " + C.Expected + ", got " + C.Actual;
    return S;
}

void PutFirstFailure(std::string& Out, const TVectorRowResult& Row) {
    std::string Expected, Actual;
    // A row that never settled shows every output it names: none may differ at the last pass.
    for (const TVectorCheck& C : Row.Checks)
        if (!C.Ok || !Row.Settled) {
            Expected += (Expected.empty() ? "" : " ") + C.Column + "=" + C.Expected;
            Actual += (Actual.empty() ? "" : " ") + C.Column + "=" + C.Actual;
        }
    if (!Row.Settled) Actual += " (not settled in " + std::to_string(Row.Passes) + " passes)";
    Put(Out, "first_line", std::to_string(Row.Line));
    Put(Out, "expected", Expected);
    Put(Out, "actual", Actual);
}

std::string GradeInChild(const std::string& Work, const TVectorTable& Source,
                         const std::vector<std::string>& Fixed, const TVectorOptions& Options) {
    std::string Out;
    const std::string R = LoadScheme(Work);
    if (R != "Ok") {
        // The loader catches the exhausted memory itself; the teacher should hear of the limit.
        const bool Memory =
            R.find("bad_alloc") != std::string::npos || R.find("not enough memory") != std::string::npos;
        Put(Out, "load", Memory ? "memory limit of " + std::to_string(ChildMiB) + " MiB exceeded" : R);
        return Out;
    }
    Put(Out, "load", "Ok");
    Put(Out, "fixed", CheckFixedPresent(Fixed));
    TVectorTable Table = Source;
    Put(Out, "rows", std::to_string(Table.Rows.size()));
    if (const std::string B = BindVectorTable(Table); B != "Ok") {
        Put(Out, "reason", "the table does not fit the work: " + B);
        return Out;
    }
    CurrentDocument().History.SetLength(0);
    const TVectorReport Report = RunVectorTable(Table, Options);
    size_t Passed = 0, Listed = 0;
    bool First = true;
    for (const TVectorRowResult& Row : Report.Rows) {
        if (Row.Passed()) {
            ++Passed;
            continue;
        }
        if (First) PutFirstFailure(Out, Row);
        First = false;
        if (Listed++ < MaxFailingRows)
            Put(Out, "failing", std::to_string(Row.Line) + ": " + FailureText(Row));
    }
    Put(Out, "passed", std::to_string(Passed));
    if (!Report.Error.empty())
        Put(Out, "reason",
            "simulation error in row " + std::to_string(Report.ErrorLine) + ", pass " +
                std::to_string(Report.ErrorPass));
    return Out;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

void LimitChild(double Seconds, uint64_t MiB) {
    rlimit L{};
    L.rlim_cur = L.rlim_max = 0;
    setrlimit(RLIMIT_CORE, &L);  // a crash leaves no core file in the teacher's folder
    setrlimit(RLIMIT_FSIZE, &L); // a child writes into its pipe only
    const auto CpuSeconds = static_cast<rlim_t>(std::ceil(Seconds)) + 1;
    L.rlim_cur = CpuSeconds;
    L.rlim_max = CpuSeconds + 1;
    setrlimit(RLIMIT_CPU, &L);
    // The sanitizers reserve terabytes of address space at start: a limit on it would stop them.
    if (!Sanitized()) {
        L.rlim_cur = L.rlim_max = static_cast<rlim_t>(MiB) << 20;
        setrlimit(RLIMIT_AS, &L);
    }
}

void WriteAll(int Fd, const std::string& S) {
    size_t Done = 0;
    while (Done < S.size()) {
        const ssize_t N = write(Fd, S.data() + Done, S.size() - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return;
        Done += static_cast<size_t>(N);
    }
}

// --- the parent's side ----------------------------------------------------------------------

struct TChild {
    pid_t Pid = -1;
    int Fd = -1;
    size_t Work = 0;
    std::string Output;
    TClock::time_point Start, Deadline;
    bool Killed = false;
};

struct TLimits {
    double Seconds = 10;
    uint64_t MiB = 2048;
};

// Starts Job in a child with the limits; its answer comes through a pipe. Answers false when no
// child could be made.
bool StartChild(TChild& C, const TLimits& Limits, const std::function<std::string()>& Job) {
    int Fds[2];
    if (pipe(Fds) != 0) return false;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t Pid = fork();
    if (Pid < 0) {
        close(Fds[0]);
        close(Fds[1]);
        return false;
    }
    if (Pid == 0) {
        close(Fds[0]);
        LimitChild(Limits.Seconds, Limits.MiB);
        std::string Out;
        try {
            Out = Job();
        } catch (const std::bad_alloc&) {
            Out.clear();
            Put(Out, "reason", "memory limit of " + std::to_string(Limits.MiB) + " MiB exceeded");
        } catch (const std::exception& E) {
            Out.clear();
            Put(Out, "reason", std::string("internal failure: ") + E.what());
        }
        Put(Out, "done", "1");
        WriteAll(Fds[1], Out);
        _exit(0);
    }
    close(Fds[1]);
    C.Pid = Pid;
    C.Fd = Fds[0];
    C.Output.clear();
    C.Killed = false;
    C.Start = TClock::now();
    C.Deadline =
        C.Start + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(Limits.Seconds));
    return true;
}

std::map<std::string, std::vector<std::string>> ParseAnswer(const std::string& Text) {
    std::map<std::string, std::vector<std::string>> M;
    size_t From = 0;
    while (From < Text.size()) {
        size_t End = Text.find('\n', From);
        if (End == std::string::npos) End = Text.size();
        const std::string L = Text.substr(From, End - From);
        From = End + 1;
        const size_t Tab = L.find('\t');
        if (Tab == std::string::npos) continue;
        std::string V;
        if (UnescapeTaskText(L.substr(Tab + 1), V)) M[L.substr(0, Tab)].push_back(V);
    }
    return M;
}

std::string One(const std::map<std::string, std::vector<std::string>>& M, const char* Key) {
    auto It = M.find(Key);
    return It == M.end() || It->second.empty() ? "" : It->second.back();
}

int32_t Number(const std::string& S) {
    try {
        return S.empty() ? 0 : std::stoi(S);
    } catch (const std::exception&) {
        return 0;
    }
}

// Why a child that gave no complete answer ended.
std::string EndReason(int Status, bool Killed, const TLimits& Limits) {
    const std::string Time = "time limit of " + JsonNumber(Limits.Seconds) + " s exceeded";
    if (Killed) return Time;
    if (WIFSIGNALED(Status)) {
        const int Sig = WTERMSIG(Status);
        if (Sig == SIGXCPU) return Time;
        if (Sig == SIGKILL) return "killed (memory limit of " + std::to_string(Limits.MiB) + " MiB?)";
        return "crashed (" + std::string(strsignal(Sig)) + ")";
    }
    if (WIFEXITED(Status))
        return "stopped without an answer (exit " + std::to_string(WEXITSTATUS(Status)) + ")";
    return "stopped without an answer";
}

TWorkResult ResultOf(const TChild& C, int Status, const TLimits& Limits, const std::string& File) {
    TWorkResult R;
    R.File = File;
    R.Seconds = std::chrono::duration<double>(TClock::now() - C.Start).count();
    const auto M = ParseAnswer(C.Output);
    R.Load = One(M, "load");
    R.Fixed = One(M, "fixed");
    R.Rows = Number(One(M, "rows"));
    R.Passed = Number(One(M, "passed"));
    R.FirstLine = Number(One(M, "first_line"));
    R.Expected = One(M, "expected");
    R.Actual = One(M, "actual");
    if (auto It = M.find("failing"); It != M.end()) R.Failing = It->second;
    R.Reason = One(M, "reason");
    if (One(M, "done") != "1") R.Reason = EndReason(Status, C.Killed, Limits);
    FinishResult(R);
    return R;
}

// Runs the works through at most Jobs children at a time; Done is told each result as it comes.
class TBatch {
  public:
    TBatch(const TLimits& L, size_t Jobs) : FLimits(L), FJobs(std::max<size_t>(Jobs, 1)) {}

    std::vector<TWorkResult> Run(const std::vector<std::string>& Works,
                                 const std::function<std::string(const std::string&)>& Job,
                                 const std::function<void(const TWorkResult&, size_t Done)>& Done) {
        std::vector<TWorkResult> Results(Works.size());
        size_t Next = 0, Finished = 0;
        while (Finished < Works.size()) {
            while (FRunning.size() < FJobs && Next < Works.size()) {
                TChild C;
                C.Work = Next;
                const std::string& W = Works[Next++];
                if (!StartChild(C, FLimits, [&] { return Job(W); })) {
                    TWorkResult R;
                    R.File = W;
                    R.Reason = std::string("could not start a process: ") + std::strerror(errno);
                    FinishResult(R);
                    Results[C.Work] = R;
                    Done(R, ++Finished);
                    continue;
                }
                FRunning.push_back(std::move(C));
            }
            if (FRunning.empty()) continue;
            Wait();
            for (size_t I = 0; I < FRunning.size();) {
                TChild& C = FRunning[I];
                if (C.Fd >= 0) {
                    ++I;
                    continue;
                }
                int Status = 0;
                while (waitpid(C.Pid, &Status, 0) < 0 && errno == EINTR) {
                }
                Results[C.Work] = ResultOf(C, Status, FLimits, Works[C.Work]);
                Done(Results[C.Work], ++Finished);
                FRunning.erase(FRunning.begin() + static_cast<long>(I));
            }
        }
        return Results;
    }

  private:
    // Reads what the children wrote until one ends or passes its deadline (then killed).
    void Wait() {
        std::vector<pollfd> P;
        auto Soonest = TClock::time_point::max();
        for (const TChild& C : FRunning) {
            P.push_back({C.Fd, POLLIN, 0});
            Soonest = std::min(Soonest, C.Deadline);
        }
        const auto Left =
            std::chrono::duration_cast<std::chrono::milliseconds>(Soonest - TClock::now()).count();
        const int Timeout = static_cast<int>(std::clamp<long long>(Left + 1, 0, 1000));
        if (poll(P.data(), P.size(), Timeout) < 0 && errno != EINTR) return;
        char Buffer[65536];
        for (size_t I = 0; I < FRunning.size(); ++I) {
            TChild& C = FRunning[I];
            if (P[I].revents != 0) {
                const ssize_t N = read(C.Fd, Buffer, sizeof Buffer);
                if (N > 0 && C.Output.size() < (8u << 20)) C.Output.append(Buffer, static_cast<size_t>(N));
                if (N == 0 || (N < 0 && errno != EINTR && errno != EAGAIN)) {
                    close(C.Fd);
                    C.Fd = -1;
                }
            }
            if (C.Fd >= 0 && TClock::now() >= C.Deadline) {
                kill(C.Pid, SIGKILL);
                C.Killed = true;
                close(C.Fd);
                C.Fd = -1;
            }
        }
    }

    TLimits FLimits;
    size_t FJobs;
    std::vector<TChild> FRunning;
};

std::vector<std::string> WorksIn(const std::string& Folder, std::string& Error) {
    std::vector<std::string> L;
    std::error_code EC;
    for (fs::directory_iterator It(Folder, EC), End; !EC && It != End; It.increment(EC)) {
        const fs::path& P = It->path();
        if (P.extension() == ".kvo" && !It->is_directory(EC)) L.push_back(P.string());
    }
    if (EC) Error = "cannot read the folder " + VisibleText(Folder) + ": " + EC.message();
    std::sort(L.begin(), L.end());
    return L;
}

// The fixed elements' signatures of the task, read in a child like a work.
bool TaskSignatures(const std::string& Task, const TLimits& Limits, std::vector<std::string>& Out,
                    std::string& Error) {
    TBatch Batch(Limits, 1);
    std::string Answer;
    const auto Results = Batch.Run(
        {Task},
        [](const std::string& File) {
            std::string S;
            const std::string R = LoadScheme(File);
            Put(S, "load", R);
            if (R == "Ok")
                for (const std::string& F : FixedSignatures())
                    Put(S, "failing", F);
            return S;
        },
        [](const TWorkResult&, size_t) {});
    const TWorkResult& R = Results.front();
    if (R.Load != "Ok") {
        Error = R.Load.empty() ? R.Reason : R.Load;
        return false;
    }
    Out = R.Failing;
    return true;
}

std::string ShownLine(const TWorkResult& R, size_t Done, size_t Total) {
    std::string S =
        "[" + std::to_string(Done) + "/" + std::to_string(Total) + "] " + VisibleText(R.File) + ": ";
    if (!R.Failure.empty()) return S + "failed: " + R.Failure + "\n";
    S += std::to_string(R.Passed) + " of " + std::to_string(R.Rows) + " rows, score " + ScoreText(R.Score);
    if (R.FirstLine > 0)
        S += "; first failing row " + std::to_string(R.FirstLine) + ": expected " + R.Expected + ", got " +
             R.Actual;
    return S + "\n";
}

bool ReadOptions(const TCommandLine& Line, TLimits& Limits, size_t& Jobs, TVectorOptions& Options,
                 std::string& E) {
    int32_t J = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    int32_t MiB = 2048;
    if (!WholeValue(Line, "jobs", 1, J, E) || !NumberValue(Line, "time-limit", 0, false, Limits.Seconds, E) ||
        !WholeValue(Line, "memory-limit", 16, MiB, E) || !WholeValue(Line, "limit", 1, Options.PassLimit, E))
        return false;
    Jobs = static_cast<size_t>(J);
    Limits.MiB = ChildMiB = static_cast<uint64_t>(MiB);
    return true;
}

int Grade(const TCommandLine& Line) {
    TLimits Limits;
    size_t Jobs = 1;
    TVectorOptions Options;
    std::string E, Dir, Task, Csv, Html;
    if (!ReadOptions(Line, Limits, Jobs, Options, E) || !FileValue(Line, "dir", Dir, E) ||
        !FileValue(Line, "task", Task, E) || !FileValue(Line, "report", Csv, E) ||
        !FileValue(Line, "html", Html, E))
        return UsageError(E, &Command);
    if (Line.Operands.empty()) return UsageError("grade needs a table of test vectors", &Command);
    const std::string& TableFile = Line.Operands[0];
    std::vector<std::string> Works(Line.Operands.begin() + 1, Line.Operands.end());
    if (!Dir.empty()) {
        std::vector<std::string> More = WorksIn(Dir, E);
        if (!E.empty()) return UsageError(E, &Command);
        Works.insert(Works.end(), More.begin(), More.end());
    }
    if (Works.empty())
        return UsageError("grade needs works: files, or --dir with .kvo files in it", &Command);
    TVectorTable Table;
    if (E = ReadVectorFile(TableFile, Table); E != "Ok") {
        std::fprintf(stderr, "%s: %s\n", VisibleText(TableFile).c_str(), E.c_str());
        return ExitUsage;
    }
    std::vector<std::string> Fixed;
    if (!Task.empty() && !TaskSignatures(Task, Limits, Fixed, E)) {
        std::fprintf(stderr, "%s: %s\n", VisibleText(Task).c_str(), E.c_str());
        return ExitLoad;
    }
    const bool CheckFixed = !Task.empty();
    TProgress Progress(TProgress::Wanted(Line));
    TBatch Batch(Limits, Jobs);
    const std::vector<TWorkResult> Results = Batch.Run(
        Works, [&](const std::string& W) { return GradeInChild(W, Table, Fixed, Options); },
        [&](const TWorkResult& R, size_t Done) {
            Progress.Done();
            std::fputs(ShownLine(R, Done, Works.size()).c_str(), stdout);
            std::fflush(stdout);
            Progress.Show("work", Done, Works.size());
        });
    Progress.Done();
    const TGradeSummary Summary = Summarise(Results);
    std::fputs(SummaryLine(Summary).c_str(), stdout);
    if (!Csv.empty())
        if (const std::string W =
                WriteFileAtomically(Csv, "Cannot write the report ",
                                    [&](std::ostream& F) { F << CsvReport(Results, CheckFixed); });
            W != "Ok") {
            std::fprintf(stderr, "%s\n", W.c_str());
            return ExitUsage;
        }
    if (!Html.empty())
        if (const std::string W = WriteFileAtomically(
                Html, "Cannot write the report ",
                [&](std::ostream& F) { F << HtmlReport(Results, Summary, TableFile, Task, CheckFixed); });
            W != "Ok") {
            std::fprintf(stderr, "%s\n", W.c_str());
            return ExitUsage;
        }
    return StandardOutputWritten() ? ExitOk : ExitUsage;
}

} // namespace

const TCommand& GradeCommand() {
    return Command;
}

} // namespace kelvo::cli
