// Field readers shared by the parsers of the sources, switches, keyboard, lamp and voltmeter.
#pragma once

#include <string>

#include "../item.h"
#include "../record_text.h"

namespace kelvo::records {

// "...=<real>;" from the front of S; false when a delimiter is missing or V is no number.
inline bool ReadReal(std::string& S, double& Value) {
    std::string V;
    double R = 0;
    if (!TakeField(S, V) || !TryStrToFloat(V, R)) return false;
    Value = R;
    return true;
}

inline bool ReadInt(std::string& S, int32_t& Value) {
    std::string V;
    int32_t R = 0;
    if (!TakeField(S, V) || !TryStrToInt(V, R)) return false;
    Value = R;
    return true;
}

// "x=<X>; y=<Y>;", each stored as soon as it is read.
inline bool ReadPosition(std::string& S, TItem& Item) {
    double V = 0;
    if (!ReadReal(S, V)) return false;
    Item.SetX(V);
    if (!ReadReal(S, V)) return false;
    Item.SetY(V);
    return true;
}

// " Inputs:<list>; Outputs:<list>". A missing ";" gives an empty input list, so a record
// that has only its output list (the generator's) gets no inputs from it.
inline std::string ReadPinLists(std::string& S, TItem& Item) {
    size_t P = S.find(':');
    if (P != std::string::npos) RemoveFront(S, P + 1);
    size_t Semi = S.find(';');
    std::string List = Semi == std::string::npos ? std::string() : S.substr(0, Semi);
    std::string R = Item.GetInputsFromString(List);
    if (Semi != std::string::npos) RemoveFront(S, Semi + 1);
    if (R != "Ok") return R;
    P = S.find(':');
    if (P != std::string::npos) RemoveFront(S, P + 1);
    return Item.GetOutputsFromString(S);
}

} // namespace kelvo::records
