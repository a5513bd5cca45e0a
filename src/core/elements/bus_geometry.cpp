// SPDX-License-Identifier: GPL-3.0-or-later
// The bus's geometry: corners, pin positions, bounds, the route as it is drawn, moving and
// the hit test.
#include "core/elements/bus.h"

#include <algorithm>
#include <cmath>

#include "core/elements/connector.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

// ---- geometry ---------------------------------------------------------------------------

double TBus::CornerX(int32_t S) const {
    double X = GetX();
    for (int32_t I = 0; I < S && static_cast<size_t>(I) < Segments.size(); ++I)
        X += Segments[I].DX;
    return X;
}

double TBus::CornerY(int32_t S) const {
    double Y = GetY();
    for (int32_t I = 0; I < S && static_cast<size_t>(I) < Segments.size(); ++I)
        Y += Segments[I].DY;
    return Y;
}

double TBus::PinX(int32_t Segment, double Position) const {
    const bool OnH = Segment >= 0 && static_cast<size_t>(Segment) < Segments.size() &&
                     Segments[Segment].SegType == stHorizontal;
    return CornerX(Segment) + (OnH ? Position : 0);
}

double TBus::PinY(int32_t Segment, double Position) const {
    const bool OnV = Segment >= 0 && static_cast<size_t>(Segment) < Segments.size() &&
                     Segments[Segment].SegType == stVertical;
    return CornerY(Segment) + (OnV ? Position : 0);
}

double TBus::InputX(TCanvas&, int32_t N) {
    if (N < 0 || static_cast<size_t>(N) >= InputsPositions.size()) return GetX();
    return PinX(InputsPositions[N].Segment, InputsPositions[N].Position);
}

double TBus::InputY(TCanvas&, int32_t N) {
    if (N < 0 || static_cast<size_t>(N) >= InputsPositions.size()) return GetY();
    return PinY(InputsPositions[N].Segment, InputsPositions[N].Position);
}

double TBus::OutputX(TCanvas&, int32_t N) {
    if (N < 0 || static_cast<size_t>(N) >= OutputsPositions.size()) return GetX();
    return PinX(OutputsPositions[N].Segment, OutputsPositions[N].Position);
}

double TBus::OutputY(TCanvas&, int32_t N) {
    if (N < 0 || static_cast<size_t>(N) >= OutputsPositions.size()) return GetY();
    return PinY(OutputsPositions[N].Segment, OutputsPositions[N].Position);
}

double TBus::OffsetOnSegment(int32_t Part, double MX, double MY) const {
    if (Part < 0 || static_cast<size_t>(Part) >= Segments.size()) return 0;
    return Segments[Part].SegType == stHorizontal ? MX - (CornerX(Part) - GetX())
                                                  : MY - (CornerY(Part) - GetY());
}

double TBus::LeftPoint(TCanvas&) {
    double X = GetX(), R = X;
    for (const TSegment& S : Segments)
        R = std::min(R, X += S.DX);
    return R;
}

double TBus::RightPoint(TCanvas&) {
    double X = GetX(), R = X;
    for (const TSegment& S : Segments)
        R = std::max(R, X += S.DX);
    return R;
}

double TBus::TopPoint(TCanvas&) {
    double Y = GetY(), R = Y;
    for (const TSegment& S : Segments)
        R = std::min(R, Y += S.DY);
    return R;
}

double TBus::BottomPoint(TCanvas&) {
    double Y = GetY(), R = Y;
    for (const TSegment& S : Segments)
        R = std::max(R, Y += S.DY);
    return R;
}

// ---- drawing the route ------------------------------------------------------------------

void TBus::MoveTo(int32_t MX, int32_t MY) {
    TEdit::ReportLinked(this, ekGeometry);
    SetX((MX + static_cast<double>(SchemeDX)) / Scale);
    SetY((MY + static_cast<double>(SchemeDY)) / Scale);
}

void TBus::AppendSegment(double DX, double DY) {
    TEdit::ReportLinked(this, ekGeometry);
    TSegment S;
    S.SegType = Segments.empty() || Segments.back().SegType == stVertical ? stHorizontal : stVertical;
    S.DX = DX;
    S.DY = DY;
    Segments.push_back(S);
}

