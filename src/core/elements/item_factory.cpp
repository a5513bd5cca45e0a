// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/item_factory.h"

#include <typeinfo>

#include "core/elements/alu.h"
#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/generator.h"
#include "core/elements/indicator7.h"
#include "core/elements/keyboard.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/elements/socket.h"
#include "core/elements/subscheme.h"
#include "core/elements/switch.h"
#include "core/elements/text.h"
#include "core/elements/touchscreen.h"
#include "core/elements/voltmeter.h"

namespace kelvo {

namespace {
template <class T> std::unique_ptr<TItem> Make() {
    return std::make_unique<T>("");
}
template <class T> bool Is(const TItem& E) {
    return typeid(E) == typeid(T);
}
// One row of the table: the keyword and the class of its elements.
template <class T> TItemKind Kind(const char* Keyword) {
    return {Keyword, Make<T>, Is<T>};
}
} // namespace

const std::vector<TItemKind>& Keywords() {
    static const std::vector<TItemKind> Table{
        Kind<TNot>("Not"),
        Kind<TAnd>("And"),
        Kind<TOr>("Or"),
        Kind<TNeuron>("Neuron"),
        Kind<TNeuralNet>("NeuralNet"),
        Kind<TConnector>("Connector"),
        // indicator rows
        Kind<TIndicator7>("Indicator7"),
        Kind<TCounter>("Counter"),
        Kind<TALU>("ALU"),
        Kind<TTouchScreen>("Touchscreen"),
        Kind<TText>("Text"),
        // wiring rows
        Kind<TSocket>("Socket"),
        Kind<TNode>("Node"),
        Kind<TBus>("Bus"),
        // source and display rows
        Kind<TGenerator>("Generator"),
        Kind<TOnOff>("OnOff"),
        Kind<TSwitch>("Switch"),
        Kind<TKeyb>("Keyboard"),
        Kind<TLamp>("Lamp"),
        Kind<TVoltmeter>("Voltmeter"),
        Kind<TSubscheme>("Subscheme"),
    };
    return Table;
}

std::unique_ptr<TItem> CreateItem(std::string_view Keyword) {
    for (const TItemKind& K : Keywords())
        if (Keyword == K.Keyword) return K.Create();
    return nullptr;
}

const TItemKind* KindOf(const TItem& E) {
    for (const TItemKind& K : Keywords())
        if (K.IsKind(E)) return &K;
    return nullptr;
}

} // namespace kelvo
