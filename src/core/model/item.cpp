// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/item.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>

#include <sys/stat.h>

#include "core/geometry/geometry_cache.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"
#include "support/file_write.h"
#include "support/log_files.h"

namespace kelvo {

TViewState ViewState;
TPickState PickState;
double& Scale = ViewState.Scale;
int32_t& SchemeDX = ViewState.SchemeDX;
int32_t& SchemeDY = ViewState.SchemeDY;
int32_t& SelectedItem = PickState.SelectedItem;
int32_t& SelectedPart = PickState.SelectedPart;
int32_t& SelectedInp = PickState.SelectedInp;
int32_t& SelectedOutp = PickState.SelectedOutp;

TItem* ItemAt(int32_t Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= Scheme.size()) return nullptr;
    return Scheme[Index].get();
}

TInput* InputAt(TItem* Item, int32_t N) {
    if (!Item || N < 0 || static_cast<size_t>(N) >= Item->Inputs.size()) return nullptr;
    return &Item->Inputs[N];
}

TOutput* OutputAt(TItem* Item, int32_t N) {
    if (!Item || N < 0 || static_cast<size_t>(N) >= Item->Outputs.size()) return nullptr;
    return &Item->Outputs[N];
}

std::atomic<uint64_t> NextSerialId{1};

TItem::TItem(std::string TheName) : ItemName(std::move(TheName)), SerialId(NextSerialId++) {}

TItem::~TItem() = default;

// ---- pins -------------------------------------------------------------------------------

void TItem::AddInput(const std::string& TheName) {
    StructureChanged();
    TEdit::Report(this, ekLinks);
    Inputs.push_back(TInput{TheName, -1, -1, 0});
}

void TItem::AddOutput(const std::string& TheName) {
    StructureChanged();
    TEdit::Report(this, ekLinks);
    Outputs.push_back(TOutput{TheName, -1, -1, 0});
}

int32_t TItem::InputWithName(const std::string& InpName) const {
    for (size_t I = 0; I < Inputs.size(); ++I)
        if (Inputs[I].Name == InpName) return static_cast<int32_t>(I);
    return -1;
}

int32_t TItem::NotConnectedInputsNum() const {
    int32_t N = 0;
    for (const TInput& In : Inputs)
        if (In.FromItem == -1) ++N;
    return N;
}

TDisconnectResult TItem::DisconnectInput(TCanvas&, int32_t InpNum) {
    TEdit::Report(this, ekLinks);
    TInput* In = InputAt(this, InpNum);
    if (!In) return drNone;
    StructureChanged();
    In->FromItem = -1;
    In->FromOutput = -1;
    In->Value = 0;
    return drDisconnected;
}

TDisconnectResult TItem::DisconnectOutput(int32_t OutpNum) {
    TEdit::Report(this, ekLinks);
    TOutput* Out = OutputAt(this, OutpNum);
    if (!Out) return drNone;
    StructureChanged();
    Out->ToItem = -1;
    Out->ToInput = -1;
    return drDisconnected;
}

void TItem::DisconnectInputsConnectedTo(TCanvas& Canvas, int32_t ItemNum) {
    size_t I = 0;
    while (I < Inputs.size()) {
        if (Inputs[I].FromItem == ItemNum && DisconnectInput(Canvas, static_cast<int32_t>(I)) == drDeleted)
            continue;
        ++I;
    }
}

void TItem::DisconnectOutputsConnectedTo(int32_t ItemNum) {
    size_t I = 0;
    while (I < Outputs.size()) {
        if (Outputs[I].ToItem == ItemNum && DisconnectOutput(static_cast<int32_t>(I)) == drDeleted) continue;
        ++I;
    }
}

bool TItem::DeleteInput(TCanvas&, int32_t InpNum) {
    TEdit::ReportLinked(this, ekLinks);
    if (InpNum < 0 || static_cast<size_t>(InpNum) >= Inputs.size()) return false;
    StructureChanged();
    for (size_t J = InpNum + 1; J < Inputs.size(); ++J) {
        if (Inputs[J].FromItem < 0) continue;
        if (TOutput* Far = OutputAt(ItemAt(Inputs[J].FromItem), Inputs[J].FromOutput)) --Far->ToInput;
    }
    Inputs.erase(Inputs.begin() + InpNum);
    return true;
}

