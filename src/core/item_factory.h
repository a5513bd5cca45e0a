// The record keywords and the element class each one creates.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "item.h"

namespace kelvo {

struct TKeyword {
    const char* Keyword;
    std::unique_ptr<TItem> (*Create)();
};

// The keyword table of the current file version, compared case-sensitively.
const std::vector<TKeyword>& Keywords();
// A new element with an empty name, or nullptr for a keyword not in the table.
std::unique_ptr<TItem> CreateItem(std::string_view Keyword);

} // namespace kelvo
