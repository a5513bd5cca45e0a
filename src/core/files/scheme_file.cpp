// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/scheme_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/elements/item_factory.h"
#include "core/model/scheme.h"
#include "core/model/subschemes.h"
#include "core/model/task.h"
#include "core/records/file_write.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "support/translate.h"
#include "support/visible_text.h"

namespace kelvo {

namespace fs = std::filesystem;

namespace {

// No element writes records anywhere near this long; longer lines are refused before they
// reach the record parsers, which are not made for megabytes of text.
constexpr size_t MaxRecordLength = 1 << 20;
// A parser's answer is its routine's name and reason followed by the rest of the record: about
// 200 characters of the record are quoted.
constexpr size_t MaxQuotedAnswer = 260;

// Reads one line without its line end (LF, CR LF or a lone CR). Answers false at the end of the stream
// when nothing was read. A line longer than MaxRecordLength is consumed but cut, and TooLong set.
bool ReadLine(std::istream& F, std::string& Line, bool& TooLong) {
    Line.clear();
    TooLong = false;
    std::streambuf* B = F.rdbuf();
    if (!B || !F.good()) return false;
    bool Any = false;
    for (;;) {
        int C = B->sbumpc();
        if (C == std::char_traits<char>::eof()) {
            F.setstate(std::ios::eofbit);
            break;
        }
        Any = true;
        if (C == '\n') break;
        if (C == '\r') {
            if (B->sgetc() == '\n') B->sbumpc();
            break;
        }
        if (Line.size() < MaxRecordLength)
            Line.push_back(static_cast<char>(C));
        else
            TooLong = true;
    }
    return Any;
}

// The same over the rest of a stream, a block at a time: the line ends are found with memchr
// and each line is copied once, instead of one character at a time through the stream. It takes
// every byte after the lines it answered from the stream, so it serves a reader to the end.
class TLineReader {
  public:
    explicit TLineReader(std::istream& In) : F(In), B(In.good() ? In.rdbuf() : nullptr) {}

    bool Next(std::string& Line, bool& TooLong) {
        Line.clear();
        TooLong = false;
        bool Any = false;
        for (;;) {
            if (At == End && !Fill()) {
                F.setstate(std::ios::eofbit);
                return Any;
            }
            if (SkipLF) { // the LF of a CR LF whose CR ended the last block
                SkipLF = false;
                if (Block[At] == '\n') ++At;
                continue;
            }
            Any = true;
            // The next LF and the next CR each stay known until the reading passes them, so a
            // file with one kind of line end is not searched to the block's end for the other.
            if (NextLF == Unknown || NextLF < At) NextLF = Find('\n');
            if (NextCR == Unknown || NextCR < At) NextCR = Find('\r');
            const size_t Stop = std::min(NextLF, NextCR);
            Append(Line, Block.data() + At, Stop - At, TooLong);
            if (Stop == End) { // the line goes on in the next block
                At = End;
                continue;
            }
            At = Stop + 1;
            if (Stop == NextCR) {
                if (At < End) {
                    if (Block[At] == '\n') ++At;
                } else {
                    SkipLF = true;
                }
            }
            return true;
        }
    }

