// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/neural_net.h"

#include <algorithm>
#include <cmath>

#include "core/elements/connector.h"
#include "core/elements/neuron.h"
#include "core/elements/record_fields.h"
#include "core/elements/socket.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"

namespace kelvo {

TNeuralNet::TNeuralNet(std::string TheName) : TItem(std::move(TheName)) {}

int32_t TNeuralNet::Width(TCanvas&) {
    return Round(TheWidth);
}
int32_t TNeuralNet::Height(TCanvas&) {
    return Round(TheHeight);
}

namespace {
TSocket* OwnSocket(const TNeuralNet& Net, int32_t ID) {
    auto* S = dynamic_cast<TSocket*>(ItemAt(ID));
    return S && ItemAt(S->ParentItem) == &Net ? S : nullptr;
}

TNeuron* NeuronAt(int32_t I) {
    return dynamic_cast<TNeuron*>(ItemAt(I));
}
} // namespace

TSocket* TNeuralNet::InputSocket() const {
    return OwnSocket(*this, InputSocketID);
}
TSocket* TNeuralNet::OutputSocket() const {
    return OwnSocket(*this, OutputSocketID);
}

void TNeuralNet::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    // Summed in 64 bits and clamped at the canvas: a huge or far-out net must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(Width(Canvas) * Scale)),
                     Px(RY + Round(Height(Canvas) * Scale)));
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
}

void TNeuralNet::Build(TCanvas& Canvas, int32_t NetID, const TNeuralNetConfiguration& Configuration) {
    TEdit::Report(this, ekStructure);
    // The layout has three columns; a shorter configuration gets empty layers.
    TNeuralNetConfiguration C = Configuration;
    while (C.size() < 3)
        C.push_back(0);
    for (int32_t& N : C)
        N = std::max(N, 0);
    const int32_t L = static_cast<int32_t>(Configuration.size());
    const int32_t M = *std::max_element(C.begin(), C.end());
    TheWidth = 80.0 * L + 40;
    TheHeight = 50.0 * (M + 1);

    auto Append = [NetID](std::unique_ptr<TItem> E) {
        E->ParentItem = NetID;
        return AddItem(std::move(E));
    };
    auto Join = [&](int32_t From, int32_t FromOutput, int32_t To, int32_t ToInput) {
        const int32_t W = Connect2Items(Canvas, From, FromOutput, To, ToInput);
        if (auto* Wire = dynamic_cast<TConnector*>(ItemAt(W))) Wire->ConnectorType = ctLinear;
    };
    auto NewSocket = [&](int32_t Pins, double X, int32_t& ID) {
        auto S = std::make_unique<TSocket>("");
        S->PinsDistance = 50;
        S->Build(Pins);
        TSocket& Ref = *S;
        ID = Append(std::move(S));
        Ref.SetX(X);
        Ref.SetY((TheHeight - Ref.Height(Canvas)) * 0.5);
        return ID;
    };
    auto NewNeuron = [&](int32_t Layer, int32_t N, TActivationFunction F, double X) {
        auto E = std::make_unique<TNeuron>(IntToStr(Layer) + ":" + IntToStr(N + 1));
        E->ActivationFunction = F;
        const int32_t I = Append(std::move(E));
        Scheme[I]->SetX(X);
        return I;
    };

    const int32_t In = NewSocket(C[0], 0, InputSocketID);
    const int32_t Out = NewSocket(C[2], TheWidth - 10, OutputSocketID);
    ClearNeuronsLayers();
    NeuronsLayers.assign(std::max(L, 0), {});
    for (int32_t I = 0; I < L; ++I)
        NeuronsLayers[I].assign(C[I], -1);
    while (NeuronsLayers.size() < 3)
        NeuronsLayers.emplace_back();

    for (int32_t N = 0; N < C[0]; ++N) {
        const int32_t I = NewNeuron(1, N, afLine, 35);
        Scheme[I]->AddInput("");
        Scheme[I]->DeleteOutput(0);
        Scheme[I]->SetY(Scheme[In]->OutputY(Canvas, N) - TheY - 20);
        NeuronsLayers[0][N] = I;
        Join(In, N, I, 0);
    }
    double Y = Height(Canvas) * 0.5 - C[1] * 0.5 * 50;
    for (int32_t N = 0; N < C[1]; ++N) {
        const int32_t H = NewNeuron(2, N, afSigmoid, 120);
        Scheme[H]->SetY(Y);
        NeuronsLayers[1][N] = H;
        for (int32_t I : NeuronsLayers[0]) {
            Scheme[I]->AddOutput("");
            Scheme[H]->AddInput("");
            Join(I, static_cast<int32_t>(Scheme[I]->Outputs.size() - 1), H,
                 static_cast<int32_t>(Scheme[H]->Inputs.size() - 1));
        }
        Y += 40 + NeuronsVDistance;
    }
    for (int32_t N = 0; N < C[2]; ++N) {
        const int32_t O = NewNeuron(3, N, afSigmoid, 200);
        Scheme[O]->SetY(Scheme[Out]->OutputY(Canvas, N) - TheY - 20);
        NeuronsLayers[2][N] = O;
        for (int32_t H : NeuronsLayers[1]) {
            Scheme[H]->AddOutput("");
            Scheme[O]->AddInput("");
            Join(H, static_cast<int32_t>(Scheme[H]->Outputs.size() - 1), O,
                 static_cast<int32_t>(Scheme[O]->Inputs.size() - 1));
        }
        Join(O, 0, Out, N);
    }
}

