// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/subscheme.h"

#include <algorithm>
#include <climits>

#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/elements/record_fields.h"
#include "core/elements/voltmeter.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "support/translate.h"

namespace kelvo {

namespace {
constexpr int32_t HeaderHeight = 22, PinPitch = 20, LabelFont = 9, MinBoxWidth = 60;

// The ports of every subscheme, found in one sweep and kept until the scheme changes: dense
// arrays, as a large scheme holds hundreds of thousands of boxes.
struct TPortsCache {
    const TDocument* Doc = nullptr;
    uint64_t Structure = 0, Geometry = 0, Edits = 0;
    size_t Size = 0;
    std::vector<int32_t> SlotOf;        // per element: its slot in Boxes when it is a box, else -1
    std::vector<TSubschemePorts> Boxes; // per box slot
    std::vector<int32_t> BoxOfSlot;     // per box slot: the box's index
    std::vector<std::pair<const TItem*, int32_t>> BoxAt; // boxes by address, sorted
};
thread_local TPortsCache Cache;
std::atomic<uint64_t> EditsSeen{1};

bool IsBox(const TItem* E) {
    return E && typeid(*E) == typeid(TSubscheme);
}

void SortPorts(std::vector<int32_t>& Ports) {
    std::sort(Ports.begin(), Ports.end(), [](int32_t A, int32_t B) {
        const TItem &EA = *Scheme[A], &EB = *Scheme[B];
        if (EA.TheY != EB.TheY) return EA.TheY < EB.TheY;
        if (EA.TheX != EB.TheX) return EA.TheX < EB.TheX;
        return A < B;
    });
}

bool CacheFits(const TDocument& D) {
    return Cache.Doc == &D && Cache.Structure == D.StructureVersion && Cache.Geometry == D.GeometryVersion &&
           Cache.Edits == EditsSeen.load(std::memory_order_relaxed) && Cache.Size == Scheme.size();
}

const TPortsCache& Ports() {
    TDocument& D = CurrentDocument();
    if (CacheFits(D)) return Cache;
    Cache.Doc = &D;
    Cache.Structure = D.StructureVersion;
    Cache.Geometry = D.GeometryVersion;
    Cache.Edits = EditsSeen.load(std::memory_order_relaxed);
    Cache.Size = Scheme.size();
    const int32_t N = static_cast<int32_t>(Scheme.size());
    Cache.SlotOf.assign(Scheme.size(), -1);
    Cache.BoxOfSlot.clear();
    Cache.BoxAt.clear();
    for (int32_t I = 0; I < N; ++I)
        if (IsBox(Scheme[I].get())) {
            Cache.SlotOf[I] = static_cast<int32_t>(Cache.BoxOfSlot.size());
            Cache.BoxOfSlot.push_back(I);
            Cache.BoxAt.emplace_back(Scheme[I].get(), I);
        }
    // The lists keep their memory from sweep to sweep: every edit sweeps again, and a large
    // scheme's boxes would otherwise each allocate anew.
    Cache.Boxes.resize(Cache.BoxOfSlot.size());
    for (TSubschemePorts& P : Cache.Boxes) {
        P.Inputs.clear();
        P.Outputs.clear();
    }
    std::sort(Cache.BoxAt.begin(), Cache.BoxAt.end());
    for (int32_t I = 0; I < N; ++I) {
        const TItem& E = *Scheme[I];
        const int32_t P = E.ParentItem;
        if (P < 0 || P >= N || Cache.SlotOf[P] < 0) continue;
        if (IsInputPortKind(E))
            Cache.Boxes[Cache.SlotOf[P]].Inputs.push_back(I);
        else if (IsOutputPortKind(E))
            Cache.Boxes[Cache.SlotOf[P]].Outputs.push_back(I);
    }
    for (TSubschemePorts& P : Cache.Boxes) {
        SortPorts(P.Inputs);
        SortPorts(P.Outputs);
    }
    return Cache;
}

int32_t LabelWidth(TCanvas& Canvas, const std::vector<int32_t>& Ports) {
    const int32_t Was = Canvas.Font.Size;
    Canvas.Font.Size = LabelFont;
    int32_t W = 0;
    for (int32_t P : Ports)
        W = std::max(W, Canvas.TextWidth(Scheme[P]->ItemName));
    Canvas.Font.Size = Was;
    return W;
}

// The shown subscheme, known by serial so that renumbering cannot move it to another element.
struct TShown {
    uint64_t Serial = 0;
    int32_t Index = -1;
};
TShown Shown;
} // namespace

TSubscheme::TSubscheme(std::string TheName) : TItem(std::move(TheName)) {}

int32_t TSubscheme::Width(TCanvas& Canvas) {
    const TSubschemePorts& P = PortsOfBox(*this);
    const int32_t Was = Canvas.Font.Size;
    Canvas.Font.Size = 10;
    const int32_t NameW = Canvas.TextWidth(ItemName) + 16;
    Canvas.Font.Size = Was;
    return std::max({MinBoxWidth, NameW, LabelWidth(Canvas, P.Inputs) + LabelWidth(Canvas, P.Outputs) + 24});
}

int32_t TSubscheme::Height(TCanvas&) {
    const TSubschemePorts& P = PortsOfBox(*this);
    const size_t Rows = std::max<size_t>({P.Inputs.size(), P.Outputs.size(), 1});
    return HeaderHeight + static_cast<int32_t>(Rows) * PinPitch;
}

double TSubscheme::PortInputX(TCanvas&) const {
    return XInScheme() - PinLength;
}
double TSubscheme::PortOutputX(TCanvas& Canvas) {
    return XInScheme() + Width(Canvas) + PinLength;
}
double TSubscheme::PortY(int32_t N) const {
    return YInScheme() + HeaderHeight + PinPitch * N + PinPitch / 2;
}

double TSubscheme::LeftPoint(TCanvas&) {
    return GetX() - PinLength;
}
double TSubscheme::RightPoint(TCanvas& Canvas) {
    return GetX() + Width(Canvas) + PinLength;
}

namespace {
bool NearPin(double PX, double PY, int32_t MX, int32_t MY, bool Input) {
    const double X0 = (Input ? PX : PX - PinLength) * Scale - SchemeDX;
    const double X1 = (Input ? PX + PinLength : PX) * Scale - SchemeDX;
    const double Y = static_cast<double>(Round(PY)) * Scale - SchemeDY;
    return X0 <= MX && MX <= X1 && Y - PinArea <= MY && MY <= Y + PinArea;
}
} // namespace

int32_t TSubscheme::MouseOnInput(TCanvas& Canvas, int32_t MX, int32_t MY) {
    const TSubschemePorts& P = PortsOfBox(*this);
    for (size_t K = 0; K < P.Inputs.size(); ++K)
        if (NearPin(PortInputX(Canvas), PortY(static_cast<int32_t>(K)), MX, MY, true))
            return static_cast<int32_t>(K);
    return -1;
}

int32_t TSubscheme::MouseOnOutput(TCanvas& Canvas, int32_t MX, int32_t MY) {
    const TSubschemePorts& P = PortsOfBox(*this);
    for (size_t K = 0; K < P.Outputs.size(); ++K)
        if (NearPin(PortOutputX(Canvas), PortY(static_cast<int32_t>(K)), MX, MY, false))
            return static_cast<int32_t>(K);
    return -1;
}

void TSubscheme::Draw(TCanvas& Canvas) {
    const TSubschemePorts P = PortsOfBox(*this);
    const int32_t W = Width(Canvas);
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    Canvas.Brush.Color = ItemBrushColor;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Pen.Width = 1;
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RW = Round(W * Scale), RH = Round(Height(Canvas) * Scale);
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + RW), Px(RY + RH));
    // A doubled top edge tells a subscheme from a plain box.
    Canvas.Line(Px(RX), Px(RY + Round(HeaderHeight * Scale)), Px(RX + RW),
                Px(RY + Round(HeaderHeight * Scale)));
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.Font.Size = std::max(1, Round(10 * Scale));
    Canvas.Font.Bold = true;
    Canvas.TextOut(Px(RX + RW / 2 - Canvas.TextWidth(ItemName) / 2), Px(RY + Round(3 * Scale)), ItemName);
    Canvas.Font.Bold = false;
    Canvas.Font.Size = std::max(1, Round(LabelFont * Scale));
    auto PinLine = [&](double X0, double X1, double Y) {
        const int32_t PY = Px(static_cast<double>(Round(Y)) * Scale - SchemeDY);
        Canvas.Line(Px(X0 * Scale - SchemeDX), PY, Px(X1 * Scale - SchemeDX), PY);
        return PY;
    };
    for (size_t K = 0; K < P.Inputs.size(); ++K) {
        const double X = PortInputX(Canvas);
        const int32_t PY = PinLine(X, X + PinLength, PortY(static_cast<int32_t>(K)));
        const std::string& Name = Scheme[P.Inputs[K]]->ItemName;
        Canvas.TextOut(Px(RX + Round(4 * Scale)), Px(static_cast<int64_t>(PY) - Canvas.TextHeight(Name) / 2),
                       Name);
    }
    for (size_t K = 0; K < P.Outputs.size(); ++K) {
        const double X = PortOutputX(Canvas);
        const int32_t PY = PinLine(X - PinLength, X, PortY(static_cast<int32_t>(K)));
        const std::string& Name = Scheme[P.Outputs[K]]->ItemName;
        Canvas.TextOut(Px(RX + RW - Round(4 * Scale) - Canvas.TextWidth(Name)),
                       Px(static_cast<int64_t>(PY) - Canvas.TextHeight(Name) / 2), Name);
    }
}

