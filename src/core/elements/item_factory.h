// SPDX-License-Identifier: GPL-3.0-or-later
// The element kinds: one row per kind with its record keyword and its factory. The editor's own
// table (gui/kind_commands.h) adds the palette command, the dialog and the context menu by keyword.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/model/item.h"

namespace kelvo {

struct TItemKind {
    // The record keyword of the current file version, compared case-sensitively.
    const char* Keyword;
    // A new element of the kind with an empty name.
    std::unique_ptr<TItem> (*Create)();
    // The element is of exactly this kind (not of a kind derived from it).
    bool (*IsKind)(const TItem& E);
};

// Every kind, in the order of the keyword table. An element names its own layer (TItem::Layer).
const std::vector<TItemKind>& Keywords();
// A new element with an empty name, or nullptr for a keyword not in the table.
std::unique_ptr<TItem> CreateItem(std::string_view Keyword);
// The row of E's kind, or nullptr for an element of no registered kind.
const TItemKind* KindOf(const TItem& E);

} // namespace kelvo