void TBus::MoveLastSegmentEndTo(int32_t MX, int32_t MY) {
    TEdit::ReportLinked(this, ekGeometry);
    if (Segments.empty()) return;
    const int32_t Last = static_cast<int32_t>(Segments.size()) - 1;
    const double LX = CornerX(Last), LY = CornerY(Last);
    const double PX = (MX + static_cast<double>(SchemeDX)) / Scale,
                 PY = (MY + static_cast<double>(SchemeDY)) / Scale;
    TSegment& S = Segments.back();
    if (std::fabs(PY - LY) > std::fabs(PX - LX))
        S = TSegment{stVertical, 0, PY - LY};
    else
        S = TSegment{stHorizontal, PX - LX, 0};
}

bool TBus::LastSegmentIsZero() const {
    return !Segments.empty() && Segments.back().DX == 0 && Segments.back().DY == 0;
}

void TBus::DeleteLastSegment() {
    TEdit::ReportLinked(this, ekGeometry);
    if (!Segments.empty()) Segments.pop_back();
}

void TBus::CorrectSegments() {
    TEdit::ReportLinked(this, ekGeometry);
    size_t I = 1;
    while (I < Segments.size()) {
        if (Segments[I - 1].SegType == Segments[I].SegType) {
            Segments[I - 1].DX += Segments[I].DX;
            Segments[I - 1].DY += Segments[I].DY;
            Segments.erase(Segments.begin() + static_cast<std::ptrdiff_t>(I));
        } else {
            ++I;
        }
    }
}

void TBus::DeleteSegment(int32_t SegNum) {
    TEdit::ReportLinked(this, ekGeometry);
    if (SegNum < 0 || static_cast<size_t>(SegNum) >= Segments.size()) return;
    Segments.erase(Segments.begin() + SegNum);
}

int32_t TBus::FirstHSegment() const {
    return FirstSegmentOf(Segments, stHorizontal);
}

int32_t TBus::FirstVSegment() const {
    return FirstSegmentOf(Segments, stVertical);
}

int32_t TBus::LastHSegment() const {
    return LastSegmentOf(Segments, stHorizontal);
}

int32_t TBus::LastVSegment() const {
    return LastSegmentOf(Segments, stVertical);
}

// ---- moving -----------------------------------------------------------------------------

void TBus::PinPositions(std::vector<std::pair<double, double>>& In,
                        std::vector<std::pair<double, double>>& Out) {
    In.clear();
    Out.clear();
    for (const TInputData& D : InputsPositions)
        In.emplace_back(PinX(D.Segment, D.Position), PinY(D.Segment, D.Position));
    for (const TOutputData& D : OutputsPositions)
        Out.emplace_back(PinX(D.Segment, D.Position), PinY(D.Segment, D.Position));
}

// Every wire end follows its pin, unless the element at the wire's other end is selected and
// moves by itself.
void TBus::MoveWireEnds(const std::vector<std::pair<double, double>>& InputsBefore,
                        const std::vector<std::pair<double, double>>& OutputsBefore) {
    std::vector<std::pair<double, double>> In, Out;
    PinPositions(In, Out);
    for (size_t I = 0; I < In.size() && I < InputsBefore.size() && I < Inputs.size(); ++I) {
        const double DX = In[I].first - InputsBefore[I].first, DY = In[I].second - InputsBefore[I].second;
        if (DX == 0 && DY == 0) continue;
        if (auto* W = dynamic_cast<TConnector*>(ItemAt(Inputs[I].FromItem)); W && !W->InputItemSelected())
            W->MoveEndBy(DX, DY);
    }
    for (size_t O = 0; O < Out.size() && O < OutputsBefore.size() && O < Outputs.size(); ++O) {
        const double DX = Out[O].first - OutputsBefore[O].first, DY = Out[O].second - OutputsBefore[O].second;
        if (DX == 0 && DY == 0) continue;
        if (auto* W = dynamic_cast<TConnector*>(ItemAt(Outputs[O].ToItem)); W && !W->OutputItemSelected())
            W->MoveBeginBy(DX, DY);
    }
}

void TBus::MoveBy(TCanvas& Canvas, int32_t Part, double DX, double DY) {
    SchemeGeometryChanged();
    TEdit::ReportLinked(this, ekGeometry);
    std::vector<std::pair<double, double>> In, Out;
    PinPositions(In, Out);
    if (Part < 0) {
        SetX(GetX() + DX);
        SetY(GetY() + DY);
    } else {
        if (static_cast<size_t>(Part) >= Segments.size()) return;
        if (Segments[Part].SegType == stHorizontal)
            DX = 0;
        else
            DY = 0;
        MoveSegment(Canvas, Part, DX, DY);
    }
    MoveWireEnds(In, Out);
}

