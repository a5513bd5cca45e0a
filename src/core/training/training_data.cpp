// SPDX-License-Identifier: GPL-3.0-or-later
// The data table of the training window, its commands and its comma-separated data file.
#include <sys/stat.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <new>
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/neuron.h"
#include "core/model/command_stack.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/file_write.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "core/training/training.h"
#include "support/translate.h"
#include "support/visible_text.h"

namespace kelvo {

int32_t TrainingRows = DefaultTrainingRows;

namespace {

const char* const BadValueText = KELVO_TRANSLATE_NOOP("Training", "Неверное значение ");

// A table cell that is no number, bounded and escaped, with where it is (the table's row 0 is the
// file's first line).
std::string BadTableCell(const std::string& Text, int32_t Row, int32_t Col) {
    return Translate("Training", BadValueText) + VisibleText(Text) + Translate("Training", " (строка ") +
           IntToStr(static_cast<int64_t>(Row) + 1) + Translate("Training", ", столбец ") +
           IntToStr(static_cast<int64_t>(Col) + 1) + ")";
}
const char* const CalcFailedText = KELVO_TRANSLATE_NOOP("Training", "Не удается выполнить вычисления");
const char* const StructureText =
    KELVO_TRANSLATE_NOOP("Training", "Структура нейросети не соответствует содержимому файла");

// A cell's number: finite, or false.
bool CellNumber(std::string_view Text, double& V) {
    return TryStrToFloat(Text, V) && std::isfinite(V);
}

TNeuron* NeuronAt(int32_t I) {
    return dynamic_cast<TNeuron*>(ItemAt(I));
}

// A column title: the neuron's name, or Prefix and its index when it has none.
std::string NeuronTitle(int32_t I, const std::string& Prefix) {
    TItem* N = ItemAt(I);
    if (N && !N->ItemName.empty()) return N->ItemName;
    return Prefix + IntToStr(I);
}

std::string OutputText(int32_t I) {
    TOutput* Out = OutputAt(ItemAt(I), 0);
    return FloatToStr(Out ? Out->Value : 0);
}

// Forces the input neurons for as long as it lives, so that every way out releases them.
class TForcedInputs {
  public:
    explicit TForcedInputs(TTraining& Training) : T(Training) { T.DisconnectInputNeurons(); }
    ~TForcedInputs() { T.ConnectInputNeurons(); }
    TForcedInputs(const TForcedInputs&) = delete;
    TForcedInputs& operator=(const TForcedInputs&) = delete;

