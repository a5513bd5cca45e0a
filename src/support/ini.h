// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: an INI text held in memory, with case-insensitive section and key names
// and values kept exactly as written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class TMemIni {
  public:
    // Reads the whole file; a missing or unreadable file reads as empty and nothing is created.
    // A folder, a device, a FIFO or an oversized file reads as empty and sets LoadError.
    explicit TMemIni(const std::string& AFileName, int32_t AOptions = 0);
    ~TMemIni();
    TMemIni(const TMemIni&) = delete;
    TMemIni& operator=(const TMemIni&) = delete;

    const std::string& FileName() const { return FFileName; }
    // "Ok", or why the file was not read.
    const std::string& LoadError() const { return FLoadError; }

    // Set once a value has been written, so that closing writes the file back.
    bool NeedUpdate = false;

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    // A value that is not a decimal 32-bit integer gives Default.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default);
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    bool SectionExists(const std::string& Section) const;
    bool ValueExists(const std::string& Section, const std::string& Ident) const;
    // Writes the in-memory contents to the file under the log's file lock; throws on a write failure.
    // A settings file that is a symbolic link is written only through to the user's own regular
    // file that reads as settings; anything else is refused (thrown) and left as it is.
    void UpdateFile();
    // UpdateFile that answers "Ok" or why the file was not written, and never throws.
    std::string TryUpdateFile() noexcept;

  private:
    struct TLine {
        std::string Key; // empty for a line that is not key=value (kept for the write-back)
        std::string Value;
        std::string Raw;
    };
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
    };
    std::string FFileName;
    std::string FLoadError = "Ok";
    std::vector<TSection> FSections; // index 0: lines before the first section header
    const TLine* Find(const std::string& Section, const std::string& Ident) const;
};

// The one open settings file.
extern std::unique_ptr<TMemIni> IniFile;

// The executable's path with ".ini" as its extension when that file exists; otherwise the user's
// settings file, UserIniFilePath(), when there is a home folder to put it in.
std::string GetIniFilePath();
// $XDG_CONFIG_HOME/kelvo/kelvo.ini, else ~/.config/kelvo/kelvo.ini; empty without either variable.
std::string UserIniFilePath();
// "Ok", "Ini-file already opened", or why the file cannot serve as settings (then none is open).
std::string OpenIniFile();
// "Ok", or "Ini-file is not opened"; writes the file back first when a value was written, and
// answers why when that fails (the settings are released all the same).
std::string CloseIniFile();
// Reads the settings file afresh, lets Change set values and writes it back: "Ok" or why it was
// not written (the file is then unchanged). Never throws.
std::string UpdateSettingsFile(const std::function<void(TMemIni&)>& Change) noexcept;

} // namespace kelvo