std::string TSubscheme::AsString() {
    return "Subscheme" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; File=" + SourceFile;
}

std::string TSubscheme::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TSubscheme.GetFromString: Unknown error in " + S;
    if (!ReadPosition(S, *this)) return Unknown;
    const size_t B = S.find_first_not_of(' ');
    if (B == std::string::npos || S.compare(B, 5, "File=") != 0)
        return "TSubscheme.GetFromString: \"File=\" absent in " + S;
    SourceFile = S.substr(B + 5);
    S.clear();
    return "Ok";
}

bool IsInputPortKind(const TItem& E) {
    return !E.ItemName.empty() && typeid(E) == typeid(TOnOff);
}
bool IsOutputPortKind(const TItem& E) {
    return !E.ItemName.empty() && (typeid(E) == typeid(TLamp) || typeid(E) == typeid(TVoltmeter));
}

int32_t BoxIndexOf(const TItem& Box) {
    const TPortsCache& C = Ports();
    auto It =
        std::lower_bound(C.BoxAt.begin(), C.BoxAt.end(), std::pair<const TItem*, int32_t>(&Box, INT32_MIN));
    return It != C.BoxAt.end() && It->first == &Box ? It->second : -1;
}

const TSubschemePorts& PortsOfBox(const TItem& Box) {
    return PortsOf(BoxIndexOf(Box));
}