  private:
    TTraining& T;
};

bool NeedsQuotes(std::string_view F) {
    for (unsigned char C : F)
        if (C == ',' || C == '"' || C == ' ' || C < 0x20 || C == 0x7F) return true;
    return false;
}

} // namespace

// ---- the table's content -----------------------------------------------------------------

namespace {
// A cell that is not a number is a quiet NaN of this pattern (a number cell is never a NaN): its
// low 48 bits are 0 for an empty text, else 1 + where the text starts in Chars.
constexpr uint64_t TextTagMask = 0xFFFF'0000'0000'0000u;
constexpr uint64_t TextTag = 0x7FFC'0000'0000'0000u;
constexpr uint64_t EmptyCell = TextTag;

bool IsText(uint64_t Cell) {
    return (Cell & TextTagMask) == TextTag;
}

// FloatToStr(V), with a short way for whole numbers below 10^15 (digits only, as "%.15g" writes them).
std::string NumberText(double V) {
    if (V == std::trunc(V) && std::fabs(V) < 1E15) {
        char Buf[24];
        const auto R = std::to_chars(Buf, Buf + sizeof Buf, static_cast<int64_t>(V));
        return std::string(Buf, R.ptr);
    }
    return FloatToStr(V);
}

// The double when Text is exactly the text FloatToStr makes of it.
bool CanonicalNumber(std::string_view Text, double& V) {
    if (Text.empty() || Text.size() > 24 || !TryStrToFloat(Text, V) || std::isnan(V)) return false;
    return NumberText(V) == Text;
}
} // namespace

void TTableCells::clear() {
    *this = TTableCells();
}

uint64_t TTableCells::Cell(size_t R, size_t C) const {
    return Cells[C].empty() ? EmptyCell : Cells[C][R];
}

size_t TTableCells::Bytes() const {
    size_t B = Cells.capacity() * sizeof(Cells[0]) + Chars.capacity();
    for (const auto& C : Cells)
        B += C.capacity() * sizeof(uint64_t);
    return B;
}

std::string TTableCells::Text(size_t R, size_t C) const {
    const uint64_t Cell = this->Cell(R, C);
    if (!IsText(Cell)) return NumberText(std::bit_cast<double>(Cell));
    return std::string(KeptText(R, C));
}

std::string_view TTableCells::KeptText(size_t R, size_t C) const {
    const uint64_t Cell = this->Cell(R, C);
    if (!IsText(Cell) || Cell == EmptyCell) return {};
    size_t P = static_cast<size_t>(Cell & ~TextTagMask) - 1, Len = 0;
    for (int Shift = 0;; Shift += 7) {
        const auto B = static_cast<unsigned char>(Chars[P++]);
        Len |= static_cast<size_t>(B & 0x7F) << Shift;
        if (B < 0x80) break;
    }
    return std::string_view(Chars).substr(P, Len);
}

bool TTableCells::Number(size_t R, size_t C, double& V) const {
    const uint64_t Cell = this->Cell(R, C);
    if (IsText(Cell)) return false;
    V = std::bit_cast<double>(Cell);
    return true;
}

void TTableCells::Drop(uint64_t Cell) {
    if (!IsText(Cell) || Cell == EmptyCell) return;
    size_t P = static_cast<size_t>(Cell & ~TextTagMask) - 1, Len = 0, Head = 0;
    for (int Shift = 0;; Shift += 7) {
        const auto B = static_cast<unsigned char>(Chars[P + Head++]);
        Len |= static_cast<size_t>(B & 0x7F) << Shift;
        if (B < 0x80) break;
    }
    Dropped += Head + Len;
}

void TTableCells::SetText(size_t R, size_t C, std::string_view Text) {
    std::vector<uint64_t>& Column = Cells[C];
    if (Column.empty()) {
        if (Text.empty()) return;
        Column.reserve(std::max(Reserved, Rows));
        Column.assign(Rows, EmptyCell);
    }
    uint64_t& Cell = Column[R];
    Drop(Cell);
    double V;
    if (Text.empty()) {
        Cell = EmptyCell;
    } else if (CanonicalNumber(Text, V)) {
        Cell = std::bit_cast<uint64_t>(V);
    } else {
        Cell = TextTag | (Chars.size() + 1);
        for (size_t Len = Text.size();; Len >>= 7) {
            Chars += static_cast<char>((Len & 0x7F) | (Len >= 0x80 ? 0x80 : 0));
            if (Len < 0x80) break;
        }
        Chars.append(Text);
    }
    // Edits of kept texts leave their old characters behind; they are let go now and then.
    if (Dropped > (size_t{1} << 20) && Dropped > Chars.size() / 2) Compact();
}

void TTableCells::Compact() {
    TTableCells T;
    T.W = W;
    T.Rows = Rows;
    T.Cells = Cells;
    T.Chars.reserve(Chars.size() - Dropped);
    for (size_t C = 0; C < W; ++C)
        for (size_t R = 0; R < Cells[C].size(); ++R)
            if (const uint64_t Cell = Cells[C][R]; IsText(Cell) && Cell != EmptyCell) {
                T.Cells[C][R] = EmptyCell;
                T.SetText(R, C, Text(R, C));
            }
    *this = std::move(T);
}

void TTableCells::AddRow() {
    for (auto& C : Cells)
        if (!C.empty()) C.push_back(EmptyCell);
    ++Rows;
}

void TTableCells::Reserve(size_t N) {
    Reserved = N;
    for (auto& C : Cells)
        if (!C.empty()) C.reserve(N);
}

void TTableCells::SetWidth(size_t Width) {
    for (size_t C = Width; C < W; ++C)
        for (uint64_t Cell : Cells[C])
            Drop(Cell);
    Cells.resize(Width);
    W = Width;
}

bool TTableCells::operator==(const TTableCells& O) const {
    if (W != O.W || Rows != O.Rows) return false;
    for (size_t R = 0; R < Rows; ++R)
        if (!((*this)[R] == O[R])) return false;
    return true;
}

std::vector<std::string> TTableCells::TRow::Texts() const {
    std::vector<std::string> V;
    V.reserve(size());
    for (size_t C = 0; C < size(); ++C)
        V.push_back((*this)[C]);
    return V;
}

bool TTableCells::TRow::operator==(const std::vector<std::string>& O) const {
    if (O.size() != size()) return false;
    for (size_t C = 0; C < size(); ++C)
        if ((*this)[C] != O[C]) return false;
    return true;
}

bool TTableCells::TRow::operator==(const TRow& O) const {
    if (O.size() != size()) return false;
    for (size_t C = 0; C < size(); ++C)
        if (T->Cell(R, C) != O.T->Cell(O.R, C) && (*this)[C] != O[C]) return false;
    return true;
}

std::ostream& operator<<(std::ostream& S, const TTableCells::TRow& R) {
    S << "{";
    for (size_t C = 0; C < R.size(); ++C)
        S << (C ? ", \"" : "\"") << R[C] << "\"";
    return S << "}";
}

std::string TDataTable::Cell(int32_t Col, int32_t Row) const {
    if (Row < 1 || Row > static_cast<int32_t>(Rows.size())) return "";
    return Col >= 0 && static_cast<size_t>(Col) < Rows.Width() ? Rows.Text(Row - 1, Col) : "";
}

bool TDataTable::CellNumber(int32_t Col, int32_t Row, double& V) const {
    if (Row < 1 || Row > static_cast<int32_t>(Rows.size())) return false;
    return Col >= 0 && static_cast<size_t>(Col) < Rows.Width() && Rows.Number(Row - 1, Col, V);
}

void TDataTable::SetCell(int32_t Col, int32_t Row, std::string Text) {
    if (Row < 1 || Row > static_cast<int32_t>(Rows.size())) return;
    if (Col >= 0 && static_cast<size_t>(Col) < Rows.Width()) Rows.SetText(Row - 1, Col, Text);
}

void TDataTable::AddRow() {
    Rows.SetWidth(Columns.size());
    Rows.AddRow();
}

void TDataTable::SetColCount(int32_t N) {
    Columns.resize(std::max(N, 0));
    Rows.SetWidth(Columns.size());
}

// ---- comma-separated text ----------------------------------------------------------------

namespace {
void AppendCsvField(std::string& S, std::string_view F) {
    if (!NeedsQuotes(F)) {
        S += F;
        return;
    }
    S += '"';
    for (char C : F) {
        if (C == '"') S += '"';
        S += C;
    }
    S += '"';
}
} // namespace

std::string CsvLine(const std::vector<std::string>& Fields) {
    std::string S;
    for (size_t I = 0; I < Fields.size(); ++I) {
        if (I > 0) S += ',';
        AppendCsvField(S, Fields[I]);
    }
    return S;
}

size_t ForEachCsvField(std::string_view Text,
                       const std::function<void(size_t Record, size_t Field, std::string_view)>& OnField) {
    size_t Record = 0, FieldNum = 0;
    std::string Field;   // a field's text where it differs from the input (quotes)
    size_t Start = 0;    // where an unquoted field began
    bool Quoted = false; // the field had quotes, its text is in Field
    bool InQuotes = false;
    bool FieldStarted = false; // the field has a character or an opening quote
    bool LineStarted = false;  // the record has anything at all, so it is not an empty line
    auto EndField = [&](size_t End) {
        if (Quoted)
            OnField(Record, FieldNum, Field);
        else
            OnField(Record, FieldNum, FieldStarted ? Text.substr(Start, End - Start) : std::string_view());
        ++FieldNum;
        Field.clear();
        Quoted = FieldStarted = false;
    };
    auto EndRecord = [&](size_t End) {
        if (LineStarted) {
            EndField(End);
            ++Record;
        }
        FieldNum = 0;
        Field.clear();
        Quoted = FieldStarted = LineStarted = false;
    };
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (InQuotes) {
            if (C != '"')
                Field += C;
            else if (I + 1 < Text.size() && Text[I + 1] == '"')
                Field += '"', ++I;
            else
                InQuotes = false;
            continue;
        }
        if (C == '"' && !FieldStarted) {
            InQuotes = FieldStarted = LineStarted = Quoted = true;
        } else if (C == ',') {
            EndField(I);
            LineStarted = true;
        } else if (C == '\r' || C == '\n') {
            const size_t End = I;
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
            EndRecord(End);
        } else {
            if (Quoted) {
                Field += C;
            } else if (!FieldStarted) {
                Start = I;
            }
            FieldStarted = LineStarted = true;
        }
    }
    EndRecord(Text.size());
    return Record;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view Text) {
    std::vector<std::vector<std::string>> Records;
    ForEachCsvField(Text, [&](size_t Record, size_t, std::string_view F) {
        if (Record == Records.size()) Records.emplace_back();
        Records.back().emplace_back(F);
    });
    return Records;
}

