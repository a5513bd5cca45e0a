#include "bus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "../dialogs.h"
#include "../record_text.h"
#include "../scheme.h"
#include "../scheme_edit.h"
#include "../wire_operations.h"
#include "connector.h"

namespace kelvo {

namespace {
constexpr const char* NoLinesFromInput = "Сначала нужно подулючить к шине выходы других элементов";
constexpr const char* NoOtherLines = "Сначала нужно подключить к шине выходы других элементов";
constexpr const char* AllOutputsQuestion = "Подключить все выходы элемента к шине?";
constexpr const char* AllInputsQuestion = "Подключить все входы элемента к шине?";

// Pixels for drawing, clamped to what a canvas can draw.
int32_t PixelX(double X) {
    return Px(X * Scale - SchemeDX);
}
int32_t PixelY(double Y) {
    return Px(Y * Scale - SchemeDY);
}

template <class TText> void SkipSpaces(TText& S) {
    const size_t P = S.find_first_not_of(' ');
    RemoveFront(S, P == std::string::npos ? S.size() : P);
}

// Removes the front of S through the first C (nothing when there is none).
void RemoveThrough(std::string& S, char C) {
    const size_t P = S.find(C);
    if (P != std::string::npos) RemoveFront(S, P + 1);
}

// Removes the front of S through the first ";" ending a field (all of S when there is none).
void RemoveField(std::string& S) {
    const size_t P = S.find(';');
    RemoveFront(S, P == std::string::npos ? S.size() : P + 1);
}

// The text before the next C; the whole rest when there is none.
std::string Before(const std::string& S, char C) {
    return S.substr(0, S.find(C));
}

// The length in bytes of the first UTF-8 character of S (0 for an empty S).
size_t FirstCharBytes(std::string_view S) {
    if (S.empty()) return 0;
    size_t N = 1;
    while (N < S.size() && (static_cast<unsigned char>(S[N]) & 0xC0) == 0x80)
        ++N;
    return N;
}

// Throws the wire being drawn away: its connected end releases its pin.
void DropWire(TCanvas& Canvas, std::unique_ptr<TConnector>& Wire) {
    if (!Wire) return;
    Wire->Disconnect(Canvas);
    Wire.reset();
}

// The question about joining all pins of an element, asked once per element; answers the
// number of pins to join.
int32_t PinsToJoin(TConnectAllToBus& Flag, size_t Pins, const char* Question) {
    if (Pins > 1 && Flag == caUnknown) {
        const int Answer = YesNo(Question);
        Flag = caDontConnect;
        if (Answer == mrYes) return static_cast<int32_t>(Pins);
    }
    return 1;
}
} // namespace

TBus::TBus(std::string TheItemName) : TItem(std::move(TheItemName)) {}

TBus::~TBus() {
    InputsPositions.clear();
    OutputsPositions.clear();
    Segments.clear();
}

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
    TouchLinked(this);
    SetX((MX + static_cast<double>(SchemeDX)) / Scale);
    SetY((MY + static_cast<double>(SchemeDY)) / Scale);
}

void TBus::AppendSegment(double DX, double DY) {
    TouchLinked(this);
    TSegment S;
    S.SegType = Segments.empty() || Segments.back().SegType == stVertical ? stHorizontal : stVertical;
    S.DX = DX;
    S.DY = DY;
    Segments.push_back(S);
}

void TBus::MoveLastSegmentEndTo(int32_t MX, int32_t MY) {
    TouchLinked(this);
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
    TouchLinked(this);
    if (!Segments.empty()) Segments.pop_back();
}

