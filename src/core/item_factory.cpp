#include "item_factory.h"

#include "elements/connector.h"
#include "elements/gates.h"

namespace kelvo {

namespace {
template <class T> std::unique_ptr<TItem> Make() { return std::make_unique<T>(""); }
} // namespace

const std::vector<TKeyword>& Keywords() {
    static const std::vector<TKeyword> Table{
        {"Not", Make<TNot>},
        {"And", Make<TAnd>},
        {"Or", Make<TOr>},
        {"Connector", Make<TConnector>},
        // wiring rows
        // source and display rows
    };
    return Table;
}

std::unique_ptr<TItem> CreateItem(std::string_view Keyword) {
    for (const TKeyword& K : Keywords())
        if (Keyword == K.Keyword) return K.Create();
    return nullptr;
}

} // namespace kelvo
