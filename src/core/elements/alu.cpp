#include "alu.h"

#include "../record_fields.h"
#include "../record_text.h"
#include "barred_body.h"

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

bool ALUResult(const double* In, int32_t& F) {
    auto Number = [In](size_t First) {
        int32_t N = 0;
        for (size_t I = 0; I < 4; ++I)
            if (In[First + I] >= Logical1Bottom) N += 1 << I;
        return N;
    };
    const int32_t A = Number(0), B = Number(4), S = Number(8);
    switch (S) {
    case 0:
        F = A + B;
        break;
    case 1:
        F = A - B;
        break;
    case 2:
        F = A * B;
        break;
    case 3:
        if (B == 0) return false; // an arithmetic fault of the scheme, not of the program
        F = A / B;
        break;
    default:
        F = 0;
    }
    return true;
}

void ALUOutputs(int32_t F, double* Out, uint32_t Linked) {
    if (Linked & 16) Out[4] = F > 15 ? 1 : 0;
    if (Linked & 32) {
        Out[5] = F < 0 ? 1 : 0;
        if (F < 0) F = -F;
    }
    for (size_t I = 0; I < 4; ++I) {
        const int32_t Bit = F % 2; // takes the sign of F, so a negative F never gives a 1
        F /= 2;
        if (Linked & (1u << I)) Out[I] = Bit == 1 ? 1 : 0;
    }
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