// ---- opening ------------------------------------------------------------------------------

TTraining::TTraining() = default;

void TTraining::ReportChanges() const {
    // Weights, biases and the data set beside the net.
    constexpr unsigned How = ekProperties | ekState;
    if (!CurrentDocument().Commands.IsOpen()) {
        TEdit::Note(How); // an edit without an undo step (kelvo-cli)
        return;
    }
    if (TNeuralNet* Net = NeuralNet()) {
        // The net and its inner elements go together: once is enough.
        if (!CurrentDocument().Commands.Touched(Net)) TEdit::ReportWithChildren(NeuralNetID, How);
        return;
    }
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->ParentItem < 0 && dynamic_cast<TNeuron*>(Scheme[I].get()))
            TEdit::ReportLinked(static_cast<int32_t>(I), How);
}

TNeuralNet* TTraining::NeuralNet() const {
    return dynamic_cast<TNeuralNet*>(ItemAt(NeuralNetID));
}

void TTraining::Prepare(int32_t TheNeuralNetID) {
    NeuralNetID = TheNeuralNetID;
    Filter = TFilter{};
    SetDataFileName("");
}

void TTraining::FormShow() {
    XS.clear();
    NetLayers.clear();
    Costs.clear();
    FillNeuronsGrid();
}

// ---- layers and columns -------------------------------------------------------------------

void TTraining::ClearNetLayers() {
    NetLayers.clear();
}
void TTraining::AddNetLayer() {
    NetLayers.emplace_back();
}

bool TTraining::LayerHasNeuron(int32_t LayerNum, int32_t NeuronNum) const {
    if (LayerNum < 0 || LayerNum >= static_cast<int32_t>(NetLayers.size())) return false;
    for (int32_t I : NetLayers[LayerNum])
        if (I == NeuronNum) return true;
    return false;
}

