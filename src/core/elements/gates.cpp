#include "gates.h"

#include "../record_text.h"

namespace kelvo {

namespace {
// Reads "x=<X>; y=<Y>;" answering false when either is not a number.
bool ReadPosition(std::string& S, TItem& Item) {
    std::string V;
    double X = 0, Y = 0;
    if (!TakeField(S, V) || !TryStrToFloat(V, X)) return false;
    Item.SetX(X);
    if (!TakeField(S, V) || !TryStrToFloat(V, Y)) return false;
    Item.SetY(Y);
    return true;
}

// "Inputs:<list>; Outputs:<list>" as the gates write them.
std::string ReadPins(std::string& S, TItem& Item) {
    size_t P = S.find(':');
    RemoveFront(S, P == std::string::npos ? 0 : P + 1);
    size_t Semi = S.find(';');
    std::string List = S.substr(0, Semi);
    std::string R = Item.GetInputsFromString(List);
    RemoveFront(S, Semi == std::string::npos ? S.size() : Semi + 1);
    if (R != "Ok") return R;
    P = S.find(':');
    RemoveFront(S, P == std::string::npos ? 0 : P + 1);
    return Item.GetOutputsFromString(S);
}
} // namespace

TNot::TNot(std::string TheName) : TItem(std::move(TheName)) {
    AddInput("");
    AddOutput("");
}

void TNot::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    int32_t RX = CountRealX(), RY = CountRealY();
    int32_t RCY = RY + Round(Scale * 25);
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(RX, RY, RX + Round(Scale * 40), RY + Round(Scale * 50));
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
    Canvas.Ellipse(RX + Round(Scale * 40), RCY, Round(Scale * 5), Round(Scale * 5));
}

TProcessState TNot::Calculate() {
    // A record may leave the gate without pins; that fails the pass instead of reading past them.
    Outputs.at(0).Value = Inputs.at(0).Value < Logical1Bottom ? 1 : 0;
    return psDone;
}

std::string TNot::AsString() {
    return "Not" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TNot::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    if (!ReadPosition(S, *this)) return "TNot.GetFromString: Unknown error";
    return ReadPins(S, *this);
}

TTwoInputGate::TTwoInputGate(std::string TheName, const char* Keyword, const char* Sign)
    : TItem(std::move(TheName)), Keyword(Keyword), Sign(Sign) {
    AddInput("");
    AddInput("");
    AddOutput("");
}

void TTwoInputGate::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    int32_t RX = CountRealX(), RY = CountRealY();
    int32_t RCY = RY + Round(Height(Canvas) * 0.5 * Scale);
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(RX, RY, RX + Round(Width(Canvas) * Scale), RY + Round(Height(Canvas) * Scale));
    Canvas.Font.Size = Round(Scale * 10);
    Canvas.TextOut(RX + Round(Scale * 5), RY + Round(Scale * 3), Sign);
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
    if (Inversion) Canvas.Ellipse(RX + Round(Width(Canvas) * Scale), RCY, Round(Scale * 5), Round(Scale * 5));
}

std::string TTwoInputGate::AsString() {
    return Keyword + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; inversion=" + (Inversion ? "1" : "0") + "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TTwoInputGate::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "T" + std::string(Keyword) + ".GetFromString: Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    std::string V;
    Inversion = TakeField(S, V) && V == "1"; // any other text is false, never an error
    return ReadPins(S, *this);
}

TProcessState TAnd::Calculate() {
    bool Res = true;
    for (const TInput& In : Inputs) Res = Res && In.Value >= Logical1Bottom;
    Outputs.at(0).Value = Res ? 1 : 0;
    return psDone;
}

TProcessState TOr::Calculate() {
    bool Res = false;
    for (const TInput& In : Inputs) Res = Res || In.Value >= Logical1Bottom;
    Outputs.at(0).Value = Res ? 1 : 0;
    return psDone;
}

} // namespace kelvo
