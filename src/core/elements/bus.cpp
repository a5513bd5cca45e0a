// SPDX-License-Identifier: GPL-3.0-or-later
// The bus: construction, pins, drawing and simulation. Its geometry, records and wiring
// flows are in bus_geometry.cpp, bus_records.cpp and bus_wiring.cpp.
#include "core/elements/bus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/elements/connector.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

namespace {
// Pixels for drawing, clamped to what a canvas can draw.
int32_t PixelX(double X) {
    return Px(X * Scale - SchemeDX);
}
int32_t PixelY(double Y) {
    return Px(Y * Scale - SchemeDY);
}
} // namespace

TBus::TBus(std::string TheItemName) : TItem(std::move(TheItemName)) {}

TBus::~TBus() {
    InputsPositions.clear();
    OutputsPositions.clear();
    Segments.clear();
}

// ---- pins -------------------------------------------------------------------------------

std::string TBus::NewInputName() const {
    for (int32_t N = 1;; ++N)
        if (InputWithName(IntToStr(N)) < 0) return IntToStr(N);
}

void TBus::AddInput(int32_t Seg, double Pos) {
    TEdit::ReportLinked(this, ekLinks);
    TItem::AddInput(NewInputName());
    InputsPositions.push_back(TInputData{Seg, Pos, {}});
}

void TBus::AddOutput(int32_t Seg, double Pos, int32_t Input) {
    TEdit::ReportLinked(this, ekLinks);
    const TInput* Line = InputAt(this, Input);
    if (!Line || static_cast<size_t>(Input) >= InputsPositions.size()) return;
    TItem::AddOutput(Line->Name);
    OutputsPositions.push_back(TOutputData{Seg, Pos, Input});
    InputsPositions[Input].Outputs.push_back(static_cast<int32_t>(Outputs.size()) - 1);
}

bool TBus::DeleteOutput(int32_t OutpNum) {
    TEdit::ReportLinked(this, ekLinks);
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
    TEdit::ReportLinked(this, ekLinks);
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
    TEdit::ReportLinked(this, ekLinks);
    return DeleteInput(Canvas, InpNum) ? drDeleted : drNone;
}

TDisconnectResult TBus::DisconnectOutput(int32_t OutpNum) {
    TEdit::ReportLinked(this, ekLinks);
    return DeleteOutput(OutpNum) ? drDeleted : drNone;
}

int32_t TBus::ConvertInputToOutput(TCanvas& Canvas, int32_t InputNum, int32_t ToInput) {
    TEdit::ReportLinked(this, ekLinks);
    if (InputNum < 0 || static_cast<size_t>(InputNum) >= InputsPositions.size() || InputNum == ToInput ||
        !InputAt(this, ToInput))
        return -1;
    const size_t Before = Outputs.size();
    AddOutput(InputsPositions[InputNum].Segment, InputsPositions[InputNum].Position, ToInput);
    if (Outputs.size() == Before) return -1;
    DeleteInput(Canvas, InputNum);
    return static_cast<int32_t>(Outputs.size()) - 1;
}

// ---- drawing ----------------------------------------------------------------------------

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

} // namespace kelvo