void TTraining::AddNeuronsToLayer(const TItemsIndexes& Neurons, int32_t LayerNum) {
    if (LayerNum < 0 || LayerNum >= static_cast<int32_t>(NetLayers.size())) return;
    for (int32_t I : Neurons) {
        if (LayerHasNeuron(LayerNum, I)) continue;
        NetLayers[LayerNum].push_back(I);
        Table.Columns.push_back({NeuronTitle(I, IntToStr(LayerNum) + ":"), true, -1});
    }
}

void TTraining::BuildNeuronsGridCaption() {
    Table.Columns.clear();
    Table.Rows.clear();
    RowRecords.clear();
    ClearNetLayers();
    AddNetLayer();
    auto NetNeuron = [this](size_t I) -> TNeuron* {
        auto* N = dynamic_cast<TNeuron*>(Scheme[I].get());
        return N && N->ParentItem == NeuralNetID ? N : nullptr;
    };
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (TNeuron* N = NetNeuron(I); N && N->IsInputNeuron()) {
            NetLayers[0].push_back(static_cast<int32_t>(I));
            Table.Columns.push_back({NeuronTitle(static_cast<int32_t>(I), ""), false, -1});
        }
    bool Middle = false;
    const TItemsIndexes Inputs = NetLayers[0];
    for (int32_t I : Inputs) {
        TNeuron* N = NeuronAt(I);
        if (!N || N->IsOutputNeuron()) continue;
        const TItemsIndexes Next = N->NextLayerNeurons();
        if (Next.empty()) continue;
        if (!Middle) AddNetLayer(), Middle = true;
        AddNeuronsToLayer(Next, 1);
    }
    AddNetLayer();
    TItemsIndexes& Out = NetLayers.back();
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (TNeuron* N = NetNeuron(I); N && N->IsOutputNeuron()) {
            Out.push_back(static_cast<int32_t>(I));
            const std::string Title = NeuronTitle(static_cast<int32_t>(I), "");
            Table.Columns.push_back({Title, true, ComputedColumnColor});
            Table.Columns.push_back({Title, false, -1});
        }
}

int32_t TTraining::FirstOutputLayerColumn() const {
    size_t N = 0;
    for (size_t L = 0; L + 1 < NetLayers.size(); ++L)
        N += NetLayers[L].size();
    return static_cast<int32_t>(N);
}

int32_t TTraining::InputsCount() const {
    return NetLayers.empty() ? 0 : static_cast<int32_t>(NetLayers.front().size());
}

int32_t TTraining::OutputsCount() const {
    return NetLayers.size() < 2 ? 0 : static_cast<int32_t>(NetLayers.back().size());
}

// ---- rows ---------------------------------------------------------------------------------

namespace {
bool Passes(const TTrainingDataset& D, size_t J, const TFilter& F) {
    if (F.OutputNum == -1) return true;
    return F.OutputNum >= 0 && static_cast<size_t>(F.OutputNum) < D.OutputsCount() &&
           D.Output(J, F.OutputNum) == F.Value;
}
} // namespace

int32_t TTraining::VisibleRowsNum() const {
    const TNeuralNet* Net = NeuralNet();
    if (!Net) return 0;
    int32_t N = 0;
    for (size_t J = 0; J < Net->TrainingDataset.size(); ++J)
        N += Passes(Net->TrainingDataset, J, Filter);
    return N;
}

int32_t TTraining::RecordOfRow(int32_t Row) const {
    const TNeuralNet* Net = NeuralNet();
    if (!Net || Row < 1 || Row > static_cast<int32_t>(RowRecords.size())) return -1;
    const int32_t Rec = RowRecords[Row - 1];
    return Rec >= 0 && Rec < static_cast<int32_t>(Net->TrainingDataset.size()) ? Rec : -1;
}

void TTraining::FillNeuronsGrid() {
    BuildNeuronsGridCaption();
    if (NeuralNet())
        FillRowsFromNeuralNet();
    else
        AddRowToNeuronsGrid();
}

void TTraining::FillRowsFromNeuralNet() {
    TNeuralNet* Net = NeuralNet();
    if (!Net) return;
    Table.Rows.clear();
    RowRecords.clear();
    const int32_t First = FirstOutputLayerColumn();
    const TTrainingDataset& D = Net->TrainingDataset;
    const auto I = std::min<int32_t>(InputsCount(), static_cast<int32_t>(D.InputsCount()));
    const auto O = std::min<int32_t>(OutputsCount(), static_cast<int32_t>(D.OutputsCount()));
    const auto Shown = static_cast<size_t>(VisibleRowsNum());
    RowRecords.reserve(Shown);
    Table.Rows.SetWidth(Table.Columns.size());
    Table.Rows.Reserve(Shown);
    for (size_t J = 0; J < D.size(); ++J) {
        if (!Passes(D, J, Filter)) continue;
        Table.AddRow();
        RowRecords.push_back(static_cast<int32_t>(J));
        const int32_t Row = Table.RowCount() - 1;
        for (int32_t K = 0; K < I; ++K)
            Table.SetCell(K, Row, FloatToStr(D.Input(J, K)));
        for (int32_t K = 0; K < O; ++K)
            Table.SetCell(First + 2 * K + 1, Row, FloatToStr(D.Output(J, K)));
    }
    // A count that does not fit this data set (another net's, or none yet) gives way to the
    // default share; a count chosen for it stays.
    const auto Records = static_cast<int32_t>(Net->TrainingDataset.size());
    if (TrainingRows < 1 || TrainingRows > Records) TrainingRows = TrainingRowsFor(Records);
}

