// SPDX-License-Identifier: GPL-3.0-or-later
#include "kind_commands.h"

#include <memory>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/item_factory.h"
#include "core/scheme.h"
#include "gui/forms/alu_form.h"
#include "gui/forms/connector_form.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/gate_form.h"
#include "gui/forms/generator_form.h"
#include "gui/forms/indicator7_form.h"
#include "gui/forms/keyboard_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/forms/neural_net_form.h"
#include "gui/forms/neuron_form.h"
#include "gui/forms/on_off_form.h"
#include "gui/forms/switch_form.h"
#include "gui/forms/text_form.h"
#include "gui/forms/touchscreen_form.h"
#include "gui/forms/voltmeter_form.h"
#include "gui/main_window.h"

namespace kelvo {

namespace {

// A property dialog reached through the window's field for it.
template <auto Field> void Edit(TMainForm& F, int32_t Index) {
    (F.*Field)->Execute(Index);
}

// The bus is drawn with the mouse from here; it is one undo step until its drawing ends.
void DrawBus(TMainForm& F) {
    F.EditBegins();
    if (NewConnector) {
        NewConnector->Disconnect(F.ViewCanvas());
        NewConnector.reset();
    }
    F.FinishNewBus();
    auto Bus = std::make_unique<TBus>("");
    TBus* Drawn = Bus.get();
    AddItem(std::move(Bus));
    NewBus = Drawn;
}

bool BuildNeuralNet(TMainForm& F, int32_t Index) {
    auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(Index));
    if (!Net || !F.NeuralNetForm->Execute(Index)) return false;
    Net->Build(F.ViewCanvas(), Index, F.NeuralNetForm->Configuration);
    return true;
}

void EditNeuralNet(TMainForm& F, int32_t Index) {
    auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(Index));
    if (!Net || !F.NeuralNetForm->Execute(Index)) return;
    // Rebuilding removes and renumbers elements; a wire being drawn would keep old indexes.
    if (NewConnector) {
        NewConnector->Disconnect(F.ViewCanvas());
        NewConnector.reset();
    }
    Net->Rebuild(F.ViewCanvas(), Index, F.NeuralNetForm->Configuration);
}

// The gates' dialogs are reached through KindDialog: the window has no field for them.
void EditNot(TMainForm& F, int32_t Index) {
    KindDialog<TNotForm>(F).Execute(Index);
}

void EditGate(TMainForm& F, int32_t Index) {
    // Fewer inputs may remove wires, renumbering elements; a wire being drawn would keep old indexes.
    if (NewConnector) {
        NewConnector->Disconnect(F.ViewCanvas());
        NewConnector.reset();
    }
    KindDialog<TGateForm>(F).Execute(Index);
}

bool BuildTouchScreen(TMainForm& F, int32_t Index) {
    return F.TouchScreenForm->ExecuteAndBuild(Index);
}

} // namespace