bool TItem::DeleteOutput(int32_t OutpNum) {
    TEdit::ReportLinked(this, ekLinks);
    if (OutpNum < 0 || static_cast<size_t>(OutpNum) >= Outputs.size()) return false;
    StructureChanged();
    if (TInput* Fed = InputAt(ItemAt(Outputs[OutpNum].ToItem), Outputs[OutpNum].ToInput)) Fed->Value = 0;
    for (size_t J = OutpNum + 1; J < Outputs.size(); ++J) {
        if (Outputs[J].ToItem < 0) continue;
        if (TInput* Far = InputAt(ItemAt(Outputs[J].ToItem), Outputs[J].ToInput)) --Far->FromOutput;
    }
    Outputs.erase(Outputs.begin() + OutpNum);
    return true;
}

// ---- geometry ---------------------------------------------------------------------------

int32_t TItem::IncapsulatingLevel() const {
    int32_t Level = 0;
    // A parent chain longer than the scheme is a cycle; stop there.
    for (TItem* P = ItemAt(ParentItem); P && static_cast<size_t>(Level) <= Scheme.size();
         P = ItemAt(P->ParentItem))
        ++Level;
    return Level;
}

double TItem::XInScheme() const {
    double X = 0, Y = 0;
    AncestorOffset(ParentItem, X, Y);
    return TheX + X;
}

double TItem::YInScheme() const {
    double X = 0, Y = 0;
    AncestorOffset(ParentItem, X, Y);
    return TheY + Y;
}

int32_t TItem::CountRealX() const {
    return Round(XInScheme() * Scale - SchemeDX);
}
int32_t TItem::CountRealY() const {
    return Round(YInScheme() * Scale - SchemeDY);
}
int32_t TItem::CountRealWidth(TCanvas& Canvas) {
    return Round(Width(Canvas) * Scale);
}
int32_t TItem::CountRealHeight(TCanvas& Canvas) {
    return Round(Height(Canvas) * Scale);
}

double TItem::InputX(TCanvas&, int32_t) {
    return XInScheme() - PinLength;
}

double TItem::InputY(TCanvas& Canvas, int32_t N) {
    double H = Height(Canvas);
    return YInScheme() + H / (static_cast<double>(Inputs.size()) + 1) * (N + 1);
}

double TItem::OutputX(TCanvas& Canvas, int32_t) {
    return XInScheme() + Width(Canvas) + PinLength;
}

double TItem::OutputY(TCanvas& Canvas, int32_t N) {
    double H = Height(Canvas);
    return YInScheme() + static_cast<double>(N + 1) * Round(H / (static_cast<double>(Outputs.size()) + 1));
}

int32_t TItem::MouseOnPart(TCanvas& Canvas, int32_t MX, int32_t MY) {
    double X0 = XInScheme() * Scale - SchemeDX, X1 = (XInScheme() + Width(Canvas)) * Scale - SchemeDX;
    double Y0 = YInScheme() * Scale - SchemeDY, Y1 = (YInScheme() + Height(Canvas)) * Scale - SchemeDY;
    return (X0 <= MX && MX < X1 && Y0 <= MY && MY < Y1) ? 0 : -1;
}

int32_t TItem::MouseOnInput(TCanvas& Canvas, int32_t MX, int32_t MY) {
    for (size_t I = 0; I < Inputs.size(); ++I) {
        int32_t N = static_cast<int32_t>(I);
        double IX = Round(InputX(Canvas, N)), IY = Round(InputY(Canvas, N));
        if (IX * Scale - SchemeDX <= MX && MX <= (IX + PinLength) * Scale - SchemeDX &&
            IY * Scale - PinArea - SchemeDY <= MY && MY <= IY * Scale + PinArea - SchemeDY)
            return N;
    }
    return -1;
}

int32_t TItem::MouseOnOutput(TCanvas& Canvas, int32_t MX, int32_t MY) {
    for (size_t I = 0; I < Outputs.size(); ++I) {
        int32_t N = static_cast<int32_t>(I);
        double OX = Round(OutputX(Canvas, N)), OY = Round(OutputY(Canvas, N));
        if ((OX - PinLength) * Scale - SchemeDX <= MX && MX <= OX * Scale - SchemeDX &&
            OY * Scale - PinArea - SchemeDY <= MY && MY <= OY * Scale + PinArea - SchemeDY)
            return N;
    }
    return -1;
}

