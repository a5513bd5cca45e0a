// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/counter.h"

#include <algorithm>
#include <limits>

#include "core/elements/barred_body.h"
#include "core/elements/record_fields.h"
#include "core/records/record_text.h"
#include "support/translate.h"

namespace kelvo {

TCounter::TCounter(std::string TheItemName) : TItem(std::move(TheItemName)) {
    AddInput("C");
    AddInput("R");
    for (int32_t K = 1; K <= 8; K *= 2)
        AddOutput(IntToStr(K));
}

void TCounter::StartProcess() {
    PreviousCState = 0;
    Value = 0;
}

TProcessState TCounter::Calculate() {
    if (Inputs.size() < 2) return psError;
    const double C = Inputs[0].Value, R = Inputs[1].Value;
    std::vector<double> Out(Outputs.size());
    for (size_t K = 0; K < Outputs.size(); ++K)
        Out[K] = Outputs[K].Value;
    CounterStep(*this, C, R, Out.data(), Out.size(), [this](size_t K) { return Outputs[K].ToItem != -1; });
    for (size_t K = 0; K < Outputs.size(); ++K)
        Outputs[K].Value = Out[K];
    return psDone;
}

void TCounter::Draw(TCanvas& Canvas) {
    DrawBarredBody(*this, Canvas, 12, 17, Translate("Counter", "СТ").c_str());
    const int64_t RX = CountRealX(), RY = CountRealY(); // far elements: no int overflow
    DrawNameLabel(Canvas, RX + Round(CounterWidth * Scale * 0.5), RY + Round(CounterHeight * Scale) + 1);
}

std::string TCounter::AsString() {
    return "Counter" + TItem::AsString() + PositionAndPins(*this);
}

std::string TCounter::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadPosition(S, *this)) return "TCounter.GetFromString: Unknown error";
    return ReadPinLists(S, *this);
}

} // namespace kelvo