void TTraining::AddRowToNeuronsGrid() {
    Table.AddRow();
    const int32_t Row = Table.RowCount() - 1;
    const int32_t First = FirstOutputLayerColumn();
    int32_t Col = 0;
    for (size_t L = 0; L < NetLayers.size(); ++L) {
        const bool Last = L + 1 == NetLayers.size();
        for (size_t K = 0; K < NetLayers[L].size(); ++K) {
            const std::string V = OutputText(NetLayers[L][K]);
            if (Last) {
                Table.SetCell(First + 2 * static_cast<int32_t>(K), Row, V);
                Table.SetCell(First + 2 * static_cast<int32_t>(K) + 1, Row, V);
            } else {
                Table.SetCell(Col++, Row, V);
            }
        }
    }
}

std::string TTraining::StoreRowsToNeuralNet() {
    ReportChanges();
    TNeuralNet* Net = NeuralNet();
    if (!Net) return "Ok";
    const int32_t D = (Table.RowCount() - 1) - static_cast<int32_t>(Net->TrainingDataset.size());
    if (D > 0) Net->AddTrainingSets(D);
    if (D < 0) Net->DelTrainingSets(-D);
    const int32_t I = InputsCount(), O = OutputsCount(), First = FirstOutputLayerColumn();
    TTrainingDataset& Data = Net->TrainingDataset;
    for (size_t J = 0; J < Data.size(); ++J) {
        const int32_t Row = static_cast<int32_t>(J) + 1;
        double V;
        for (int32_t K = 0; K < I; ++K) {
            if (!Table.CellNumber(K, Row, V) && !TryStrToFloat(Table.Cell(K, Row), V))
                return BadTableCell(Table.Cell(K, Row), Row, K);
            if (static_cast<size_t>(K) < Data.InputsCount()) Data.SetInput(J, K, V);
        }
        for (int32_t K = 0; K < O; ++K) {
            const int32_t C = First + 2 * K + 1;
            if (!Table.CellNumber(C, Row, V) && !TryStrToFloat(Table.Cell(C, Row), V))
                return BadTableCell(Table.Cell(C, Row), Row, C);
            if (static_cast<size_t>(K) < Data.OutputsCount()) Data.SetOutput(J, K, V);
        }
    }
    return "Ok";
}

void TTraining::SelectCell(int32_t R, int32_t C) {
    SelectedRow = R;
    SelectedCol = C;
    if (OnSelectCell) OnSelectCell(R, C);
}

void TTraining::Get_X(std::string& Result) {
    const int32_t I = InputsCount();
    XS = TValueRows(I, 0);
    XS.Reserve(Table.Rows.size());
    std::vector<double> Line(I);
    for (int32_t Row = 1; Row < Table.RowCount(); ++Row) {
        for (int32_t K = 0; K < I; ++K)
            if (!Table.CellNumber(K, Row, Line[K]) && !TryStrToFloat(Table.Cell(K, Row), Line[K])) {
                SelectCell(Row, K);
                Result = BadTableCell(Table.Cell(K, Row), Row, K);
                XS.clear();
                return;
            }
        XS.PushRow(Line.data());
    }
    Result = "Ok";
}

void TTraining::DisconnectInputNeurons() {
    if (NetLayers.empty()) return;
    for (int32_t I : NetLayers[0])
        if (TNeuron* N = NeuronAt(I)) N->IgnoreInputs = N->SumForced = true;
    StructureChanged();
}

void TTraining::ConnectInputNeurons() {
    if (NetLayers.empty()) return;
    for (int32_t I : NetLayers[0])
        if (TNeuron* N = NeuronAt(I)) N->IgnoreInputs = N->SumForced = false;
    StructureChanged();
}

void TTraining::RecalcData(std::string& Result) {
    // The inputs are taken from the table as it is now, so that rows shown from the data
    // set or edited since a load are computed too.
    Get_X(Result);
    if (Result != "Ok") return;
    TForcedInputs Forced(*this);
    const int32_t First = FirstOutputLayerColumn();
    for (int32_t Row = 1; Row < Table.RowCount(); ++Row) {
        const double* X = XS.Row(Row - 1);
        for (size_t K = 0; K < NetLayers[0].size() && K < XS.Width(); ++K)
            if (TNeuron* N = NeuronAt(NetLayers[0][K])) N->ForcedSum = X[K];
        if (ProcessItems() == psError) {
            Result = Translate("Training", CalcFailedText);
            return;
        }
        const TItemsIndexes& Out = NetLayers.back();
        for (size_t K = 0; K < Out.size(); ++K)
            Table.SetCell(First + 2 * static_cast<int32_t>(K), Row, OutputText(Out[K]));
    }
    Result = "Ok";
}