void TNeuralNet::Rebuild(TCanvas& Canvas, int32_t NetID, const TNeuralNetConfiguration& Configuration) {
    TEdit::Report(this, ekStructure);
    Clear(Canvas);
    // The inner elements had higher indices than the net, so its own index is unchanged.
    Build(Canvas, ItemIndex(this) >= 0 ? ItemIndex(this) : NetID, Configuration);
}

void TNeuralNet::Clear(TCanvas& Canvas) {
    TEdit::Report(this, ekStructure);
    const int32_t Self = ItemIndex(this);
    if (Self >= 0)
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->ParentItem == Self && !InDeleteList(static_cast<int32_t>(I)))
                AddToDeleteList(static_cast<int32_t>(I));
    DeleteAllWhatInDeleteList(Canvas);
    InputSocketID = OutputSocketID = -1;
    ClearNeuronsLayers();
    ClearTrainingDataset();
}

void TNeuralNet::BuildNeuronsLayers() {
    const int32_t Self = ItemIndex(this);
    ClearNeuronsLayers();
    NeuronsLayers.assign(3, {});
    if (Self < 0) return;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        auto* N = dynamic_cast<TNeuron*>(Scheme[I].get());
        if (!N || N->ParentItem != Self) continue;
        const int32_t Layer = N->IsInputNeuron() ? 0 : N->IsOutputNeuron() ? 2 : 1;
        NeuronsLayers[Layer].push_back(static_cast<int32_t>(I));
    }
}

int32_t TNeuralNet::NeuronsCount() const {
    size_t N = 0;
    for (const auto& L : NeuronsLayers)
        N += L.size();
    return static_cast<int32_t>(N);
}

void TNeuralNet::AddTrainingSets(int32_t Num) {
    TEdit::Report(this, ekState);
    const size_t In = NeuronsLayers.empty() ? 0 : NeuronsLayers.front().size();
    const size_t Out = NeuronsLayers.empty() ? 0 : NeuronsLayers.back().size();
    TrainingDataset.Resize(TrainingDataset.size() + static_cast<size_t>(std::max(Num, 0)), In, Out);
}

void TNeuralNet::DelTrainingSets(int32_t Num) {
    TEdit::Report(this, ekState);
    const size_t N = std::min(static_cast<size_t>(std::max(Num, 0)), TrainingDataset.size());
    TrainingDataset.Resize(TrainingDataset.size() - N, 0, 0);
}

