// The data table of the training window, its commands and its comma-separated data file.
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <new>
#include <sstream>

#include "../dialogs.h"
#include "../elements/connector.h"
#include "../elements/neuron.h"
#include "../file_write.h"
#include "../record_text.h"
#include "../scheme.h"
#include "training.h"

namespace kelvo {

int32_t TrainingRows = DefaultTrainingRows;

namespace {

const char* const BadValueText = "Неверное значение ";
const char* const CalcFailedText = "Не удается выполнить вычисления";
const char* const StructureText = "Структура нейросети не соответствует содержимому файла";

// A cell's number: finite, or false.
bool CellNumber(const std::string& Text, double& V) {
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
    explicit TForcedInputs(TTraining& T) : T(T) { T.DisconnectInputNeurons(); }
    ~TForcedInputs() { T.ConnectInputNeurons(); }
    TForcedInputs(const TForcedInputs&) = delete;
    TForcedInputs& operator=(const TForcedInputs&) = delete;

  private:
    TTraining& T;
};

bool NeedsQuotes(const std::string& F) {
    for (unsigned char C : F)
        if (C == ',' || C == '"' || C == ' ' || C < 0x20 || C == 0x7F) return true;
    return false;
}

} // namespace

// ---- the table's content -----------------------------------------------------------------

std::string TDataTable::Cell(int32_t Col, int32_t Row) const {
    if (Row < 1 || Row > static_cast<int32_t>(Rows.size())) return "";
    const auto& R = Rows[Row - 1];
    return Col >= 0 && Col < static_cast<int32_t>(R.size()) ? R[Col] : "";
}

void TDataTable::SetCell(int32_t Col, int32_t Row, std::string Text) {
    if (Row < 1 || Row > static_cast<int32_t>(Rows.size())) return;
    auto& R = Rows[Row - 1];
    if (Col >= 0 && Col < static_cast<int32_t>(R.size())) R[Col] = std::move(Text);
}

void TDataTable::AddRow() {
    Rows.emplace_back(Columns.size());
}

void TDataTable::SetColCount(int32_t N) {
    Columns.resize(std::max(N, 0));
    for (auto& R : Rows)
        R.resize(Columns.size());
}

// ---- comma-separated text ----------------------------------------------------------------

std::string CsvLine(const std::vector<std::string>& Fields) {
    std::string S;
    for (size_t I = 0; I < Fields.size(); ++I) {
        if (I > 0) S += ',';
        const std::string& F = Fields[I];
        if (!NeedsQuotes(F)) {
            S += F;
            continue;
        }
        S += '"';
        for (char C : F) {
            if (C == '"') S += '"';
            S += C;
        }
        S += '"';
    }
    return S;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view Text) {
    std::vector<std::vector<std::string>> Records;
    std::vector<std::string> Fields;
    std::string Field;
    bool InQuotes = false;
    bool FieldStarted = false; // the field has a character or an opening quote
    bool LineStarted = false;  // the record has anything at all, so it is not an empty line
    auto EndField = [&] {
        Fields.push_back(std::move(Field));
        Field.clear();
        FieldStarted = false;
    };
    auto EndRecord = [&] {
        if (LineStarted) {
            EndField();
            Records.push_back(std::move(Fields));
        }
        Fields.clear();
        Field.clear();
        FieldStarted = LineStarted = false;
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
            InQuotes = FieldStarted = LineStarted = true;
        } else if (C == ',') {
            EndField();
            LineStarted = true;
        } else if (C == '\r' || C == '\n') {
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
            EndRecord();
        } else {
            Field += C;
            FieldStarted = LineStarted = true;
        }
    }
    EndRecord();
    return Records;
}

// ---- opening ------------------------------------------------------------------------------

TTraining::TTraining() = default;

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
bool Passes(const TTrainingRecord& R, const TFilter& F) {
    if (F.OutputNum == -1) return true;
    return F.OutputNum >= 0 && static_cast<size_t>(F.OutputNum) < R.Outputs.size() &&
           R.Outputs[F.OutputNum] == F.Value;
}
} // namespace

