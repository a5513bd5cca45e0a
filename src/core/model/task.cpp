// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/task.h"

#include <unordered_map>

#include "core/elements/item_factory.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "support/translate.h"
#include "support/visible_text.h"

namespace kelvo {

namespace {

// A task's texts are at most this long: a record is read whole, and no task needs more.
constexpr size_t MaxTaskText = 1 << 19;

std::string Quoted(const std::string& S) {
    return "\"" + EscapeTaskText(S) + "\"";
}

// Takes a quoted, escaped text from the front of S.
bool TakeQuoted(std::string_view& S, std::string& Out) {
    if (S.empty() || S[0] != '"') return false;
    size_t I = 1;
    while (I < S.size() && S[I] != '"')
        I += S[I] == '\\' ? 2 : 1;
    if (I >= S.size()) return false;
    if (!UnescapeTaskText(std::string(S.substr(1, I - 1)), Out)) return false;
    S.remove_prefix(I + 1);
    return true;
}

bool TakePrefix(std::string_view& S, std::string_view Prefix) {
    if (!StartsWith(S, Prefix)) return false;
    S.remove_prefix(Prefix.size());
    return true;
}

bool ReadIndexList(std::string_view S, std::vector<int32_t>& Out) {
    Out.clear();
    while (!S.empty()) {
        const size_t Comma = S.find(',');
        int32_t V = 0;
        if (!TryStrToInt(S.substr(0, Comma), V) || V < 0) return false;
        Out.push_back(V);
        if (Comma == std::string_view::npos) break;
        S.remove_prefix(Comma + 1);
        if (S.empty()) return false;
    }
    return true;
}

// The element's record with its links, pin values and parent left out: what a fixed element
// keeps while wires come and go.
std::string FixedState(TItem& Item) {
    std::string Error;
    std::unique_ptr<TItem> Copy = ItemFromRecord(Item.AsString(), Error);
    if (!Copy) return Item.ItemType() + "\n" + Item.ItemName;
    for (TInput& In : Copy->Inputs) {
        In.FromItem = In.FromOutput = -1;
        In.Value = 0;
    }
    for (TOutput& Out : Copy->Outputs) {
        Out.ToItem = Out.ToInput = -1;
        Out.Value = 0;
    }
    Copy->ParentItem = -1;
    return Copy->AsString();
}

std::string ShownName(const TItem& Item) {
    const TItemKind* K = KindOf(Item);
    const std::string Kind = K ? K->Keyword : Item.ItemType();
    return Item.ItemName.empty() ? Kind : Kind + " «" + Item.ItemName + "»";
}

} // namespace

std::string EscapeTaskText(const std::string& S) {
    std::string E;
    E.reserve(S.size());
    for (const char C : S) {
        switch (C) {
        case '\\':
            E += "\\\\";
            break;
        case '"':
            E += "\\\"";
            break;
        case '\n':
            E += "\\n";
            break;
        case '\r':
            E += "\\r";
            break;
        default:
            E += C;
        }
    }
    return E;
}

bool UnescapeTaskText(const std::string& S, std::string& Out) {
    Out.clear();
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] != '\\') {
            Out += S[I];
            continue;
        }
        if (++I >= S.size()) return false;
        switch (S[I]) {
        case '\\':
        case '"':
            Out += S[I];
            break;
        case 'n':
            Out += '\n';
            break;
        case 'r':
            Out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool HasTask() {
    // Every way to fix an element makes the scheme a task, so a save need not look at them all.
    return CurrentDocument().Task.Present;
}

std::vector<int32_t> FixedElements() {
    std::vector<int32_t> L;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->Fixed) L.push_back(static_cast<int32_t>(I));
    return L;
}

std::string TaskRecord() {
    if (!HasTask()) return "";
    const TTask& T = CurrentDocument().Task;
    std::string S = std::string(TaskKeyword) + " " + Quoted(T.Text);
    if (!T.PublicRows.empty()) S += "; Rows=" + Quoted(T.PublicRows);
    const std::vector<int32_t> Fixed = FixedElements();
    if (!Fixed.empty()) {
        S += "; Fixed=";
        for (size_t I = 0; I < Fixed.size(); ++I)
            S += (I ? "," : "") + IntToStr(Fixed[I]);
    }
    return S;
}

