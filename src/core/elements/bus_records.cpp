// SPDX-License-Identifier: GPL-3.0-or-later
// The bus's record text: pins with their positions and taps, segments, AsString and
// GetFromString.
#include "core/elements/bus.h"

#include <string>
#include <string_view>

#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

namespace {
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
} // namespace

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
