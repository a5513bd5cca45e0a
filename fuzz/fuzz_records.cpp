// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds one record to the parser of a kind chosen by the first byte, through the keyword
// table, so that every kind added to the table is covered without touching this file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/elements/item_factory.h"
#include "core/model/scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kelvo;
    const auto& Table = Keywords();
    if (Size < 1 || Table.empty()) return 0;
    const TItemKind& K = Table[Data[0] % Table.size()];
    std::string S(reinterpret_cast<const char*>(Data + 1), Size - 1);
    AddItem(K.Create());
    TItem& Item = *Scheme.back();
    std::string R = Item.GetFromString(S);
    // Whatever was parsed must be writable again.
    std::string Back = Item.AsString();
    if (R == "Ok") {
        std::string Again = Back.substr(Back.find(' ') + 1);
        AddItem(K.Create());
        Scheme.back()->GetFromString(Again);
    }
    DeleteScheme();
    return 0;
}
