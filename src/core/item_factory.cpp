// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_factory.h"

#include <typeinfo>

#include "elements/alu.h"
#include "elements/bus.h"
#include "elements/connector.h"
#include "elements/counter.h"
#include "elements/gates.h"
#include "elements/generator.h"
#include "elements/indicator7.h"
#include "elements/keyboard.h"
#include "elements/lamp.h"
#include "elements/neural_net.h"
#include "elements/neuron.h"
#include "elements/node.h"
#include "elements/on_off.h"
#include "elements/socket.h"
#include "elements/subscheme.h"
#include "elements/switch.h"
#include "elements/text.h"
#include "elements/touchscreen.h"
#include "elements/voltmeter.h"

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
