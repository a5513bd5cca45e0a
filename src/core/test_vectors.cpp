// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_vectors.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "elements/counter.h"
#include "elements/generator.h"
#include "elements/indicator7.h"
#include "elements/keyboard.h"
#include "elements/lamp.h"
#include "elements/on_off.h"
#include "elements/switch.h"
#include "elements/voltmeter.h"
#include "record_text.h"
#include "scheme.h"

namespace kelvo {

namespace {

enum TCellKind { ckOnOff, ckDigitInput, ckLamp, ckReal, ckDigitOutput, ckCount, ckNone };

TCellKind KindOf(const TItem* Item) {
    if (dynamic_cast<const TOnOff*>(Item)) return ckOnOff;
    if (dynamic_cast<const TSwitch*>(Item) || dynamic_cast<const TKeyb*>(Item)) return ckDigitInput;
    if (dynamic_cast<const TLamp*>(Item)) return ckLamp;
    if (dynamic_cast<const TVoltmeter*>(Item)) return ckReal;
    if (dynamic_cast<const TIndicator7*>(Item)) return ckDigitOutput;
    if (dynamic_cast<const TCounter*>(Item)) return ckCount;
    return ckNone;
}

std::string Trim(const std::string& S) {
    size_t B = 0, E = S.size();
    while (B < E && (S[B] == ' ' || S[B] == '\t' || S[B] == '\r'))
        ++B;
    while (E > B && (S[E - 1] == ' ' || S[E - 1] == '\t' || S[E - 1] == '\r'))
        --E;
    return S.substr(B, E - B);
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
            Cells.push_back(Trim(Cell));
            Cell.clear();
        } else {
            Cell += C;
        }
    }
    Cells.push_back(Trim(Cell));
    return Cells;
}

std::string LineRef(int32_t Line) {
    return "строка " + IntToStr(Line);
}

// Every output value of the scheme and the state a pass changes inside elements (a generator's
// time, a counter's count and clock), to see whether a pass changed anything. With the generator's
// time included a scheme with a running generator never settles: such rows need a passes column.
void Snapshot(std::vector<double>& Values) {
    Values.clear();
    for (const auto& E : Scheme) {
        if (!E) continue;
        for (const TOutput& O : E->Outputs)
            Values.push_back(O.Value);
        if (auto* G = dynamic_cast<const TGenerator*>(E.get())) Values.push_back(G->T);
        if (auto* C = dynamic_cast<const TCounter*>(E.get())) {
            Values.push_back(C->Value);
            Values.push_back(C->PreviousCState);
        }
    }
}

bool SameValues(const std::vector<double>& A, const std::vector<double>& B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (!(A[I] == B[I] || (std::isnan(A[I]) && std::isnan(B[I])))) return false;
    return true;
}

void SetInput(TItem& Item, const std::string& Cell) {
    if (auto* S = dynamic_cast<TOnOff*>(&Item)) {
        double V = 0;
        TryStrToFloat(Cell, V);
        if (V == 0) {
            S->Position = 0;
        } else {
            S->Position = 1;
            S->Value = V;
        }
        return;
    }
    int32_t D = 0;
    ParseDigit(Cell, D);
    if (auto* S = dynamic_cast<TSwitch*>(&Item)) S->Value = D;
    if (auto* K = dynamic_cast<TKeyb*>(&Item)) K->Value = D;
}

int32_t IndicatorDigit(const TItem& Item) {
    int32_t D = 0;
    for (size_t I = 0; I < Item.Inputs.size() && I < 4; ++I)
        if (Item.Inputs[I].Value >= Logical1Bottom) D |= 1 << I;
    return D;
}

