#include "connector.h"

#include <cmath>

#include "../record_text.h"
#include "../scheme.h"

namespace kelvo {

// Interim pieces the core needs; the full wire comes with the wiring work.

TConnector::TConnector(std::string TheItemName) : TItem(std::move(TheItemName)) {
    AddInput("");
    AddOutput("");
}

void TConnector::Draw(TCanvas&) {}
int32_t TConnector::MouseOnPart(TCanvas&, int32_t, int32_t) { return -1; }
int32_t TConnector::MouseOnInput(TCanvas&, int32_t, int32_t) { return -1; }
int32_t TConnector::MouseOnOutput(TCanvas&, int32_t, int32_t) { return -1; }
double TConnector::InputX(TCanvas& Canvas, int32_t N) {
    TInput* In = InputAt(this, N);
    TItem* Src = In ? ItemAt(In->FromItem) : nullptr;
    return Src ? Src->OutputX(Canvas, In->FromOutput) : -1;
}
double TConnector::InputY(TCanvas& Canvas, int32_t N) {
    TInput* In = InputAt(this, N);
    TItem* Src = In ? ItemAt(In->FromItem) : nullptr;
    return Src ? Src->OutputY(Canvas, In->FromOutput) : -1;
}
double TConnector::OutputX(TCanvas& Canvas, int32_t N) {
    TOutput* Out = OutputAt(this, N);
    TItem* Dst = Out ? ItemAt(Out->ToItem) : nullptr;
    return Dst ? Dst->InputX(Canvas, Out->ToInput) : -1;
}
double TConnector::OutputY(TCanvas& Canvas, int32_t N) {
    TOutput* Out = OutputAt(this, N);
    TItem* Dst = Out ? ItemAt(Out->ToItem) : nullptr;
    return Dst ? Dst->InputY(Canvas, Out->ToInput) : -1;
}
void TConnector::MoveBy(TCanvas&, int32_t, double, double) {}
double TConnector::LeftPoint(TCanvas& Canvas) { return InputX(Canvas, 0); }
double TConnector::RightPoint(TCanvas& Canvas) { return InputX(Canvas, 0); }
double TConnector::TopPoint(TCanvas& Canvas) { return InputY(Canvas, 0); }
double TConnector::BottomPoint(TCanvas& Canvas) { return InputY(Canvas, 0); }

TProcessState TConnector::Calculate() {
    if (Inputs.empty()) return psError;
    double V = Inputs[0].Value;
    for (size_t I = 1; I < Inputs.size(); ++I)
        if (V - Inputs[I].Value > MinKZ) return psError;
    for (TOutput& Out : Outputs) Out.Value = V * Value;
    return psDone;
}

std::string TConnector::AsString() {
    return "Connector" + TItem::AsString() + "Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr() +
           "; Type:" + IntToStr(ConnectorType) + "; Value:" + FloatToStr(Value) +
           "; ShowValue:" + (ShowValue ? "1" : "0") + "; Segments:" + SegmentsToStr();
}

std::string TConnector::GetFromString(std::string& S) { return TItem::GetFromString(S); }

int32_t TConnector::FirstHSegment() const {
    for (size_t I = 0; I < Segments.size(); ++I)
        if (Segments[I].SegType == stHorizontal) return static_cast<int32_t>(I);
    return -1;
}
int32_t TConnector::FirstVSegment() const {
    for (size_t I = 0; I < Segments.size(); ++I)
        if (Segments[I].SegType == stVertical) return static_cast<int32_t>(I);
    return -1;
}
int32_t TConnector::LastHSegment() const {
    for (size_t I = Segments.size(); I-- > 0;)
        if (Segments[I].SegType == stHorizontal) return static_cast<int32_t>(I);
    return -1;
}
int32_t TConnector::LastVSegment() const {
    for (size_t I = Segments.size(); I-- > 0;)
        if (Segments[I].SegType == stVertical) return static_cast<int32_t>(I);
    return -1;
}

void TConnector::MoveBeginBy(double DX, double DY) {
    if (int32_t H = FirstHSegment(); H >= 0) Segments[H].DX -= DX;
    if (int32_t V = FirstVSegment(); V >= 0) Segments[V].DY -= DY;
}

void TConnector::MoveEndBy(double DX, double DY) {
    if (int32_t H = LastHSegment(); H >= 0) Segments[H].DX += DX;
    if (int32_t V = LastVSegment(); V >= 0) Segments[V].DY += DY;
}

bool TConnector::InputItemSelected() const {
    TItem* Src = Inputs.empty() ? nullptr : ItemAt(Inputs[0].FromItem);
    return Src && Src->Selected;
}

bool TConnector::OutputItemSelected() const {
    TItem* Dst = Outputs.empty() ? nullptr : ItemAt(Outputs[0].ToItem);
    return Dst && Dst->Selected;
}

std::string TConnector::SegmentToStr(int32_t S) const {
    const TSegment& Seg = Segments.at(S);
    return std::string("(") + (Seg.SegType == stVertical ? "v, " : "h, ") + FloatToStr(Seg.DX) + ", " +
           FloatToStr(Seg.DY) + ")";
}

std::string TConnector::SegmentsToStr() const {
    std::string S;
    for (size_t I = 0; I < Segments.size(); ++I) {
        if (I) S += ", ";
        S += SegmentToStr(static_cast<int32_t>(I));
    }
    return S;
}

} // namespace kelvo
