// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/fragment.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

#include "core/elements/connector.h"
#include "core/files/scheme_file.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/subschemes.h"
#include "core/records/record_text.h"
#include "support/translate.h"

namespace kelvo {

namespace {

// A document of its own for the fragment, current for the lifetime of the object, so that the
// element code (which works on the current document) works on the fragment.
class TFragmentDocument {
  public:
    TFragmentDocument() : FUse(FDocument) {}
    TFragmentDocument(const TFragmentDocument&) = delete;
    TFragmentDocument& operator=(const TFragmentDocument&) = delete;
    // The fragment's elements, taken out.
    TScheme Take() { return std::move(FDocument.Elements); }

  private:
    TDocument FDocument;
    TUseDocument FUse;
};

bool IsFragmentText(const std::string& Text) {
    return StartsWith(Text, std::string(SchemeFileProduct) + "\r\n") ||
           StartsWith(Text, std::string(SchemeFileProduct) + "\n");
}

} // namespace

std::string CopyFragment(TCanvas& Canvas, const std::vector<int32_t>& Indices) {
    const size_t N = Scheme.size();
    std::vector<char> Taken(N, 0);
    for (int32_t I : Indices)
        if (ItemAt(I)) Taken[static_cast<size_t>(I)] = 1;
    // Children at any depth: passes until nothing is added (nets nest a level or two).
    for (bool More = true; More;) {
        More = false;
        for (size_t I = 0; I < N; ++I) {
            const int32_t P = Scheme[I]->ParentItem;
            if (!Taken[I] && P >= 0 && static_cast<size_t>(P) < N && P != static_cast<int32_t>(I) &&
                Taken[static_cast<size_t>(P)])
                Taken[I] = More = true;
        }
    }
    // A wire goes along when all its ends are taken, and only then.
    const auto EndsTaken = [&](const TItem& W) {
        bool Any = false;
        for (const TInput& In : W.Inputs) {
            if (In.FromItem < 0 || static_cast<size_t>(In.FromItem) >= N ||
                !Taken[static_cast<size_t>(In.FromItem)])
                return false;
            Any = true;
        }
        for (const TOutput& Out : W.Outputs) {
            if (Out.ToItem < 0 || static_cast<size_t>(Out.ToItem) >= N ||
                !Taken[static_cast<size_t>(Out.ToItem)])
                return false;
            Any = true;
        }
        return Any;
    };
    for (size_t I = 0; I < N; ++I)
        if (auto* W = dynamic_cast<TConnector*>(Scheme[I].get()); W && W->ParentItem < 0)
            Taken[I] = EndsTaken(*W);

    std::vector<int32_t> Map(N, -1);
    std::vector<std::string> Records;
    std::vector<std::pair<double, double>> Places;
    std::vector<bool> ParentLeft;
    for (size_t I = 0; I < N; ++I) {
        if (!Taken[I]) continue;
        Map[I] = static_cast<int32_t>(Records.size());
        TItem& E = *Scheme[I];
        Records.push_back(E.AsString());
        const int32_t P = E.ParentItem;
        ParentLeft.push_back(P >= 0 && (static_cast<size_t>(P) >= N || !Taken[static_cast<size_t>(P)]));
        Places.emplace_back(E.XInScheme(), E.YInScheme());
    }
    if (Records.empty()) return "";

    TFragmentDocument Fragment;
    std::string Error;
    for (const std::string& R : Records) {
        auto Item = ItemFromRecord(R, Error);
        if (!Item) return "";
        Scheme.push_back(std::move(Item));
    }
    // Pins linked to elements left behind, cut below as removing those elements would.
    std::vector<std::vector<int32_t>> CutInputs(Scheme.size()), CutOutputs(Scheme.size());
    const auto Outside = [&](int32_t V) {
        return V >= 0 && (static_cast<size_t>(V) >= N || Map[static_cast<size_t>(V)] < 0);
    };
    for (size_t K = 0; K < Scheme.size(); ++K) {
        TItem& E = *Scheme[K];
        for (size_t P = 0; P < E.Inputs.size(); ++P)
            if (Outside(E.Inputs[P].FromItem)) CutInputs[K].push_back(static_cast<int32_t>(P));
        for (size_t P = 0; P < E.Outputs.size(); ++P)
            if (Outside(E.Outputs[P].ToItem)) CutOutputs[K].push_back(static_cast<int32_t>(P));
        if (ParentLeft[K]) {
            E.ParentItem = -1;
            E.TheX = Places[K].first;
            E.TheY = Places[K].second;
        }
        RenumberReferences(E, [&](int32_t V) {
            return V >= 0 && static_cast<size_t>(V) < N ? Map[static_cast<size_t>(V)] : -1;
        });
    }
    BuildLayers();
    for (size_t K = 0; K < Scheme.size(); ++K) {
        TItem* E = ItemAt(static_cast<int32_t>(K));
        if (!E) continue;
        for (auto P = CutOutputs[K].rbegin(); P != CutOutputs[K].rend(); ++P)
            E->DisconnectOutput(*P);
        for (auto P = CutInputs[K].rbegin(); P != CutInputs[K].rend(); ++P)
            E->DisconnectInput(Canvas, *P);
    }
    if (!DeleteList.empty()) DeleteAllWhatInDeleteList(Canvas);
    BuildAllNeuronsLayers();
    std::ostringstream F;
    WriteScheme(F);
    return F.str();
}

std::string CopySelectedFragment(TCanvas& Canvas) {
    std::vector<int32_t> Indices;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->Selected) Indices.push_back(static_cast<int32_t>(I));
    return CopyFragment(Canvas, Indices);
}