const TSubschemePorts& PortsOf(int32_t Box) {
    static const TSubschemePorts None;
    const TPortsCache& C = Ports();
    if (Box < 0 || static_cast<size_t>(Box) >= C.SlotOf.size() || C.SlotOf[Box] < 0) return None;
    return C.Boxes[C.SlotOf[Box]];
}

TPortPlace PortPlaceOf(const TItem& E) {
    if (!IsBox(ItemAt(E.ParentItem))) return {};
    const TPortsCache& C = Ports();
    // The port is found among its own box's few ports.
    if (static_cast<size_t>(E.ParentItem) >= C.SlotOf.size() || C.SlotOf[E.ParentItem] < 0) return {};
    const TSubschemePorts& P = C.Boxes[C.SlotOf[E.ParentItem]];
    for (size_t K = 0; K < P.Inputs.size(); ++K)
        if (Scheme[P.Inputs[K]].get() == &E) return {E.ParentItem, true, static_cast<int32_t>(K)};
    for (size_t K = 0; K < P.Outputs.size(); ++K)
        if (Scheme[P.Outputs[K]].get() == &E) return {E.ParentItem, false, static_cast<int32_t>(K)};
    return {};
}

void SubschemePortsChanged() {
    EditsSeen.fetch_add(1, std::memory_order_relaxed);
}

int32_t OuterLevelOf(const TItem& E, bool AtInput) {
    const TItem* Box = ItemAt(E.ParentItem);
    if (!IsBox(Box)) return E.ParentItem;
    const bool Outer =
        AtInput ? typeid(E) == typeid(TOnOff) : typeid(E) == typeid(TLamp) || typeid(E) == typeid(TVoltmeter);
    return Outer ? Box->ParentItem : E.ParentItem;
}

int32_t SubschemeOf(const TItem& E) {
    // Without a box there is no level to look for: a deep chain of parents (a net's neurons, a
    // hostile file) is not walked once per element painted.
    if (E.ParentItem < 0 || Ports().BoxOfSlot.empty()) return -1;
    const int32_t N = static_cast<int32_t>(Scheme.size());
    // Bounded by the element count: a parent loop (refused on load) cannot hang the walk.
    int32_t P = E.ParentItem;
    for (int32_t Steps = 0; P >= 0 && P < N && Steps <= N; ++Steps) {
        if (IsBox(Scheme[P].get())) return P;
        P = Scheme[P]->ParentItem;
    }
    return -1;
}

