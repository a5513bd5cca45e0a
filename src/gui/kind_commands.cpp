// SPDX-License-Identifier: GPL-3.0-or-later
#include "kind_commands.h"

#include <QCoreApplication>
#include <memory>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/item_factory.h"
#include "core/elements/neural_net.h"
#include "core/model/scheme.h"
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

// A property dialog that needs nothing before or after it.
template <class TForm> void Edit(TMainForm& F, int32_t Index) {
    KindDialog<TForm>(F).Execute(Index);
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
    TNeuralNetForm& D = KindDialog<TNeuralNetForm>(F);
    if (!Net || !D.Execute(Index)) return false;
    Net->Build(F.ViewCanvas(), Index, D.Configuration);
    return true;
}

void EditNeuralNet(TMainForm& F, int32_t Index) {
    auto* Net = dynamic_cast<TNeuralNet*>(ItemAt(Index));
    TNeuralNetForm& D = KindDialog<TNeuralNetForm>(F);
    if (!Net || !D.Execute(Index)) return;
    // Rebuilding removes and renumbers elements; a wire being drawn would keep old indexes.
    if (NewConnector) {
        NewConnector->Disconnect(F.ViewCanvas());
        NewConnector.reset();
    }
    Net->Rebuild(F.ViewCanvas(), Index, D.Configuration);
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
    return KindDialog<TTouchScreenForm>(F).ExecuteAndBuild(Index);
}

} // namespace

