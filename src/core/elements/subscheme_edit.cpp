// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/subscheme_edit.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "core/elements/connector.h"
#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/elements/subscheme.h"
#include "core/model/edit.h"
#include "core/model/fragment.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "support/translate.h"

namespace kelvo {

namespace {

// The level the editor shows: the elements whose parent is this one (-1: the top level).
int32_t ShownLevel() {
    return ShownSubscheme();
}

bool IsWire(const TItem* E) {
    return dynamic_cast<const TConnector*>(E) != nullptr;
}

// Whether element I lies in the set of roots Roots (is one or descends from one).
bool Within(int32_t I, const std::vector<char>& Inside) {
    return I >= 0 && static_cast<size_t>(I) < Inside.size() && Inside[I];
}

// Marks every element whose parent chain meets a marked root.
std::vector<char> InsideOf(const std::vector<int32_t>& Roots) {
    const size_t N = Scheme.size();
    std::vector<char> Inside(N, 0);
    for (int32_t R : Roots)
        Inside[R] = 1;
    // Children come after or before their parents in any order: walk each chain once.
    std::vector<char> Known(N, 0);
    for (int32_t R : Roots)
        Known[R] = 1;
    for (size_t I = 0; I < N; ++I) {
        std::vector<int32_t> Chain;
        int32_t P = static_cast<int32_t>(I);
        while (P >= 0 && static_cast<size_t>(P) < N && !Known[P] && Chain.size() <= N) {
            Chain.push_back(P);
            P = Scheme[P]->ParentItem;
        }
        const char V = P >= 0 && static_cast<size_t>(P) < N && Known[P] ? Inside[P] : 0;
        for (int32_t C : Chain) {
            Inside[C] = V;
            Known[C] = 1;
        }
    }
    return Inside;
}

// The named element a chain of wires starts from (for a port's name); nullptr when none.
const TItem* NamedSourceOf(int32_t Item) {
    for (size_t Steps = 0; Steps <= Scheme.size(); ++Steps) {
        const TItem* E = ItemAt(Item);
        if (!E) return nullptr;
        if (!IsWire(E)) return E->ItemName.empty() ? nullptr : E;
        if (E->Inputs.empty()) return nullptr;
        Item = E->Inputs[0].FromItem;
    }
    return nullptr;
}
const TItem* NamedTargetOf(int32_t Item) {
    for (size_t Steps = 0; Steps <= Scheme.size(); ++Steps) {
        const TItem* E = ItemAt(Item);
        if (!E) return nullptr;
        if (!IsWire(E)) return E->ItemName.empty() ? nullptr : E;
        if (E->Outputs.empty()) return nullptr;
        Item = E->Outputs[0].ToItem;
    }
    return nullptr;
}

std::string FreeName(const std::string& Wanted, const std::string& Stem, std::set<std::string>& Taken) {
    if (!Wanted.empty() && Wanted.find('.') == std::string::npos && Taken.insert(Wanted).second)
        return Wanted;
    for (int32_t K = 1;; ++K) {
        const std::string Name = Stem + IntToStr(K);
        if (Taken.insert(Name).second) return Name;
    }
}

void Unlink(TEdit& Edit, int32_t From, int32_t Output) {
    TItem& E = *Scheme[From];
    TOutput& Out = E.Outputs[Output];
    Edit.Touch(From, ekLinks);
    if (TInput* In = InputAt(ItemAt(Out.ToItem), Out.ToInput)) In->FromItem = In->FromOutput = -1;
    Out.ToItem = Out.ToInput = -1;
    StructureChanged();
}

// A wire whose end was moved to another pin takes a fresh route there.
void Reroute(TCanvas& Canvas, TEdit& Edit, int32_t Wire) {
    auto* W = dynamic_cast<TConnector*>(ItemAt(Wire));
    if (!W) return;
    double SX = 0, SY = 0, TX = 0, TY = 0;
    if (!W->StartPoint(Canvas, SX, SY) || !W->TargetPoint(Canvas, TX, TY)) return;
    Edit.Touch(Wire, ekGeometry);
    W->RouteToPoint(Canvas, TX, TY);
    W->CorrectEnd(Canvas);
}

// A crossing link: output Output of From feeds input Input of To.
struct TCrossing {
    int32_t From, Output, To, Input;
    bool Incoming;
};

struct TBounds {
    double X0 = std::numeric_limits<double>::max(), Y0 = X0, X1 = -X0, Y1 = -X0;
};

TBounds BoundsOf(TCanvas& Canvas, const std::vector<int32_t>& Roots) {
    TBounds B;
    for (int32_t R : Roots) {
        TItem& E = *Scheme[R];
        if (IsWire(&E)) continue;
        B.X0 = std::min(B.X0, E.GetX());
        B.Y0 = std::min(B.Y0, E.GetY());
        B.X1 = std::max(B.X1, E.GetX() + E.Width(Canvas));
        B.Y1 = std::max(B.Y1, E.GetY() + E.Height(Canvas));
    }
    if (B.X0 > B.X1) B = {0, 0, 0, 0};
    return B;
}

// Gives every crossing link a port inside the box.
void AddPorts(TCanvas& Canvas, TEdit& Edit, int32_t Box, const std::vector<TCrossing>& Cross,
              const TBounds& B, std::vector<int32_t>& OuterWires) {
    std::set<std::string> Taken;
    const double BX = Scheme[Box]->GetX(), BY = Scheme[Box]->GetY();
    for (const TCrossing& C : Cross) {
        Unlink(Edit, C.From, C.Output);
        if (C.Incoming) {
            const TItem* Named = NamedSourceOf(C.From);
            auto P = std::make_unique<TOnOff>(FreeName(Named ? Named->ItemName : "", "in", Taken));
            TItem& Inner = *Scheme[C.To];
            P->ParentItem = Box;
            P->TheX = B.X0 - BX - 80;
            P->TheY = Inner.InputY(Canvas, C.Input) - Scheme[Box]->YInScheme() - OnOffHeight / 2.0;
            (void)BY;
            P->AddInput("");
            const int32_t Port = AddItem(std::move(P));
            LinkPins(C.From, C.Output, Port, 0);
            Connect2Items(Canvas, Port, 0, C.To, C.Input);
            OuterWires.push_back(C.From);
        } else {
            const TItem* Named = NamedTargetOf(C.To);
            auto L = std::make_unique<TLamp>(FreeName(Named ? Named->ItemName : "", "out", Taken));
            TItem& Inner = *Scheme[C.From];
            L->ParentItem = Box;
            L->TheX = B.X1 - BX + 40;
            L->TheY = Inner.OutputY(Canvas, C.Output) - Scheme[Box]->YInScheme() - LampR;
            L->AddOutput("");
            const int32_t Port = AddItem(std::move(L));
            Connect2Items(Canvas, C.From, C.Output, Port, 0);
            LinkPins(Port, 0, C.To, C.Input);
            OuterWires.push_back(C.To);
        }
    }
}

// Adds to Roots every wire of Level whose both ends lie inside them, until none is left.
void AddInnerWires(std::vector<int32_t>& Roots, int32_t Level) {
    std::vector<char> In = InsideOf(Roots);
    for (bool Grew = true; Grew;) {
        Grew = false;
        for (size_t I = 0; I < Scheme.size(); ++I) {
            TItem& E = *Scheme[I];
            if (In[I] || !IsWire(&E) || E.ParentItem != Level || E.Inputs.empty() || E.Outputs.empty())
                continue;
            if (!Within(E.Inputs[0].FromItem, In) || !Within(E.Outputs[0].ToItem, In)) continue;
            In[I] = 1;
            Roots.push_back(static_cast<int32_t>(I));
            Grew = true;
        }
    }
}

} // namespace

std::string FreeSubschemeName() {
    std::set<std::string> Taken;
    const int32_t Level = ShownLevel();
    for (auto& E : Scheme)
        if (SubschemeOf(*E) == Level) Taken.insert(E->ItemName);
    return FreeName("", "sub", Taken);
}

int32_t MakeSubscheme(TCanvas& Canvas, const std::string& Name) {
    const int32_t Level = ShownLevel();
    std::vector<int32_t> Roots;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->Selected && Scheme[I]->ParentItem == Level && !IsWire(Scheme[I].get()))
            Roots.push_back(static_cast<int32_t>(I));
    if (Roots.empty()) return -1;
    TEdit Edit(Translate("Subschemes", "Сделать подсхему"));
    // The wires of the level whose both ends lie inside go in with them.
    AddInnerWires(Roots, Level);
    const std::vector<char> Inside = InsideOf(Roots);
    const TBounds B = BoundsOf(Canvas, Roots);
    // The links that cross the border, found before anything moves.
    std::vector<TCrossing> Cross;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const TItem& E = *Scheme[I];
        for (size_t K = 0; K < E.Outputs.size(); ++K) {
            const TOutput& Out = E.Outputs[K];
            if (Out.ToItem < 0) continue;
            const bool From = Inside[I], To = Within(Out.ToItem, Inside);
            if (From != To)
                Cross.push_back(
                    {static_cast<int32_t>(I), static_cast<int32_t>(K), Out.ToItem, Out.ToInput, To});
        }
    }
    std::stable_sort(Cross.begin(), Cross.end(),
                     [](const TCrossing& A, const TCrossing& B2) { return A.Incoming > B2.Incoming; });
    auto Owned = std::make_unique<TSubscheme>(Name);
    Owned->ParentItem = Level;
    Owned->TheX = B.X0;
    Owned->TheY = B.Y0;
    const int32_t Box = AddItem(std::move(Owned));
    for (int32_t R : Roots) {
        Edit.Touch(R, ekStructure | ekGeometry);
        TItem& E = *Scheme[R];
        E.ParentItem = Box;
        E.TheX -= B.X0;
        E.TheY -= B.Y0;
        E.Selected = false;
    }
    StructureChanged();
    SchemeGeometryChanged();
    std::vector<int32_t> OuterWires;
    AddPorts(Canvas, Edit, Box, Cross, B, OuterWires);
    SubschemePortsChanged();
    for (int32_t W : OuterWires)
        Reroute(Canvas, Edit, W);
    DeselectAll();
    Scheme[Box]->Selected = true;
    Edit.Changed(ekStructure | ekGeometry | ekLinks);
    Edit.Commit();
    return Box;
}