void TBus::CorrectSegments() {
    TouchLinked(this);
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
    TouchLinked(this);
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

// ---- pins -------------------------------------------------------------------------------

std::string TBus::NewInputName() const {
    for (int32_t N = 1;; ++N)
        if (InputWithName(IntToStr(N)) < 0) return IntToStr(N);
}

void TBus::AddInput(int32_t Seg, double Pos) {
    TouchLinked(this);
    TItem::AddInput(NewInputName());
    InputsPositions.push_back(TInputData{Seg, Pos, {}});
}

void TBus::AddOutput(int32_t Seg, double Pos, int32_t Input) {
    TouchLinked(this);
    const TInput* Line = InputAt(this, Input);
    if (!Line || static_cast<size_t>(Input) >= InputsPositions.size()) return;
    TItem::AddOutput(Line->Name);
    OutputsPositions.push_back(TOutputData{Seg, Pos, Input});
    InputsPositions[Input].Outputs.push_back(static_cast<int32_t>(Outputs.size()) - 1);
}

bool TBus::DeleteOutput(int32_t OutpNum) {
    TouchLinked(this);
    if (OutpNum < 0 || static_cast<size_t>(OutpNum) >= OutputsPositions.size()) return false;
    const int32_t L = OutputsPositions[OutpNum].Input;
    if (L < 0 || static_cast<size_t>(L) >= InputsPositions.size()) return false;
    std::vector<int32_t>& List = InputsPositions[L].Outputs;
    auto It = std::find(List.begin(), List.end(), OutpNum);
    if (It == List.end()) return false;
    List.erase(It);
    for (TInputData& D : InputsPositions)
        for (int32_t& O : D.Outputs)
            if (O > OutpNum) --O;
    OutputsPositions.erase(OutputsPositions.begin() + OutpNum);
    return TItem::DeleteOutput(OutpNum);
}

bool TBus::DeleteInput(TCanvas& Canvas, int32_t InpNum) {
    TouchLinked(this);
    if (InpNum < 0 || static_cast<size_t>(InpNum) >= InputsPositions.size()) return false;
    while (!InputsPositions[InpNum].Outputs.empty()) {
        const int32_t O = InputsPositions[InpNum].Outputs.front();
        const TOutput* Tap = OutputAt(this, O);
        if (Tap && dynamic_cast<TConnector*>(ItemAt(Tap->ToItem)) && !InDeleteList(Tap->ToItem))
            AddToDeleteList(Tap->ToItem);
        // A list entry that names no tap is dropped, so that the loop always ends.
        if (!DeleteOutput(O)) InputsPositions[InpNum].Outputs.erase(InputsPositions[InpNum].Outputs.begin());
    }
    for (TOutputData& D : OutputsPositions)
        if (D.Input > InpNum) --D.Input;
    InputsPositions.erase(InputsPositions.begin() + InpNum);
    return TItem::DeleteInput(Canvas, InpNum);
}

TDisconnectResult TBus::DisconnectInput(TCanvas& Canvas, int32_t InpNum) {
    TouchLinked(this);
    return DeleteInput(Canvas, InpNum) ? drDeleted : drNone;
}

TDisconnectResult TBus::DisconnectOutput(int32_t OutpNum) {
    TouchLinked(this);
    return DeleteOutput(OutpNum) ? drDeleted : drNone;
}

int32_t TBus::ConvertInputToOutput(TCanvas& Canvas, int32_t InputNum, int32_t ToInput) {
    TouchLinked(this);
    if (InputNum < 0 || static_cast<size_t>(InputNum) >= InputsPositions.size() || InputNum == ToInput ||
        !InputAt(this, ToInput))
        return -1;
    const size_t Before = Outputs.size();
    AddOutput(InputsPositions[InputNum].Segment, InputsPositions[InputNum].Position, ToInput);
    if (Outputs.size() == Before) return -1;
    DeleteInput(Canvas, InputNum);
    return static_cast<int32_t>(Outputs.size()) - 1;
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
    TouchLinked(this);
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
    TouchLinked(this);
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
    TouchLinked(this);
    if (InpNum < 0 || static_cast<size_t>(InpNum) >= InputsPositions.size()) return true;
    return MovePinBy(InputsPositions[InpNum].Segment, InputsPositions[InpNum].Position, Delta);
}

bool TBus::MoveOutputBy(int32_t OutNum, double Delta) {
    TouchLinked(this);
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

void TBus::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    Canvas.Font.Color = Selected ? clRed : 0xFF0000;
    Canvas.Pen.Width = BusThickness;
    double X = GetX(), Y = GetY();
    for (const TSegment& S : Segments) {
        const int32_t X1 = PixelX(X), Y1 = PixelY(Y);
        X += S.DX;
        Y += S.DY;
        Canvas.Line(X1, Y1, PixelX(X), PixelY(Y));
    }
    for (size_t I = 0; I < Inputs.size(); ++I) {
        if (Inputs[I].FromItem < 0) continue;
        const double PX = InputX(Canvas, static_cast<int32_t>(I)) * Scale - SchemeDX;
        const double PY = InputY(Canvas, static_cast<int32_t>(I)) * Scale - SchemeDY;
        const std::string& Name = Inputs[I].Name;
        const int32_t W = Canvas.TextWidth(Name), H = Canvas.TextHeight(Name);
        const auto* Wire = dynamic_cast<TConnector*>(ItemAt(Inputs[I].FromItem));
        const TSegment G = Wire ? Wire->LastSegment() : TSegment{};
        int32_t TX, TY;
        if (G.SegType == stVertical) {
            TX = Px(PX + 1);
            TY = G.DY > 0 ? Px(PY - H) : Px(PY);
        } else {
            TX = G.DX > 0 ? Px(PX - W - 1) : Px(PX + 2);
            TY = Px(PY);
        }
        Canvas.Brush.Style = TBrushStyle::Clear;
        Canvas.TextOut(TX, TY, Name);
    }
    for (size_t O = 0; O < OutputsPositions.size() && O < Outputs.size(); ++O) {
        const TInput* Line = InputAt(this, OutputsPositions[O].Input);
        if (!Line) continue;
        const double PX = OutputX(Canvas, static_cast<int32_t>(O)) * Scale - SchemeDX;
        const double PY = OutputY(Canvas, static_cast<int32_t>(O)) * Scale - SchemeDY;
        const std::string& Name = Line->Name;
        const int32_t W = Canvas.TextWidth(Name), H = Canvas.TextHeight(Name);
        const auto* Wire = dynamic_cast<TConnector*>(ItemAt(Outputs[O].ToItem));
        const TSegment G = Wire && !Wire->Segments.empty() ? Wire->Segments.front() : TSegment{};
        int32_t TX, TY;
        if (G.SegType == stVertical) {
            TX = Px(PX + 1);
            TY = G.DY >= 0 ? Px(PY) : Px(PY - H);
        } else {
            TX = G.DX >= 0 ? Px(PX + 2) : Px(PX - W - 1);
            TY = Px(PY);
        }
        Canvas.Brush.Style = TBrushStyle::Clear;
        Canvas.TextOut(TX, TY, Name);
    }
}

// ---- simulation -------------------------------------------------------------------------

TProcessState TBus::Calculate() {
    for (size_t I = 0; I < InputsPositions.size() && I < Inputs.size(); ++I)
        for (int32_t O : InputsPositions[I].Outputs)
            if (TOutput* Tap = OutputAt(this, O)) Tap->Value = Inputs[I].Value;
    return psDone;
}

// ---- connections made with the mouse ----------------------------------------------------

double TBus::PinsDistance(TCanvas& Canvas, int32_t Part, double P, int32_t PinsCount) const {
    const TSegment& S = Segments[Part];
    const bool Horizontal = S.SegType == stHorizontal;
    const double D = Horizontal ? S.DX : S.DY;
    double Distance = (D >= 0 ? std::fabs(D - P) : std::fabs(P)) / PinsCount;
    const double M = Horizontal ? Canvas.TextWidth("123") + 5 : Canvas.TextHeight("1") + 5;
    return Distance > M ? M : Distance;
}

void TBus::MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY) {
    JoinWire(Canvas, EditorWire(), Part, MX, MY);
}

