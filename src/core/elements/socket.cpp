// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/socket.h"

#include <cmath>

#include "core/elements/record_fields.h"
#include "core/model/edit.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

TSocket::TSocket(std::string TheName) : TItem(std::move(TheName)) {}

void TSocket::Build(int32_t PinsCount) {
    TEdit::ReportLinked(this, ekLinks);
    for (int32_t I = 0; I < PinsCount; ++I) {
        AddInput("");
        AddOutput("");
    }
}

int32_t TSocket::Height(TCanvas&) {
    return Round(PinsDistance + static_cast<double>(Inputs.size()) * PinsDistance);
}

void TSocket::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a huge or far-out socket must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(Width(Canvas) * Scale)),
                     Px(RY + Round(Height(Canvas) * Scale)));
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
}

TProcessState TSocket::Calculate() {
    // A record may give fewer outputs than inputs; the extra inputs then feed nothing.
    const size_t N = Inputs.size() < Outputs.size() ? Inputs.size() : Outputs.size();
    SocketStep(
        N, [this](size_t J) { return Inputs[J].Value; },
        [this](size_t J, double V) { Outputs[J].Value = V; });
    return psDone;
}

std::string TSocket::AsString() {
    return "Socket" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; PinsDistance=" + FloatToStr(PinsDistance) + "; Inputs:" + InputsToStr() +
           "; Outputs:" + OutputsToStr();
}

std::string TSocket::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadPosition(S, *this)) return "TSocket.GetFromString: Unknown error";
    const std::string Field = ValueText(S);
    if (!ReadValue(S, PinsDistance)) return "Bar PinsDistance value in " + S;
    // A size must be a finite number: NaN or an infinity has no drawing and no bounds.
    if (!std::isfinite(PinsDistance)) return "Bad PinsDistance value (not a finite number) in " + Field;
    return ReadPinLists(S, *this);
}

} // namespace kelvo