namespace {
// What taking a box apart joins: the ports that give way, and the wires whose routes follow.
struct TUnmakeJoins {
    struct TEnd {
        TItem* Wire;
        double X, Y;
    };
    std::vector<int32_t> Drop;
    std::vector<TItem*> Rejoined;
    std::vector<TEnd> Ends;
};

// A port joined on both sides gives way: what fed it feeds what it fed. One joined inside only
// stays as a plain source or lamp, without its outer pin.
void GiveWay(TCanvas& Canvas, TEdit& Edit, int32_t P, bool Input, TUnmakeJoins& J) {
    TItem& E = *Scheme[P];
    if (E.Inputs.empty() || E.Outputs.empty()) return;
    const TInput In = E.Inputs[0];
    const TOutput Out = E.Outputs[0];
    if ((Input ? In.FromItem : Out.ToItem) < 0) {
        Edit.Touch(P, ekLinks);
        if (Input)
            E.DeleteInput(Canvas, 0);
        else
            E.DeleteOutput(0);
        return;
    }
    if ((Input ? Out.ToItem : In.FromItem) < 0) return;
    // An outer wire coming in will end where the port's output was, so the inner route stays.
    if (Input) J.Ends.push_back({Scheme[In.FromItem].get(), E.OutputX(Canvas, 0), E.OutputY(Canvas, 0)});
    if (!Input) J.Rejoined.push_back(Scheme[Out.ToItem].get());
    Unlink(Edit, In.FromItem, In.FromOutput);
    Unlink(Edit, P, 0);
    LinkPins(In.FromItem, In.FromOutput, Out.ToItem, Out.ToInput);
    J.Drop.push_back(P);
}

// The box's children go to the level around it, placed where they were seen.
void MoveInsideOut(TEdit& Edit, int32_t Box) {
    const TItem& Sub = *Scheme[Box];
    const double BX = Sub.GetX(), BY = Sub.GetY();
    const int32_t Level = Sub.ParentItem;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        TItem& E = *Scheme[I];
        if (E.ParentItem != Box) continue;
        Edit.Touch(static_cast<int32_t>(I), ekStructure | ekGeometry);
        E.ParentItem = Level;
        E.TheX += BX;
        E.TheY += BY;
    }
    StructureChanged();
    SchemeGeometryChanged();
    SubschemePortsChanged();
}