void TBus::JoinWire(TCanvas& Canvas, TWireInHand W, int32_t Part, double MX, double MY) {
    TouchLinked(this);
    if (W.Wire) {
        ConnectSelectedItemToBus(Canvas, W, Part, MX, MY);
        return;
    }
    if (Part < 0 || static_cast<size_t>(Part) >= Segments.size()) return;
    AddInput(Part, OffsetOnSegment(Part, MX, MY));
    W.From = FromInput;
    W.Wire = std::make_unique<TConnector>("");
    W.Wire->Outputs[0].ToItem = ItemIndex(this);
    W.Wire->Outputs[0].ToInput = static_cast<int32_t>(Inputs.size()) - 1;
}

bool TBus::ConnectSelectedItemToBus(TCanvas& Canvas, int32_t Part, double MX, double MY) {
    return ConnectSelectedItemToBus(Canvas, EditorWire(), Part, MX, MY);
}

bool TBus::AskLine(int32_t ExceptOf, int32_t& Line) const {
    std::vector<std::string> Names;
    for (size_t I = 0; I < Inputs.size(); ++I)
        if (static_cast<int32_t>(I) != ExceptOf) Names.push_back(Inputs[I].Name);
    int32_t Chosen = -1;
    if (!Dialogs().ChooseLine(Names, Chosen) || Chosen < 0 || Chosen >= static_cast<int32_t>(Names.size()))
        return false;
    Line = InputWithName(Names[Chosen]);
    return Line >= 0;
}

