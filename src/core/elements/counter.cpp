#include "counter.h"

#include <algorithm>
#include <limits>

#include "../record_fields.h"
#include "../record_text.h"
#include "barred_body.h"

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
    const double C = Inputs[0].Value;
    if (Inputs[1].Value >= Logical1Bottom) {
        Value = 0;
    } else if (PreviousCState < Logical1Bottom && C >= Logical1Bottom) {
        // The largest count the outputs can show; a record with 31 or more outputs would
        // otherwise overflow the 32-bit count.
        const int64_t Top =
            Outputs.size() >= 31 ? std::numeric_limits<int32_t>::max() : (int64_t{1} << Outputs.size()) - 1;
        Value = Value < Top ? Value + 1 : 0;
    }
    PreviousCState = C;
    int32_t V = Value;
    for (TOutput& Out : Outputs) {
        if (Out.ToItem != -1) Out.Value = V % 2 == 1 ? 1 : 0;
        V /= 2;
    }
    return psDone;
}

void TCounter::Draw(TCanvas& Canvas) {
    DrawBarredBody(*this, Canvas, 12, 17, "СТ");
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
