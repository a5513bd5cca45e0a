// Field readers shared by the parsers of the indicator, counter, ALU, touchscreen and text label.
#pragma once

#include <string>

#include "../colour_text.h"
#include "../item.h"
#include "../record_text.h"

namespace kelvo::display {

// "...=<real>;" from the front of S; false when a delimiter is missing or V is no number.
inline bool ReadReal(std::string& S, double& Value) {
    std::string V;
    return TakeField(S, V) && TryStrToFloat(V, Value);
}

// "...=<32-bit integer>;".
inline bool ReadInt(std::string& S, int32_t& Value) {
    std::string V;
    return TakeField(S, V) && TryStrToInt(V, Value);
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

// "Color=<colour text>;"; "" when read. A text that is neither a colour name nor a number
// answers Parser + ": Invalid color " + the text, as the lamp does.
inline std::string ReadColor(std::string& S, int32_t& Color, const std::string& Parser) {
    std::string V;
    if (!TakeField(S, V)) return Parser + ": Unknown error";
    if (!TryStringToColor(V, Color)) return Parser + ": Invalid color " + V;
    return "";
}

// " Inputs:<list>; Outputs:<list>": the input list runs to the next ";", the output list to
// the end of the record.
inline std::string ReadPinLists(std::string& S, TItem& Item) {
    size_t P = S.find(':');
    if (P != std::string::npos) RemoveFront(S, P + 1);
    size_t Semi = S.find(';');
    std::string List = S.substr(0, Semi);
    std::string R = Item.GetInputsFromString(List);
    RemoveFront(S, Semi == std::string::npos ? S.size() : Semi + 1);
    if (R != "Ok") return R;
    P = S.find(':');
    if (P != std::string::npos) RemoveFront(S, P + 1);
    return Item.GetOutputsFromString(S);
}

// The common tail of the pin-carrying records: "x=..; y=..; Inputs:..; Outputs:..".
inline std::string PositionAndPins(TItem& Item) {
    return "x=" + FloatToStr(Item.GetX()) + "; y=" + FloatToStr(Item.GetY()) + "; Inputs:" + Item.InputsToStr() +
           "; Outputs:" + Item.OutputsToStr();
}

} // namespace kelvo::display