bool TBus::ConnectSelectedItemToBus(TCanvas& Canvas, TWireInHand W, int32_t Part, double MX, double MY) {
    TouchLinked(this);
    if (!W.Wire) return false;
    const int32_t BusID = ItemIndex(this);
    if (Part < 0 || static_cast<size_t>(Part) >= Segments.size() || BusID < 0) {
        DropWire(Canvas, W.Wire);
        return false;
    }
    const bool Horizontal = Segments[Part].SegType == stHorizontal;
    const double P = OffsetOnSegment(Part, MX, MY);

    if (W.From == FromInput) {
        if (Inputs.empty()) {
            ShowError(NoLinesFromInput);
            DropWire(Canvas, W.Wire);
            return false;
        }
        int32_t Line = -1;
        if (!AskLine(-1, Line) || !InputAt(this, Line)) {
            DropWire(Canvas, W.Wire);
            return false;
        }
        if (Horizontal) W.Wire->DeleteFirstSegmentAndRebuild();
        AddOutput(Part, P, Line);
        const int32_t Out = static_cast<int32_t>(Outputs.size()) - 1;
        if (ConnectInputToOutput(Canvas, W, BusID, Out) < 0) {
            DeleteOutput(Out);
            DropWire(Canvas, W.Wire);
            return false;
        }
        SchemeChanged = true;
        return true;
    }

    const int32_t LNum = W.Wire->Inputs.empty() ? -1 : W.Wire->Inputs[0].FromItem;
    TItem* L = ItemAt(LNum);
    if (!L || L == this) {
        DropWire(Canvas, W.Wire);
        return false;
    }
    const int32_t PinsCount = PinsToJoin(L->ConnectAllOutputsToBus, L->Outputs.size(), AllOutputsQuestion);
    if (PinsCount == 1) {
        if (Horizontal) W.Wire->DeleteLastSegmentAndRebuild();
        AddInput(Part, P);
        const int32_t In = static_cast<int32_t>(Inputs.size()) - 1;
        if (ConnectOutputToInput(Canvas, W, BusID, In) < 0) {
            DeleteInput(Canvas, In);
            DropWire(Canvas, W.Wire);
            return false;
        }
        SchemeChanged = true;
        return true;
    }

    const double Distance = PinsDistance(Canvas, Part, P, PinsCount);
    // The drawn wire has not linked its source yet: it goes without disconnecting.
    W.Wire.reset();
    for (int32_t K = 0; K < PinsCount; ++K) {
        // An output that already feeds a wire keeps it; the next free one takes this place.
        if (const TOutput* Out = OutputAt(L, K); !Out || Out->ToItem != -1) continue;
        W.Wire = std::make_unique<TConnector>("");
        W.Wire->Inputs[0].FromItem = LNum;
        W.Wire->Inputs[0].FromOutput = K;
        W.Wire->RouteToPoint(Canvas, GetX() + MX, GetY() + MY);
        if (Horizontal) {
            W.Wire->DeleteLastSegmentAndRebuild();
            AddInput(Part, OffsetOnSegment(Part, MX, MY));
            MX += Distance;
        } else {
            AddInput(Part, OffsetOnSegment(Part, MX, MY));
            MY += Distance;
        }
        const int32_t In = static_cast<int32_t>(Inputs.size()) - 1;
        if (ConnectOutputToInput(Canvas, W, BusID, In) < 0) {
            DeleteInput(Canvas, In);
            W.Wire.reset();
        }
    }
    SchemeChanged = true;
    return true;
}