bool TNeuralNet::CopyStateToTrainingDataset() {
    TEdit::Report(this, ekState);
    TTrainingRecord R;
    if (!NeuronsLayers.empty()) {
        for (int32_t I : NeuronsLayers.front()) {
            TNeuron* N = NeuronAt(I);
            R.Inputs.push_back(N && !N->Inputs.empty() ? N->Inputs[0].Value : 0);
        }
        for (int32_t I : NeuronsLayers.back()) {
            TNeuron* N = NeuronAt(I);
            R.Outputs.push_back(N && !N->Outputs.empty() ? N->Outputs[0].Value : 0);
        }
    }
    R.TransformedInputs.assign(R.Inputs.size(), 0);
    return TrainingDataset.push_back(R);
}

// ---- the data set's storage -----------------------------------------------------------------

TValueRows::TValueRows(size_t Width, size_t Rows) : W(Width), N(Rows) {
    if (W * N > 0) V = std::make_shared<std::vector<double>>(W * N, 0.0);
}

double* TValueRows::MutableData() {
    if (!V)
        V = std::make_shared<std::vector<double>>(W * N, 0.0);
    else if (V.use_count() > 1)
        V = std::make_shared<std::vector<double>>(*V);
    return V->data();
}

void TValueRows::Resize(size_t Rows) {
    if (Rows == N) return;
    if (Rows == 0) {
        clear();
        return;
    }
    MutableData();
    V->resize(W * Rows, 0.0);
    N = Rows;
}

void TValueRows::PushRow(const double* P) {
    MutableData();
    V->insert(V->end(), P, P + W);
    ++N;
}

void TValueRows::Reserve(size_t Rows) {
    MutableData();
    V->reserve(W * Rows);
}

bool TValueRows::operator==(const TValueRows& O) const {
    if (W != O.W || N != O.N) return false;
    if (V == O.V || W * N == 0) return true;
    return std::equal(data(), data() + W * N, O.data());
}

bool TValueRows::operator==(const std::vector<std::vector<double>>& O) const {
    if (O.size() != N) return false;
    for (size_t R = 0; R < N; ++R)
        if (O[R].size() != W || !std::equal(O[R].begin(), O[R].end(), Row(R))) return false;
    return true;
}

std::vector<double> TValuesView::ToVector() const {
    return P ? std::vector<double>(P, P + N) : std::vector<double>(N, 0.0);
}

bool TValuesView::operator==(const TValuesView& O) const {
    if (N != O.N) return false;
    for (size_t I = 0; I < N; ++I)
        if ((*this)[I] != O[I]) return false;
    return true;
}

bool TValuesView::operator==(const std::vector<double>& O) const {
    return *this == TValuesView{O.data(), O.size()};
}

std::ostream& operator<<(std::ostream& S, const TValuesView& V) {
    S << "{";
    for (size_t I = 0; I < V.N; ++I)
        S << (I ? ", " : "") << V[I];
    return S << "}";
}

TTrainingDataset::TTrainingDataset(const std::vector<TTrainingRecord>& Records) {
    bool Transformed = true;
    for (const TTrainingRecord& R : Records) {
        push_back(R);
        Transformed = Transformed && R.TransformedInputs.size() == R.Inputs.size();
    }
    if (Transformed && !Records.empty()) {
        TValueRows T(InputsCount(), 0);
        T.Reserve(Records.size());
        for (const TTrainingRecord& R : Records)
            T.PushRow(R.TransformedInputs.data());
        Tr = std::move(T);
    }
}

TTrainingRecordView TTrainingDataset::operator[](size_t R) const {
    const size_t I = InputsCount(), O = OutputsCount();
    return {{In.data() ? In.Row(R) : nullptr, I},
            {Tr.size() == size() && Tr.data() ? Tr.Row(R) : nullptr, I},
            {Out.data() ? Out.Row(R) : nullptr, O}};
}

