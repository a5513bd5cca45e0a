#include "item_factory.h"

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
#include "elements/switch.h"
#include "elements/text.h"
#include "elements/touchscreen.h"
#include "elements/voltmeter.h"

namespace kelvo {

namespace {
template <class T> std::unique_ptr<TItem> Make() {
    return std::make_unique<T>("");
}
} // namespace

const std::vector<TKeyword>& Keywords() {
    static const std::vector<TKeyword> Table{
        {"Not", Make<TNot>},
        {"And", Make<TAnd>},
        {"Or", Make<TOr>},
        {"Neuron", Make<TNeuron>},
        {"NeuralNet", Make<TNeuralNet>},
        {"Connector", Make<TConnector>},
        // indicator rows
        {"Indicator7", Make<TIndicator7>},
        {"Counter", Make<TCounter>},
        {"ALU", Make<TALU>},
        {"Touchscreen", Make<TTouchScreen>},
        {"Text", Make<TText>},
        // wiring rows
        {"Socket", Make<TSocket>},
        {"Node", Make<TNode>},
        {"Bus", Make<TBus>},
        // source and display rows
        {"Generator", Make<TGenerator>},
        {"OnOff", Make<TOnOff>},
        {"Switch", Make<TSwitch>},
        {"Keyboard", Make<TKeyb>},
        {"Lamp", Make<TLamp>},
        {"Voltmeter", Make<TVoltmeter>},
    };
    return Table;
}

std::unique_ptr<TItem> CreateItem(std::string_view Keyword) {
    for (const TKeyword& K : Keywords())
        if (Keyword == K.Keyword) return K.Create();
    return nullptr;
}

} // namespace kelvo