// ---- commands -----------------------------------------------------------------------------

void TTraining::FillInputsWithBinary() {
    int32_t N = 0;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (auto* E = dynamic_cast<TNeuron*>(Scheme[I].get());
            E && E->ParentItem == NeuralNetID && E->IsInputNeuron())
            ++N;
    if (N > MaxBinaryInputs) {
        ShowError(Translate("Training", "Слишком много входов для двоичных данных: ") + IntToStr(N) +
                  Translate("Training", ", допустимо не более ") + IntToStr(MaxBinaryInputs));
        return;
    }
    BuildNeuronsGridCaption();
    TForcedInputs Forced(*this);
    N = InputsCount();
    XS = TValueRows(N, 0);
    for (int64_t V = 0; V < (int64_t{1} << N); ++V) {
        std::vector<double> Line(N);
        for (int32_t K = 0; K < N; ++K)
            Line[K] = static_cast<double>((V >> (N - 1 - K)) & 1);
        XS.PushRow(Line.data());
    }
    for (size_t Row = 0; Row < XS.size(); ++Row) {
        const double* X = XS.Row(Row);
        for (int32_t K = 0; K < N; ++K)
            if (TNeuron* E = NeuronAt(NetLayers[0][K])) E->ForcedSum = X[K];
        if (ProcessItems() == psError) {
            ShowError(Translate("Training", CalcFailedText));
            return;
        }
        AddRowToNeuronsGrid();
        // The input columns show the row's inputs, not the input neurons' outputs (x + bias).
        for (int32_t K = 0; K < N; ++K)
            Table.SetCell(K, Table.RowCount() - 1, FloatToStr(X[K]));
    }
}

void TTraining::SetConnectorsTo(double Value) {
    ReportChanges();
    for (const auto& Layer : NetLayers)
        for (int32_t I : Layer)
            if (TNeuron* N = NeuronAt(I))
                for (const TInput& In : N->Inputs)
                    if (auto* W = dynamic_cast<TConnector*>(ItemAt(In.FromItem))) W->Value = Value;
    StructureChanged();
    std::string R;
    RecalcData(R);
    if (R != "Ok") ShowError(R);
    if (OnRepaint) OnRepaint();
}

void TTraining::SetBiasesTo0() {
    ReportChanges();
    for (const auto& Layer : NetLayers)
        for (int32_t I : Layer)
            if (TNeuron* N = NeuronAt(I)) N->Bias = 0;
    std::string R;
    RecalcData(R);
    if (R != "Ok") ShowError(R);
    if (OnRepaint) OnRepaint();
}

void TTraining::ZeroOuts(int32_t Row) {
    ReportChanges();
    if (Row < 1 || Row >= Table.RowCount()) return;
    if (Running) {
        ShowError(TrainingBusyText);
        return;
    }
    const int32_t First = FirstOutputLayerColumn();
    TNeuralNet* Net = NeuralNet();
    const int32_t Rec = RecordOfRow(Row);
    for (int32_t K = 0; K < OutputsCount(); ++K) {
        Table.SetCell(First + 2 * K + 1, Row, "0");
        if (Net && Rec >= 0 && static_cast<size_t>(K) < Net->TrainingDataset.OutputsCount())
            Net->TrainingDataset.SetOutput(Rec, K, 0);
    }
}

void TTraining::SetFilter(int32_t Col, int32_t Row) {
    const int32_t First = FirstOutputLayerColumn();
    if (!NeuralNet() || Col < First || Col >= Table.ColCount() || Row < 1 || Row >= Table.RowCount()) return;
    const std::string Text = Table.Cell(Col, Row);
    double V;
    if (!TryStrToFloat(Text, V)) {
        ShowError(Translate("Training", BadValueText) + VisibleText(Text));
        return;
    }
    Filter.OutputNum = (Col - First) / 2;
    Filter.Value = V;
    FilterLabelText =
        Translate("Training", "Фильтр: выход ") + IntToStr(Filter.OutputNum) + "=" + FloatToStr(V);
    FillRowsFromNeuralNet();
}

void TTraining::ResetFilter() {
    if (!NeuralNet()) return;
    Filter = TFilter{};
    FilterLabelText = Translate("Training", "Нет фильтра");
    FillRowsFromNeuralNet();
}

void TTraining::ClearData() {
    ReportChanges();
    TNeuralNet* Net = NeuralNet();
    if (!Net) return;
    if (Running) {
        ShowError(TrainingBusyText);
        return;
    }
    Net->ClearTrainingDataset();
    FillRowsFromNeuralNet();
}

