// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/simulation/test_vectors.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include <sys/stat.h>

#include "core/elements/subscheme.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "support/text_lines.h"
#include "support/translate.h"
#include "support/visible_text.h"

namespace kelvo {

namespace {

// Each kind tells its own part in a table (TItem::VectorRole).
TVectorRole RoleOf(const TItem* Item) {
    return Item ? Item->VectorRole() : vrNone;
}

std::string Lower(std::string S) {
    for (char& C : S)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    return S;
}

bool DontCare(const std::string& Cell) {
    return Cell.empty() || Cell == "x" || Cell == "X";
}

// 0..15 written in decimal or as one hexadecimal digit.
bool ParseDigit(const std::string& S, int32_t& V) {
    if (S.size() == 1) {
        const char C = S[0];
        if (C >= '0' && C <= '9') return V = C - '0', true;
        if (C >= 'a' && C <= 'f') return V = C - 'a' + 10, true;
        if (C >= 'A' && C <= 'F') return V = C - 'A' + 10, true;
        return false;
    }
    return TryStrToInt(S, V) && V >= 0 && V <= 15;
}

std::vector<std::string> SplitLine(const std::string& Line, char Separator) {
    std::vector<std::string> Cells;
    std::string Cell;
    bool Quoted = false;
    for (size_t I = 0; I < Line.size(); ++I) {
        const char C = Line[I];
        if (Quoted) {
            if (C == '"' && I + 1 < Line.size() && Line[I + 1] == '"') {
                Cell += '"';
                ++I;
            } else if (C == '"') {
                Quoted = false;
            } else {
                Cell += C;
            }
        } else if (C == '"') {
            Quoted = true;
        } else if (C == Separator) {
            Cells.push_back(TrimVectorCell(Cell));
            Cell.clear();
        } else {
            Cell += C;
        }
    }
    Cells.push_back(TrimVectorCell(Cell));
    return Cells;
}

std::string LineRef(int32_t Line) {
    return Translate("TestVectors", "строка ") + IntToStr(Line);
}

// Every output value of the scheme and the state a pass changes inside elements (a generator's
// time, a counter's count and clock), to see whether a pass changed anything. With the generator's
// time included a scheme with a running generator never settles: such rows need a passes column.
void Snapshot(std::vector<double>& Values, const TSettleWatch& Watch) {
    Values.clear();
    for (const auto& E : Scheme) {
        if (!E) continue;
        for (const TOutput& O : E->Outputs)
            Values.push_back(O.Value);
    }
    for (const TItem* E : Watch.Stateful)
        E->AppendPassState(Values);
}

bool SameValues(const std::vector<double>& A, const std::vector<double>& B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (!(A[I] == B[I] || (std::isnan(A[I]) && std::isnan(B[I])))) return false;
    return true;
}

void SetInput(TItem& Item, const std::string& Cell) {
    TVectorInput S = Item.VectorInputSettings();
    if (Item.VectorRole() == vrLevelInput) {
        double V = 0;
        TryStrToFloat(Cell, V);
        if (V == 0) {
            S.Position = 0;
        } else {
            S.Position = 1;
            S.Value = V;
        }
    } else {
        int32_t D = 0;
        ParseDigit(Cell, D);
        S.Value = D;
    }
    Item.SetVectorInput(S);
}

TVectorCheck Compare(const TItem& Item, const TVectorColumn& Column, const std::string& Expected,
                     double Tolerance) {
    TVectorCheck C;
    C.Column = Column.Name;
    C.Expected = Expected;
    const double In = Item.VectorOutput();
    switch (RoleOf(&Item)) {
    case vrLogicOutput:
        C.Actual = In == 1 ? "1" : "0";
        C.Ok = C.Actual == Expected;
        break;
    case vrRealOutput: {
        double E = 0;
        TryStrToFloat(Expected, E);
        C.Actual = FloatToStr(In);
        C.Ok = std::fabs(In - E) <= Tolerance || (std::isnan(In) && std::isnan(E));
        break;
    }
    case vrDigitOutput: {
        int32_t E = 0;
        ParseDigit(Expected, E);
        const auto A = static_cast<int32_t>(In);
        C.Actual = HexDigit(A);
        C.Ok = A == E;
        break;
    }
    case vrCountOutput: {
        int32_t E = 0;
        TryStrToInt(Expected, E);
        const auto A = static_cast<int32_t>(In);
        C.Actual = IntToStr(A);
        C.Ok = A == E;
        break;
    }
    default:
        C.Ok = false;
    }
    return C;
}

// The input elements' settings a run changes, to put them back afterwards.
struct TSavedInput {
    int32_t Item;
    TVectorInput Settings;
};

} // namespace

std::string TrimVectorCell(const std::string& S) {
    size_t B = 0, E = S.size();
    while (B < E && (S[B] == ' ' || S[B] == '\t' || S[B] == '\r'))
        ++B;
    while (E > B && (S[E - 1] == ' ' || S[E - 1] == '\t' || S[E - 1] == '\r'))
        --E;
    return S.substr(B, E - B);
}

bool TVectorRowResult::Passed() const {
    if (!Settled) return false;
    for (const TVectorCheck& C : Checks)
        if (!C.Ok) return false;
    return true;
}

std::string ParseVectorTable(const std::string& Text, TVectorTable& Table) {
    Table = TVectorTable();
    int32_t LineNo = 0;
    char Separator = ',';
    bool HaveHeader = false;
    size_t Cells = 0;
    std::unordered_set<std::string> Names;
    size_t Pos = 0;
    std::string Line;
    while (NextTextLine(Text, Pos, Line)) {
        ++LineNo;
        if (LineNo == 1 && Line.compare(0, 3, "\xEF\xBB\xBF") == 0) Line.erase(0, 3);
        const std::string T = TrimVectorCell(Line);
        if (T.empty() || T[0] == '#') continue;
        if (!HaveHeader && T.find(',') == std::string::npos && T.find(';') != std::string::npos)
            Separator = ';';
        std::vector<std::string> Row = SplitLine(T, Separator);
        Cells += Row.size();
        if (Cells > MaxVectorCells)
            return Translate("TestVectors", "Таблица слишком велика: больше ") +
                   IntToStr(static_cast<int64_t>(MaxVectorCells)) + Translate("TestVectors", " ячеек");
        if (!HaveHeader) {
            for (size_t Col = 0; Col < Row.size(); ++Col) {
                const std::string& Name = Row[Col];
                if (Name.empty()) return Translate("TestVectors", "Пустое имя столбца в заголовке таблицы");
                if (!Names.insert(Name).second)
                    return Translate("TestVectors", "Столбец «") + VisibleText(Name) +
                           Translate("TestVectors", "» указан в заголовке дважды");
                TVectorColumn C;
                C.Name = Name;
                C.Kind = Lower(Name) == "passes" ? vcPasses : vcInput;
                Table.Columns.push_back(C);
            }
            HaveHeader = true;
            continue;
        }
        if (Row.size() != Table.Columns.size())
            return WithArgs(Translate("TestVectors", "В строке %1 %2 знач., а в заголовке %3 столбц."),
                            {IntToStr(LineNo), IntToStr(static_cast<int64_t>(Row.size())),
                             IntToStr(static_cast<int64_t>(Table.Columns.size()))});
        Table.Rows.push_back(std::move(Row));
        Table.RowLines.push_back(LineNo);
    }
    if (!HaveHeader) return Translate("TestVectors", "Таблица пуста: нет строки заголовка");
    return "Ok";
}

std::string ReadVectorFile(const std::string& FileName, TVectorTable& Table) {
    Table = TVectorTable();
    const std::string Shown = VisibleText(FileName);
    struct stat St {};
    if (::stat(FileName.c_str(), &St) != 0)
        return Translate("TestVectors", "Не удалось открыть файл ") + Shown;
    // A folder, /dev/zero or a FIFO is no table: reading one would never end or would wait.
    if (S_ISDIR(St.st_mode))
        return Translate("TestVectors", "Не удалось прочитать файл ") + Shown +
               Translate("TestVectors", ": это папка");
    if (!S_ISREG(St.st_mode))
        return Translate("TestVectors", "Не удалось прочитать файл ") + Shown +
               Translate("TestVectors", ": это не обычный файл");
    const std::string TooLarge = Translate("TestVectors", "Файл ") + Shown +
                                 Translate("TestVectors", " слишком велик для таблицы проверки (больше ") +
                                 IntToStr(static_cast<int64_t>(MaxVectorFileBytes >> 20)) +
                                 Translate("TestVectors", " МБ)");
    if (static_cast<uintmax_t>(St.st_size) > MaxVectorFileBytes) return TooLarge;
    std::ifstream F(FileName, std::ios::binary);
    if (!F) return Translate("TestVectors", "Не удалось открыть файл ") + Shown;
    // One byte more than allowed tells a file that grew since it was measured.
    std::string Text(static_cast<size_t>(MaxVectorFileBytes) + 1, '\0');
    F.read(Text.data(), static_cast<std::streamsize>(Text.size()));
    if (F.bad()) return Translate("TestVectors", "Не удалось прочитать файл ") + Shown;
    Text.resize(static_cast<size_t>(F.gcount()));
    if (Text.size() > MaxVectorFileBytes) return TooLarge;
    return ParseVectorTable(Text, Table);
}

std::string BindVectorTable(TVectorTable& Table) {
    bool HaveOutput = false;
    for (TVectorColumn& C : Table.Columns) {
        if (C.Kind == vcPasses) continue;
        int32_t Found = -1, Other = -1;
        for (size_t I = 0; I < Scheme.size(); ++I) {
            const TItem* E = Scheme[I].get();
            if (!E || !NamedByPath(*E, C.Name)) continue;
            if (RoleOf(E) == vrNone) {
                Other = static_cast<int32_t>(I);
                continue;
            }
            if (Found >= 0)
                return Translate("TestVectors", "В схеме несколько входов или выходов с именем «") +
                       VisibleText(C.Name) + "»";
            Found = static_cast<int32_t>(I);
        }
        if (Found < 0) {
            if (Other >= 0)
                return Translate("TestVectors", "Элемент «") + VisibleText(C.Name) + "» (" +
                       Scheme[static_cast<size_t>(Other)]->ItemType() +
                       Translate("TestVectors", ") не может быть входом или выходом таблицы");
            return Translate("TestVectors", "В схеме нет входа или выхода с именем «") + VisibleText(C.Name) +
                   "»";
        }
        C.Item = Found;
        const TVectorRole K = RoleOf(Scheme[static_cast<size_t>(Found)].get());
        C.Kind = K == vrLevelInput || K == vrDigitInput ? vcInput : vcOutput;
        HaveOutput = HaveOutput || C.Kind == vcOutput;
    }
    if (!HaveOutput) return Translate("TestVectors", "В таблице нет ни одного выхода");
    for (size_t R = 0; R < Table.Rows.size(); ++R) {
        for (size_t Col = 0; Col < Table.Columns.size(); ++Col) {
            const TVectorColumn& C = Table.Columns[Col];
            const std::string& Cell = Table.Rows[R][Col];
            const std::string Where = LineRef(Table.RowLines[R]) + Translate("TestVectors", ", столбец «") +
                                      VisibleText(C.Name) + "»: ";
            const std::string Shown = VisibleText(Cell);
            if (C.Kind == vcPasses) {
                int32_t P = 0;
                if (!Cell.empty() && (!TryStrToInt(Cell, P) || P < 0))
                    return Where +
                           Translate("TestVectors",
                                     "число проходов должно быть целым и не меньше 0, а не «") +
                           Shown + "»";
                if (P > MaxVectorPasses)
                    return Where + Translate("TestVectors", "число проходов больше ") +
                           IntToStr(MaxVectorPasses) + " («" + Shown + "»)";
                continue;
            }
            if (DontCare(Cell)) continue;
            double D = 0;
            int32_t I = 0;
            switch (RoleOf(Scheme[static_cast<size_t>(C.Item)].get())) {
            case vrLevelInput:
            case vrRealOutput:
                if (!TryStrToFloat(Cell, D))
                    return Where + Translate("TestVectors", "ожидается число, а не «") + Shown + "»";
                break;
            case vrDigitInput:
            case vrDigitOutput:
                if (!ParseDigit(Cell, I))
                    return Where + Translate("TestVectors", "ожидается число от 0 до 15 (или 0..F), а не «") +
                           Shown + "»";
                break;
            case vrLogicOutput:
                if (Cell != "0" && Cell != "1")
                    return Where + Translate("TestVectors", "ожидается 0, 1 или x, а не «") + Shown + "»";
                break;
            case vrCountOutput:
                if (!TryStrToInt(Cell, I) || I < 0)
                    return Where + Translate("TestVectors", "ожидается целое число, а не «") + Shown + "»";
                break;
            case vrNone:
                break;
            }
        }
    }
    return "Ok";
}

TVectorReport RunVectorTable(const TVectorTable& Table, const TVectorOptions& Options) {
    TVectorReport Report;
    std::vector<TSavedInput> Saved;
    for (const TVectorColumn& C : Table.Columns) {
        if (C.Kind != vcInput) continue;
        if (TItem* E = ItemAt(C.Item)) Saved.push_back({C.Item, E->VectorInputSettings()});
    }

    StartProcess();
    const TSettleWatch Watch = WatchSettling();
    for (size_t R = 0; R < Table.Rows.size() && Report.Error.empty(); ++R) {
        if (Options.Progress && !Options.Progress(R, Table.Rows.size())) {
            Report.Error = Translate("TestVectors", "Проверка прервана");
            break;
        }
        const std::vector<std::string>& Row = Table.Rows[R];
        TVectorRowResult Result;
        Result.Line = Table.RowLines[R];
        int32_t Fixed = -1;
        for (size_t Col = 0; Col < Table.Columns.size(); ++Col) {
            const TVectorColumn& C = Table.Columns[Col];
            if (C.Kind == vcPasses && !Row[Col].empty()) TryStrToInt(Row[Col], Fixed);
            if (C.Kind == vcInput && !DontCare(Row[Col]))
                if (TItem* E = ItemAt(C.Item)) SetInput(*E, Row[Col]);
        }
        const int32_t Limit = Fixed >= 0 ? Fixed : Options.PassLimit;
        const TRowPasses P = RunRowPasses(
            Limit, Fixed < 0, [&] { return !Options.Progress || Options.Progress(R, Table.Rows.size()); },
            Watch);
        Result.Passes = P.Passes;
        Result.Settled = P.Settled;
        if (P.Stopped) Report.Error = Translate("TestVectors", "Проверка прервана");
        if (P.Failed) {
            Report.Error = Translate("TestVectors", "Ошибка моделирования: ") + LineRef(Result.Line) +
                           Translate("TestVectors", ", проход ") + IntToStr(P.Passes + 1);
            Report.ErrorLine = Result.Line;
            Report.ErrorPass = P.Passes + 1;
        }
        if (!Report.Error.empty()) break;
        for (size_t Col = 0; Col < Table.Columns.size(); ++Col) {
            const TVectorColumn& C = Table.Columns[Col];
            if (C.Kind != vcOutput || DontCare(Row[Col])) continue;
            if (const TItem* E = ItemAt(C.Item))
                Result.Checks.push_back(Compare(*E, C, Row[Col], Options.Tolerance));
        }
        if (!Result.Passed()) ++Report.Failed;
        Report.Rows.push_back(std::move(Result));
    }

    for (const TSavedInput& S : Saved) {
        if (TItem* E = ItemAt(S.Item)) E->SetVectorInput(S.Settings);
    }
    return Report;
}

TVectorElementKind VectorElementKind(const TItem* Item) {
    switch (RoleOf(Item)) {
    case vrLevelInput:
        return vkOnOff;
    case vrDigitInput:
        return vkDigitInput;
    case vrLogicOutput:
        return vkLamp;
    case vrRealOutput:
        return vkReal;
    case vrDigitOutput:
        return vkDigitOutput;
    case vrCountOutput:
        return vkCount;
    case vrNone:
        break;
    }
    return vkNone;
}

bool IsVectorInputKind(TVectorElementKind K) {
    return K == vkOnOff || K == vkDigitInput;
}

void SetVectorInput(TItem& Item, const std::string& Cell) {
    SetInput(Item, Cell);
}

int32_t VectorIndicatorDigit(const TItem& Item) {
    return static_cast<int32_t>(Item.VectorOutput());
}

TSettleWatch WatchSettling() {
    TSettleWatch W;
    std::vector<double> State;
    for (const auto& E : Scheme) {
        if (!E) continue;
        State.clear();
        E->AppendPassState(State);
        if (!State.empty()) W.Stateful.push_back(E.get());
    }
    return W;
}

TRowPasses RunRowPasses(int32_t Limit, bool WaitSettled, const std::function<bool()>& KeepGoing,
                        const TSettleWatch& Watch) {
    TRowPasses Result;
    Result.Settled = !WaitSettled;
    // Kept between calls: a table runs many rows.
    thread_local std::vector<double> Before, After;
    if (WaitSettled) Snapshot(Before, Watch);
    for (int32_t P = 1; P <= Limit; ++P) {
        if (P % 4096 == 0 && KeepGoing && !KeepGoing()) {
            Result.Stopped = true;
            break;
        }
        ClearProcessedFlags();
        if (ProcessItems() == psError) {
            Result.Failed = true;
            break;
        }
        Result.Passes = P;
        if (!WaitSettled) continue;
        Snapshot(After, Watch);
        if (SameValues(Before, After)) {
            Result.Settled = true;
            break;
        }
        std::swap(Before, After);
    }
    return Result;
}

std::string DescribeFailedRow(const TVectorRowResult& Row) {
    std::string S = Translate("TestVectors", "Строка ") + IntToStr(Row.Line) + ":";
    if (!Row.Settled)
        S += Translate("TestVectors", " выходы не установились за ") + IntToStr(Row.Passes) +
             Translate("TestVectors", " проходов;");
    bool First = true;
    for (const TVectorCheck& C : Row.Checks) {
        if (C.Ok) continue;
        S += std::string(First ? " " : "; ") + C.Column + Translate("TestVectors", ": ожидалось ") +
             C.Expected + Translate("TestVectors", ", получено ") + C.Actual;
        First = false;
    }
    if (!S.empty() && S.back() == ';') S.pop_back();
    return S;
}

std::string VectorSummary(const TVectorReport& Report) {
    const int64_t Total = static_cast<int64_t>(Report.Rows.size());
    return Translate("TestVectors", "Строк проверено: ") + IntToStr(Total) +
           Translate("TestVectors", ", верно: ") + IntToStr(Total - Report.Failed) +
           Translate("TestVectors", ", с ошибками: ") + IntToStr(Report.Failed);
}

} // namespace kelvo