void TBus::MoveSegment(TCanvas&, int32_t S, double DX, double DY) {
    TEdit::ReportLinked(this, ekGeometry);
    if (S < 0 || static_cast<size_t>(S) >= Segments.size()) return;
    const int32_t N = static_cast<int32_t>(Segments.size()) - 1;
    const bool Vertical = Segments[S].SegType == stVertical;
    const double D = Vertical ? DX : DY;
    const TSegmentType Across = Vertical ? stHorizontal : stVertical;
    // Only a segment of the other direction takes up the move.
    auto Shift = [&](int32_t Index, double By) {
        if (Index < 0 || Index > N || Segments[Index].SegType != Across) return;
        (Vertical ? Segments[Index].DX : Segments[Index].DY) += By;
    };
    if (S == 0) {
        if (Vertical)
            SetX(GetX() + D);
        else
            SetY(GetY() + D);
        Shift(Vertical ? FirstHSegment() : FirstVSegment(), -D);
    } else if (S == N) {
        Shift(Vertical ? LastHSegment() : LastVSegment(), D);
    } else {
        Shift(S - 1, D);
        Shift(S + 1, -D);
    }
}

// The pin stays on its segment at least LipSize from both ends; a step that would carry it
// past the first point to the other side is refused like any other step out of range.
bool TBus::MovePinBy(int32_t Segment, double& Position, double Delta) const {
    if (Segment < 0 || static_cast<size_t>(Segment) >= Segments.size()) return true;
    const TSegment& Seg = Segments[Segment];
    const double Along = Seg.SegType == stHorizontal ? Seg.DX : Seg.DY;
    const double L = std::fabs(Along);
    const double NewPos = Position + Delta;
    const double Signed = Along < 0 ? -NewPos : NewPos;
    if (LipSize <= Signed && Signed <= L - LipSize) Position = NewPos;
    return true;
}

bool TBus::MoveInputBy(int32_t InpNum, double Delta) {
    TEdit::ReportLinked(this, ekGeometry);
    if (InpNum < 0 || static_cast<size_t>(InpNum) >= InputsPositions.size()) return true;
    return MovePinBy(InputsPositions[InpNum].Segment, InputsPositions[InpNum].Position, Delta);
}

bool TBus::MoveOutputBy(int32_t OutNum, double Delta) {
    TEdit::ReportLinked(this, ekGeometry);
    if (OutNum < 0 || static_cast<size_t>(OutNum) >= OutputsPositions.size()) return true;
    return MovePinBy(OutputsPositions[OutNum].Segment, OutputsPositions[OutNum].Position, Delta);
}

bool TBus::MoveOutputPointBy(int32_t Output, double D) {
    return MoveOutputBy(Output, D);
}
bool TBus::MoveInputPointBy(int32_t Input, double D) {
    return MoveInputBy(Input, D);
}

// ---- hit test and drawing ---------------------------------------------------------------

int32_t TBus::MouseOnPart(TCanvas&, int32_t MX, int32_t MY) {
    const int32_t SX = Round((MX + static_cast<double>(SchemeDX)) / Scale);
    const int32_t SY = Round((MY + static_cast<double>(SchemeDY)) / Scale);
    double PX = GetX(), PY = GetY();
    for (size_t I = 0; I < Segments.size(); ++I) {
        const TSegment& S = Segments[I];
        if (S.DX == 0 && S.DY == 0) continue;
        if (S.SegType == stHorizontal) {
            const int32_t B = Round(std::min(PX, PX + S.DX)), E = Round(std::max(PX, PX + S.DX));
            if (B <= SX && SX <= E && PY - 3 <= SY && SY <= PY + 3) return static_cast<int32_t>(I);
            PX += S.DX;
        } else {
            const int32_t B = Round(std::min(PY, PY + S.DY)), E = Round(std::max(PY, PY + S.DY));
            if (B <= SY && SY <= E && PX - 3 <= SX && SX <= PX + 3) return static_cast<int32_t>(I);
            PY += S.DY;
        }
    }
    return -1;
}

} // namespace kelvo