void TTraining::CellEdit(int32_t Col, int32_t Row) {
    ReportChanges();
    if (Row < 1 || Row >= Table.RowCount() || Col < 0 || Col >= Table.ColCount()) return;
    if (Table.Columns[Col].ReadOnly) return;
    TNeuralNet* Net = NeuralNet();
    const int32_t Rec = RecordOfRow(Row);
    const int32_t First = FirstOutputLayerColumn();
    // The record's value that the cell stands for, if any: an input or an output.
    enum { tNone, tInput, tOutput } Target = tNone;
    int32_t K = -1;
    if (Net && Rec >= 0) {
        const TTrainingDataset& D = Net->TrainingDataset;
        if (Col < InputsCount() && static_cast<size_t>(Col) < D.InputsCount())
            Target = tInput, K = Col;
        else if (Col >= First && static_cast<size_t>((Col - First) / 2) < D.OutputsCount())
            Target = tOutput, K = (Col - First) / 2;
    }
    if (Running) {
        ShowError(TrainingBusyText);
        // Looked up again: the window's events ran while the message was shown.
        if (TNeuralNet* N = NeuralNet(); Target != tNone && N == Net && RecordOfRow(Row) == Rec) {
            const TTrainingDataset& D = N->TrainingDataset;
            Table.SetCell(Col, Row, FloatToStr(Target == tInput ? D.Input(Rec, K) : D.Output(Rec, K)));
        }
        return;
    }
    const std::string Text = Table.Cell(Col, Row);
    double V;
    if (!CellNumber(Text, V)) {
        ShowError(Translate("Training", BadValueText) + VisibleText(Text));
        return;
    }
    if (Target == tInput) Net->TrainingDataset.SetInput(Rec, K, V);
    if (Target == tOutput) Net->TrainingDataset.SetOutput(Rec, K, V);
}

// ---- data file ----------------------------------------------------------------------------

void TTraining::SaveData(const std::string& FileName, std::string& Result) {
    // Through a temporary file: a full disk or a failed write leaves the old file as it was.
    Result = WriteFileAtomically(
        FileName, Translate("Training", "Не удается записать файл "), [this](std::ostream& F) {
            // The line CsvLine makes of the row's texts, without making them one by one.
            const TTableCells& Cells = Table.Rows;
            std::string Line;
            for (size_t R = 0; R < Cells.size(); ++R) {
                Line.clear();
                for (size_t C = 0; C < Cells.Width(); ++C) {
                    if (C > 0) Line += ',';
                    double V;
                    if (Cells.Number(R, C, V))
                        Line += NumberText(V); // never quoted: digits, point, sign, E, INF
                    else
                        AppendCsvField(Line, Cells.KeptText(R, C));
                }
                Line += "\r\n";
                F.write(Line.data(), static_cast<std::streamsize>(Line.size()));
            }
        });
}

namespace {

// Largest data file read, and largest number of cells it may hold: a table cell costs 8 bytes (and
// its characters when its text is not a number's own), a record's value 8 bytes more and its
// standardised input 8 more, so this bounds a load to about half a gigabyte.
constexpr uintmax_t MaxDataFileBytes = 256u << 20;
constexpr size_t MaxDataCells = 10'000'000;

// The whole of a regular file, or false with the reason in Result.
bool ReadDataFile(const std::string& FileName, std::string& Text, std::string& Result) {
    struct stat St {};
    if (::stat(FileName.c_str(), &St) != 0) {
        Result = Translate("Training", "Не удается открыть файл ") + VisibleText(FileName);
        return false;
    }
    if (S_ISDIR(St.st_mode)) {
        Result = Translate("Training", "Не удается прочитать файл ") + VisibleText(FileName) +
                 Translate("Training", ": это папка");
        return false;
    }
    if (!S_ISREG(St.st_mode)) {
        Result = Translate("Training", "Не удается прочитать файл ") + VisibleText(FileName) +
                 Translate("Training", ": это не обычный файл");
        return false;
    }
    if (static_cast<uintmax_t>(St.st_size) > MaxDataFileBytes) {
        Result = Translate("Training", "Файл ") + VisibleText(FileName) +
                 Translate("Training", " слишком велик для данных обучения (больше ") +
                 IntToStr(static_cast<int64_t>(MaxDataFileBytes >> 20)) + Translate("Training", " МБ)");
        return false;
    }
    std::ifstream F(FileName, std::ios::binary);
    if (!F) {
        Result = Translate("Training", "Не удается открыть файл ") + VisibleText(FileName);
        return false;
    }
    Text.resize(static_cast<size_t>(St.st_size));
    F.read(Text.data(), static_cast<std::streamsize>(Text.size()));
    Text.resize(static_cast<size_t>(F.gcount()));
    if (F.bad()) {
        Result = Translate("Training", "Не удается прочитать файл ") + VisibleText(FileName);
        return false;
    }
    return true;
}

std::string BadCellText(const std::string& Text, size_t Row, size_t Col) {
    return Translate("Training", BadValueText) + VisibleText(Text) + Translate("Training", " (строка ") +
           IntToStr(static_cast<int64_t>(Row + 1)) + Translate("Training", ", столбец ") +
           IntToStr(static_cast<int64_t>(Col + 1)) + ")";
}

} // namespace