int32_t TTraining::VisibleRowsNum() const {
    const TNeuralNet* Net = NeuralNet();
    if (!Net) return 0;
    int32_t N = 0;
    for (const auto& R : Net->TrainingDataset)
        N += Passes(R, Filter);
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
    const int32_t I = InputsCount(), O = OutputsCount(), First = FirstOutputLayerColumn();
    for (size_t J = 0; J < Net->TrainingDataset.size(); ++J) {
        const TTrainingRecord& R = Net->TrainingDataset[J];
        if (!Passes(R, Filter)) continue;
        Table.AddRow();
        RowRecords.push_back(static_cast<int32_t>(J));
        const int32_t Row = Table.RowCount() - 1;
        for (int32_t K = 0; K < I && K < static_cast<int32_t>(R.Inputs.size()); ++K)
            Table.SetCell(K, Row, FloatToStr(R.Inputs[K]));
        for (int32_t K = 0; K < O && K < static_cast<int32_t>(R.Outputs.size()); ++K)
            Table.SetCell(First + 2 * K + 1, Row, FloatToStr(R.Outputs[K]));
    }
    const auto Records = static_cast<int32_t>(Net->TrainingDataset.size());
    if (Records < TrainingRows) TrainingRows = Records;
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
    TNeuralNet* Net = NeuralNet();
    if (!Net) return "Ok";
    const int32_t D = (Table.RowCount() - 1) - static_cast<int32_t>(Net->TrainingDataset.size());
    if (D > 0) Net->AddTrainingSets(D);
    if (D < 0) Net->DelTrainingSets(-D);
    const int32_t I = InputsCount(), O = OutputsCount(), First = FirstOutputLayerColumn();
    auto Store = [](const std::string& Text, std::vector<double>& To, int32_t K) {
        double V;
        if (!TryStrToFloat(Text, V)) return false;
        if (K < static_cast<int32_t>(To.size())) To[K] = V;
        return true;
    };
    for (size_t J = 0; J < Net->TrainingDataset.size(); ++J) {
        TTrainingRecord& R = Net->TrainingDataset[J];
        const int32_t Row = static_cast<int32_t>(J) + 1;
        for (int32_t K = 0; K < I; ++K)
            if (!Store(Table.Cell(K, Row), R.Inputs, K)) return BadValueText + Table.Cell(K, Row);
        for (int32_t K = 0; K < O; ++K)
            if (!Store(Table.Cell(First + 2 * K + 1, Row), R.Outputs, K))
                return BadValueText + Table.Cell(First + 2 * K + 1, Row);
    }
    return "Ok";
}

void TTraining::SelectCell(int32_t R, int32_t C) {
    SelectedRow = R;
    SelectedCol = C;
    if (OnSelectCell) OnSelectCell(R, C);
}

void TTraining::Get_X(std::string& Result) {
    XS.clear();
    const int32_t I = InputsCount();
    for (int32_t Row = 1; Row < Table.RowCount(); ++Row) {
        std::vector<double> Line(I);
        for (int32_t K = 0; K < I; ++K)
            if (!TryStrToFloat(Table.Cell(K, Row), Line[K])) {
                SelectCell(Row, K);
                Result = BadValueText + Table.Cell(K, Row);
                return;
            }
        XS.push_back(std::move(Line));
    }
    Result = "Ok";
}

void TTraining::DisconnectInputNeurons() {
    if (NetLayers.empty()) return;
    for (int32_t I : NetLayers[0])
        if (TNeuron* N = NeuronAt(I)) N->IgnoreInputs = N->SumForced = true;
}

void TTraining::ConnectInputNeurons() {
    if (NetLayers.empty()) return;
    for (int32_t I : NetLayers[0])
        if (TNeuron* N = NeuronAt(I)) N->IgnoreInputs = N->SumForced = false;
}

