// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "critical_section.h"
#include "file_write.h"
#include "log_files.h"
#include "text_lines.h"

namespace kelvo {

std::unique_ptr<TMemIni> IniFile;

namespace {

// No settings file comes near this; a larger one is refused, not read into memory.
constexpr off_t MaxSettingsFileSize = 1 << 20;

bool SameText(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
            return false;
    return true;
}

std::string Trim(const std::string& S) {
    size_t B = 0, E = S.size();
    while (B < E && std::isspace(static_cast<unsigned char>(S[B])))
        ++B;
    while (E > B && std::isspace(static_cast<unsigned char>(S[E - 1])))
        --E;
    return S.substr(B, E - B);
}

// Traces go to the log only once it has started. A log that cannot be written fails the traced
// operation, except while another failure is already on its way out, which must not be replaced.
struct TTrace {
    int32_t Level;
    const char* Name;
    std::string Params;
    int Unwinding = std::uncaught_exceptions();
    TTrace(int32_t L, const char* N, std::string P) : Level(L), Name(N), Params(std::move(P)) {
        if (LogFileCreated) WriteFunctionStartToLog(Level, Name, Params, 0);
    }
    ~TTrace() noexcept(false) {
        if (!LogFileCreated) return;
        if (std::uncaught_exceptions() == Unwinding) {
            WriteFunctionEndToLog(Level, Name, Params, 0);
            return;
        }
        try {
            WriteFunctionEndToLog(Level, Name, Params, 0);
        } catch (...) {
        }
    }
    TTrace(const TTrace&) = delete;
    TTrace& operator=(const TTrace&) = delete;
};

// Reads the settings text: a missing or unreadable file is empty; anything but a regular file, or
// a file far larger than any settings file, is refused rather than read.
std::string ReadSettingsText(const std::string& FileName, std::string& Text) {
    struct stat St {};
    if (::stat(FileName.c_str(), &St) != 0) return "Ok";
    if (!S_ISREG(St.st_mode)) return "Settings file \"" + FileName + "\" is not a regular file";
    if (St.st_size > MaxSettingsFileSize)
        return "Settings file \"" + FileName + "\" is larger than " + std::to_string(MaxSettingsFileSize) +
               " bytes";
    std::ifstream In(FileName, std::ios::binary);
    if (!In) return "Ok";
    Text.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    // The file may have grown since it was measured.
    if (Text.size() > static_cast<size_t>(MaxSettingsFileSize)) {
        Text.clear();
        return "Settings file \"" + FileName + "\" is larger than " + std::to_string(MaxSettingsFileSize) +
               " bytes";
    }
    return "Ok";
}

} // namespace

TMemIni::TMemIni(const std::string& AFileName, int32_t /*AOptions*/) : FFileName(AFileName) {
    TTrace T(4, "TMemIni.Create", FFileName);
    NeedUpdate = false;
    FSections.push_back(TSection{});
    std::string Text;
    FLoadError = ReadSettingsText(FFileName, Text);
    if (FLoadError != "Ok") return;
    size_t Pos = 0;
    bool First = true;
    std::string Line;
    while (NextTextLine(Text, Pos, Line)) {
        if (First && Line.compare(0, 3, "\xEF\xBB\xBF") == 0) Line.erase(0, 3);
        First = false;
        const std::string T2 = Trim(Line);
        if (T2.size() >= 2 && T2.front() == '[' && T2.back() == ']') {
            FSections.push_back(TSection{Trim(T2.substr(1, T2.size() - 2)), {}});
            continue;
        }
        TLine L;
        L.Raw = Line;
        const size_t Eq = Line.find('=');
        // Comments, blank and malformed lines are kept for the write-back but never found.
        if (!T2.empty() && T2[0] != ';' && T2[0] != '#' && Eq != std::string::npos) {
            L.Key = Trim(Line.substr(0, Eq));
            if (!L.Key.empty()) L.Value = Line.substr(Eq + 1);
        }
        FSections.back().Lines.push_back(std::move(L));
    }
}

TMemIni::~TMemIni() {
    // A destructor cannot pass a failure on: the settings are released even when the log cannot
    // take the trace.
    try {
        TTrace T(4, "TMemIni.Destroy", FFileName);
    } catch (...) {
    }
}

const TMemIni::TLine* TMemIni::Find(const std::string& Section, const std::string& Ident) const {
    for (size_t S = 1; S < FSections.size(); ++S) {
        if (!SameText(FSections[S].Name, Section)) continue;
        for (const auto& L : FSections[S].Lines)
            if (!L.Key.empty() && SameText(L.Key, Ident)) return &L;
    }
    return nullptr;
}

std::string TMemIni::ReadString(const std::string& Section, const std::string& Ident,
                                const std::string& Default) {
    TTrace T(5, "TMemIni.ReadString", FFileName + ": " + Section + ": " + Ident);
    const TLine* L = Find(Section, Ident);
    return L ? L->Value : Default;
}

int32_t TMemIni::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) {
    const std::string S = Trim(ReadString(Section, Ident, ""));
    const char* B = S.data();
    const char* E = S.data() + S.size();
    // One optional sign: "+5" reads as 5, "+-5" is not a number.
    const bool Plus = B != E && *B == '+';
    if (Plus) ++B;
    if (B == E || (Plus && *B == '-')) return Default;
    int32_t V = 0;
    auto [Ptr, Ec] = std::from_chars(B, E, V);
    if (Ec != std::errc() || Ptr != E) return Default;
    return V;
}