void ResolvePortPin(int32_t& Item, int32_t& Pin, bool Input) {
    if (!IsBox(ItemAt(Item))) return;
    const TSubschemePorts& P = PortsOf(Item);
    const std::vector<int32_t>& List = Input ? P.Inputs : P.Outputs;
    if (Pin < 0 || static_cast<size_t>(Pin) >= List.size()) return;
    const int32_t Port = List[Pin];
    TItem& E = *Scheme[Port];
    if (Input ? E.Inputs.empty() : E.Outputs.empty()) {
        TouchItem(Port);
        if (Input)
            E.AddInput("");
        else
            E.AddOutput("");
    }
    Item = Port;
    Pin = 0;
}

namespace {
// Port names are unique among a box's inputs and among its outputs.
// The first name that appears twice among List's ports, nullptr when none. A box has few ports:
// they are compared pairwise; a long list is sorted in scratch memory kept from box to box.
const std::string* RepeatedName(const std::vector<int32_t>& List) {
    if (List.size() <= 16) {
        const std::string* Least = nullptr; // the same one the sort finds
        for (size_t A = 1; A < List.size(); ++A)
            for (size_t B = 0; B < A; ++B) {
                const std::string& Name = Scheme[List[A]]->ItemName;
                if (Name == Scheme[List[B]]->ItemName && (!Least || Name < *Least)) Least = &Name;
            }
        return Least;
    }
    static thread_local std::vector<const std::string*> Names;
    Names.clear();
    for (int32_t I : List)
        Names.push_back(&Scheme[I]->ItemName);
    std::sort(Names.begin(), Names.end(), [](const std::string* A, const std::string* B) { return *A < *B; });
    auto Dup = std::adjacent_find(Names.begin(), Names.end(),
                                  [](const std::string* A, const std::string* B) { return *A == *B; });
    return Dup == Names.end() ? nullptr : *Dup;
}

std::string CheckPortNames(int32_t Box, const std::vector<int32_t>& List, const char* What) {
    const std::string* Dup = RepeatedName(List);
    if (!Dup) return "Ok";
    return "Subscheme " + IntToStr(Box) + " (\"" + Scheme[Box]->ItemName + "\") has two " + What +
           " named \"" + *Dup + "\"";
}

// A port's outer pin is joined from outside its box.
std::string CheckPortSides(int32_t Box, const TSubschemePorts& P) {
    for (int32_t I : P.Inputs)
        for (const TInput& In : Scheme[I]->Inputs)
            if (In.FromItem >= 0 && SubschemeOf(*Scheme[In.FromItem]) == Box)
                return "Input \"" + Scheme[I]->ItemName + "\" of subscheme " + IntToStr(Box) +
                       " is fed from inside it, by element " + IntToStr(In.FromItem);
    for (int32_t I : P.Outputs)
        for (const TOutput& Out : Scheme[I]->Outputs)
            if (Out.ToItem >= 0 && SubschemeOf(*Scheme[Out.ToItem]) == Box)
                return "Output \"" + Scheme[I]->ItemName + "\" of subscheme " + IntToStr(Box) +
                       " feeds element " + IntToStr(Out.ToItem) + " inside it";
    return "Ok";
}

// Whether E has the outer pin of a port joined (a source's input, a lamp's or voltmeter's output).
bool PortPinJoined(const TItem& E) {
    if (typeid(E) == typeid(TOnOff)) return !E.Inputs.empty() && E.Inputs[0].FromItem >= 0;
    const bool Display = typeid(E) == typeid(TLamp) || typeid(E) == typeid(TVoltmeter);
    return Display && !E.Outputs.empty() && E.Outputs[0].ToItem >= 0;
}
} // namespace

std::string CheckSubschemes() {
    const TPortsCache& C = Ports();
    for (size_t Slot = 0; Slot < C.Boxes.size(); ++Slot) {
        const int32_t Box = C.BoxOfSlot[Slot];
        const TSubschemePorts& P = C.Boxes[Slot];
        std::string R = CheckPortNames(Box, P.Inputs, "inputs");
        if (R == "Ok") R = CheckPortNames(Box, P.Outputs, "outputs");
        if (R == "Ok") R = CheckPortSides(Box, P);
        if (R != "Ok") return R;
    }
    // A port pin outside a subscheme, or of an unnamed port, would join nothing the user can see.
    const int32_t N = static_cast<int32_t>(Scheme.size());
    for (int32_t I = 0; I < N; ++I)
        if (PortPinJoined(*Scheme[I]) && PortPlaceOf(*Scheme[I]).Box < 0)
            return "Element " + IntToStr(I) + " (" + Scheme[I]->ItemType() +
                   ") is joined from outside but is no named port of a subscheme";
    return "Ok";
}