void TItem::MouseDown(TCanvas&, int32_t, double, double) {}
void TItem::MouseUp(TCanvas&, int32_t, double, double) {}
TMouseProcessed TItem::MouseMove(TCanvas&, int32_t, double, double) {
    return mNotProcessed;
}

void TItem::DrawNameLabel(TCanvas& Canvas, int64_t CX, int64_t Top) {
    if (ItemName.empty()) return;
    Canvas.Font.Size = std::max(1, Round(8 * Scale));
    Canvas.Font.Color = clBlack;
    Canvas.Font.Bold = false;
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.TextOut(Px(CX - Canvas.TextWidth(ItemName) / 2), Px(Top), ItemName);
}

void TItem::DrawInputs(TCanvas& Canvas) {
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    for (size_t I = 0; I < Inputs.size(); ++I) {
        double X = InputX(Canvas, static_cast<int32_t>(I));
        const int32_t Y = Px(InputY(Canvas, static_cast<int32_t>(I)) * Scale - SchemeDY);
        Canvas.Pen.Width = 1;
        Canvas.Line(Px(X * Scale - SchemeDX), Y, Px((X + 10) * Scale - SchemeDX), Y);
        Canvas.Font.Size = Round(Scale * 10);
        Canvas.TextOut(Px((XInScheme() + 2) * Scale - SchemeDX), Px(Y - Scale * 8), Inputs[I].Name);
    }
}

void TItem::DrawOutputs(TCanvas& Canvas) {
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    for (size_t I = 0; I < Outputs.size(); ++I) {
        double X = OutputX(Canvas, static_cast<int32_t>(I));
        const int32_t Y = Px(OutputY(Canvas, static_cast<int32_t>(I)) * Scale - SchemeDY);
        Canvas.Pen.Width = 1;
        Canvas.Line(Px((X - 10) * Scale - SchemeDX), Y, Px(X * Scale - SchemeDX), Y);
        if (Outputs[I].Name.empty()) continue;
        Canvas.Font.Size = Round(Scale * 10);
        int32_t TW = Canvas.TextWidth(Outputs[I].Name);
        Canvas.TextOut(Px((XInScheme() + Width(Canvas) - 1) * Scale - SchemeDX - TW), Px(Y - Scale * 8),
                       Outputs[I].Name);
    }
}

namespace {
// Half the width and the height, in scheme units, of E's name drawn under its body.
void NameLabelExtent(const TItem& E, TCanvas& Canvas, double& HalfWidth, double& Height) {
    HalfWidth = Height = 0;
    const int32_t Size = E.NameLabelFontSize();
    if (Size <= 0 || E.ItemName.empty()) return;
    const int32_t Was = Canvas.Font.Size;
    Canvas.Font.Size = Size;
    HalfWidth = Canvas.TextWidth(E.ItemName) / 2.0;
    Height = Canvas.TextHeight(E.ItemName) + 1;
    Canvas.Font.Size = Was;
}
} // namespace

double TItem::LeftPoint(TCanvas& Canvas) {
    double HalfWidth = 0, LabelHeight = 0;
    NameLabelExtent(*this, Canvas, HalfWidth, LabelHeight);
    if (HalfWidth == 0) return GetX();
    return std::min(GetX(), GetX() + Width(Canvas) / 2.0 - HalfWidth);
}
double TItem::TopPoint(TCanvas&) {
    return GetY();
}
double TItem::RightPoint(TCanvas& Canvas) {
    const double R = GetX() + Width(Canvas) + (Outputs.empty() ? 0 : PinLength);
    double HalfWidth = 0, LabelHeight = 0;
    NameLabelExtent(*this, Canvas, HalfWidth, LabelHeight);
    if (HalfWidth == 0) return R;
    return std::max(R, GetX() + Width(Canvas) / 2.0 + HalfWidth);
}
double TItem::BottomPoint(TCanvas& Canvas) {
    double HalfWidth = 0, LabelHeight = 0;
    NameLabelExtent(*this, Canvas, HalfWidth, LabelHeight);
    return GetY() + Height(Canvas) + LabelHeight;
}