bool TMemIni::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TMemIni::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    TTrace T(5, "TMemIni.WriteString", FFileName + ": " + Section + ": " + Ident);
    NeedUpdate = true;
    if (auto* L = const_cast<TLine*>(Find(Section, Ident))) {
        L->Value = Value;
        return;
    }
    TSection* Sec = nullptr;
    for (size_t S = 1; S < FSections.size() && !Sec; ++S)
        if (SameText(FSections[S].Name, Section)) Sec = &FSections[S];
    if (!Sec) {
        FSections.push_back(TSection{Section, {}});
        Sec = &FSections.back();
    }
    Sec->Lines.push_back(TLine{Ident, Value, ""});
}

void TMemIni::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
    WriteString(Section, Ident, std::to_string(Value));
}

void TMemIni::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

bool TMemIni::SectionExists(const std::string& Section) const {
    for (size_t S = 1; S < FSections.size(); ++S)
        if (SameText(FSections[S].Name, Section)) return true;
    return false;
}

bool TMemIni::ValueExists(const std::string& Section, const std::string& Ident) const {
    return Find(Section, Ident) != nullptr;
}

namespace {

// Lines a settings file can hold: blank lines, comments, section headers and key=value lines.
bool ParsesAsSettings(const std::string& Text) {
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find_first_of("\r\n", Pos);
        if (End == std::string::npos) End = Text.size();
        std::string Line = Trim(Text.substr(Pos, End - Pos));
        // A byte-order mark can only open the first line.
        if (Pos == 0 && Line.compare(0, 3, "\xEF\xBB\xBF") == 0) Line = Trim(Line.substr(3));
        Pos = End + 1;
        if (Line.empty() || Line[0] == ';' || Line[0] == '#') continue;
        if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']') continue;
        const size_t Eq = Line.find('=');
        if (Eq == std::string::npos || Trim(Line.substr(0, Eq)).empty()) return false;
    }
    return true;
}

// A settings file that is a symbolic link is rewritten only when it leads to the user's own
// regular file that reads as settings: never to another user's file, a device or a text that is no
// settings file (a link to /etc/passwd must not become a settings file). "Ok" or why not.
std::string CheckLinkedTarget(const std::string& FileName) {
    std::error_code Ec;
    if (!std::filesystem::is_symlink(FileName, Ec)) return "Ok";
    std::filesystem::path Target = FileName;
    for (int Hop = 0; std::filesystem::is_symlink(Target, Ec); ++Hop) {
        const std::filesystem::path Next = std::filesystem::read_symlink(Target, Ec);
        if (Ec || Hop >= 40) return "Settings file \"" + FileName + "\" is a link that cannot be followed";
        Target = Next.is_absolute() ? Next : Target.parent_path() / Next;
    }
    const std::string Shown = "Settings file \"" + FileName + "\" links to \"" + Target.string() + "\", ";
    struct stat St {};
    if (::stat(Target.c_str(), &St) != 0) {
        // A link to a file yet to be made: only into the user's own folder.
        struct stat Dir {};
        if (::stat(Target.parent_path().c_str(), &Dir) != 0 || Dir.st_uid != ::geteuid())
            return Shown + "in a folder of another user";
        return "Ok";
    }
    if (!S_ISREG(St.st_mode)) return Shown + "which is not a regular file";
    if (St.st_uid != ::geteuid()) return Shown + "which belongs to another user";
    std::string Text;
    if (ReadSettingsText(Target.string(), Text) != "Ok" || !ParsesAsSettings(Text))
        return Shown + "which is not a settings file";
    return "Ok";
}

} // namespace