std::string TBus::ConnectBusToInput(TCanvas& Canvas, int32_t ItemNum, bool* Joined) {
    return ConnectBusToInput(Canvas, EditorWire(), ItemNum, SelectedInp, Joined);
}

std::string TBus::ConnectBusToInput(TCanvas& Canvas, TWireInHand W, int32_t ItemNum, int32_t Input,
                                    bool* Joined) {
    TouchLinked(this);
    bool Unused = false;
    bool& Made = Joined ? *Joined : Unused;
    Made = false;
    if (!W.Wire || W.Wire->Outputs.empty()) return "Ok";
    const int32_t N = W.Wire->Outputs[0].ToInput;
    const int32_t BusID = ItemIndex(this);
    TItem* E = ItemAt(ItemNum);
    if (!E || E == this || BusID < 0 || W.Wire->Outputs[0].ToItem != BusID || !InputAt(this, N)) {
        DropWire(Canvas, W.Wire);
        return "Ok";
    }
    if (Inputs.size() < 2) {
        DropWire(Canvas, W.Wire);
        return NoOtherLines;
    }
    // Feeding an input that already has a source would leave the old wire naming it.
    const TInput* Target = InputAt(E, Input);
    if (!Target) {
        DropWire(Canvas, W.Wire);
        return "Ok";
    }
    if (Target->FromItem != -1) return "Вход уже подключен";
    const int32_t PinsCount = PinsToJoin(E->ConnectAllInputsToBus, E->Inputs.size(), AllInputsQuestion);

    if (PinsCount == 1) {
        int32_t Line = -1;
        if (!AskLine(N, Line) || Line == N || !InputAt(this, Line)) {
            DropWire(Canvas, W.Wire);
            return "Ok";
        }
        const int32_t OutputNum = ConvertInputToOutput(Canvas, N, Line);
        if (OutputNum < 0) {
            DropWire(Canvas, W.Wire);
            return "Ok";
        }
        const int32_t S = OutputsPositions[OutputNum].Segment;
        if (S >= 0 && static_cast<size_t>(S) < Segments.size() && Segments[S].SegType == stHorizontal)
            W.Wire->DeleteFirstSegmentAndRebuild();
        W.Wire->Outputs[0].ToItem = W.Wire->Outputs[0].ToInput = -1;
        W.Wire->Inputs[0].FromItem = BusID;
        W.Wire->Inputs[0].FromOutput = OutputNum;
        if (ConnectOutputToInput(Canvas, W, ItemNum, Input) < 0) {
            DeleteOutput(OutputNum);
            W.Wire.reset();
            return "Ok";
        }
        SchemeChanged = true;
        Made = true;
        return "Ok";
    }

    // Line N becomes a tap of line 0 only to fix the place where the taps begin.
    int32_t OutputNum = ConvertInputToOutput(Canvas, N, 0);
    if (OutputNum < 0) {
        DropWire(Canvas, W.Wire);
        return "Ok";
    }
    const int32_t S = OutputsPositions[OutputNum].Segment;
    double P = OutputsPositions[OutputNum].Position;
    const bool Horizontal =
        S >= 0 && static_cast<size_t>(S) < Segments.size() && Segments[S].SegType == stHorizontal;
    const double Distance =
        S >= 0 && static_cast<size_t>(S) < Segments.size() ? PinsDistance(Canvas, S, P, PinsCount) : 0;
    DeleteOutput(OutputNum);
    // N no longer exists: the drawn wire goes without disconnecting.
    W.Wire.reset();
    for (int32_t K = 0; K < PinsCount && static_cast<size_t>(K) < Inputs.size(); ++K) {
        // An input that already has a source keeps it; the next one takes this tap's place.
        if (const TInput* In = InputAt(E, K); !In || In->FromItem != -1) continue;
        AddOutput(S, P, K);
        OutputNum = static_cast<int32_t>(Outputs.size()) - 1;
        W.Wire = std::make_unique<TConnector>("");
        W.Wire->Inputs[0].FromItem = BusID;
        W.Wire->Inputs[0].FromOutput = OutputNum;
        W.Wire->RouteToPoint(Canvas, E->InputX(Canvas, K), E->InputY(Canvas, K));
        if (Horizontal) W.Wire->DeleteFirstSegmentAndRebuild();
        if (ConnectOutputToInput(Canvas, W, ItemNum, K) < 0) {
            DeleteOutput(OutputNum);
            W.Wire.reset();
            continue;
        }
        Made = true;
        P += Distance;
    }
    SchemeChanged = true;
    return "Ok";
}