void TItem::MoveBy(TCanvas&, int32_t, double DX, double DY) {
    SchemeGeometryChanged();
    TEdit::ReportLinked(this, ekGeometry);
    if (GetX() + DX < 0) DX = -GetX();
    if (GetY() + DY < 0) DY = -GetY();
    SetX(GetX() + DX);
    SetY(GetY() + DY);
    for (const TInput& In : Inputs)
        if (TItem* Source = ItemAt(In.FromItem)) Source->TargetMoved(DX, DY);
    for (const TOutput& Out : Outputs)
        if (TItem* Target = ItemAt(Out.ToItem)) Target->SourceMoved(DX, DY);
}

// ---- neighbours -------------------------------------------------------------------------

namespace {
bool LookedThrough(const TItem* Item) {
    return Item->Layer() == LTConnectors || Item->Layer() == LTNodes;
}

// Depth-first over wires and nodes in pin order. A wire or node already on the current path is
// not entered again, so a loop made only of wires and nodes ends instead of recursing forever.
template <bool Backward> TItemsIndexes Neighbours(TItem* Start) {
    TItemsIndexes Result;
    struct Frame {
        TItem* Item;
        size_t Next;
    };
    std::vector<Frame> Stack{{Start, 0}};
    std::vector<TItem*> Path{Start};
    while (!Stack.empty()) {
        Frame& F = Stack.back();
        size_t Count = Backward ? F.Item->Inputs.size() : F.Item->Outputs.size();
        if (F.Next >= Count) {
            Stack.pop_back();
            Path.pop_back();
            continue;
        }
        int32_t Far = Backward ? F.Item->Inputs[F.Next].FromItem : F.Item->Outputs[F.Next].ToItem;
        ++F.Next;
        if (Far < 0) continue;
        TItem* FarItem = ItemAt(Far);
        if (FarItem && LookedThrough(FarItem)) {
            bool OnPath = false;
            for (TItem* P : Path)
                OnPath = OnPath || P == FarItem;
            if (!OnPath) {
                Stack.push_back({FarItem, 0});
                Path.push_back(FarItem);
            }
        } else {
            Result.push_back(Far);
        }
    }
    return Result;
}
} // namespace

TItemsIndexes TItem::PrevItems() {
    return Neighbours<true>(this);
}
TItemsIndexes TItem::NextItems() {
    return Neighbours<false>(this);
}

// ---- simulation -------------------------------------------------------------------------

void TItem::StartProcess() {
    for (TInput& In : Inputs)
        In.Value = 0;
}

TProcessState TItem::Process() {
    if (ProcessState != psNone) return ProcessState;
    return ProcessFrom(*this);
}

TProcessState TItem::GetInputValues() {
    return PullInputValues(*this);
}

// ---- record text ------------------------------------------------------------------------

bool TItem::Save(std::ostream& F) {
    F << AsString() << "\r\n";
    return true;
}

std::string TItem::AsString() {
    std::string S = " \"" + ItemName + "\": ";
    if (ParentItem >= 0) S += "p=" + IntToStr(ParentItem) + "; ";
    return S;
}

std::string TItem::GetFromString(std::string& S) {
    SyncPinValues();    // before the record replaces this element's values
    StructureChanged(); // every kind's reader comes here first
    // Read in place, the text read removed once at the end (or where an error quotes the rest).
    size_t At = 0;
    auto Rest = [&S, &At] {
        RemoveFront(S, At);
        return S;
    };
    if (S.empty() || S[0] != '"') return "opening \" absent in " + S;
    At = 1;
    size_t P = S.find('"', At);
    if (P == std::string::npos) return "closing \" not found in " + Rest();
    ItemName.assign(S, At, P - At);
    At = P + 1;
    if (S.compare(At, 2, ": ") != 0) return "\": \" absent in " + Rest();
    At += 2;
    if (S.compare(At, 2, "p=") != 0) {
        RemoveFront(S, At);
        return "Ok";
    }
    At += 2;
    P = S.find("; ", At);
    if (P == std::string::npos) return "\"; \" not found in " + Rest();
    if (!TryStrToInt(std::string_view(S).substr(At, P - At), ParentItem))
        return "Bad Parent value in " + Rest();
    RemoveFront(S, P + 2);
    return "Ok";
}

