// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <sys/syscall.h>
#include <unistd.h>

#include "critical_section.h"
#include "file_write.h"
#include "ini.h"

namespace kelvo {

int32_t LogLevel = 1;
int32_t MaxLogFiles = 15;
int32_t MaxLogLevelDigits = 2;
std::string LogFilePath;
bool LogFileCreated = false;
std::vector<TThreadLoggingData> Threads;
std::array<TLogCacheBlock, 2> LogCacheBlocks;
int32_t LogCacheBlockNum = 0;
int32_t LogCacheBlockPointer = 0;

namespace fs = std::filesystem;

namespace {

const char* const LogHeader = "Date       Time:         Thread: Level: Message";
constexpr double MSecsPerDay = 86400000.0;
// Days from 30 December 1899 to 1 January 1970.
constexpr int64_t UnixDateDelta = 25569;

bool FileOpen = false; // this run's file exists and receives lines
TNowFunction NowFunction;
std::string ExePathOverride;

TDateTime SystemNow() {
    auto T = std::chrono::system_clock::now();
    auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(T.time_since_epoch()).count();
    std::time_t Secs = static_cast<std::time_t>(Ms / 1000);
    std::tm Tm{};
    localtime_r(&Secs, &Tm);
    return EncodeDateTime(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec,
                          static_cast<int>(Ms % 1000));
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t Y, int64_t M, int64_t D) {
    Y -= M <= 2;
    const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64_t Yoe = Y - Era * 400;
    const int64_t Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64_t Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
    return Era * 146097 + Doe - 719468;
}

void CivilFromDays(int64_t Z, int& Y, int& M, int& D) {
    Z += 719468;
    const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64_t Doe = Z - Era * 146097;
    const int64_t Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const int64_t Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    const int64_t Mp = (5 * Doy + 2) / 153;
    D = static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1);
    M = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
    Y = static_cast<int>(Yoe + Era * 400 + (M <= 2));
}

std::string Pad(long long V, int Width) {
    char Buf[32];
    std::snprintf(Buf, sizeof Buf, "%0*lld", Width, V);
    return Buf;
}

bool SameTextLess(const std::string& A, const std::string& B) {
    return std::lexicographical_compare(
        A.begin(), A.end(), B.begin(), B.end(),
        [](unsigned char X, unsigned char Y) { return std::tolower(X) < std::tolower(Y); });
}

uint32_t ResolveThread(uint32_t ThreadID) {
    return ThreadID == 0 ? CurrentThreadID() : ThreadID;
}

int32_t FindOrAddThread(uint32_t ThreadID) {
    int32_t N = ThreadNum(ThreadID);
    return N == -1 ? AddThread(ThreadID) : N;
}

// Appends lines to this run's file; a file that cannot be written is the caller's failure.
// Only a regular file is opened, so that a FIFO put in the log's place cannot stall the program.
void AppendLines(const std::vector<std::string>& Lines) {
    std::string Text;
    for (const auto& L : Lines)
        Text.append(L).push_back('\n');
    const std::string R = AppendToRegularFile(LogFilePath, Text);
    if (R != "Ok") throw std::runtime_error(R);
}

// Prefix + " YYYYMMDD hhnnss.log": the names StartFileAt gives this run's file.
bool IsOwnLogName(const std::string& N, const std::string& Prefix) {
    static const std::string Pattern = " 00000000 000000.log";
    if (N.size() != Prefix.size() + Pattern.size() || N.compare(0, Prefix.size(), Prefix) != 0) return false;
    for (size_t I = 0; I < Pattern.size(); ++I) {
        const char C = N[Prefix.size() + I];
        if (Pattern[I] == '0' ? !std::isdigit(static_cast<unsigned char>(C)) : C != Pattern[I]) return false;
    }
    return true;
}

std::string WithoutExt(const std::string& Path) {
    return ChangeFileExt(Path, "");
}

// Steps from old-file removal to the header of the new file, for one configured path.
std::string StartFileAt(const std::string& ConfiguredPath) {
    LogFilePath = ConfiguredPath;
    std::error_code Ec;
    const std::string Dir = ExtractFileDir(ConfiguredPath);
    if (!Dir.empty()) fs::create_directories(Dir, Ec);
    std::string R = DeleteOldLogFiles();
    if (R != "Ok") return R;
    TDateTimeParts P = DecodeDateTime(Now());
    const std::string Name = WithoutExt(ConfiguredPath) + " " + Pad(P.Year, 4) + Pad(P.Month, 2) +
                             Pad(P.Day, 2) + " " + Pad(P.Hour, 2) + Pad(P.Minute, 2) + Pad(P.Second, 2) +
                             ".log";
    const std::string Created = AppendToRegularFile(Name, std::string(LogHeader) + "\n", true);
    if (Created != "Ok") return "Cannot create file \"" + Name + "\". " + Created;
    LogFilePath = Name;
    return "Ok";
}

// The per-user state folder, for an installed copy whose folder is not writable.
std::string FallbackLogPath(const std::string& DefaultPath) {
    std::string Base;
    if (const char* X = std::getenv("XDG_STATE_HOME"); X && *X == '/')
        Base = X;
    else if (const char* H = std::getenv("HOME"); H && *H)
        Base = std::string(H) + "/.local/state";
    else
        return "";
    return Base + "/kelvo/" + fs::path(DefaultPath).filename().string();
}

} // namespace

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MilliSecond) {
    const int64_t Days = DaysFromCivil(Year, Month, Day) + UnixDateDelta;
    const int64_t Ms = ((static_cast<int64_t>(Hour) * 60 + Minute) * 60 + Second) * 1000 + MilliSecond;
    return static_cast<double>(Days) + static_cast<double>(Ms) / MSecsPerDay;
}