  private:
    static void Append(std::string& Line, const char* Text, size_t N, bool& TooLong) {
        const size_t Room = MaxRecordLength - std::min(Line.size(), MaxRecordLength);
        if (N > Room) TooLong = true;
        Line.append(Text, std::min(N, Room));
    }
    size_t Find(char C) const {
        const char* Start = Block.data() + At;
        const void* P = std::memchr(Start, C, End - At);
        return P ? static_cast<size_t>(static_cast<const char*>(P) - Block.data()) : End;
    }
    bool Fill() {
        if (!B) return false;
        if (Block.empty()) Block.resize(1 << 18);
        const std::streamsize Got = B->sgetn(Block.data(), static_cast<std::streamsize>(Block.size()));
        At = 0;
        End = Got > 0 ? static_cast<size_t>(Got) : 0;
        NextLF = NextCR = Unknown;
        return End > 0;
    }
    std::istream& F;
    std::streambuf* B;
    std::vector<char> Block;
    size_t At = 0, End = 0;
    static constexpr size_t Unknown = static_cast<size_t>(-1);
    size_t NextLF = Unknown, NextCR = Unknown; // below At: passed since found
    bool SkipLF = false;
};

std::string TooLongText(size_t LineNo) {
    return "Line " + std::to_string(LineNo) + " is longer than " + std::to_string(MaxRecordLength) +
           " characters";
}

// A reference is acceptable when it names nothing (negative) or an existing element (and pin).
template <class TPin> bool PinLinkOk(int32_t Item, int32_t Pin, std::vector<TPin> TItem::*Pins) {
    if (Item < 0) return true;
    TItem* Far = ItemAt(Item);
    return Far && Pin >= 0 && static_cast<size_t>(Pin) < ((*Far).*Pins).size();
}

std::string CheckParentCycles(bool Cut);

// Cuts every reference that names a missing element or pin, and parent loops; used on the part of a scheme
// that stays after a load stopped half-way, whose links may point at records never read.
void CutDanglingLinks() {
    StructureChanged();
    for (auto& Item : Scheme) {
        if (Item->ParentItem >= 0 && !ItemAt(Item->ParentItem)) Item->ParentItem = -1;
        for (TInput& In : Item->Inputs)
            if (!PinLinkOk(In.FromItem, In.FromOutput, &TItem::Outputs)) In.FromItem = In.FromOutput = -1;
        for (TOutput& Out : Item->Outputs)
            if (!PinLinkOk(Out.ToItem, Out.ToInput, &TItem::Inputs)) Out.ToItem = Out.ToInput = -1;
    }
    CheckParentCycles(true);
}

// A record parser that throws (it should not) must not take the program down.
std::string ParseRecord(TItem& Item, std::string& S, const std::string& Keyword) {
    try {
        // The answer quotes the rest of the record, which may be long or binary.
        std::string R = Item.GetFromString(S);
        return R == "Ok" ? R : VisibleText(R, MaxQuotedAnswer);
    } catch (const std::exception& E) {
        return Item.ItemType() + ".GetFromString: " + E.what() + " in " + VisibleText(Keyword);
    }
}

// The task record of a version 2.0 file: no element, read once every element is there.
struct TTaskLine {
    bool Seen = false;
    std::string Rest;
};

std::string KeepTaskLine(TTaskLine& Task, std::string& S, size_t LineNo) {
    if (Task.Seen) {
        DeleteScheme();
        return "Second task record in line " + std::to_string(LineNo);
    }
    Task.Seen = true;
    Task.Rest = std::move(S);
    return "Ok";
}

// Appends the element of Keyword parsed from S, or keeps the task record where a file may have
// one (Task); shared by both format versions. Answers "Ok" or the error (the scheme already emptied).
std::string AddRecord(const std::string& Keyword, std::string& S, std::vector<int32_t>& Nets,
                      const TLoadProgress& Progress, TTaskLine* Task = nullptr, size_t LineNo = 0) {
    if (Task && Keyword == TaskKeyword) return KeepTaskLine(*Task, S, LineNo);
    std::unique_ptr<TItem> Item = CreateItem(Keyword);
    if (!Item) {
        DeleteScheme();
        return "Unknown item type " + VisibleText(Keyword);
    }
    Scheme.push_back(std::move(Item));
    StructureChanged();
    TItem& Added = *Scheme.back();
    std::string R = ParseRecord(Added, S, Keyword);
    if (R != "Ok") {
        DeleteScheme();
        return R;
    }
    if (Keyword == "NeuralNet") Nets.push_back(static_cast<int32_t>(Scheme.size() - 1));
    if (Scheme.size() % LoadProgressStep == 0 && Progress)
        Progress(Translate("SchemeFile", "Загружено элементов: ") + IntToStr(Scheme.size()));
    return "Ok";
}

// The end of a complete load: refuse broken references, then let the nets rebuild themselves.
std::string FinishLoad(const std::vector<int32_t>& Nets, const TTaskLine* Task = nullptr) {
    std::string R = CheckSchemeLinks();
    if (R == "Ok" && Task && Task->Seen) R = ParseTaskRecord(Task->Rest);
    if (R == "Ok") R = CheckSubschemes();
    if (R != "Ok") {
        DeleteScheme();
        return R;
    }
    for (int32_t N : Nets)
        BuildNeuronsLayers(N);
    return "Ok";
}

// Runs a loader, turning any failure that escapes it (memory exhausted...) into an answer.
template <class F> std::string Guarded(F Loader) {
    try {
        return Loader();
    } catch (const std::exception& E) {
        DeleteScheme();
        return std::string("Scheme load failed: ") + E.what();
    }
}

} // namespace

const std::vector<std::string>& KeywordsV1() {
    static const std::vector<std::string> List{"Not",      "And",       "Or",         "Neuron", "Generator",
                                               "Counter",  "Lamp",      "Indicator7", "OnOff",  "Switch",
                                               "Keyboard", "Connector", "Node",       "ALU",    "Text"};
    return List;
}

void BuildNeuronsLayers(int32_t Index) {
    if (TItem* Item = ItemAt(Index)) Item->RebuildFromScheme();
}

namespace {

// A parent chain that comes back to an element would make every walk up the chain endless.
// Each chain is walked once: Seen holds the start of the walk that first reached an element.
// With Cut the closing link of each loop is removed, otherwise the first loop is answered.
std::string CheckParentCycles(bool Cut) {
    const int32_t Count = static_cast<int32_t>(Scheme.size());
    std::vector<int32_t> Seen(static_cast<size_t>(Count), -1);
    for (int32_t I = 0; I < Count; ++I) {
        for (int32_t P = I, Prev = -1; P >= 0 && P < Count; Prev = P, P = Scheme[P]->ParentItem) {
            if (Seen[P] == I) {
                if (!Cut)
                    return "Parent chain of element " + IntToStr(Prev) + " (" + Scheme[Prev]->ItemType() +
                           ") leads back to it";
                Scheme[Prev]->ParentItem = -1;
                break;
            }
            if (Seen[P] >= 0) break; // walked before, from an earlier start: no loop there
            Seen[P] = I;
        }
    }
    return "Ok";
}

} // namespace

std::string CheckSchemeLinks() {
    const int32_t Count = static_cast<int32_t>(Scheme.size());
    for (int32_t I = 0; I < Count; ++I) {
        TItem& Item = *Scheme[I];
        // Made only for a fault: the check runs after every edit.
        const auto Where = [&] { return " of element " + IntToStr(I) + " (" + Item.ItemType() + ")"; };
        if (Item.ParentItem >= Count)
            return "Parent " + IntToStr(Item.ParentItem) + Where() + " does not exist";
        for (size_t K = 0; K < Item.Inputs.size(); ++K) {
            const TInput& In = Item.Inputs[K];
            if (!PinLinkOk(In.FromItem, In.FromOutput, &TItem::Outputs))
                return "Input " + IntToStr(K) + Where() + " names output " + IntToStr(In.FromOutput) +
                       " of element " + IntToStr(In.FromItem) + ", which does not exist";
        }
        for (size_t K = 0; K < Item.Outputs.size(); ++K) {
            const TOutput& Out = Item.Outputs[K];
            if (!PinLinkOk(Out.ToItem, Out.ToInput, &TItem::Inputs))
                return "Output " + IntToStr(K) + Where() + " names input " + IntToStr(Out.ToInput) +
                       " of element " + IntToStr(Out.ToItem) + ", which does not exist";
        }
    }
    return CheckParentCycles(false);
}

std::string LoadScheme_V2(std::istream& F, const TLoadProgress& Progress) {
    return Guarded([&]() -> std::string {
        DeleteScheme();
        std::vector<int32_t> Nets;
        std::string S;
        bool TooLong = false;
        TLineReader Lines(F);
        if (!Lines.Next(S, TooLong)) return "Unexpected end of file";
        // The count is only a hint for the allocation; the records themselves decide.
        int32_t Count = 0;
        if (TryStrToInt(S, Count) && Count > 0) Scheme.reserve(std::min<int32_t>(Count, 1 << 20));
        size_t LineNo = 3;
        std::string Keyword;
        TTaskLine Task;
        while (Lines.Next(S, TooLong)) {
            ++LineNo;
            if (TooLong) {
                DeleteScheme();
                return TooLongText(LineNo);
            }
            size_t P = S.find(' ');
            if (P == std::string::npos) {
                CutDanglingLinks();
                return "\" \" not found in " + VisibleText(S);
            }
            Keyword.assign(S, 0, P);
            RemoveFront(S, P + 1);
            std::string R = AddRecord(Keyword, S, Nets, Progress, &Task, LineNo);
            if (R != "Ok") return R;
        }
        return FinishLoad(Nets, &Task);
    });
}

std::string LoadScheme_V1(std::istream& F, const TLoadProgress& Progress) {
    return Guarded([&]() -> std::string {
        DeleteScheme();
        std::vector<int32_t> Nets;
        std::string S;
        bool TooLong = false;
        size_t LineNo = 2;
        TLineReader Lines(F);
        while (Lines.Next(S, TooLong)) {
            ++LineNo;
            if (TooLong) {
                DeleteScheme();
                return TooLongText(LineNo);
            }
            size_t P = S.find(':');
            if (P == std::string::npos) {
                CutDanglingLinks();
                return "\":\" not found in " + VisibleText(S);
            }
            std::string Keyword = S.substr(0, P);
            size_t B = Keyword.find_first_not_of(' '), E = Keyword.find_last_not_of(' ');
            Keyword = B == std::string::npos ? "" : Keyword.substr(B, E - B + 1);
            bool Known = false;
            for (const std::string& K : KeywordsV1())
                Known = Known || K == Keyword;
            if (!Known) {
                DeleteScheme();
                return "Unknown item type " + VisibleText(Keyword);
            }
            // These lines carry no name: the element parsers get an empty one in front of the
            // fields. A line that does start with a quoted name keeps it.
            RemoveFront(S, P + 1);
            size_t First = S.find_first_not_of(' ');
            RemoveFront(S, First == std::string::npos ? S.size() : First);
            if (!StartsWith(S, "\"")) S = "\"\": " + S;
            std::string R = AddRecord(Keyword, S, Nets, Progress);
            if (R != "Ok") return R;
        }
        return FinishLoad(Nets);
    });
}

std::string LoadSchemeFromStream(std::istream& F, const TLoadProgress& Progress) {
    std::string Line;
    bool TooLong = false;
    ReadLine(F, Line, TooLong); // the product word, not checked
    std::string Version;
    ReadLine(F, Version, TooLong);
    if (TooLong) Version += "...";
    FileVersion = Version;
    if (FileVersion == "2.0") return LoadScheme_V2(F, Progress);
    if (FileVersion == "1.0" || FileVersion == "1.1") return LoadScheme_V1(F, Progress);
    return Translate("SchemeFile", "Неподдерживаемая версия файла ") + VisibleText(FileVersion.Get());
}

namespace {
std::string LoadSchemeFile(const std::string& FileName, const TLoadProgress& Progress);
}

std::string LoadScheme(const std::string& FileName, const TLoadProgress& Progress) {
    std::string R = LoadSchemeFile(FileName, Progress);
    // A save killed while it rewrote a hard-linked file in place leaves the old content beside it.
    if (R != "Ok")
        if (const auto Backups = BackupsOf(FileName); !Backups.empty())
            R += Translate("SchemeFile", ". Прежнее содержимое файла сохранено в ") +
                 VisibleText(Backups.front());
    return R;
}

namespace {
std::string LoadSchemeFile(const std::string& FileName, const TLoadProgress& Progress) {
    const std::string Shown = VisibleText(FileName);
    std::error_code EC;
    const fs::file_status Status = fs::status(fs::path(FileName), EC);
    if (!fs::exists(Status)) return "File " + Shown + " not found";
    // A folder, a device such as /dev/zero or a FIFO is no scheme file: reading one would never
    // end or would wait for a writer.
    if (fs::is_directory(Status)) return "File " + Shown + " is a folder, not a scheme file";
    if (!fs::is_regular_file(Status)) return "File " + Shown + " is not a regular file";
    try {
        std::vector<char> Buffer(1 << 20); // outlives F
        std::ifstream F;
        F.rdbuf()->pubsetbuf(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
        errno = 0;
        F.open(FileName, std::ios::binary);
        if (!F) return "File " + Shown + " cannot be opened: " + ErrnoText(errno);
        std::string R = LoadSchemeFromStream(F, Progress);
        BuildLayers();
        return R;
    } catch (const std::bad_alloc&) {
        DeleteScheme();
        return "Scheme load failed: not enough memory for " + Shown;
    } catch (const std::exception& E) {
        DeleteScheme();
        return std::string("Scheme load failed: ") + E.what();
    }
}
} // namespace

void WriteScheme(std::ostream& F) {
    F << SchemeFileProduct << "\r\n" << SchemeFileVersion << "\r\n" << Scheme.size() << "\r\n";
    for (auto& Item : Scheme)
        Item->Save(F);
    if (const std::string Task = TaskRecord(); !Task.empty()) F << Task << "\r\n";
}

std::string WriteSchemeFile(const std::string& FileName) {
    return WriteFileAtomically(FileName, Translate("SchemeFile", "Не удалось сохранить схему в файл "),
                               WriteScheme);
}

bool SaveScheme(const std::string& FileName) {
    std::error_code EC;
    if (fs::exists(fs::path(FileName), EC) &&
        Dialogs().AskYesNo(Translate("SchemeFile", "Предупреждение"),
                           Translate("SchemeFile", "Файл ") + FileName +
                               Translate("SchemeFile", " уже существует. Перезаписать его?"),
                           mtWarning, btnNo) != mrYes)
        return false;
    const std::string R = WriteSchemeFile(FileName);
    if (R == "Ok") return true;
    ShowError(R);
    return false;
}

} // namespace kelvo