// ---- record text ------------------------------------------------------------------------

std::string TBus::InputToStr(int32_t I) {
    const TInput& In = Inputs.at(I);
    std::string Taps;
    TInputData D = static_cast<size_t>(I) < InputsPositions.size() ? InputsPositions[I] : TInputData{};
    for (size_t K = 0; K < D.Outputs.size(); ++K) {
        if (K) Taps += ",";
        Taps += IntToStr(D.Outputs[K]);
    }
    return "(\"" + In.Name + "\"," + FloatToStr(In.Value) + "," + IntToStr(In.FromItem) + "," +
           IntToStr(In.FromOutput) + "," + IntToStr(D.Segment) + "," + FloatToStr(D.Position) + ",(" + Taps +
           "))";
}

std::string TBus::OutputToStr(int32_t I) {
    const TOutput& Out = Outputs.at(I);
    const TOutputData D =
        static_cast<size_t>(I) < OutputsPositions.size() ? OutputsPositions[I] : TOutputData{};
    return "(\"" + Out.Name + "\"," + FloatToStr(Out.Value) + "," + IntToStr(Out.ToItem) + "," +
           IntToStr(Out.ToInput) + "," + IntToStr(D.Segment) + "," + FloatToStr(D.Position) + "," +
           IntToStr(D.Input) + ")";
}

std::string TBus::SegmentToStr(int32_t S) const {
    const TSegment& Seg = Segments.at(S);
    return std::string("(") + (Seg.SegType == stVertical ? "v," : "h,") + FloatToStr(Seg.DX) + "," +
           FloatToStr(Seg.DY) + ")";
}

std::string TBus::SegmentsToStr() const {
    std::string S;
    for (size_t I = 0; I < Segments.size(); ++I) {
        if (I) S += ",";
        S += SegmentToStr(static_cast<int32_t>(I));
    }
    return S;
}

std::string TBus::AsString() {
    return "Bus" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr() + "; Segments:" + SegmentsToStr();
}

namespace {
// Reads the ","-ended field at the front of S; false with Missing or Invalid as the answer.
template <class T, class TConv, class TText>
bool TakeNumber(TText& S, T& V, TConv Conv, const std::string& Missing, const std::string& Invalid,
                std::string& Answer) {
    const size_t P = S.find(',');
    if (P == std::string::npos) {
        Answer = Missing + std::string(S);
        return false;
    }
    if (!Conv(std::string_view(S).substr(0, P), V)) {
        V = 0;
        Answer = Invalid + std::string(S);
        return false;
    }
    RemoveFront(S, P + 1);
    return true;
}
} // namespace