void RouteJoins(TCanvas& Canvas, TEdit& Edit, const TUnmakeJoins& J) {
    for (const TUnmakeJoins::TEnd& End : J.Ends) {
        const int32_t I = ItemIndex(End.Wire);
        if (auto* W = dynamic_cast<TConnector*>(ItemAt(I))) {
            Edit.Touch(I, ekGeometry);
            W->RouteToPoint(Canvas, End.X, End.Y);
        } else if (I >= 0 && !Scheme[I]->Outputs.empty()) {
            Reroute(Canvas, Edit, Scheme[I]->Outputs[0].ToItem);
        }
    }
    for (TItem* W : J.Rejoined)
        Reroute(Canvas, Edit, ItemIndex(W));
}
} // namespace

bool UnmakeSubscheme(TCanvas& Canvas, int32_t Box) {
    if (!dynamic_cast<TSubscheme*>(ItemAt(Box))) return false;
    TEdit Edit(Translate("Subschemes", "Разобрать подсхему"));
    const TSubschemePorts Ports = PortsOf(Box);
    TUnmakeJoins J;
    for (int32_t P : Ports.Inputs)
        GiveWay(Canvas, Edit, P, true, J);
    for (int32_t P : Ports.Outputs)
        GiveWay(Canvas, Edit, P, false, J);
    MoveInsideOut(Edit, Box);
    J.Drop.push_back(Box);
    DeselectAll();
    for (int32_t D : J.Drop)
        AddToDeleteList(D);
    DeleteAllWhatInDeleteList(Canvas);
    // Routes follow the joins once the inside stands where the box was.
    RouteJoins(Canvas, Edit, J);
    Edit.Changed(ekStructure | ekGeometry | ekLinks);
    Edit.Commit();
    return true;
}

} // namespace kelvo