TDateTimeParts DecodeDateTime(TDateTime DT) {
    const int64_t Total = std::llround(DT * MSecsPerDay);
    int64_t Days = Total / 86400000;
    int64_t Ms = Total % 86400000;
    if (Ms < 0) {
        Ms += 86400000;
        --Days;
    }
    TDateTimeParts P{};
    CivilFromDays(Days - UnixDateDelta, P.Year, P.Month, P.Day);
    P.MilliSecond = static_cast<int>(Ms % 1000);
    P.Second = static_cast<int>(Ms / 1000 % 60);
    P.Minute = static_cast<int>(Ms / 60000 % 60);
    P.Hour = static_cast<int>(Ms / 3600000);
    return P;
}

std::string DateTimeToLogText(TDateTime DT) {
    TDateTimeParts P = DecodeDateTime(DT);
    return Pad(P.Day, 2) + "." + Pad(P.Month, 2) + "." + Pad(P.Year, 4) + " " + Pad(P.Hour, 2) + ":" +
           Pad(P.Minute, 2) + ":" + Pad(P.Second, 2) + "." + Pad(P.MilliSecond, 3);
}

std::string RunningTimeToText(TDateTime Span) {
    // A clock set back during a traced routine would give a negative span; show it as zero.
    if (Span < 0) Span = 0;
    TDateTimeParts P = DecodeDateTime(Span);
    std::string Time =
        Pad(P.Hour, 2) + ":" + Pad(P.Minute, 2) + ":" + Pad(P.Second, 2) + "." + Pad(P.MilliSecond, 3);
    if (std::llround(Span * MSecsPerDay) < 86400000) return Time;
    return Pad(P.Year % 100, 2) + "-" + Pad(P.Month, 2) + "-" + Pad(P.Day, 2) + " " + Time;
}

std::string ChangeFileExt(const std::string& Path, const std::string& Ext) {
    const size_t Slash = Path.find_last_of('/');
    const size_t Dot = Path.find_last_of('.');
    if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash))
        return Path.substr(0, Dot) + Ext;
    return Path + Ext;
}

std::string ExtractFileDir(const std::string& Path) {
    const size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos) return "";
    if (Slash == 0) return "/";
    return Path.substr(0, Slash);
}

void SetNowFunction(TNowFunction F) {
    NowFunction = std::move(F);
}

TDateTime Now() {
    return NowFunction ? NowFunction() : SystemNow();
}

void SetExecutablePath(const std::string& Path) {
    ExePathOverride = Path;
}

std::string ExecutablePath() {
    if (!ExePathOverride.empty()) return ExePathOverride;
    std::error_code Ec;
    fs::path P = fs::read_symlink("/proc/self/exe", Ec);
    return Ec ? fs::absolute("kelvo", Ec).string() : P.string();
}

