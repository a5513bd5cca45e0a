// SPDX-License-Identifier: GPL-3.0-or-later
// The program's log: one dated file per run, levels, a message cache dumped on errors,
// traced routines with indentation per thread, and removal of old files at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {

// Date-time as a count of days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

constexpr int32_t LogCacheBlockSize = 100;

struct TLogCacheBlock {
    std::array<std::string, LogCacheBlockSize> Entries;
};

struct TFunctionCall {
    std::string Name;
    TDateTime Start = 0;
};

struct TThreadLoggingData {
    uint32_t ThreadID = 0;
    int32_t Spaces = 0;
    std::vector<TFunctionCall> FunctionCallingStack;
};

// Settings and state.
extern int32_t LogLevel;          // highest level written; 0 or less turns the file off
extern int32_t MaxLogFiles;       // older files kept at start-up
extern int32_t MaxLogLevelDigits; // the level is zero-padded to this many digits
extern std::string LogFilePath;   // configured path before InitLogFile, this run's file after it
extern bool LogFileCreated;       // start-up of the log has finished (also when the file is off)
extern std::vector<TThreadLoggingData> Threads;
extern std::array<TLogCacheBlock, 2> LogCacheBlocks;
extern int32_t LogCacheBlockNum;
extern int32_t LogCacheBlockPointer;

// Starts the log; answers "Ok" or an error text.
std::string InitLogFile();
// ThreadID 0 means the calling thread.
void WriteToLog(int32_t Level, const std::string& S, uint32_t ThreadID);
void WriteErrorToLog(const std::string& ProcedureName, const std::string& S, uint32_t ThreadID);
void WriteFunctionStartToLog(int32_t Level, const std::string& FunctionName,
                             const std::string& FunctionParameters, uint32_t ThreadID);
std::string WriteFunctionEndToLog(int32_t Level, const std::string& FunctionName,
                                  const std::string& FunctionParameters, uint32_t ThreadID);
std::string WriteFunctionExitOnErrorToLog(int32_t Level, const std::string& FunctionName,
                                          const std::string& ErrorText, uint32_t ThreadID);

// Internals, open for tests.
std::string DeleteOldLogFiles();
void AddToLogCache(int32_t Level, const std::string& S);
void WriteLogCache();
int32_t ThreadNum(uint32_t ThreadID);
int32_t AddThread(uint32_t ThreadID);
void AddFunctionToStack(int32_t ThreadN, const std::string& FunctionName);

// True once InitLogFile has created this run's file (false when logging is off).
bool LogFileIsOpen();

// Operating-system services, replaceable for tests.
using TNowFunction = std::function<TDateTime()>;
// The local date and time to the millisecond; a null function restores the system clock.
void SetNowFunction(TNowFunction F);
TDateTime Now();
// The executable's full path; an empty text restores the real one.
void SetExecutablePath(const std::string& Path);
std::string ExecutablePath();
uint32_t CurrentThreadID();

// Date-time helpers.
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MilliSecond);
struct TDateTimeParts {
    int Year, Month, Day, Hour, Minute, Second, MilliSecond;
};
TDateTimeParts DecodeDateTime(TDateTime DT);
// dd.mm.yyyy hh:mm:ss.zzz
std::string DateTimeToLogText(TDateTime DT);
// hh:mm:ss.zzz, or yy-mm-dd hh:mm:ss.zzz when the span is a day or longer.
std::string RunningTimeToText(TDateTime Span);

// Path helpers for this platform: the extension is what follows the last "." of the file name.
std::string ChangeFileExt(const std::string& Path, const std::string& Ext);
std::string ExtractFileDir(const std::string& Path);

// Back to the initial state: settings, cache, threads, clock, executable path; the settings file closed.
void ResetLogFiles();

} // namespace kelvo