namespace {
const char* NotFragmentText = KELVO_TRANSLATE_NOOP("Fragment", "В буфере обмена нет фрагмента схемы Kelvo");

// Loads a fragment text into a scheme of its own; answers "Ok" or the message.
std::string LoadFragment(const std::string& Text, TScheme& Items) {
    if (!IsFragmentText(Text)) return Translate("Fragment", NotFragmentText);
    TFragmentDocument Fragment;
    std::istringstream F(Text);
    std::string R = LoadSchemeFromStream(F, nullptr);
    // The loader lets links that do not answer each other through; a pasted fragment must not
    // bring such links into the scheme.
    if (R == "Ok") R = CheckLinkInvariant();
    if (R != "Ok") return std::string(Translate("Fragment", NotFragmentText)) + ": " + R;
    Items = Fragment.Take();
    return "Ok";
}
} // namespace

std::string PasteFragment(const std::string& Text, double DX, double DY, int32_t* Count) {
    TScheme Items;
    std::string R = LoadFragment(Text, Items);
    if (R != "Ok") return R;
    const int32_t Base = static_cast<int32_t>(Scheme.size());
    if (static_cast<size_t>(Base) + Items.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return Translate("Fragment", "Фрагмент не помещается в схему");
    DeselectAll();
    // Pasted into an opened subscheme, the fragment's top level goes inside its box.
    const int32_t Level = ShownSubscheme();
    const TItem* Box = ItemAt(Level);
    const double BX = Box ? Box->XInScheme() : 0, BY = Box ? Box->YInScheme() : 0;
    for (auto& Item : Items) {
        RenumberReferences(*Item, [Base](int32_t V) { return V + Base; });
        if (Item->ParentItem < 0) {
            Item->TheX += DX - BX;
            Item->TheY += DY - BY;
            Item->ParentItem = Level;
        }
        Item->Selected = true;
        Scheme.push_back(std::move(Item));
    }
    RenamePastedSubschemes(Base);
    BuildLayers();
    for (size_t I = static_cast<size_t>(Base); I < Scheme.size(); ++I)
        BuildNeuronsLayers(static_cast<int32_t>(I));
    if (Count) *Count = static_cast<int32_t>(Scheme.size()) - Base;
    return "Ok";
}

bool FragmentOrigin(const std::string& Text, double& X, double& Y) {
    TScheme Items;
    if (LoadFragment(Text, Items) != "Ok") return false;
    X = Y = std::numeric_limits<double>::max();
    for (auto& Item : Items)
        if (Item->ParentItem < 0 && !dynamic_cast<TConnector*>(Item.get())) {
            X = std::min(X, Item->TheX);
            Y = std::min(Y, Item->TheY);
        }
    if (X == std::numeric_limits<double>::max()) X = Y = 0;
    return true;
}

} // namespace kelvo