uint32_t CurrentThreadID() {
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

bool LogFileIsOpen() {
    return FileOpen;
}

std::string InitLogFile() {
    InitCriticalSection();
    if (!IniFile) {
        std::string R = OpenIniFile();
        if (R != "Ok") return R;
    }
    LogLevel = IniFile->ReadInteger("Logging", "LogLevel", LogLevel);
    MaxLogFiles = IniFile->ReadInteger("Logging", "MaxLogFiles", MaxLogFiles);
    const std::string DefaultPath = ChangeFileExt(ExecutablePath(), ".log");
    const bool Configured = IniFile->ValueExists("Logging", "LogFilePath");
    LogFilePath = IniFile->ReadString("Logging", "LogFilePath", DefaultPath);
    if (LogFilePath.empty() || LogLevel <= 0) {
        LogFileCreated = true;
        return "Ok";
    }
    if (LogFilePath[0] != '/') LogFilePath = ExtractFileDir(ExecutablePath()) + "/" + LogFilePath;
    const std::string ConfiguredPath = LogFilePath;
    std::string R = StartFileAt(ConfiguredPath);
    if (R != "Ok" && !Configured) {
        const std::string Fallback = FallbackLogPath(ConfiguredPath);
        if (!Fallback.empty() && StartFileAt(Fallback) == "Ok") R = "Ok";
    }
    if (R != "Ok") {
        LogFilePath = ConfiguredPath;
        return R;
    }
    FileOpen = true;
    LogFileCreated = true;
    return "Ok";
}

std::string DeleteOldLogFiles() {
    const std::string Mask = WithoutExt(LogFilePath);
    std::string Dir = ExtractFileDir(Mask);
    const std::string Prefix = fs::path(Mask).filename().string();
    std::vector<std::string> Names;
    std::error_code Ec;
    fs::directory_iterator It(Dir.empty() ? std::string(".") : Dir, Ec), End;
    // A folder that cannot be listed holds no old files to remove.
    for (; !Ec && It != End; It.increment(Ec)) {
        const std::string N = It->path().filename().string();
        if (N == "." || N == "..") continue;
        // Only files this program could have written: other files in the folder are never touched.
        if (!IsOwnLogName(N, Prefix)) continue;
        std::error_code StatusEc;
        if (!fs::is_regular_file(It->symlink_status(StatusEc))) continue;
        Names.push_back(N);
    }
    std::sort(Names.begin(), Names.end(), SameTextLess);
    // A negative count keeps nothing, and never reaches past the list.
    const int64_t Count = static_cast<int64_t>(Names.size());
    const int64_t Keep = std::max<int64_t>(MaxLogFiles, 0);
    for (int64_t I = 0; I < Count - Keep; ++I) {
        std::error_code RemoveEc;
        fs::remove((Dir.empty() ? fs::path(Names[I]) : fs::path(Dir) / Names[I]), RemoveEc);
        if (RemoveEc) return "Cannot delete file \"" + Names[I] + "\". " + RemoveEc.message();
    }
    return "Ok";
}

void AddToLogCache(int32_t /*Level*/, const std::string& S) {
    TFileLockGuard Lock;
    LogCacheBlocks[LogCacheBlockNum].Entries[LogCacheBlockPointer] = S;
    if (LogCacheBlockPointer >= LogCacheBlockSize - 1) {
        LogCacheBlockPointer = 0;
        if (LogCacheBlockNum < 1)
            LogCacheBlockNum = 1;
        else
            LogCacheBlocks[0] = LogCacheBlocks[1];
    } else {
        ++LogCacheBlockPointer;
    }
}

void WriteLogCache() {
    TFileLockGuard Lock;
    // Before the log has started, or with logging off, there is no file to dump into.
    if (!FileOpen) return;
    std::vector<std::string> Lines{"---LogCache:"};
    if (LogCacheBlockNum == 0) {
        for (int32_t I = 0; I < LogCacheBlockPointer; ++I)
            Lines.push_back(LogCacheBlocks[0].Entries[I]);
    } else {
        for (const auto& E : LogCacheBlocks[0].Entries)
            Lines.push_back(E);
        for (int32_t I = 0; I < LogCacheBlockPointer; ++I)
            Lines.push_back(LogCacheBlocks[1].Entries[I]);
        Lines.push_back("---LogCache end");
    }
    AppendLines(Lines);
}

void WriteToLog(int32_t Level, const std::string& S, uint32_t ThreadID) {
    AddToLogCache(Level, S);
    // With logging off nothing is written, errors included: there is no file to append to.
    if (LogLevel < Level || LogFilePath.empty() || !FileOpen) return;
    TFileLockGuard Lock;
    std::string Line = DateTimeToLogText(Now()) + ": ";
    ThreadID = ResolveThread(ThreadID);
    const int32_t N = FindOrAddThread(ThreadID);
    Line += std::to_string(ThreadID) + ": " + Pad(Level, MaxLogLevelDigits) + ": " +
            std::string(static_cast<size_t>(std::max(0, Threads[N].Spaces)), ' ') + S;
    AppendLines({Line});
}

void WriteErrorToLog(const std::string& ProcedureName, const std::string& S, uint32_t ThreadID) {
    WriteToLog(0, ProcedureName + ": Error!!! " + S, ThreadID);
    WriteLogCache();
}

int32_t ThreadNum(uint32_t ThreadID) {
    TFileLockGuard Lock;
    for (size_t I = 0; I < Threads.size(); ++I)
        if (Threads[I].ThreadID == ThreadID) return static_cast<int32_t>(I);
    return -1;
}

int32_t AddThread(uint32_t ThreadID) {
    TFileLockGuard Lock;
    Threads.push_back(TThreadLoggingData{ThreadID, 0, {}});
    return static_cast<int32_t>(Threads.size() - 1);
}

void AddFunctionToStack(int32_t ThreadN, const std::string& FunctionName) {
    TFileLockGuard Lock;
    if (ThreadN < 0 || static_cast<size_t>(ThreadN) >= Threads.size()) return;
    Threads[ThreadN].FunctionCallingStack.push_back(TFunctionCall{FunctionName, Now()});
}

void WriteFunctionStartToLog(int32_t Level, const std::string& FunctionName,
                             const std::string& FunctionParameters, uint32_t ThreadID) {
    const std::string Text = FunctionName + " " + FunctionParameters + " starting";
    if (LogLevel < Level) {
        AddToLogCache(Level, Text);
        return;
    }
    TFileLockGuard Lock;
    ThreadID = ResolveThread(ThreadID);
    WriteToLog(Level, Text, ThreadID);
    const int32_t N = FindOrAddThread(ThreadID);
    Threads[N].Spaces += 2;
    AddFunctionToStack(N, FunctionName);
}

namespace {

// The common end of a traced routine; OnEnd writes the closing line from the running time text.
template <typename TOnEnd>
std::string EndFunction(int32_t Level, const std::string& FunctionName, const std::string& CachedText,
                        uint32_t ThreadID, TOnEnd OnEnd) {
    const TDateTime EndTime = Now();
    if (LogLevel < Level) {
        AddToLogCache(Level, CachedText);
        return "Ok";
    }
    TFileLockGuard Lock;
    ThreadID = ResolveThread(ThreadID);
    const int32_t N = FindOrAddThread(ThreadID);
    auto& Stack = Threads[N].FunctionCallingStack;
    if (!Stack.empty() && Stack.back().Name == FunctionName) {
        const TDateTime RunningTime = EndTime - Stack.back().Start;
        Threads[N].Spaces -= 2;
        Stack.pop_back();
        OnEnd(RunningTimeToText(RunningTime), ThreadID);
        return "Ok";
    }
    const std::string Err = "Error in logging!!! Function " + FunctionName +
                            " WriteFinish calling when last function in logging stack is " +
                            (Stack.empty() ? std::string() : Stack.back().Name);
    WriteToLog(1, Err, ThreadID);
    return Err;
}

} // namespace

std::string WriteFunctionEndToLog(int32_t Level, const std::string& FunctionName,
                                  const std::string& FunctionParameters, uint32_t ThreadID) {
    return EndFunction(Level, FunctionName, FunctionName + " finished", ThreadID,
                       [&](const std::string& RunningTimeStr, uint32_t Thread) {
                           std::string Message = FunctionName;
                           if (!FunctionParameters.empty()) Message += " " + FunctionParameters;
                           Message += " finished in " + RunningTimeStr;
                           WriteToLog(Level, Message, Thread);
                       });
}

std::string WriteFunctionExitOnErrorToLog(int32_t Level, const std::string& FunctionName,
                                          const std::string& ErrorText, uint32_t ThreadID) {
    return EndFunction(Level, FunctionName, FunctionName + " error: " + ErrorText, ThreadID,
                       [&](const std::string& RunningTimeStr, uint32_t Thread) {
                           WriteErrorToLog(FunctionName, ErrorText + " (after " + RunningTimeStr + ")",
                                           Thread);
                       });
}

void ResetLogFiles() {
    TFileLockGuard Lock;
    IniFile.reset();
    LogLevel = 1;
    MaxLogFiles = 15;
    MaxLogLevelDigits = 2;
    LogFilePath.clear();
    LogFileCreated = false;
    FileOpen = false;
    Threads.clear();
    LogCacheBlocks = {};
    LogCacheBlockNum = 0;
    LogCacheBlockPointer = 0;
    NowFunction = nullptr;
    ExePathOverride.clear();
}

} // namespace kelvo