namespace {
// "(name, value, item, pin)", built in one string: a record is written for every element at
// each save, copy and undo step.
template <class TPin> std::string PinText(const TPin& P, int32_t Item, int32_t Pin) {
    std::string S = "(\""; // most pin texts fit in the string itself, with no block of their own
    S += P.Name;
    S += "\", ";
    S += FloatToStr(P.Value);
    char Buf[16];
    S += ", ";
    S.append(Buf, std::to_chars(Buf, Buf + sizeof Buf, Item).ptr);
    S += ", ";
    S.append(Buf, std::to_chars(Buf, Buf + sizeof Buf, Pin).ptr);
    S += ')';
    return S;
}
} // namespace

std::string TItem::InputToStr(int32_t I) {
    SyncPinValues(); // a record carries the values
    const TInput& In = Inputs.at(I);
    return PinText(In, In.FromItem, In.FromOutput);
}

std::string TItem::OutputToStr(int32_t I) {
    SyncPinValues();
    const TOutput& Out = Outputs.at(I);
    return PinText(Out, Out.ToItem, Out.ToInput);
}

std::string TItem::InputsToStr() {
    std::string S;
    for (size_t I = 0; I < Inputs.size(); ++I) {
        if (I) S += ", ";
        S += InputToStr(static_cast<int32_t>(I));
    }
    return S;
}

std::string TItem::OutputsToStr() {
    std::string S;
    for (size_t I = 0; I < Outputs.size(); ++I) {
        if (I) S += ", ";
        S += OutputToStr(static_cast<int32_t>(I));
    }
    return S;
}

namespace {
// One pin list, inputs or outputs alike: (name, value, item, pin) entries.
struct TPinTexts {
    const char* Routine;
    const char* ItemField;
    const char* PinField;
};

template <class TPin, class SetLinks>
std::string PinsFromString(std::string_view S, std::vector<TPin>& Pins, const TPinTexts& T, SetLinks Set) {
    StructureChanged();
    // A view that only moves forward: long lists parse in linear time.
    auto Drop = [&S](size_t N) { S.remove_prefix(N < S.size() ? N : S.size()); };
    auto Rest = [&S] { return std::string(S); };
    size_t First = S.find_first_not_of(' ');
    Drop(First == std::string_view::npos ? S.size() : First);
    // The entries are read into scratch and then moved into a list of just their number (a "("
    // count would be an untrusted size: every "(" inside a pin name adds to it), which keeps the
    // element's own list when it already has that size, as a fresh element of most kinds does.
    static thread_local std::vector<TPin> Read;
    Read.clear();
    struct TKeep {
        std::vector<TPin>& Read;
        std::vector<TPin>& Pins;
        ~TKeep() {
            if (Pins.capacity() != Read.size()) {
                std::vector<TPin> Exact;
                Exact.reserve(Read.size());
                Pins.swap(Exact);
            }
            Pins.clear();
            for (TPin& P : Read)
                Pins.push_back(std::move(P));
            Read.clear();
        }
    } Keep{Read, Pins};
    // The form every record writes, ("name", value, item, pin), read in one scan; a pin in any
    // other form (or a bad number) takes the steps below, which read it the same way as far as it
    // goes and give the error texts.
    auto Canonical = [&S, &Set]() {
        if (S.size() < 2 || S[0] != '(' || S[1] != '"') return false;
        const size_t Quote = S.find('"', 2);
        if (Quote == std::string_view::npos || S.substr(Quote + 1, 2) != ", ") return false;
        // The text up to the next ", ", which must be the next ",".
        size_t At = Quote + 3;
        auto Field = [&S, &At](char End, std::string_view& F) {
            const size_t E = S.find(End, At);
            if (E == std::string_view::npos || (End == ',' && S.substr(E, 2) != ", ")) return false;
            F = S.substr(At, E - At);
            At = E + (End == ',' ? 2 : 1);
            return true;
        };
        std::string_view ValueText, ItemText, PinText;
        double Value = 0;
        int32_t Item = 0, Pin = 0;
        if (!Field(',', ValueText) || !Field(',', ItemText) || !Field(')', PinText) ||
            !TryStrToFloat(ValueText, Value) || !TryStrToInt(ItemText, Item) || !TryStrToInt(PinText, Pin))
            return false;
        TPin& P = Read.emplace_back();
        P.Name = S.substr(2, Quote - 2);
        P.Value = Value;
        Set(P, Item, Pin);
        S.remove_prefix(At);
        if (!S.empty() && S[0] == ',') S.remove_prefix(S.size() < 2 ? S.size() : 2);
        return true;
    };
    while (!S.empty()) {
        if (Canonical()) continue;
        size_t P = S.find('(');
        if (P == std::string_view::npos) return "\"(\" not found in " + Rest();
        Drop(P + 1);
        TPin& Pin = Read.emplace_back();
        Set(Pin, 0, 0);
        if (S.empty() || S[0] != '"') return "opening \" absent in " + Rest();
        Drop(1);
        P = S.find('"');
        if (P == std::string_view::npos) return "closing \" absent in " + Rest();
        Pin.Name = S.substr(0, P);
        Drop(P + 1);
        if (S.substr(0, 2) != ", ") return "\", \" absent in " + Rest();
        Drop(2);
        P = S.find(", ");
        if (P == std::string_view::npos) return "\", \" not found in " + Rest();
        if (!TryStrToFloat(S.substr(0, P), Pin.Value)) return "Value param is invalid in " + Rest();
        Drop(P + 2);
        P = S.find(", ");
        if (P == std::string_view::npos) return "\", \" not found in " + Rest();
        int32_t Item = 0, Pn = 0;
        bool Ok = TryStrToInt(S.substr(0, P), Item);
        Set(Pin, Item, 0);
        if (!Ok) return std::string(T.ItemField) + " param is invalid in " + Rest();
        Drop(P + 2);
        P = S.find(')');
        if (P == std::string_view::npos) return "\")\" not found in " + Rest();
        Ok = TryStrToInt(S.substr(0, P), Pn);
        Set(Pin, Item, Pn);
        if (!Ok) return std::string(T.PinField) + " param is invalid in " + Rest();
        Drop(P + 1);
        if (!S.empty() && S[0] == ',') Drop(2);
    }
    return "Ok";
}
} // namespace