const std::vector<TKindCommand>& KindCommands() {
    // clang-format off
    static const std::vector<TKindCommand> Table{
        // keyword, action, caption, hint, palette button; then what differs from plain placing
        {.Keyword = "Node", .ActionName = "NodeAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Узел"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Узел"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Узел: раздаёт один сигнал на несколько проводов"),
         .X = 5, .Y = 2, .W = 56, .H = 35,
         .BodyHint = QT_TRANSLATE_NOOP("TKindCommand", "Щёлкните узел, чтобы провести от него провод; перетаскивание — перемещение")},
        {.Keyword = "Bus", .ActionName = "BusAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Шина"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Шина"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Шина: много сигналов по одному пути; щелчки ставят изломы, правый щелчок — конец"),
         .X = 64, .Y = 2, .W = 56, .H = 35, .Command = DrawBus},
        {.Keyword = "Not", .ActionName = "NotAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "НЕ"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Не"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "НЕ: на выходе 1, когда на входе 0"),
         .X = 5, .Y = 40, .W = 115, .H = 35, .Properties = Edit<TNotForm>},
        {.Keyword = "And", .ActionName = "AndAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "И"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "И"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "И: на выходе 1, когда на всех входах 1 (с инверсией — И-НЕ)"),
         .X = 5, .Y = 72, .W = 56, .H = 35, .Properties = EditGate},
        {.Keyword = "Or", .ActionName = "OrAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "ИЛИ"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Или"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "ИЛИ: на выходе 1, когда хотя бы на одном входе 1 (с инверсией — ИЛИ-НЕ)"),
         .X = 64, .Y = 72, .W = 56, .H = 35, .Properties = EditGate},
        {.Keyword = "OnOff", .ActionName = "OnOffAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Выключатель"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Выключатель"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Выключатель: 0 или 1 на выходе, переключается щелчком во время моделирования"),
         .X = 5, .Y = 110, .W = 115, .H = 35, .Properties = Edit<TOnOffForm>},
        {.Keyword = "Switch", .ActionName = "SwitchAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Переключатель"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Переключатель"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Переключатель: число 0…F двоичным кодом, поворачивается щелчками"),
         .X = 5, .Y = 144, .W = 115, .H = 35, .Properties = Edit<TSwitchForm>},
        {.Keyword = "Keyboard", .ActionName = "KeyboardAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Клавиатура"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Клавиатура"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Клавиатура 4 × 4: номер нажатой клавиши на выходах"),
         .X = 5, .Y = 176, .W = 115, .H = 35, .Properties = Edit<TKeybForm>},
        {.Keyword = "Touchscreen", .ActionName = "TouchScreenAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Тачскрин"), .Hint = "",
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Тачскрин: поле клеток, рисуемое мышью; клетка — выход"),
         .X = 5, .Y = 208, .W = 115, .H = 35, .AfterPlace = BuildTouchScreen,
         .PlaceCaption = QT_TRANSLATE_NOOP("TKindCommand", "размещение тачскрина")},
        {.Keyword = "Generator", .ActionName = "GeneratorAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Генератор"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Генератор"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Генератор: чередует 0 и 1 с заданной частотой"),
         .X = 5, .Y = 240, .W = 115, .H = 35, .Properties = Edit<TGeneratorForm>},
        {.Keyword = "Lamp", .ActionName = "LampAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Лампа"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Лампа"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Лампочка: светится, когда на входе 1"),
         .X = 5, .Y = 272, .W = 45, .H = 35, .Properties = Edit<TLampForm>},
        {.Keyword = "Voltmeter", .ActionName = "VoltmeterAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Вольтметр"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Вольтметр"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Вольтметр: показывает число на входе"),
         .X = 52, .Y = 272, .W = 68, .H = 35, .Properties = Edit<TVoltmeterForm>},
        {.Keyword = "Indicator7", .ActionName = "Indicator7Action", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Индикатор"),
         .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Семисегментный индикатор"), .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Семисегментный индикатор: цифра 0…F по четырём входам"),
         .X = 5, .Y = 304, .W = 115, .H = 35,
         .Properties = Edit<TIndicator7Form>},
        {.Keyword = "Counter", .ActionName = "CounterAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Счетчик"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Счетчик"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Счётчик: считает импульсы на входе C, сброс — вход R"),
         .X = 5, .Y = 336, .W = 115, .H = 35, .Properties = Edit<TCounterForm>},
        {.Keyword = "ALU", .ActionName = "ALUAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "АЛУ"), .Hint = "",
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "АЛУ: сложение, вычитание, умножение и деление четырёхразрядных чисел"),
         .X = 5, .Y = 368, .W = 115, .H = 35, .Properties = Edit<TALUForm>},
        {.Keyword = "Neuron", .ActionName = "NeuronAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Нейрон"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Нейрон"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Нейрон: сумма входов с весами, смещение и функция активации"),
         .X = 5, .Y = 400, .W = 56, .H = 35, .Properties = Edit<TNeuronForm>},
        {.Keyword = "NeuralNet", .ActionName = "NeuralNetAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Сеть"), .Hint = QT_TRANSLATE_NOOP("TKindCommand", "Нейросеть"),
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Нейросеть: три слоя нейронов, обучается в окне обучения"),
         .X = 64, .Y = 400, .W = 56, .H = 35, .AfterPlace = BuildNeuralNet,
         .PlaceCaption = QT_TRANSLATE_NOOP("TKindCommand", "размещение нейросети"), .Properties = EditNeuralNet, .Training = true},
        {.Keyword = "Text", .ActionName = "TextAction", .Caption = QT_TRANSLATE_NOOP("TKindCommand", "Текст"), .Hint = "",
         .Tip = QT_TRANSLATE_NOOP("TKindCommand", "Текст: надпись на схеме"),
         .X = 5, .Y = 440, .W = 115, .H = 35, .Properties = Edit<TTextForm>},
        // made by wiring, not from the palette
        {.Keyword = "Connector", .Properties = Edit<TConnectorForm>},
        {.Keyword = "Socket"},
        // made of a selection (Ctrl+G) or inserted from a file; a double click opens its inside
        {.Keyword = "Subscheme"},
    };
    // clang-format on
    return Table;
}

QString KindText(const char* Text) {
    return QCoreApplication::translate("TKindCommand", Text);
}

QString KindDialogName(const char* ClassName) {
    QString Name = QString::fromLatin1(ClassName);
    Name.remove(0, Name.lastIndexOf(':') + 1);
    if (Name.startsWith('T')) Name.remove(0, 1);
    return Name;
}

const TKindCommand* KindCommandOf(const TItem& E) {
    const TItemKind* K = KindOf(E);
    if (!K) return nullptr;
    for (const TKindCommand& C : KindCommands())
        if (std::string_view(C.Keyword) == K->Keyword) return &C;
    return nullptr;
}

} // namespace kelvo