void RenamePastedSubschemes(size_t First) {
    for (size_t I = First; I < Scheme.size(); ++I) {
        TItem& E = *Scheme[I];
        if (!IsBox(&E) || E.ItemName.empty()) continue;
        const int32_t Level = SubschemeOf(E);
        auto Taken = [&](const std::string& Name) {
            for (size_t K = 0; K < Scheme.size(); ++K)
                if (K != I && Scheme[K]->ItemName == Name && SubschemeOf(*Scheme[K]) == Level &&
                    Scheme[K]->ParentItem == E.ParentItem)
                    return true;
            return false;
        };
        if (!Taken(E.ItemName)) continue;
        // "ha2" counts on from 2; a name ending in digits keeps them as its stem.
        for (int32_t N = 2;; ++N)
            if (const std::string Name = E.ItemName + IntToStr(N); !Taken(Name)) {
                E.ItemName = Name;
                break;
            }
    }
}

int32_t ShownSubscheme() {
    if (Shown.Serial == 0) return -1;
    TItem* E = ItemAt(Shown.Index);
    if (E && E->SerialId == Shown.Serial && IsBox(E)) return Shown.Index;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->SerialId == Shown.Serial && IsBox(Scheme[I].get())) {
            Shown.Index = static_cast<int32_t>(I);
            return Shown.Index;
        }
    Shown = {};
    return -1;
}

void ShowSubscheme(int32_t Box) {
    TItem* E = ItemAt(Box);
    Shown = IsBox(E) ? TShown{E->SerialId, Box} : TShown{};
}

bool ShownInView(const TItem& E) {
    const int32_t S = Shown.Serial == 0 ? -1 : ShownSubscheme();
    return SubschemeOf(E) == S;
}

void PlaceOnShownLevel(TItem& E) {
    const int32_t B = ShownSubscheme();
    if (B < 0) return;
    E.ParentItem = B;
    E.TheX -= Scheme[B]->XInScheme();
    E.TheY -= Scheme[B]->YInScheme();
}

std::string ShownPath() {
    std::vector<std::string> Names;
    for (int32_t B = ShownSubscheme(); B >= 0; B = SubschemeOf(*Scheme[B]))
        Names.push_back(Scheme[B]->ItemName.empty() ? "?" : Scheme[B]->ItemName);
    std::string Path = Translate("Subschemes", "Схема");
    for (auto It = Names.rbegin(); It != Names.rend(); ++It)
        Path += " › " + *It;
    return Path;
}

std::vector<std::string> SubschemeNamesOf(const TItem& E) {
    std::vector<std::string> Names;
    for (int32_t B = SubschemeOf(E); B >= 0; B = SubschemeOf(*Scheme[B]))
        Names.insert(Names.begin(), Scheme[B]->ItemName);
    return Names;
}

std::string SignalPath(const TItem& E) {
    std::string Path = E.ItemName;
    for (int32_t B = SubschemeOf(E); B >= 0; B = SubschemeOf(*Scheme[B]))
        Path = Scheme[B]->ItemName + "." + Path;
    return Path;
}

bool NamedByPath(const TItem& E, const std::string& Path) {
    if (E.ItemName == Path) return SubschemeOf(E) < 0;
    const size_t Dot = Path.rfind('.');
    if (Dot == std::string::npos || Path.compare(Dot + 1, std::string::npos, E.ItemName) != 0) return false;
    return SubschemeOf(E) >= 0 && SignalPath(E) == Path;
}

int32_t ElementAtPath(const std::string& Path) {
    int32_t Box = -1;
    size_t From = 0;
    while (true) {
        const size_t Dot = Path.find('.', From);
        const std::string Name = Path.substr(From, Dot == std::string::npos ? std::string::npos : Dot - From);
        int32_t Found = -1;
        for (size_t I = 0; I < Scheme.size() && Found < 0; ++I)
            if (Scheme[I]->ItemName == Name && SubschemeOf(*Scheme[I]) == Box &&
                (Dot == std::string::npos || IsBox(Scheme[I].get())))
                Found = static_cast<int32_t>(I);
        if (Found < 0 || Dot == std::string::npos) return Found;
        Box = Found;
        From = Dot + 1;
    }
}

} // namespace kelvo

namespace kelvo {
bool PortPinAt(const TItem& E, TCanvas& Canvas, double& X, double& Y) {
    const TPortPlace P = PortPlaceOf(E);
    auto* Box = dynamic_cast<TSubscheme*>(ItemAt(P.Box));
    if (!Box) return false;
    X = P.Input ? Box->PortInputX(Canvas) : Box->PortOutputX(Canvas);
    Y = Box->PortY(P.Number);
    return true;
}
} // namespace kelvo
