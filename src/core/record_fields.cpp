#include "record_fields.h"

#include "colour_text.h"
#include "record_text.h"

namespace kelvo {

bool ReadReal(std::string& S, double& Value) {
    std::string V;
    return TakeField(S, V) && TryStrToFloat(V, Value);
}

bool ReadInt(std::string& S, int32_t& Value) {
    std::string V;
    return TakeField(S, V) && TryStrToInt(V, Value);
}

namespace {
template <class T> bool ReadValueOf(std::string& S, T& Value) {
    size_t Eq = S.find('=');
    RemoveFront(S, Eq == std::string::npos ? S.size() : Eq + 1);
    size_t Semi = S.find(';');
    T V{};
    bool Ok;
    if constexpr (std::is_same_v<T, double>)
        Ok = TryStrToFloat(std::string_view(S).substr(0, Semi), V);
    else
        Ok = TryStrToInt(std::string_view(S).substr(0, Semi), V);
    if (!Ok) return false;
    Value = V;
    RemoveFront(S, Semi == std::string::npos ? S.size() : Semi + 1); // the last field may end the record
    return true;
}
} // namespace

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
    std::string R = Item.GetInputsFromString(Semi == std::string::npos ? std::string() : S.substr(0, Semi));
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
