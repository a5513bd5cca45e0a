// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/record_fields.h"

#include "core/records/colour_text.h"
#include "core/records/record_text.h"

namespace kelvo {

namespace {
// "...=<number>;" read in place, as TakeField then the number check would, with the text
// before it removed once: false without an "=" (S untouched) or a ";" (S cut after the "="),
// else S moves past the ";" whether the text is a number or not.
template <class T> bool ReadField(std::string& S, T& Value) {
    const size_t Eq = S.find('=');
    if (Eq == std::string::npos) return false;
    const size_t Semi = S.find(';', Eq + 1);
    if (Semi == std::string::npos) {
        RemoveFront(S, Eq + 1);
        return false;
    }
    const std::string_view V = std::string_view(S).substr(Eq + 1, Semi - Eq - 1);
    bool Ok;
    if constexpr (std::is_same_v<T, double>)
        Ok = TryStrToFloat(V, Value);
    else
        Ok = TryStrToInt(V, Value);
    RemoveFront(S, Semi + 1);
    return Ok;
}

template <class T> bool ReadValueOf(std::string& S, T& Value) {
    const size_t Eq = S.find('=');
    const size_t From = Eq == std::string::npos ? S.size() : Eq + 1;
    const size_t Semi = S.find(';', From);
    const std::string_view Text =
        std::string_view(S).substr(From, Semi == std::string::npos ? Semi : Semi - From);
    T V{};
    bool Ok;
    if constexpr (std::is_same_v<T, double>)
        Ok = TryStrToFloat(Text, V);
    else
        Ok = TryStrToInt(Text, V);
    if (!Ok) {
        RemoveFront(S, From);
        return false;
    }
    Value = V;
    RemoveFront(S, Semi == std::string::npos ? S.size() : Semi + 1); // the last field may end the record
    return true;
}
} // namespace

bool ReadReal(std::string& S, double& Value) {
    return ReadField(S, Value);
}

bool ReadInt(std::string& S, int32_t& Value) {
    return ReadField(S, Value);
}

bool ReadValue(std::string& S, double& V) {
    return ReadValueOf(S, V);
}
bool ReadValue(std::string& S, int32_t& V) {
    return ReadValueOf(S, V);
}

std::string ValueText(const std::string& S) {
    const size_t Eq = S.find('=');
    return Eq == std::string::npos ? S : S.substr(Eq + 1);
}

bool ReadPosition(std::string& S, TItem& Item) {
    double V = 0;
    if (!ReadReal(S, V)) return false;
    Item.SetX(V);
    if (!ReadReal(S, V)) return false;
    Item.SetY(V);
    return true;
}

std::string ReadColor(std::string& S, int32_t& Color, const std::string& Parser) {
    std::string V;
    if (!TakeField(S, V)) return Parser + ": Unknown error";
    if (!TryStringToColor(V, Color)) return Parser + ": Invalid color " + V;
    return "Ok";
}

std::string ReadPinLists(std::string& S, TItem& Item) {
    size_t P = S.find(':');
    if (P != std::string::npos) RemoveFront(S, P + 1);
    size_t Semi = S.find(';');
    std::string R = Item.GetInputsFromString(Semi == std::string::npos ? std::string_view()
                                                                       : std::string_view(S).substr(0, Semi));
    if (Semi != std::string::npos) RemoveFront(S, Semi + 1);
    if (R != "Ok") return R;
    P = S.find(':');
    if (P != std::string::npos) RemoveFront(S, P + 1);
    return Item.GetOutputsFromString(S);
}

std::string PositionAndPins(TItem& Item) {
    return "x=" + FloatToStr(Item.GetX()) + "; y=" + FloatToStr(Item.GetY()) +
           "; Inputs:" + Item.InputsToStr() + "; Outputs:" + Item.OutputsToStr();
}

} // namespace kelvo