namespace kelvo {

namespace {
// The stem of a file name, for a box's name: "lib/half_adder.kvo" gives "half_adder".
std::string StemOf(const std::string& FileName) {
    size_t B = FileName.find_last_of("/\\");
    std::string S = B == std::string::npos ? FileName : FileName.substr(B + 1);
    if (const size_t Dot = S.rfind('.'); Dot != std::string::npos && Dot > 0) S.erase(Dot);
    S.erase(std::remove_if(S.begin(), S.end(), [](char Ch) { return Ch == '"' || Ch == '.'; }), S.end());
    return S.empty() ? "sub" : S;
}

// Pastes the scheme Text inside Box: its top level becomes the box's children, placed from the
// box's header on.
std::string FillBox(const std::string& Text, int32_t Box) {
    double OX = 0, OY = 0;
    if (!FragmentOrigin(Text, OX, OY)) return PasteFragment(Text, 0, 0);
    const size_t First = Scheme.size();
    const int32_t Level = ShownSubscheme();
    const TItem* L = ItemAt(Level);
    // PasteFragment puts the top level on the shown level, its offsets in scheme units.
    const double DX = (L ? L->XInScheme() : 0) - OX + 20, DY = (L ? L->YInScheme() : 0) - OY + 40;
    const std::string R = PasteFragment(Text, DX, DY);
    if (R != "Ok") return R;
    for (size_t I = First; I < Scheme.size(); ++I) {
        TItem& E = *Scheme[I];
        E.Selected = false;
        if (E.ParentItem != Level) continue;
        E.ParentItem = Box;
    }
    StructureChanged();
    SchemeGeometryChanged();
    SubschemePortsChanged();
    return "Ok";
}
} // namespace

std::string InsertSubschemeFromText(TCanvas& Canvas, const std::string& Text, const std::string& FileName,
                                    double X, double Y, int32_t& Box) {
    (void)Canvas;
    Box = -1;
    double OX = 0, OY = 0;
    if (!FragmentOrigin(Text, OX, OY)) return PasteFragment(Text, 0, 0);
    TEdit Edit(Translate("Subschemes", "Вставить схему как подсхему"));
    const int32_t Level = ShownLevel();
    std::set<std::string> Taken;
    for (auto& E : Scheme)
        if (E->ParentItem == Level) Taken.insert(E->ItemName);
    auto Owned = std::make_unique<TSubscheme>(FreeName(StemOf(FileName), StemOf(FileName), Taken));
    Owned->SourceFile = FileName;
    Owned->ParentItem = Level;
    const TItem* L = ItemAt(Level);
    Owned->TheX = X - (L ? L->XInScheme() : 0);
    Owned->TheY = Y - (L ? L->YInScheme() : 0);
    Box = AddItem(std::move(Owned));
    const std::string R = FillBox(Text, Box);
    if (R != "Ok") {
        Edit.Cancel();
        return R;
    }
    DeselectAll();
    Scheme[Box]->Selected = true;
    Edit.Changed(ekStructure | ekGeometry | ekLinks);
    Edit.Commit();
    return "Ok";
}

namespace {
struct TOuterJoin {
    std::string Name;
    bool Input;
    TItem* Far; // the element outside
    int32_t Pin;
};

std::vector<TOuterJoin> OuterJoinsOf(int32_t Box) {
    std::vector<TOuterJoin> J;
    const TSubschemePorts P = PortsOf(Box);
    for (int32_t I : P.Inputs)
        if (!Scheme[I]->Inputs.empty())
            if (TItem* F = ItemAt(Scheme[I]->Inputs[0].FromItem))
                J.push_back({Scheme[I]->ItemName, true, F, Scheme[I]->Inputs[0].FromOutput});
    for (int32_t I : P.Outputs)
        if (!Scheme[I]->Outputs.empty())
            if (TItem* F = ItemAt(Scheme[I]->Outputs[0].ToItem))
                J.push_back({Scheme[I]->ItemName, false, F, Scheme[I]->Outputs[0].ToInput});
    return J;
}

// Joins the outer elements back to the ports of the same names; the names found no more go to Gone.
void Rejoin(TCanvas& Canvas, TEdit& Edit, int32_t Box, const std::vector<TOuterJoin>& Joins,
            std::vector<std::string>& Gone) {
    const TSubschemePorts P = PortsOf(Box);
    for (const TOuterJoin& J : Joins) {
        const std::vector<int32_t>& List = J.Input ? P.Inputs : P.Outputs;
        int32_t Pin = -1;
        for (size_t K = 0; K < List.size(); ++K)
            if (Scheme[List[K]]->ItemName == J.Name) Pin = static_cast<int32_t>(K);
        const int32_t Far = ItemIndex(J.Far);
        if (Pin < 0 || Far < 0) {
            Gone.push_back(J.Name);
            continue;
        }
        int32_t Port = Box;
        ResolvePortPin(Port, Pin, J.Input);
        Edit.Touch(Far, ekLinks);
        if (J.Input)
            LinkPins(Far, J.Pin, Port, Pin);
        else
            LinkPins(Port, Pin, Far, J.Pin);
        Reroute(Canvas, Edit, Far);
    }
}
} // namespace

std::string UpdateSubschemesFromText(TCanvas& Canvas, const std::string& Text, const std::string& FileName,
                                     std::vector<std::string>& Gone, int32_t& Count) {
    Count = 0;
    Gone.clear();
    double OX = 0, OY = 0;
    if (!FragmentOrigin(Text, OX, OY)) return PasteFragment(Text, 0, 0);
    std::vector<TItem*> Boxes;
    for (auto& E : Scheme)
        if (auto* S = dynamic_cast<TSubscheme*>(E.get()); S && S->SourceFile == FileName) Boxes.push_back(S);
    if (Boxes.empty()) return "Ok";
    TEdit Edit(Translate("Subschemes", "Обновить из файла"));
    const int32_t Shown = ShownSubscheme();
    ShowSubscheme(-1);
    for (TItem* B : Boxes) {
        int32_t Box = ItemIndex(B);
        if (Box < 0) continue; // inside a box updated before: gone with its old inside
        const std::vector<TOuterJoin> Joins = OuterJoinsOf(Box);
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->ParentItem == Box) AddToDeleteList(static_cast<int32_t>(I));
        DeleteAllWhatInDeleteList(Canvas);
        Box = ItemIndex(B);
        // Pasted on the level of the box, then moved in.
        ShowSubscheme(SubschemeOf(*B));
        const std::string R = FillBox(Text, Box);
        ShowSubscheme(-1);
        if (R != "Ok") {
            Edit.Cancel();
            return R;
        }
        Rejoin(Canvas, Edit, Box, Joins, Gone);
        ++Count;
    }
    ShowSubscheme(Shown);
    std::sort(Gone.begin(), Gone.end());
    Gone.erase(std::unique(Gone.begin(), Gone.end()), Gone.end());
    Edit.Changed(ekStructure | ekGeometry | ekLinks);
    Edit.Commit();
    return "Ok";
}

} // namespace kelvo
