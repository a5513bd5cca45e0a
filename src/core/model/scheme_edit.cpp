// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/scheme_edit.h"

#include "core/geometry/area_index.h"

#include <exception>

#include "core/elements/item_factory.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/simulation/pass.h"

namespace kelvo {

std::unique_ptr<TItem> ItemFromRecord(const std::string& Record, std::string& Error) {
    const size_t P = Record.find(' ');
    if (P == std::string::npos) {
        Error = "\" \" not found in " + Record;
        return nullptr;
    }
    std::unique_ptr<TItem> Item = CreateItem(std::string_view(Record).substr(0, P));
    if (!Item) {
        Error = "Unknown item type " + Record.substr(0, P);
        return nullptr;
    }
    std::string S = Record.substr(P + 1);
    // Parsers read the version of the file being loaded; records written now are current ones.
    std::string Version = SchemeFileVersion;
    std::swap(Version, FileVersion.Get());
    try {
        Error = Item->GetFromString(S);
    } catch (const std::exception& E) {
        Error = Item->ItemType() + ".GetFromString: " + E.what();
    }
    std::swap(Version, FileVersion.Get());
    if (Error != "Ok") return nullptr;
    return Item;
}

namespace {
template <class TMap> void RenumberPins(TItem& Item, const TMap& Map) {
    for (TOutput& Out : Item.Outputs)
        if (Out.ToItem >= 0 && (Out.ToItem = Map(Out.ToItem)) < 0) Out.ToInput = -1;
    for (TInput& In : Item.Inputs)
        if (In.FromItem >= 0 && (In.FromItem = Map(In.FromItem)) < 0) In.FromOutput = -1;
    if (Item.ParentItem >= 0) Item.ParentItem = Map(Item.ParentItem);
}
} // namespace

void RenumberReferences(TItem& Item, const std::function<int32_t(int32_t)>& NewIndex) {
    Item.RenumberIndices(NewIndex);
    RenumberPins(Item, NewIndex);
}

bool RemoveAndInsertItems(const std::vector<int32_t>& Drop, TPlacedItems Put) {
    SyncPinValues(); // the values still in the plan reach the elements before they move
    const size_t M = Scheme.size();
    for (size_t K = 0; K < Drop.size(); ++K)
        if (Drop[K] < 0 || static_cast<size_t>(Drop[K]) >= M || (K > 0 && Drop[K] <= Drop[K - 1]))
            return false;
    const size_t F = M - Drop.size() + Put.size();
    for (size_t K = 0; K < Put.size(); ++K)
        if (!Put[K].second || Put[K].first < 0 || static_cast<size_t>(Put[K].first) >= F ||
            (K > 0 && Put[K].first <= Put[K - 1].first))
            return false;
    if (Drop.empty() && Put.empty()) return true;

    // Where each present element goes, -1 for a removed one.
    std::vector<int32_t> Map(M, -1);
    bool Identity = true;
    {
        size_t D = 0, P = 0;
        int32_t Next = 0;
        for (size_t I = 0; I < M; ++I) {
            if (D < Drop.size() && static_cast<size_t>(Drop[D]) == I) {
                ++D;
                Identity = false;
                continue;
            }
            while (P < Put.size() && Put[P].first == Next) {
                ++P;
                ++Next;
            }
            Map[I] = Next++;
            Identity = Identity && Map[I] == static_cast<int32_t>(I);
        }
    }
    CurrentDocument().Commands.BeforeRemoveAndInsert(Map, F);
    if (!Identity) {
        const auto NewIndex = [&Map, M](int32_t V) {
            return V >= 0 && static_cast<size_t>(V) < M ? Map[static_cast<size_t>(V)] : -1;
        };
        const std::function<int32_t(int32_t)> Fn = NewIndex;
        for (size_t I = 0; I < M; ++I)
            if (Map[I] >= 0) {
                Scheme[I]->RenumberIndices(Fn);
                RenumberPins(*Scheme[I], NewIndex);
            }
    }
    TScheme Result(F);
    for (size_t I = 0; I < M; ++I) {
        if (Map[I] >= 0)
            Result[static_cast<size_t>(Map[I])] = std::move(Scheme[I]);
        else
            ForgetBusInHand(Scheme[I].get());
    }
    for (auto& [Index, Item] : Put)
        Result[static_cast<size_t>(Index)] = std::move(Item);
    Scheme = std::move(Result);
    StructureChanged();
    SchemeGeometryChanged();
    return true;
}

bool LinkPins(int32_t From, int32_t FromOutput, int32_t To, int32_t ToInput) {
    TOutput* Out = OutputAt(ItemAt(From), FromOutput);
    TInput* In = InputAt(ItemAt(To), ToInput);
    if (!Out || !In) return false;
    TEdit::Report(From, ekLinks);
    TEdit::Report(To, ekLinks);
    Out->ToItem = To;
    Out->ToInput = ToInput;
    In->FromItem = From;
    In->FromOutput = FromOutput;
    StructureChanged();
    return true;
}

void BuildAllNeuronsLayers() {
    for (auto& Item : Scheme)
        Item->RebuildFromScheme();
}

namespace {
// The pin links of element I answered; "" when they are.
std::string PinFault(size_t I) {
    {
        TItem* Item = Scheme[I].get();
        // Made only for a fault: the check runs after every edit.
        const auto Where = [&] {
            return " of element " + IntToStr(static_cast<int32_t>(I)) + " (" + Item->ItemType() + ")";
        };
        for (size_t K = 0; K < Item->Inputs.size(); ++K) {
            const TInput& In = Item->Inputs[K];
            if (In.FromItem < 0) continue;
            const TOutput* O = OutputAt(ItemAt(In.FromItem), In.FromOutput);
            if (!O || O->ToItem != static_cast<int32_t>(I) || O->ToInput != static_cast<int32_t>(K))
                return "Input " + IntToStr(static_cast<int32_t>(K)) + Where() +
                       " is not answered by output " + IntToStr(In.FromOutput) + " of element " +
                       IntToStr(In.FromItem);
        }
        for (size_t K = 0; K < Item->Outputs.size(); ++K) {
            const TOutput& Out = Item->Outputs[K];
            if (Out.ToItem < 0) continue;
            const TInput* In = InputAt(ItemAt(Out.ToItem), Out.ToInput);
            if (!In || In->FromItem != static_cast<int32_t>(I) || In->FromOutput != static_cast<int32_t>(K))
                return "Output " + IntToStr(static_cast<int32_t>(K)) + Where() +
                       " is not answered by input " + IntToStr(Out.ToInput) + " of element " +
                       IntToStr(Out.ToItem);
        }
    }
    return "";
}
} // namespace

std::string CheckLinkInvariant() {
    std::string R = CheckSchemeLinks();
    if (R != "Ok") return R;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (std::string F = PinFault(I); !F.empty()) return F;
    return "Ok";
}

std::string CheckLinksAt(const std::vector<int32_t>& Indices) {
    const size_t N = Scheme.size();
    for (int32_t I : Indices) {
        const TItem* Item = ItemAt(I);
        if (!Item) return "Element " + IntToStr(I) + " does not exist";
        int32_t P = Item->ParentItem;
        for (size_t Steps = 0; P >= 0; ++Steps) {
            const TItem* Up = ItemAt(P);
            if (!Up)
                return "Parent " + IntToStr(P) + " in the chain of element " + IntToStr(I) +
                       " does not exist";
            if (P == I || Steps > N) return "The parent chain of element " + IntToStr(I) + " loops";
            P = Up->ParentItem;
        }
        if (std::string F = PinFault(static_cast<size_t>(I)); !F.empty()) return F;
    }
    return "Ok";
}

} // namespace kelvo