TVectorCheck Compare(const TItem& Item, const TVectorColumn& Column, const std::string& Expected,
                     double Tolerance) {
    TVectorCheck C;
    C.Column = Column.Name;
    C.Expected = Expected;
    const double In = Item.Inputs.empty() ? 0.0 : Item.Inputs[0].Value;
    switch (KindOf(&Item)) {
    case ckLamp:
        C.Actual = In >= Logical1Bottom ? "1" : "0";
        C.Ok = C.Actual == Expected;
        break;
    case ckReal: {
        double E = 0;
        TryStrToFloat(Expected, E);
        C.Actual = FloatToStr(In);
        C.Ok = std::fabs(In - E) <= Tolerance || (std::isnan(In) && std::isnan(E));
        break;
    }
    case ckDigitOutput: {
        int32_t E = 0;
        ParseDigit(Expected, E);
        const int32_t A = IndicatorDigit(Item);
        C.Actual = HexDigit(A);
        C.Ok = A == E;
        break;
    }
    case ckCount: {
        int32_t E = 0;
        TryStrToInt(Expected, E);
        const int32_t A = static_cast<const TCounter&>(Item).Value;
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
    double Value;
    int32_t Position;
};

} // namespace

bool TVectorRowResult::Passed() const {
    if (!Settled) return false;
    for (const TVectorCheck& C : Checks)
        if (!C.Ok) return false;
    return true;
}

std::string ParseVectorTable(const std::string& Text, TVectorTable& Table) {
    Table = TVectorTable();
    std::istringstream In(Text);
    std::string Line;
    int32_t LineNo = 0;
    char Separator = ',';
    bool HaveHeader = false;
    while (std::getline(In, Line)) {
        ++LineNo;
        if (LineNo == 1 && Line.compare(0, 3, "\xEF\xBB\xBF") == 0) Line.erase(0, 3);
        const std::string T = Trim(Line);
        if (T.empty() || T[0] == '#') continue;
        if (!HaveHeader) {
            if (T.find(',') == std::string::npos && T.find(';') != std::string::npos) Separator = ';';
            for (const std::string& Name : SplitLine(T, Separator)) {
                if (Name.empty()) return "Пустое имя столбца в заголовке таблицы";
                for (const TVectorColumn& C : Table.Columns)
                    if (C.Name == Name) return "Столбец «" + Name + "» указан в заголовке дважды";
                TVectorColumn C;
                C.Name = Name;
                C.Kind = Lower(Name) == "passes" ? vcPasses : vcInput;
                Table.Columns.push_back(C);
            }
            HaveHeader = true;
            continue;
        }
        std::vector<std::string> Cells = SplitLine(T, Separator);
        if (Cells.size() != Table.Columns.size())
            return "В строке " + IntToStr(LineNo) + " " + IntToStr(static_cast<int64_t>(Cells.size())) +
                   " знач., а в заголовке " + IntToStr(static_cast<int64_t>(Table.Columns.size())) +
                   " столбц.";
        Table.Rows.push_back(std::move(Cells));
        Table.RowLines.push_back(LineNo);
    }
    if (!HaveHeader) return "Таблица пуста: нет строки заголовка";
    return "Ok";
}

std::string ReadVectorFile(const std::string& FileName, TVectorTable& Table) {
    std::ifstream F(FileName, std::ios::binary);
    if (!F) return "Не удалось открыть файл " + FileName;
    std::ostringstream S;
    S << F.rdbuf();
    return ParseVectorTable(S.str(), Table);
}

std::string BindVectorTable(TVectorTable& Table) {
    bool HaveOutput = false;
    for (TVectorColumn& C : Table.Columns) {
        if (C.Kind == vcPasses) continue;
        int32_t Found = -1, Other = -1;
        for (size_t I = 0; I < Scheme.size(); ++I) {
            const TItem* E = Scheme[I].get();
            if (!E || E->ItemName != C.Name) continue;
            if (KindOf(E) == ckNone) {
                Other = static_cast<int32_t>(I);
                continue;
            }
            if (Found >= 0) return "В схеме несколько входов или выходов с именем «" + C.Name + "»";
            Found = static_cast<int32_t>(I);
        }
        if (Found < 0) {
            if (Other >= 0)
                return "Элемент «" + C.Name + "» (" + Scheme[static_cast<size_t>(Other)]->ItemType() +
                       ") не может быть входом или выходом таблицы";
            return "В схеме нет входа или выхода с именем «" + C.Name + "»";
        }
        C.Item = Found;
        const TCellKind K = KindOf(Scheme[static_cast<size_t>(Found)].get());
        C.Kind = K == ckOnOff || K == ckDigitInput ? vcInput : vcOutput;
        HaveOutput = HaveOutput || C.Kind == vcOutput;
    }
    if (!HaveOutput) return "В таблице нет ни одного выхода";
    for (size_t R = 0; R < Table.Rows.size(); ++R) {
        for (size_t Col = 0; Col < Table.Columns.size(); ++Col) {
            const TVectorColumn& C = Table.Columns[Col];
            const std::string& Cell = Table.Rows[R][Col];
            const std::string Where = LineRef(Table.RowLines[R]) + ", столбец «" + C.Name + "»: ";
            if (C.Kind == vcPasses) {
                int32_t P = 0;
                if (!Cell.empty() && (!TryStrToInt(Cell, P) || P < 0))
                    return Where + "число проходов должно быть целым и не меньше 0, а не «" + Cell + "»";
                continue;
            }
            if (DontCare(Cell)) continue;
            double D = 0;
            int32_t I = 0;
            switch (KindOf(Scheme[static_cast<size_t>(C.Item)].get())) {
            case ckOnOff:
            case ckReal:
                if (!TryStrToFloat(Cell, D)) return Where + "ожидается число, а не «" + Cell + "»";
                break;
            case ckDigitInput:
            case ckDigitOutput:
                if (!ParseDigit(Cell, I))
                    return Where + "ожидается число от 0 до 15 (или 0..F), а не «" + Cell + "»";
                break;
            case ckLamp:
                if (Cell != "0" && Cell != "1") return Where + "ожидается 0, 1 или x, а не «" + Cell + "»";
                break;
            case ckCount:
                if (!TryStrToInt(Cell, I) || I < 0)
                    return Where + "ожидается целое число, а не «" + Cell + "»";
                break;
            case ckNone:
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
        TItem* E = ItemAt(C.Item);
        if (auto* S = dynamic_cast<TOnOff*>(E)) Saved.push_back({C.Item, S->Value, S->Position});
        if (auto* S = dynamic_cast<TSwitch*>(E)) Saved.push_back({C.Item, static_cast<double>(S->Value), 0});
        if (auto* K = dynamic_cast<TKeyb*>(E)) Saved.push_back({C.Item, static_cast<double>(K->Value), 0});
    }

    StartProcess();
    std::vector<double> Before, After;
    for (size_t R = 0; R < Table.Rows.size() && Report.Error.empty(); ++R) {
        if (Options.Progress && !Options.Progress(R, Table.Rows.size())) {
            Report.Error = "Проверка прервана";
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
        Snapshot(Before);
        const int32_t Limit = Fixed >= 0 ? Fixed : Options.PassLimit;
        Result.Settled = Fixed >= 0;
        for (int32_t P = 1; P <= Limit; ++P) {
            if (P % 4096 == 0 && Options.Progress && !Options.Progress(R, Table.Rows.size())) {
                Report.Error = "Проверка прервана";
                break;
            }
            ClearProcessedFlags();
            if (ProcessItems() == psError) {
                Report.Error = "Ошибка моделирования: " + LineRef(Result.Line) + ", проход " + IntToStr(P);
                Report.ErrorLine = Result.Line;
                Report.ErrorPass = P;
                break;
            }
            Result.Passes = P;
            if (Fixed >= 0) continue;
            Snapshot(After);
            if (SameValues(Before, After)) {
                Result.Settled = true;
                break;
            }
            std::swap(Before, After);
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
        TItem* E = ItemAt(S.Item);
        if (auto* O = dynamic_cast<TOnOff*>(E)) O->Value = S.Value, O->Position = S.Position;
        if (auto* W = dynamic_cast<TSwitch*>(E)) W->Value = static_cast<int32_t>(S.Value);
        if (auto* K = dynamic_cast<TKeyb*>(E)) K->Value = static_cast<int32_t>(S.Value);
    }
    return Report;
}

std::string DescribeFailedRow(const TVectorRowResult& Row) {
    std::string S = "Строка " + IntToStr(Row.Line) + ":";
    if (!Row.Settled) S += " выходы не установились за " + IntToStr(Row.Passes) + " проходов;";
    bool First = true;
    for (const TVectorCheck& C : Row.Checks) {
        if (C.Ok) continue;
        S += std::string(First ? " " : "; ") + C.Column + ": ожидалось " + C.Expected + ", получено " +
             C.Actual;
        First = false;
    }
    if (!S.empty() && S.back() == ';') S.pop_back();
    return S;
}

std::string VectorSummary(const TVectorReport& Report) {
    const int64_t Total = static_cast<int64_t>(Report.Rows.size());
    return "Строк проверено: " + IntToStr(Total) + ", верно: " + IntToStr(Total - Report.Failed) +
           ", с ошибками: " + IntToStr(Report.Failed);
}

} // namespace kelvo
