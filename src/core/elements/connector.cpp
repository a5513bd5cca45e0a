// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/connector.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/geometry_cache.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "core/training/weights_view.h"

namespace kelvo {

namespace {
// Hit tolerance of a wire, in scheme units.
constexpr double WireArea = 3;
// Colour of the coefficient shown on an unselected linear wire.
constexpr int32_t ValueTextColor = 0xFF0000; // blue

// Pixels for drawing, clamped to what a canvas can draw.
int32_t PixelX(double X) {
    return Px(X * Scale - SchemeDX);
}
int32_t PixelY(double Y) {
    return Px(Y * Scale - SchemeDY);
}
} // namespace

double PointToSegmentDistance(TPoint P, TPoint P1, TPoint P2) {
    const double VX = static_cast<double>(P2.X) - P1.X, VY = static_cast<double>(P2.Y) - P1.Y;
    const double WX = static_cast<double>(P.X) - P1.X, WY = static_cast<double>(P.Y) - P1.Y;
    const double Len2 = VX * VX + VY * VY;
    if (Len2 == 0) return std::hypot(WX, WY);
    const double T = std::clamp((WX * VX + WY * VY) / Len2, 0.0, 1.0);
    return std::hypot(P1.X + T * VX - P.X, P1.Y + T * VY - P.Y);
}

TConnector::TConnector(std::string TheItemName) : TItem(std::move(TheItemName)) {
    Segments.clear();
    AddInput("");
    AddOutput("");
}

// ---- pin geometry -----------------------------------------------------------------------

namespace {
// Position of the pin feeding input N of wire W. A wire fed by a wire starts where that one's
// route ends (the chain is followed back without recursion, geometry_cache.h), so that wires
// joined to wires, or to themselves, never send InputX and OutputX round each other.
bool SourcePinPoint(TConnector& W, TCanvas& Canvas, int32_t N, double& X, double& Y) {
    TInput* In = InputAt(&W, N);
    TItem* Src = In ? ItemAt(In->FromItem) : nullptr;
    if (!Src || !OutputAt(Src, In->FromOutput)) return false;
    if (dynamic_cast<TConnector*>(Src)) return WireRouteEnd(Canvas, In->FromItem, X, Y);
    X = Src->OutputX(Canvas, In->FromOutput);
    Y = Src->OutputY(Canvas, In->FromOutput);
    return true;
}
} // namespace

bool TConnector::StartPoint(TCanvas& Canvas, double& X, double& Y) {
    return SourcePinPoint(*this, Canvas, 0, X, Y);
}

bool TConnector::TargetPoint(TCanvas& Canvas, double& X, double& Y) {
    TOutput* Out = OutputAt(this, 0);
    TItem* Dst = Out ? ItemAt(Out->ToItem) : nullptr;
    if (!Dst || !InputAt(Dst, Out->ToInput)) return false;
    X = Dst->InputX(Canvas, Out->ToInput);
    Y = Dst->InputY(Canvas, Out->ToInput);
    return true;
}

double TConnector::InputX(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return SourcePinPoint(*this, Canvas, N, X, Y) ? X : -1;
}

double TConnector::InputY(TCanvas& Canvas, int32_t N) {
    double X = 0, Y = 0;
    return SourcePinPoint(*this, Canvas, N, X, Y) ? Y : -1;
}

double TConnector::OutputX(TCanvas& Canvas, int32_t N) {
    TOutput* Out = OutputAt(this, N);
    TItem* Dst = Out ? ItemAt(Out->ToItem) : nullptr;
    const bool HasTarget = Dst && InputAt(Dst, Out->ToInput);
    if (this != NewConnector.get()) return HasTarget ? Dst->InputX(Canvas, Out->ToInput) : -1;
    // The wire being drawn: the loose end of its route.
    double Base = 0, Y = 0;
    if (!StartPoint(Canvas, Base, Y)) Base = 0;
    if (HasTarget) Base = Dst->InputX(Canvas, Out->ToInput);
    for (const TSegment& S : Segments)
        Base += S.DX;
    return Base;
}

double TConnector::OutputY(TCanvas& Canvas, int32_t N) {
    TOutput* Out = OutputAt(this, N);
    TItem* Dst = Out ? ItemAt(Out->ToItem) : nullptr;
    const bool HasTarget = Dst && InputAt(Dst, Out->ToInput);
    if (this != NewConnector.get()) return HasTarget ? Dst->InputY(Canvas, Out->ToInput) : -1;
    double X = 0, Base = 0;
    if (!StartPoint(Canvas, X, Base)) Base = 0;
    if (HasTarget) Base = Dst->InputY(Canvas, Out->ToInput);
    for (const TSegment& S : Segments)
        Base += S.DY;
    return Base;
}

int32_t TConnector::MouseOnInput(TCanvas&, int32_t, int32_t) {
    return -1;
}
int32_t TConnector::MouseOnOutput(TCanvas&, int32_t, int32_t) {
    return -1;
}

// ---- bounds -----------------------------------------------------------------------------

namespace {
enum class TBound { Left, Right, Top, Bottom };

// A wire whose start names no pin has no place on the scheme: its bounds collapse to -1, off
// the drawing area, so that it neither widens the scroll range nor meets a rubber band.
double RouteBound(TConnector& W, TCanvas& Canvas, TBound B) {
    double X = 0, Y = 0;
    if (!W.StartPoint(Canvas, X, Y)) return -1;
    const bool Horizontal = B == TBound::Left || B == TBound::Right;
    const bool Smallest = B == TBound::Left || B == TBound::Top;
    double R = Horizontal ? X : Y;
    for (const TSegment& S : W.Segments) {
        X += S.DX;
        Y += S.DY;
        const double V = Horizontal ? X : Y;
        R = Smallest ? std::min(R, V) : std::max(R, V);
    }
    return R;
}
} // namespace

double TConnector::LeftPoint(TCanvas& Canvas) {
    return RouteBound(*this, Canvas, TBound::Left);
}
double TConnector::RightPoint(TCanvas& Canvas) {
    return RouteBound(*this, Canvas, TBound::Right);
}
double TConnector::TopPoint(TCanvas& Canvas) {
    return RouteBound(*this, Canvas, TBound::Top);
}
double TConnector::BottomPoint(TCanvas& Canvas) {
    return RouteBound(*this, Canvas, TBound::Bottom);
}

// ---- hit test ---------------------------------------------------------------------------

int32_t TConnector::MouseOnPart(TCanvas& Canvas, int32_t MX, int32_t MY) {
    double PX = 0, PY = 0;
    if (!StartPoint(Canvas, PX, PY)) return -1;
    const int32_t SchemeMX = Round((static_cast<double>(MX) + SchemeDX) / Scale);
    const int32_t SchemeMY = Round((static_cast<double>(MY) + SchemeDY) / Scale);
    if (ConnectorType == ctLinear) {
        double EX = PX, EY = PY;
        if (!TargetPoint(Canvas, EX, EY))
            for (const TSegment& S : Segments)
                EX += S.DX, EY += S.DY;
        const TPoint P1{Round(PX), Round(PY)}, P2{Round(EX), Round(EY)};
        return PointToSegmentDistance({SchemeMX, SchemeMY}, P1, P2) <= WireArea ? 0 : -1;
    }
    for (size_t I = 0; I < Segments.size(); ++I) {
        const TSegment& S = Segments[I];
        if (S.DX == 0 && S.DY == 0) continue;
        if (S.SegType == stHorizontal) {
            const int32_t B = Round(std::min(PX, PX + S.DX)), E = Round(std::max(PX, PX + S.DX));
            if (B <= SchemeMX && SchemeMX <= E && PY - WireArea <= SchemeMY && SchemeMY <= PY + WireArea)
                return static_cast<int32_t>(I);
        } else {
            const int32_t B = Round(std::min(PY, PY + S.DY)), E = Round(std::max(PY, PY + S.DY));
            if (B <= SchemeMY && SchemeMY <= E && PX - WireArea <= SchemeMX && SchemeMX <= PX + WireArea)
                return static_cast<int32_t>(I);
        }
        PX += S.DX;
        PY += S.DY;
    }
    return -1;
}

// ---- drawing ----------------------------------------------------------------------------

void TConnector::Draw(TCanvas& Canvas) {
    double PX = 0, PY = 0;
    // A wire without a source has no start point to draw from.
    if (!StartPoint(Canvas, PX, PY)) return;
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    Canvas.Font.Color = Selected ? clRed : ValueTextColor;
    Canvas.Pen.Width = Inputs[0].Value < Logical1Bottom ? 1 : 3;
    double Weight = Value, Largest = 0;
    if (WeightsView.Show && ShownWeight(*this, Weight, Largest)) {
        if (!Selected) Canvas.Pen.Color = WeightColor(Weight);
        Canvas.Pen.Width = WeightPenWidth(Weight, Largest);
    }
    int32_t LastX = PixelX(PX), LastY = PixelY(PY);
    if (ConnectorType == ctLinear) {
        double EX = PX, EY = PY;
        if (!TargetPoint(Canvas, EX, EY))
            for (const TSegment& S : Segments)
                EX += S.DX, EY += S.DY;
        const TPoint P1{Round(PX), Round(PY)}, P2{Round(EX), Round(EY)};
        Canvas.Line(LastX, LastY, PixelX(P2.X), PixelY(P2.Y));
        if (ShowValue && Canvas.DrawTexts) {
            Canvas.Brush.Style = TBrushStyle::Clear;
            // Summed in 64 bits: two far-out coordinates must not overflow.
            const int64_t MidX = (static_cast<int64_t>(P1.X) + P2.X) / 2,
                          MidY = (static_cast<int64_t>(P1.Y) + P2.Y) / 2;
            const std::string Text = FloatToStr(Weight);
            const int32_t W = Canvas.TextWidth(Text), H = Canvas.TextHeight(Text);
            Canvas.TextOut(PixelX(static_cast<double>(MidX)) - W / 2,
                           PixelY(static_cast<double>(MidY)) - H / 2, Text);
        }
        return;
    }
    for (const TSegment& S : Segments) {
        PX += S.DX;
        PY += S.DY;
        const int32_t X = PixelX(PX), Y = PixelY(PY);
        Canvas.Line(LastX, LastY, X, Y);
        LastX = X;
        LastY = Y;
    }
}

std::vector<TSegment> TConnector::RouteTo(TCanvas& Canvas, double MX, double MY, double& PX, double& PY) {
    double TX = 0, TY = 0;
    PX = PY = 0;
    StartPoint(Canvas, PX, PY);
    if (TargetPoint(Canvas, TX, TY)) PX = TX, PY = TY;
    PX = Round(PX);
    PY = Round(PY);
    const double CX = Round((PX + MX) * 0.5);
    return {{stHorizontal, CX - PX, 0}, {stVertical, 0, MY - PY}, {stHorizontal, MX - CX, 0}};
}

void TConnector::RouteToPoint(TCanvas& Canvas, double MX, double MY) {
    double PX = 0, PY = 0;
    Segments = RouteTo(Canvas, MX, MY, PX, PY);
}

void TConnector::DrawToPoint(TCanvas& Canvas, double MX, double MY) {
    double X = 0, Y = 0;
    const std::vector<TSegment> Route = RouteTo(Canvas, MX, MY, X, Y);
    Canvas.Pen.Width = 1;
    int32_t LastX = PixelX(X), LastY = PixelY(Y);
    for (const TSegment& S : Route) {
        X += S.DX;
        Y += S.DY;
        const int32_t NX = PixelX(Round(X)), NY = PixelY(Round(Y));
        Canvas.Line(LastX, LastY, NX, NY);
        LastX = NX;
        LastY = NY;
    }
}

// ---- route edits ------------------------------------------------------------------------

TSegment TConnector::LastSegment() const {
    return Segments.empty() ? TSegment{} : Segments.back();
}

int32_t TConnector::FirstHSegment() const {
    return FirstSegmentOf(Segments, stHorizontal);
}
int32_t TConnector::FirstVSegment() const {
    return FirstSegmentOf(Segments, stVertical);
}
int32_t TConnector::LastHSegment() const {
    return LastSegmentOf(Segments, stHorizontal);
}
int32_t TConnector::LastVSegment() const {
    return LastSegmentOf(Segments, stVertical);
}

void TConnector::InsertSegment(int32_t Before, TSegmentType SegmentType, double DX, double DY) {
    TEdit::Report(this, ekGeometry);
    const size_t At = std::clamp<int64_t>(Before, 0, static_cast<int64_t>(Segments.size()));
    Segments.insert(Segments.begin() + At, TSegment{SegmentType, DX, DY});
}

void TConnector::AppendSegment(TSegmentType SegmentType, double DX, double DY) {
    TEdit::Report(this, ekGeometry);
    Segments.push_back(TSegment{SegmentType, DX, DY});
}

void TConnector::DeleteSegment(int32_t SegNum) {
    TEdit::Report(this, ekGeometry);
    if (SegNum < 0 || static_cast<size_t>(SegNum) >= Segments.size()) return;
    Segments.erase(Segments.begin() + SegNum);
}

bool TConnector::DeleteFirstSegmentAndRebuild() {
    TEdit::Report(this, ekGeometry);
    if (Segments.empty()) return false;
    const TSegment S = Segments.front();
    DeleteSegment(0);
    if (S.SegType == stVertical) {
        const int32_t V = FirstVSegment();
        if (V < 0) return false;
        Segments[V].DY += S.DY;
    } else {
        const int32_t H = FirstHSegment();
        if (H < 0) return false;
        Segments[H].DX += S.DX;
    }
    return true;
}

bool TConnector::DeleteLastSegmentAndRebuild() {
    TEdit::Report(this, ekGeometry);
    if (Segments.empty()) return false;
    const TSegment S = Segments.back();
    DeleteSegment(static_cast<int32_t>(Segments.size()) - 1);
    if (S.SegType == stVertical) {
        const int32_t V = LastVSegment();
        if (V < 0) return false;
        Segments[V].DY += S.DY;
    } else {
        const int32_t H = LastHSegment();
        if (H < 0) return false;
        Segments[H].DX += S.DX;
    }
    return true;
}

// A route without a run of the needed direction (a hand-edited file) gets one, at the start or
// at the end, so that the end still lands on its pin.
void TConnector::MoveBeginBy(double DX, double DY) {
    TEdit::Report(this, ekGeometry);
    if (int32_t H = FirstHSegment(); H >= 0)
        Segments[H].DX -= DX;
    else if (DX != 0)
        InsertSegment(0, stHorizontal, -DX, 0);
    if (int32_t V = FirstVSegment(); V >= 0)
        Segments[V].DY -= DY;
    else if (DY != 0)
        InsertSegment(0, stVertical, 0, -DY);
}

void TConnector::MoveEndBy(double DX, double DY) {
    TEdit::Report(this, ekGeometry);
    if (int32_t H = LastHSegment(); H >= 0)
        Segments[H].DX += DX;
    else if (DX != 0)
        AppendSegment(stHorizontal, DX, 0);
    if (int32_t V = LastVSegment(); V >= 0)
        Segments[V].DY += DY;
    else if (DY != 0)
        AppendSegment(stVertical, 0, DY);
}

void TConnector::CorrectEnd(TCanvas& Canvas) {
    TEdit::Report(this, ekGeometry);
    double EX = 0, EY = 0, TX = 0, TY = 0;
    // Both ends must name pins: the error is measured from the start to the target.
    if (!TargetPoint(Canvas, TX, TY) || !StartPoint(Canvas, EX, EY)) return;
    for (const TSegment& S : Segments) {
        EX += S.DX;
        EY += S.DY;
    }
    MoveEndBy(TX - EX, TY - EY);
}

void TConnector::MoveSegment(TCanvas& Canvas, int32_t Segment, double DX, double DY) {
    TEdit::Report(this, ekGeometry);
    if (Segment < 0 || static_cast<size_t>(Segment) >= Segments.size()) return;
    const int32_t N = static_cast<int32_t>(Segments.size()) - 1;
    const bool Vertical = Segments[Segment].SegType == stVertical;
    // A vertical run moves sideways, a horizontal one up or down: D is the move across it, and
    // the runs that absorb it are those of the other direction.
    const double D = Vertical ? DX : DY;
    const TSegmentType Across = Vertical ? stHorizontal : stVertical;
    auto Shift = [&](int32_t Index, double By) {
        if (Index < 0 || Index > static_cast<int32_t>(Segments.size()) - 1) return;
        TSegment& S = Segments[Index];
        // Only a run of the other direction absorbs the move; anything else is left to CorrectEnd.
        if (S.SegType != Across) return;
        (Vertical ? S.DX : S.DY) += By;
    };
    TItem* Source = ItemAt(Inputs.empty() ? -1 : Inputs[0].FromItem);
    TItem* Target = ItemAt(Outputs.empty() ? -1 : Outputs[0].ToItem);
    if (Segment == 0) {
        if (!(Source && Source->MoveOutputPointBy(Inputs[0].FromOutput, D))) {
            InsertSegment(0, Across, Vertical ? D : 0, Vertical ? 0 : D);
            ++SelectedPart;
            Shift(2, -D);
        }
    } else if (Segment == N) {
        if (!(Target && Target->MoveInputPointBy(Outputs[0].ToInput, D))) {
            AppendSegment(Across, Vertical ? D : 0, Vertical ? 0 : D);
            Shift(N - 1, D);
        }
    } else {
        Shift(Segment - 1, D);
        Shift(Segment + 1, -D);
    }
    CorrectEnd(Canvas);
}

void TConnector::FlipSegments() {
    TEdit::Report(this, ekGeometry);
    for (TSegment& S : Segments) {
        S.DX = -S.DX;
        S.DY = -S.DY;
    }
}

void TConnector::MoveBy(TCanvas& Canvas, int32_t Part, double DX, double DY) {
    SchemeGeometryChanged();
    TEdit::ReportLinked(this, ekGeometry);
    if (Part >= 0) MoveSegment(Canvas, Part, DX, DY);
}

void TConnector::TargetMoved(double DX, double DY) {
    if (!InputItemSelected()) MoveEndBy(DX, DY);
}

void TConnector::SourceMoved(double DX, double DY) {
    if (!OutputItemSelected()) MoveBeginBy(DX, DY);
}

bool TConnector::InputItemSelected() const {
    TItem* Src = Inputs.empty() ? nullptr : ItemAt(Inputs[0].FromItem);
    return Src && Src->Selected;
}

bool TConnector::OutputItemSelected() const {
    TItem* Dst = Outputs.empty() ? nullptr : ItemAt(Outputs[0].ToItem);
    return Dst && Dst->Selected;
}

void TConnector::Disconnect(TCanvas& Canvas) {
    StructureChanged();
    TEdit::ReportLinked(this, ekLinks);
    if (!Inputs.empty() && Inputs[0].FromItem >= 0) {
        const int32_t From = Inputs[0].FromItem, FromOutp = Inputs[0].FromOutput;
        Inputs[0].FromItem = Inputs[0].FromOutput = -1;
        if (TItem* Src = ItemAt(From)) Src->DisconnectOutput(FromOutp);
    }
    if (!Outputs.empty() && Outputs[0].ToItem >= 0) {
        const int32_t To = Outputs[0].ToItem, ToInp = Outputs[0].ToInput;
        Outputs[0].ToItem = Outputs[0].ToInput = -1;
        if (TItem* Dst = ItemAt(To)) Dst->DisconnectInput(Canvas, ToInp);
    }
}

// ---- simulation -------------------------------------------------------------------------

TProcessState TConnector::Calculate() {
    if (Inputs.empty()) return psError;
    double Y = 0;
    if (!WireValue(
            Inputs.size(), [this](size_t J) { return Inputs[J].Value; }, Value, Y))
        return psError;
    for (TOutput& Out : Outputs)
        Out.Value = Y;
    return psDone;
}

// ---- record text ------------------------------------------------------------------------

std::string TConnector::AsString() {
    // Built in one string: most elements of a large scheme are wires.
    std::string S = "Connector";
    S.reserve(160 + ItemName.size());
    S += TItem::AsString();
    S += "Inputs:";
    S += InputsToStr();
    S += "; Outputs:";
    S += OutputsToStr();
    S += "; Type:";
    S += IntToStr(ConnectorType);
    S += "; Value:";
    S += FloatToStr(Value);
    S += "; ShowValue:";
    S += ShowValue ? "1" : "0";
    S += "; Segments:";
    S += SegmentsToStr();
    return S;
}

namespace {
// The record is read through a view that only moves forward; the text read is removed from the
// record once, when the parser answers.
void SkipSpaces(std::string_view& S) {
    size_t P = S.find_first_not_of(' ');
    RemoveFront(S, P == std::string_view::npos ? S.size() : P);
}

// Skips spaces, then reads and removes "<Name>:".
bool TakeName(std::string_view& S, std::string_view& Name) {
    SkipSpaces(S);
    const size_t P = S.find(':');
    if (P == std::string_view::npos) return false;
    Name = S.substr(0, P);
    RemoveFront(S, P + 1);
    return true;
}

// The text before the next ";" (not removed); false when there is no ";".
bool FieldText(std::string_view S, std::string_view& V) {
    const size_t P = S.find(';');
    if (P == std::string_view::npos) return false;
    V = S.substr(0, P);
    return true;
}
} // namespace

std::string TConnector::GetFromString(std::string& Record) {
    std::string R = TItem::GetFromString(Record);
    if (R != "Ok") return R;
    std::string_view S(Record);
    struct TCut { // what was read leaves the record, on every answer
        std::string& Record;
        std::string_view& S;
        ~TCut() { RemoveFront(Record, Record.size() - S.size()); }
    } Cut{Record, S};
    const char* const Unknown = "TConnector.GetFromString: Unknown Error";
    std::string_view Name, V;

    if (!TakeName(S, Name) || !FieldText(S, V)) return Unknown;
    R = GetInputsFromString(V);
    if (R != "Ok") return R;
    RemoveFront(S, V.size() + 1);

    if (!TakeName(S, Name) || !FieldText(S, V)) return Unknown;
    R = GetOutputsFromString(V);
    if (R != "Ok") return R;
    RemoveFront(S, V.size() + 1);

    if (!TakeName(S, Name)) return Unknown;
    // Files written before wires had a type go straight on with the segment list.
    if (Name != "Type") return GetSegmentsFromString(S);
    int32_t Type = 0;
    if (!FieldText(S, V) || !TryStrToInt(V, Type) || (Type != ctSegmented && Type != ctLinear))
        return "TConnector.GetFromString: Bad connector type " + std::string(S);
    ConnectorType = static_cast<TConnectorType>(Type);
    RemoveFront(S, V.size() + 1);

    // From here on the fields come in their fixed order, whatever their names say.
    if (!TakeName(S, Name)) return Unknown;
    double Coefficient = 1;
    if (!FieldText(S, V) || !TryStrToFloat(V, Coefficient))
        return "TConnector.GetFromString: Bad connector value " + std::string(S);
    Value = Coefficient;
    RemoveFront(S, V.size() + 1);

    if (!TakeName(S, Name)) return Unknown;
    if (!FieldText(S, V) || (V != "0" && V != "1"))
        return "TConnector.GetFromString: Bad ShowValue value " + std::string(S);
    ShowValue = V == "1";
    RemoveFront(S, V.size() + 1);

    if (!TakeName(S, Name)) return Unknown;
    return GetSegmentsFromString(S);
}

std::string TConnector::SegmentToStr(int32_t S) const {
    const TSegment& Seg = Segments.at(S);
    std::string T = Seg.SegType == stVertical ? "(v, " : "(h, ";
    T += FloatToStr(Seg.DX);
    T += ", ";
    T += FloatToStr(Seg.DY);
    T += ')';
    return T;
}

std::string TConnector::SegmentsToStr() const {
    std::string S;
    S.reserve(16 * Segments.size());
    for (size_t I = 0; I < Segments.size(); ++I) {
        if (I) S += ", ";
        S += SegmentToStr(static_cast<int32_t>(I));
    }
    return S;
}

std::string TConnector::GetSegmentsFromString(std::string_view S) {
    // A view that only moves forward: long lists parse in linear time.
    SkipSpaces(S);
    auto Drop = [&S](size_t N) { S.remove_prefix(N < S.size() ? N : S.size()); };
    auto Rest = [&S] { return std::string(S); };
    // Sized by the "(" count. A segment text without its "(" would be one more than that: it is
    // answered with an error instead of being stored past the end.
    Segments.assign(static_cast<size_t>(std::count(S.begin(), S.end(), '(')), TSegment{});
    size_t K = 0;
    while (!S.empty()) {
        size_t P = S.find('(');
        if (P != std::string_view::npos) Drop(P + 1);
        P = S.find(", ");
        const std::string_view Type = P == std::string_view::npos ? std::string_view() : S.substr(0, P);
        if (Type != "h" && Type != "v") return "Bad segment type in " + Rest();
        if (K >= Segments.size()) return "\"(\" not found in " + Rest();
        TSegment& Seg = Segments[K];
        Seg.SegType = Type == "h" ? stHorizontal : stVertical;
        Drop(P + 2);
        P = S.find(", ");
        if (P == std::string_view::npos || !TryStrToFloat(S.substr(0, P), Seg.DX))
            return "Bad dx value in " + Rest();
        Drop(P + 2);
        P = S.find(')');
        if (P == std::string_view::npos || !TryStrToFloat(S.substr(0, P), Seg.DY))
            return "Bad dy value in " + Rest();
        Drop(P + 1);
        if (!S.empty() && S[0] == ',') Drop(2);
        ++K;
    }
    Segments.resize(K);
    Segments.shrink_to_fit(); // the "(" count was only an upper bound
    return "Ok";
}

} // namespace kelvo