bool TTrainingDataset::push_back(const TTrainingRecord& R) {
    if (empty()) {
        In = TValueRows(R.Inputs.size(), 0);
        Out = TValueRows(R.Outputs.size(), 0);
        Tr = TValueRows();
    } else if (R.Inputs.size() != InputsCount() || R.Outputs.size() != OutputsCount()) {
        return false;
    }
    In.PushRow(R.Inputs.data());
    Out.PushRow(R.Outputs.data());
    if (!Tr.empty()) Tr.Resize(size()); // a new record has no standardised inputs yet
    return true;
}

void TTrainingDataset::Resize(size_t Rows, size_t Inputs, size_t Outputs) {
    if (Rows == size()) return;
    if (empty()) {
        In = TValueRows(Inputs, 0);
        Out = TValueRows(Outputs, 0);
        Tr = TValueRows();
    }
    In.Resize(Rows);
    Out.Resize(Rows);
    if (Rows == 0)
        Tr = TValueRows();
    else if (!Tr.empty())
        Tr.Resize(Rows);
}

bool TTrainingDataset::operator==(const TTrainingDataset& O) const {
    if (!(In == O.In && Out == O.Out)) return false;
    if (Tr == O.Tr) return true;
    for (size_t R = 0; R < size(); ++R)
        if (!((*this)[R].TransformedInputs == O[R].TransformedInputs)) return false;
    return true;
}

void TNeuralNet::RenumberIndices(const std::function<int32_t(int32_t)>& NewIndex) {
    if (InputSocketID >= 0) InputSocketID = NewIndex(InputSocketID);
    if (OutputSocketID >= 0) OutputSocketID = NewIndex(OutputSocketID);
    for (auto& Layer : NeuronsLayers) {
        for (int32_t& I : Layer)
            I = I >= 0 ? NewIndex(I) : I;
        Layer.erase(std::remove(Layer.begin(), Layer.end(), -1), Layer.end());
    }
}

std::string TNeuralNet::AsString() {
    return "NeuralNet" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; w=" + FloatToStr(TheWidth) + "; h=" + FloatToStr(TheHeight) +
           "; InputSocket=" + IntToStr(InputSocketID) + "; OutputSocket=" + IntToStr(OutputSocketID);
}

std::string TNeuralNet::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadValue(S, TheX)) return "Bad x value in " + S;
    if (!ReadValue(S, TheY)) return "Bad y value in " + S;
    // A size must be a finite number: NaN or an infinity has no drawing and no bounds.
    std::string Field = ValueText(S);
    if (!ReadValue(S, TheWidth)) return "Bad width value in " + S;
    if (!std::isfinite(TheWidth)) return "Bad width value (not a finite number) in " + Field;
    Field = ValueText(S);
    if (!ReadValue(S, TheHeight)) return "Bad height value in " + S;
    if (!std::isfinite(TheHeight)) return "Bad height value (not a finite number) in " + Field;
    if (!ReadValue(S, InputSocketID)) return "Bad InputSocket value in " + S;
    if (!ReadValue(S, OutputSocketID)) return "Bad OutputSocket value in " + S;
    return "Ok";
}

std::shared_ptr<const TTrainingDataset> TNeuralNet::CopyDataBeside() const {
    if (TrainingDataset.empty()) return nullptr;
    return std::make_shared<const TTrainingDataset>(TrainingDataset);
}

void TNeuralNet::SetDataBeside(const std::shared_ptr<const TTrainingDataset>& D) {
    if (D)
        TrainingDataset = *D;
    else
        TrainingDataset.clear();
}

void TNeuralNet::MoveDataBesideTo(TItem& Other) {
    if (auto* Net = dynamic_cast<TNeuralNet*>(&Other)) Net->TrainingDataset = std::move(TrainingDataset);
}

bool TNeuralNet::SameDataBeside(const TTrainingDataset* D) const {
    const TTrainingDataset None;
    const TTrainingDataset& A = D ? *D : None;
    if (A.size() != TrainingDataset.size()) return false;
    return A.empty() || A == TrainingDataset;
}

} // namespace kelvo
