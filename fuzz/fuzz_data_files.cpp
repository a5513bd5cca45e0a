// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the data files beside the schemes: the training data (comma-separated) and the
// settings file. The first byte picks the reader. Each reader's output is read again and must
// come out the same, so that a misreading shows up as well as a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "core/training/training.h"
#include "support/ini.h"

namespace {

std::string ReadAll(const std::string& Path) {
    std::ifstream F(Path, std::ios::binary);
    std::ostringstream S;
    S << F.rdbuf();
    return S.str();
}

void FuzzCsv(std::string_view Text) {
    using namespace kelvo;
    const auto Rows = ParseCsv(Text);
    for (const auto& Row : Rows) {
        // A record of one empty field is written as an empty line, which reads as no record.
        if (Row.size() == 1 && Row[0].empty()) continue;
        const auto Again = ParseCsv(CsvLine(Row));
        if (Again.size() != 1 || Again[0] != Row) std::abort();
    }
    // The training table keeps every field exactly, as a number or as its text.
    TTableCells Cells;
    for (const auto& Row : Rows)
        Cells.SetWidth(std::max(Cells.Width(), Row.size()));
    for (size_t R = 0; R < Rows.size(); ++R) {
        Cells.AddRow();
        for (size_t C = 0; C < Rows[R].size(); ++C)
            Cells.SetText(R, C, Rows[R][C]);
    }
    for (size_t R = 0; R < Rows.size(); ++R)
        for (size_t C = 0; C < Cells.Width(); ++C)
            if (Cells.Text(R, C) != (C < Rows[R].size() ? Rows[R][C] : "")) std::abort();
}

// Through a real file, as the program reads it; the write-back must read as what was written.
void FuzzSettings(std::string_view Text) {
    using namespace kelvo;
    static const struct TFile {
        std::string Path = (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                           "/kelvo-fuzz-" + std::to_string(getpid()) + ".ini";
        ~TFile() { unlink(Path.c_str()); }
    } File;
    const std::string& Path = File.Path;
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
    std::string First;
    {
        TMemIni Ini(Path);
        Ini.ReadInteger("Logging", "LogLevel", 1);
        Ini.ReadString("Logging", "LogFilePath", "");
        Ini.ReadBool("Interface", "Flag", false);
        Ini.SectionExists("Interface");
        if (Ini.LoadError() != "Ok") return;
        Ini.WriteString("Interface", "AutoloadFile", "a.kvo");
        Ini.UpdateFile();
        First = ReadAll(Path);
    }
    // A second byte-order mark at the start is only text after the first one is gone.
    if (First.compare(0, 3, "\xEF\xBB\xBF") == 0) return;
    TMemIni Again(Path);
    if (Again.ReadString("Interface", "AutoloadFile", "") != "a.kvo") std::abort();
    Again.UpdateFile();
    if (ReadAll(Path) != First) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const std::string_view Text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    if (Data[0] & 1)
        FuzzCsv(Text);
    else
        FuzzSettings(Text);
    return 0;
}