std::string ParseTaskRecord(const std::string& Rest) {
    const std::string Bad = "Task record: ";
    if (Rest.size() > 2 * MaxTaskText) return Bad + "too long";
    std::string_view S = Rest;
    TTask T;
    T.Present = true;
    if (!TakeQuoted(S, T.Text)) return Bad + "bad text in " + VisibleText(Rest);
    std::vector<int32_t> Fixed;
    if (TakePrefix(S, "; Rows=") && !TakeQuoted(S, T.PublicRows))
        return Bad + "bad rows in " + VisibleText(std::string(S));
    if (TakePrefix(S, "; Fixed=")) {
        if (!ReadIndexList(S, Fixed)) return Bad + "bad element list " + VisibleText(std::string(S));
        S = {};
    }
    if (!S.empty()) return Bad + "unexpected " + VisibleText(std::string(S));
    for (const int32_t I : Fixed)
        if (!ItemAt(I)) return Bad + "element " + IntToStr(I) + " does not exist";
    for (const int32_t I : Fixed)
        ItemAt(I)->Fixed = true;
    CurrentDocument().Task = std::move(T);
    return "Ok";
}

int32_t SetFixed(const std::vector<int32_t>& Indices, bool Fixed) {
    if (Fixed && !Indices.empty()) CurrentDocument().Task.Present = true;
    int32_t N = 0;
    for (const int32_t I : Indices)
        if (TItem* E = ItemAt(I); E && E->Fixed != Fixed) {
            E->Fixed = Fixed;
            ++N;
        }
    return N;
}

std::vector<int32_t> NamedInputsAndOutputs() {
    std::vector<int32_t> L;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const TItem& E = *Scheme[I];
        if (!E.ItemName.empty() && E.VectorRole() != vrNone) L.push_back(static_cast<int32_t>(I));
    }
    return L;
}

std::string FixedSignature(TItem& Item) {
    const TItemKind* K = KindOf(Item);
    std::string S = std::string(K ? K->Keyword : Item.ItemType().c_str()) + " \"" + Item.ItemName + "\" in:";
    for (const TInput& In : Item.Inputs)
        S += " \"" + In.Name + "\"";
    S += " out:";
    for (const TOutput& Out : Item.Outputs)
        S += " \"" + Out.Name + "\"";
    return S;
}

std::vector<std::string> FixedSignatures() {
    std::vector<std::string> L;
    for (auto& E : Scheme)
        if (E->Fixed) L.push_back(FixedSignature(*E));
    return L;
}

std::string CheckFixedPresent(const std::vector<std::string>& Wanted) {
    if (Wanted.empty()) return "Ok";
    std::unordered_map<std::string, int32_t> Have;
    for (const std::string& W : Wanted)
        Have.emplace(W, 0);
    for (auto& E : Scheme)
        if (auto It = Have.find(FixedSignature(*E)); It != Have.end()) ++It->second;
    std::string Missing;
    for (const std::string& W : Wanted) {
        int32_t& N = Have[W];
        if (N > 0) {
            --N;
            continue;
        }
        Missing += (Missing.empty() ? "" : "; ") + W;
    }
    return Missing.empty() ? "Ok" : "missing or changed: " + Missing;
}

TFixedSnapshot TakeFixedSnapshot() {
    TFixedSnapshot S;
    for (size_t I = 0; I < Scheme.size(); ++I) {
        TItem& E = *Scheme[I];
        if (!E.Fixed) continue;
        S.Indices.push_back(static_cast<int32_t>(I));
        S.Serials.push_back(E.SerialId);
        S.States.push_back(FixedState(E));
    }
    return S;
}

std::string FixedChange(const TFixedSnapshot& Before) {
    if (Before.Empty()) return "";
    std::unordered_map<uint64_t, TItem*> Now;
    for (auto& E : Scheme)
        if (E->Fixed) Now.emplace(E->SerialId, E.get());
    for (size_t K = 0; K < Before.Indices.size(); ++K) {
        auto It = Now.find(Before.Serials[K]);
        if (It == Now.end()) {
            // Replaced from its record (an undo step) keeps the mark but not the serial: found by
            // its state at the same place.
            TItem* Same = ItemAt(Before.Indices[K]);
            if (Same && Same->Fixed && FixedState(*Same) == Before.States[K]) continue;
            return Translate("Task", "Закреплённые элементы задания нельзя удалять или заменять.");
        }
        if (FixedState(*It->second) != Before.States[K])
            return Translate("Task", "Закреплённый элемент задания нельзя перемещать или изменять: ") +
                   ShownName(*It->second) + ".";
    }
    return "";
}

void RestoreFixedMarks(const TFixedSnapshot& Before) {
    for (const int32_t I : Before.Indices)
        if (TItem* E = ItemAt(I)) E->Fixed = true;
}

std::string FixedRefusal(const std::vector<int32_t>& Indices, const std::string& Verb) {
    for (const int32_t I : Indices)
        if (const TItem* E = ItemAt(I); E && E->Fixed)
            return Translate("Task", "Этот элемент закреплён заданием, его нельзя ") + Verb + ": " +
                   ShownName(*E) + ". " + Translate("Task", "К нему можно только подключать провода.");
    return "";
}

} // namespace kelvo