void TTraining::LoadData(const std::string& FileName, std::string& Result) {
    ReportChanges();
    if (Running) {
        Result = Translate("Training", TrainingBusyText);
        return;
    }
    TNeuralNet* Net = NeuralNet();
    if (!Net) {
        Result = Translate("Training", StructureText);
        return;
    }
    try {
        std::string Text;
        if (!ReadDataFile(FileName, Text, Result)) return;
        std::string_view View = Text;
        if (View.substr(0, 3) == "\xEF\xBB\xBF") View.remove_prefix(3); // a byte-order mark
        size_t Separators = 1;
        for (char C : View)
            Separators += C == ',' || C == '\n' || C == '\r';
        if (Separators > MaxDataCells) {
            Result = Translate("Training", "Файл ") + VisibleText(FileName) +
                     Translate("Training", " слишком велик для данных обучения (больше ") +
                     IntToStr(static_cast<int64_t>(MaxDataCells)) + Translate("Training", " ячеек)");
            return;
        }
        // Everything is read into copies: the table and the data set change only when the whole
        // file is good. A first reading counts the records and the widest of them, so that the
        // second one writes each cell straight into arrays of their final size.
        size_t Cols = 0;
        const size_t Count = ForEachCsvField(
            View, [&](size_t, size_t Field, std::string_view) { Cols = std::max(Cols, Field + 1); });
        const size_t Layout = static_cast<size_t>(Net->NeuronsCount()) +
                              (Net->NeuronsLayers.empty() ? 0 : Net->NeuronsLayers.back().size());
        if (Cols != Layout) {
            Result = Translate("Training", StructureText);
            return;
        }
        const size_t I = InputsCount(), O = OutputsCount(), First = FirstOutputLayerColumn();
        // What each column feeds: input K (K), output K (I + K) or nothing (-1).
        std::vector<int64_t> Role(Cols, -1);
        for (size_t K = 0; K < I && K < Cols; ++K)
            Role[K] = static_cast<int64_t>(K);
        for (size_t K = 0; K < O && First + 2 * K + 1 < Cols; ++K)
            Role[First + 2 * K + 1] = static_cast<int64_t>(I + K);
        TTableCells Cells;
        Cells.SetWidth(Cols);
        Cells.Reserve(Count);
        TValueRows In(I, Count), Out(O, Count);
        double* InV = In.MutableData();
        double* OutV = Out.MutableData();
        std::string Error;
        size_t Fields = 0; // of the record being read
        // The cells a short record lacks are empty, so a data column among them is a bad cell.
        auto EndRecord = [&](size_t J) {
            for (size_t C = Fields; C < Cols && Error.empty(); ++C)
                if (Role[C] >= 0) Error = BadCellText("", J, C);
            Fields = 0;
        };
        ForEachCsvField(View, [&](size_t J, size_t C, std::string_view F) {
            if (!Error.empty()) return;
            if (J == Cells.size()) {
                if (J > 0) EndRecord(J - 1);
                if (!Error.empty()) return;
                Cells.AddRow();
            }
            Fields = C + 1;
            Cells.SetText(J, C, F);
            if (Role[C] < 0) return;
            double V;
            if (!(Cells.Number(J, C, V) ? std::isfinite(V) : CellNumber(F, V))) {
                Error = BadCellText(std::string(F), J, C);
                return;
            }
            if (static_cast<size_t>(Role[C]) < I)
                InV[J * I + static_cast<size_t>(Role[C])] = V;
            else
                OutV[J * O + static_cast<size_t>(Role[C]) - I] = V;
        });
        if (Error.empty() && Count > 0) EndRecord(Count - 1);
        if (!Error.empty()) {
            Result = Error;
            return;
        }
        Net->TrainingDataset = TTrainingDataset(std::move(In), std::move(Out));
        Table.Rows = std::move(Cells);
        Table.SetColCount(static_cast<int32_t>(Cols));
        XS = Net->TrainingDataset.InputRows(); // shared, not copied
        const auto N = static_cast<int32_t>(Table.Rows.size());
        // The data set now holds one record per row, in row order, whatever the filter.
        RowRecords.clear();
        RowRecords.reserve(static_cast<size_t>(N));
        for (int32_t J = 0; J < N; ++J)
            RowRecords.push_back(J);
        // A new data set: the share of test rows starts from the default.
        TrainingRows = TrainingRowsFor(N);
        Result = "Ok";
    } catch (const std::bad_alloc&) {
        Result = Translate("Training", "Недостаточно памяти, чтобы загрузить файл ") + FileName;
    }
}

void TTraining::SetDataFileName(const std::string& FileName) {
    DataFileName = FileName;
    Caption = Translate("Training", "Обучение нейросети");
    if (const TNeuralNet* Net = NeuralNet(); Net && !Net->ItemName.empty()) Caption += " " + Net->ItemName;
    if (!DataFileName.empty()) {
        const size_t Slash = DataFileName.find_last_of("/\\");
        Caption += " - " + (Slash == std::string::npos ? DataFileName : DataFileName.substr(Slash + 1));
    }
}

} // namespace kelvo