std::string TBus::GetInputsFromString(std::string Text) {
    std::string_view S = Text; // read forward: a long list costs its length once
    SkipSpaces(S);
    for (TInputData& D : InputsPositions)
        D.Outputs.clear();
    Inputs.clear();
    InputsPositions.clear();
    std::string Answer;
    while (!S.empty()) {
        Inputs.push_back(TInput{"", 0, 0, 0});
        InputsPositions.push_back(TInputData{});
        TInput& In = Inputs.back();
        TInputData& D = InputsPositions.back();
        size_t P = S.find('(');
        if (P == std::string::npos) return "\"(\" not found in inputs in " + std::string(S);
        RemoveFront(S, P + 1);
        if (!StartsWith(S, "\"")) return "opening \" absent in inputs in " + std::string(S);
        RemoveFront(S, 1);
        P = S.find('"');
        if (P == std::string::npos) return "closing \" absent in inputs in " + std::string(S);
        In.Name = S.substr(0, P);
        RemoveFront(S, P + 1);
        if (!StartsWith(S, ",")) return "\",\" absent in inputs in " + std::string(S);
        RemoveFront(S, 1);
        const std::string Missing = "\",\" not found in inputs in ";
        if (!TakeNumber(S, In.Value, TryStrToFloat, Missing, "Value param is invalid in inputs in ",
                        Answer) ||
            !TakeNumber(S, In.FromItem, TryStrToInt, Missing, "FromItem param is invalid in inputs in ",
                        Answer) ||
            !TakeNumber(S, In.FromOutput, TryStrToInt, Missing, "FromOutput param is invalid in inputs in ",
                        Answer) ||
            !TakeNumber(S, D.Segment, TryStrToInt, Missing, "Segment number is invalid in inputs in ",
                        Answer) ||
            !TakeNumber(S, D.Position, TryStrToFloat, Missing, "Position is invalid in inputs in ", Answer))
            return Answer;
        if (!StartsWith(S, "(")) return "\"(\" absent in inputs in " + std::string(S);
        RemoveFront(S, 1);
        P = S.find(')');
        if (P == std::string::npos) return "\"}\" absent in inputs in " + std::string(S);
        std::string_view T = S.substr(0, P);
        RemoveFront(S, P + 1);
        // Every piece between commas must be a number, also an empty one after a last comma.
        for (bool More = !T.empty(); More;) {
            const size_t C = T.find(',');
            int32_t O = 0;
            if (!TryStrToInt(std::string_view(T).substr(0, C), O))
                return "Bad output num in inputs in " + std::string(T);
            D.Outputs.push_back(O);
            More = C != std::string::npos;
            RemoveFront(T, More ? C + 1 : T.size());
        }
        if (!StartsWith(S, ")")) return "\")\" absent in inputs in " + std::string(S);
        RemoveFront(S, 1);
        if (StartsWith(S, ", ")) RemoveFront(S, 2);
    }
    return "Ok";
}