void TMemIni::UpdateFile() {
    TTrace T(4, "TMemIni.UpdateFile", FFileName);
    std::ostringstream Out;
    for (size_t S = 0; S < FSections.size(); ++S) {
        if (S > 0) Out << '[' << FSections[S].Name << "]\n";
        for (const auto& L : FSections[S].Lines) {
            if (L.Key.empty())
                Out << L.Raw << '\n';
            else
                Out << L.Key << '=' << L.Value << '\n';
        }
    }
    const std::string Text = Out.str();
    TFileLockGuard Lock;
    if (const std::string Why = CheckLinkedTarget(FFileName); Why != "Ok") throw std::runtime_error(Why);
    // The user's configuration folder may not exist yet.
    if (const std::string Dir = ExtractFileDir(FFileName); !Dir.empty()) {
        std::error_code Ec;
        std::filesystem::create_directories(Dir, Ec);
    }
    // Through a temporary file like every other file the program replaces.
    const std::string R =
        WriteFileAtomically(FFileName, "Cannot write file ", [&](std::ostream& F) { F << Text; });
    if (R != "Ok") throw std::runtime_error(R);
    NeedUpdate = false;
}

std::string TMemIni::TryUpdateFile() noexcept {
    try {
        UpdateFile();
        return "Ok";
    } catch (const std::exception& E) {
        return E.what();
    } catch (...) {
        return "Cannot write file " + FFileName;
    }
}

std::string UpdateSettingsFile(const std::function<void(TMemIni&)>& Change) noexcept {
    try {
        TMemIni Ini(GetIniFilePath());
        if (Ini.LoadError() != "Ok") return Ini.LoadError();
        Change(Ini);
        return Ini.TryUpdateFile();
    } catch (const std::exception& E) {
        return E.what();
    } catch (...) {
        return "Settings file cannot be written";
    }
}

std::string UserIniFilePath() {
    std::string Base;
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory convention says.
    if (const char* X = std::getenv("XDG_CONFIG_HOME"); X && *X == '/')
        Base = X;
    else if (const char* H = std::getenv("HOME"); H && *H)
        Base = std::string(H) + "/.config";
    else
        return "";
    return Base + "/kelvo/kelvo.ini";
}

std::string GetIniFilePath() {
    // A settings file beside the executable wins (a copy that travels with its folder); an installed
    // copy, whose folder holds none and may not be written, uses the user's configuration folder.
    const std::string Beside = ChangeFileExt(ExecutablePath(), ".ini");
    std::error_code Ec;
    if (std::filesystem::exists(Beside, Ec)) return Beside;
    const std::string User = UserIniFilePath();
    return User.empty() ? Beside : User;
}

std::string OpenIniFile() {
    if (IniFile) return "Ini-file already opened";
    try {
        auto Ini = std::make_unique<TMemIni>(GetIniFilePath());
        if (Ini->LoadError() != "Ok") return Ini->LoadError();
        IniFile = std::move(Ini);
    } catch (const std::bad_alloc&) {
        return "Settings file \"" + GetIniFilePath() + "\" does not fit in memory";
    }
    return "Ok";
}

std::string CloseIniFile() {
    if (!IniFile) return "Ini-file is not opened";
    // Settings that cannot be written stay as they were in memory: the failure is answered.
    const std::string R = IniFile->NeedUpdate ? IniFile->TryUpdateFile() : std::string("Ok");
    IniFile.reset();
    return R;
}

} // namespace kelvo