std::string TItem::GetInputsFromString(std::string_view S) {
    static const TPinTexts T{"TItem.GetInputsFromString", "FromItem", "FromOutput"};
    return PinsFromString(S, Inputs, T, [](TInput& P, int32_t Item, int32_t Pin) {
        P.FromItem = Item;
        P.FromOutput = Pin;
    });
}

std::string TItem::GetOutputsFromString(std::string_view S) {
    static const TPinTexts T{"TItem.GetOutputsFromString", "ToItem", "ToInput"};
    return PinsFromString(S, Outputs, T, [](TOutput& P, int32_t Item, int32_t Pin) {
        P.ToItem = Item;
        P.ToInput = Pin;
    });
}

// ---- free routines ----------------------------------------------------------------------

void AddIndexes(TItemsIndexes& A1, TItemsIndexes& A2) {
    A1.insert(A1.end(), A2.begin(), A2.end());
    A2.clear();
}

int32_t Power(int32_t A, int32_t N) {
    // Squaring, wrapping like 32-bit multiplication, so a huge N cannot stall the caller.
    uint32_t R = 1, B = static_cast<uint32_t>(A);
    for (; N > 0; N >>= 1, B *= B)
        if (N & 1) R *= B;
    return static_cast<int32_t>(R);
}

int64_t ElementLogMaxSize = 10 << 20;

void WriteToLog(int32_t Level, const std::string& S) {
    if (Level > DebugLevel || LogLevel < ElementLogMinLogLevel) return;
    std::time_t T = std::time(nullptr);
    std::tm Local{};
    localtime_r(&T, &Local);
    char Buf[64];
    std::strftime(Buf, sizeof Buf, "%x %X", &Local);
    const std::string Line = std::string(Buf) + ": " + S + "\n";
    // Rotation keeps the log bounded; only a regular file is ever moved or appended to.
    struct stat St {};
    if (::lstat(LogFileName, &St) == 0 && S_ISREG(St.st_mode) &&
        St.st_size + static_cast<int64_t>(Line.size()) > ElementLogMaxSize)
        ::rename(LogFileName, (std::string(LogFileName) + ".1").c_str());
    AppendToRegularFile(LogFileName, Line); // a debug line that cannot be written is dropped
}

} // namespace kelvo