void TTraining::RecalcData(std::string& Result) {
    // The inputs are taken from the table as it is now, so that rows shown from the data
    // set or edited since a load are computed too.
    Get_X(Result);
    if (Result != "Ok") return;
    TForcedInputs Forced(*this);
    const int32_t First = FirstOutputLayerColumn();
    for (int32_t Row = 1; Row < Table.RowCount(); ++Row) {
        const auto& X = XS[Row - 1];
        for (size_t K = 0; K < NetLayers[0].size() && K < X.size(); ++K)
            if (TNeuron* N = NeuronAt(NetLayers[0][K])) N->ForcedSum = X[K];
        if (ProcessItems() == psError) {
            Result = CalcFailedText;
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
        ShowError("Слишком много входов для двоичных данных: " + IntToStr(N) + ", допустимо не более " +
                  IntToStr(MaxBinaryInputs));
        return;
    }
    BuildNeuronsGridCaption();
    TForcedInputs Forced(*this);
    XS.clear();
    N = InputsCount();
    for (int64_t V = 0; V < (int64_t{1} << N); ++V) {
        std::vector<double> Line(N);
        for (int32_t K = 0; K < N; ++K)
            Line[K] = (V >> (N - 1 - K)) & 1;
        XS.push_back(std::move(Line));
    }
    for (const auto& X : XS) {
        for (int32_t K = 0; K < N; ++K)
            if (TNeuron* E = NeuronAt(NetLayers[0][K])) E->ForcedSum = X[K];
        if (ProcessItems() == psError) {
            ShowError(CalcFailedText);
            return;
        }
        AddRowToNeuronsGrid();
        // The input columns show the row's inputs, not the input neurons' outputs (x + bias).
        for (int32_t K = 0; K < N; ++K)
            Table.SetCell(K, Table.RowCount() - 1, FloatToStr(X[K]));
    }
}

void TTraining::SetConnectorsTo(double Value) {
    for (const auto& Layer : NetLayers)
        for (int32_t I : Layer)
            if (TNeuron* N = NeuronAt(I))
                for (const TInput& In : N->Inputs)
                    if (auto* W = dynamic_cast<TConnector*>(ItemAt(In.FromItem))) W->Value = Value;
    std::string R;
    RecalcData(R);
    if (R != "Ok") ShowError(R);
    if (OnRepaint) OnRepaint();
}

void TTraining::SetBiasesTo0() {
    for (const auto& Layer : NetLayers)
        for (int32_t I : Layer)
            if (TNeuron* N = NeuronAt(I)) N->Bias = 0;
    std::string R;
    RecalcData(R);
    if (R != "Ok") ShowError(R);
    if (OnRepaint) OnRepaint();
}

void TTraining::ZeroOuts(int32_t Row) {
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
        if (Net && Rec >= 0 && K < static_cast<int32_t>(Net->TrainingDataset[Rec].Outputs.size()))
            Net->TrainingDataset[Rec].Outputs[K] = 0;
    }
}

void TTraining::SetFilter(int32_t Col, int32_t Row) {
    const int32_t First = FirstOutputLayerColumn();
    if (!NeuralNet() || Col < First || Col >= Table.ColCount() || Row < 1 || Row >= Table.RowCount()) return;
    const std::string Text = Table.Cell(Col, Row);
    double V;
    if (!TryStrToFloat(Text, V)) {
        ShowError(BadValueText + Text);
        return;
    }
    Filter.OutputNum = (Col - First) / 2;
    Filter.Value = V;
    FilterLabelText = "Фильтр: выход " + IntToStr(Filter.OutputNum) + "=" + FloatToStr(V);
    FillRowsFromNeuralNet();
}

void TTraining::ResetFilter() {
    if (!NeuralNet()) return;
    Filter = TFilter{};
    FilterLabelText = "Нет фильтра";
    FillRowsFromNeuralNet();
}

void TTraining::ClearData() {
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
    if (Row < 1 || Row >= Table.RowCount() || Col < 0 || Col >= Table.ColCount()) return;
    if (Table.Columns[Col].ReadOnly) return;
    TNeuralNet* Net = NeuralNet();
    const int32_t Rec = RecordOfRow(Row);
    const int32_t First = FirstOutputLayerColumn();
    // The record's value that the cell stands for, if any.
    double* Target = nullptr;
    if (Net && Rec >= 0) {
        TTrainingRecord& R = Net->TrainingDataset[Rec];
        if (Col < InputsCount() && Col < static_cast<int32_t>(R.Inputs.size()))
            Target = &R.Inputs[Col];
        else if (Col >= First && (Col - First) / 2 < static_cast<int32_t>(R.Outputs.size()))
            Target = &R.Outputs[(Col - First) / 2];
    }
    if (Running) {
        ShowError(TrainingBusyText);
        if (Target) Table.SetCell(Col, Row, FloatToStr(*Target));
        return;
    }
    const std::string Text = Table.Cell(Col, Row);
    double V;
    if (!CellNumber(Text, V)) {
        ShowError(BadValueText + Text);
        return;
    }
    if (Target) *Target = V;
}

// ---- data file ----------------------------------------------------------------------------

void TTraining::SaveData(const std::string& FileName, std::string& Result) {
    // Through a temporary file: a full disk or a failed write leaves the old file as it was.
    Result = WriteFileAtomically(FileName, "Не удается записать файл ", [this](std::ostream& F) {
        for (const auto& Row : Table.Rows)
            F << CsvLine(Row) << "\r\n";
    });
}