std::string TBus::GetOutputsFromString(std::string Text) {
    std::string_view S = Text; // read forward: a long list costs its length once
    SkipSpaces(S);
    Outputs.clear();
    OutputsPositions.clear();
    std::string Answer;
    while (!S.empty()) {
        Outputs.push_back(TOutput{"", 0, 0, 0});
        OutputsPositions.push_back(TOutputData{});
        TOutput& Out = Outputs.back();
        TOutputData& D = OutputsPositions.back();
        size_t P = S.find('(');
        if (P == std::string::npos) return "\"(\" not found in outputs in " + std::string(S);
        RemoveFront(S, P + 1);
        if (!StartsWith(S, "\"")) return "opening \" absent in outputs in " + std::string(S);
        RemoveFront(S, 1);
        P = S.find('"');
        if (P == std::string::npos) return "closing \" absent in outputs in " + std::string(S);
        Out.Name = S.substr(0, P);
        RemoveFront(S, P + 1);
        if (!StartsWith(S, ",")) return "\",\" absent in outputs in " + std::string(S);
        RemoveFront(S, 1);
        const std::string Missing = "\",\" not found in outputs in ";
        if (!TakeNumber(S, Out.Value, TryStrToFloat, Missing, "Value param is invalid in outputs in ",
                        Answer) ||
            !TakeNumber(S, Out.ToItem, TryStrToInt, Missing, "ToItem param is invalid in outputs in ",
                        Answer) ||
            !TakeNumber(S, Out.ToInput, TryStrToInt, Missing, "ToInput param is invalid in outputs in ",
                        Answer) ||
            !TakeNumber(S, D.Segment, TryStrToInt, Missing, "Segment number is invalid in outputs in ",
                        Answer) ||
            !TakeNumber(S, D.Position, TryStrToFloat, Missing, "Position is invalid in outputs in ", Answer))
            return Answer;
        P = S.find(')');
        if (P == std::string::npos) return "\")\" not found in outputs in " + std::string(S);
        if (!TryStrToInt(std::string_view(S).substr(0, P), D.Input)) {
            D.Input = 0;
            return "Input number is invalid in outputs in " + std::string(S);
        }
        RemoveFront(S, P + 1);
        if (!S.empty() && S[0] == ',') RemoveFront(S, 1 + FirstCharBytes(S.substr(1, 4)));
    }
    return "Ok";
}

std::string TBus::GetSegmentsFromString(std::string Text) {
    std::string_view S = Text; // read forward: a long list costs its length once
    SkipSpaces(S);
    Segments.assign(static_cast<size_t>(std::count(S.begin(), S.end(), '(')), TSegment{});
    size_t I = 0;
    while (!S.empty()) {
        const size_t Open = S.find('(');
        if (Open == std::string::npos || I >= Segments.size()) return "Bad segment type in " + std::string(S);
        RemoveFront(S, Open + 1);
        TSegment& Seg = Segments[I];
        size_t P = S.find(',');
        const std::string_view Type = S.substr(0, P);
        if (Type == "h")
            Seg.SegType = stHorizontal;
        else if (Type == "v")
            Seg.SegType = stVertical;
        else
            return "Bad segment type in " + std::string(S);
        RemoveFront(S, P + 1);
        P = S.find(',');
        if (P == std::string::npos || !TryStrToFloat(std::string_view(S).substr(0, P), Seg.DX)) {
            Seg.DX = 0;
            return "Bad dx value in " + std::string(S);
        }
        RemoveFront(S, P + 1);
        P = S.find(')');
        if (P == std::string::npos || !TryStrToFloat(std::string_view(S).substr(0, P), Seg.DY)) {
            Seg.DY = 0;
            return "Bad dy value in " + std::string(S);
        }
        RemoveFront(S, P + 1);
        if (StartsWith(S, ",")) RemoveFront(S, 1);
        ++I;
        SkipSpaces(S);
    }
    Segments.resize(I);
    Segments.shrink_to_fit(); // the "(" count was only an upper bound
    return "Ok";
}

std::string TBus::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    RemoveThrough(S, '=');
    double V = 0;
    if (!TryStrToFloat(Before(S, ';'), V)) {
        SetX(0);
        return "Bad x value in " + S;
    }
    SetX(V);
    RemoveField(S);
    RemoveThrough(S, '=');
    if (!TryStrToFloat(Before(S, ';'), V)) {
        SetY(0);
        return "Bad y value in " + S;
    }
    SetY(V);
    RemoveField(S);
    RemoveThrough(S, ':');
    R = GetInputsFromString(Before(S, ';'));
    if (R != "Ok") return R;
    RemoveField(S);
    RemoveThrough(S, ':');
    R = GetOutputsFromString(Before(S, ';'));
    if (R != "Ok") return R;
    RemoveField(S);
    RemoveThrough(S, ':');
    return GetSegmentsFromString(S);
}

} // namespace kelvo