const std::vector<TKindCommand>& KindCommands() {
    // clang-format off
    static const std::vector<TKindCommand> Table{
        // keyword, action, caption, hint, palette button; then what differs from plain placing
        {.Keyword = "Node", .ActionName = "NodeAction", .Caption = "Узел", .Hint = "Узел",
         .X = 5, .Y = 2, .W = 56, .H = 35},
        {.Keyword = "Bus", .ActionName = "BusAction", .Caption = "Шина", .Hint = "Шина",
         .X = 64, .Y = 2, .W = 56, .H = 35, .Command = DrawBus},
        {.Keyword = "Not", .ActionName = "NotAction", .Caption = "Not", .Hint = "Не",
         .X = 5, .Y = 40, .W = 115, .H = 35, .Properties = EditNot},
        {.Keyword = "And", .ActionName = "AndAction", .Caption = "And", .Hint = "И",
         .X = 5, .Y = 72, .W = 56, .H = 35, .Properties = EditGate},
        {.Keyword = "Or", .ActionName = "OrAction", .Caption = "Or", .Hint = "Или",
         .X = 64, .Y = 72, .W = 56, .H = 35, .Properties = EditGate},
        {.Keyword = "OnOff", .ActionName = "OnOffAction", .Caption = "Выключатель", .Hint = "Выключатель",
         .X = 5, .Y = 110, .W = 115, .H = 35, .Properties = Edit<&TMainForm::OnOffForm>},
        {.Keyword = "Switch", .ActionName = "SwitchAction", .Caption = "Переключатель", .Hint = "Переключатель",
         .X = 5, .Y = 144, .W = 115, .H = 35, .Properties = Edit<&TMainForm::SwitchForm>},
        {.Keyword = "Keyboard", .ActionName = "KeyboardAction", .Caption = "Клавиатура", .Hint = "Клавиатура",
         .X = 5, .Y = 176, .W = 115, .H = 35, .Properties = Edit<&TMainForm::KeybForm>},
        {.Keyword = "Touchscreen", .ActionName = "TouchScreenAction", .Caption = "Тачскрин", .Hint = "",
         .X = 5, .Y = 208, .W = 115, .H = 35, .AfterPlace = BuildTouchScreen,
         .PlaceCaption = "размещение тачскрина"},
        {.Keyword = "Generator", .ActionName = "GeneratorAction", .Caption = "Генератор", .Hint = "Генератор",
         .X = 5, .Y = 240, .W = 115, .H = 35, .Properties = Edit<&TMainForm::GeneratorForm>},
        {.Keyword = "Lamp", .ActionName = "LampAction", .Caption = "Лампа", .Hint = "Лампа",
         .X = 5, .Y = 272, .W = 45, .H = 35, .Properties = Edit<&TMainForm::LampForm>},
        {.Keyword = "Voltmeter", .ActionName = "VoltmeterAction", .Caption = "Вольтметр", .Hint = "Вольтметр",
         .X = 52, .Y = 272, .W = 68, .H = 35, .Properties = Edit<&TMainForm::VoltmeterForm>},
        {.Keyword = "Indicator7", .ActionName = "Indicator7Action", .Caption = "Индикатор",
         .Hint = "Семисегментный индикатор", .X = 5, .Y = 304, .W = 115, .H = 35,
         .Properties = Edit<&TMainForm::Indicator7Form>},
        {.Keyword = "Counter", .ActionName = "CounterAction", .Caption = "Счетчик", .Hint = "Счетчик",
         .X = 5, .Y = 336, .W = 115, .H = 35, .Properties = Edit<&TMainForm::CounterForm>},
        {.Keyword = "ALU", .ActionName = "ALUAction", .Caption = "АЛУ", .Hint = "",
         .X = 5, .Y = 368, .W = 115, .H = 35, .Properties = Edit<&TMainForm::ALUForm>},
        {.Keyword = "Neuron", .ActionName = "NeuronAction", .Caption = "Нейрон", .Hint = "Нейрон",
         .X = 5, .Y = 400, .W = 56, .H = 35, .Properties = Edit<&TMainForm::NeuronForm>},
        {.Keyword = "NeuralNet", .ActionName = "NeuralNetAction", .Caption = "Сеть", .Hint = "Нейросеть",
         .X = 64, .Y = 400, .W = 56, .H = 35, .AfterPlace = BuildNeuralNet,
         .PlaceCaption = "размещение нейросети", .Properties = EditNeuralNet, .Training = true},
        {.Keyword = "Text", .ActionName = "TextAction", .Caption = "Текст", .Hint = "",
         .X = 5, .Y = 440, .W = 115, .H = 35, .Properties = Edit<&TMainForm::TextForm>},
        // made by wiring, not from the palette
        {.Keyword = "Connector", .Properties = Edit<&TMainForm::ConnectorForm>},
        {.Keyword = "Socket"},
    };
    // clang-format on
    return Table;
}

const TKindCommand* KindCommandOf(const TItem& E) {
    const TItemKind* K = KindOf(E);
    if (!K) return nullptr;
    for (const TKindCommand& C : KindCommands())
        if (std::string_view(C.Keyword) == K->Keyword) return &C;
    return nullptr;
}

} // namespace kelvo