namespace {

// Largest data file read, and largest number of cells it may hold: a table cell costs its text,
// the record's double and the standardised double, so this bounds a load to about a gigabyte.
constexpr uintmax_t MaxDataFileBytes = 256u << 20;
constexpr size_t MaxDataCells = 10'000'000;

// The whole of a regular file, or false with the reason in Result.
bool ReadDataFile(const std::string& FileName, std::string& Text, std::string& Result) {
    struct stat St {};
    if (::stat(FileName.c_str(), &St) != 0) {
        Result = "Не удается открыть файл " + FileName;
        return false;
    }
    if (S_ISDIR(St.st_mode)) {
        Result = "Не удается прочитать файл " + FileName + ": это папка";
        return false;
    }
    if (!S_ISREG(St.st_mode)) {
        Result = "Не удается прочитать файл " + FileName + ": это не обычный файл";
        return false;
    }
    if (static_cast<uintmax_t>(St.st_size) > MaxDataFileBytes) {
        Result = "Файл " + FileName + " слишком велик для данных обучения (больше " +
                 IntToStr(static_cast<int64_t>(MaxDataFileBytes >> 20)) + " МБ)";
        return false;
    }
    std::ifstream F(FileName, std::ios::binary);
    if (!F) {
        Result = "Не удается открыть файл " + FileName;
        return false;
    }
    Text.resize(static_cast<size_t>(St.st_size));
    F.read(Text.data(), static_cast<std::streamsize>(Text.size()));
    Text.resize(static_cast<size_t>(F.gcount()));
    if (F.bad()) {
        Result = "Не удается прочитать файл " + FileName;
        return false;
    }
    return true;
}

std::string BadCellText(const std::string& Text, size_t Row, size_t Col) {
    return BadValueText + Text + " (строка " + IntToStr(static_cast<int64_t>(Row + 1)) + ", столбец " +
           IntToStr(static_cast<int64_t>(Col + 1)) + ")";
}

} // namespace

void TTraining::LoadData(const std::string& FileName, std::string& Result) {
    if (Running) {
        Result = TrainingBusyText;
        return;
    }
    TNeuralNet* Net = NeuralNet();
    if (!Net) {
        Result = StructureText;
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
            Result = "Файл " + FileName + " слишком велик для данных обучения (больше " +
                     IntToStr(static_cast<int64_t>(MaxDataCells)) + " ячеек)";
            return;
        }
        // Everything is read into copies: the table and the data set change only when the whole
        // file is good.
        std::vector<std::vector<std::string>> Rows = ParseCsv(View);
        Text = std::string();
        size_t Cols = 0;
        for (const auto& R : Rows)
            Cols = std::max(Cols, R.size());
        const size_t Layout = static_cast<size_t>(Net->NeuronsCount()) +
                              (Net->NeuronsLayers.empty() ? 0 : Net->NeuronsLayers.back().size());
        if (Cols != Layout) {
            Result = StructureText;
            return;
        }
        const size_t I = InputsCount(), O = OutputsCount(), First = FirstOutputLayerColumn();
        std::vector<TTrainingRecord> Records(Rows.size());
        std::vector<std::vector<double>> NewXS(Rows.size());
        for (size_t J = 0; J < Rows.size(); ++J) {
            auto& R = Rows[J];
            R.resize(Cols);
            TTrainingRecord& Rec = Records[J];
            Rec.Inputs.resize(I);
            Rec.TransformedInputs.assign(I, 0);
            Rec.Outputs.resize(O);
            for (size_t K = 0; K < I; ++K)
                if (!CellNumber(R[K], Rec.Inputs[K])) {
                    Result = BadCellText(R[K], J, K);
                    return;
                }
            for (size_t K = 0; K < O; ++K) {
                const size_t C = First + 2 * K + 1;
                if (!CellNumber(R[C], Rec.Outputs[K])) {
                    Result = BadCellText(R[C], J, C);
                    return;
                }
            }
            NewXS[J] = Rec.Inputs;
        }
        Net->TrainingDataset = std::move(Records);
        Table.Rows = std::move(Rows);
        Table.SetColCount(static_cast<int32_t>(Cols));
        XS = std::move(NewXS);
        const auto N = static_cast<int32_t>(Table.Rows.size());
        // The data set now holds one record per row, in row order, whatever the filter.
        RowRecords.clear();
        for (int32_t J = 0; J < N; ++J)
            RowRecords.push_back(J);
        if (N < TrainingRows) TrainingRows = N;
        Result = "Ok";
    } catch (const std::bad_alloc&) {
        Result = "Недостаточно памяти, чтобы загрузить файл " + FileName;
    }
}

void TTraining::SetDataFileName(const std::string& FileName) {
    DataFileName = FileName;
    Caption = "Обучение нейросети";
    if (const TNeuralNet* Net = NeuralNet(); Net && !Net->ItemName.empty()) Caption += " " + Net->ItemName;
    if (!DataFileName.empty()) {
        const size_t Slash = DataFileName.find_last_of("/\\");
        Caption += " - " + (Slash == std::string::npos ? DataFileName : DataFileName.substr(Slash + 1));
    }
}

} // namespace kelvo
