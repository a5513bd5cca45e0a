// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/alu.h"

#include "core/elements/barred_body.h"
#include "core/elements/record_fields.h"
#include "core/records/record_text.h"

namespace kelvo {

TALU::TALU(std::string TheItemName) : TItem(std::move(TheItemName)) {
    for (const char* Group : {"A", "B", "S"})
        for (int I = 0; I < 4; ++I)
            AddInput(Group + IntToStr(I));
    for (int I = 0; I < 4; ++I)
        AddOutput("F" + IntToStr(I));
    AddOutput("P");
    AddOutput("M");
}

TProcessState TALU::Calculate() {
    // A record may leave it with fewer pins than its three numbers and six results need.
    if (Inputs.size() < 12 || Outputs.size() < 6) return psError;
    double In[12];
    for (size_t I = 0; I < 12; ++I)
        In[I] = Inputs[I].Value;
    int32_t F = 0;
    if (!ALUResult(In, F)) return psError;
    double Out[6];
    uint32_t Linked = 0;
    for (size_t I = 0; I < 6; ++I) {
        Out[I] = Outputs[I].Value;
        if (Outputs[I].ToItem != -1) Linked |= 1u << I;
    }
    ALUOutputs(F, Out, Linked);
    for (size_t I = 0; I < 6; ++I)
        Outputs[I].Value = Out[I];
    return psDone;
}

void TALU::Draw(TCanvas& Canvas) {
    DrawBarredBody(*this, Canvas, 18, 24, "ALU");
}

std::string TALU::AsString() {
    return "ALU" + TItem::AsString() + PositionAndPins(*this);
}

std::string TALU::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadPosition(S, *this)) return "TALU.GetFromString: Unknown error";
    return ReadPinLists(S, *this);
}

} // namespace kelvo
