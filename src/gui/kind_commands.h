// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's side of each element kind, keyed by the core kind's keyword (core/item_factory.h):
// its palette command (caption, hint, button), how placing it goes on, its property dialog and
// what the context menu offers for it. The palette, the actions, the Свойства command and the
// context menu are all driven from this one table.
#pragma once

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvo {

class TItem;
class TMainForm;

struct TKindCommand {
    // The core kind this row serves.
    const char* Keyword;
    // The palette command: the action's object name (its button is named with "Button" for
    // "Action"), caption, hint and the button's place on the palette; nullptr when the kind has
    // no palette command (it is made by wiring).
    const char* ActionName = nullptr;
    const char* Caption = "";
    const char* Hint = "";
    // The palette button's tool tip: what the element does, in one line.
    const char* Tip = "";
    int X = 0, Y = 0, W = 0, H = 0;
    // After the element was placed: false (a cancelled dialog) removes it again. nullptr: none.
    bool (*AfterPlace)(TMainForm& F, int32_t Index) = nullptr;
    // The undo step's caption for placing the element.
    const char* PlaceCaption = QT_TRANSLATE_NOOP("TKindCommand", "размещение элемента");
    // A command of its own instead of placing an element (the bus is drawn with the mouse).
    void (*Command)(TMainForm& F) = nullptr;
    // Opens the property dialog of element Index; nullptr: the kind has none, and neither the
    // Свойства entry of the context menu nor a double click offers one.
    void (*Properties)(TMainForm& F, int32_t Index) = nullptr;
    // The context menu offers the training commands of a neural net.
    bool Training = false;
    // What the pointer over its body can do, where that is not the common hint (a dialog, a drag).
    const char* BodyHint = nullptr;
};

// A text of the table (caption, hint, tip, undo caption) in the program's language.
QString KindText(const char* Text);

// Every kind the editor knows, palette kinds first in the palette's order.

const std::vector<TKindCommand>& KindCommands();
// The row of E's kind, or nullptr.
const TKindCommand* KindCommandOf(const TItem& E);

// The object name a kind's dialog gets: its class name without namespace and leading T
// ("kelvo::TLampForm" is "LampForm"), so that tests find it by name.
QString KindDialogName(const char* ClassName);

// The one dialog of class TForm the main window F owns, made on first use; the window has no
// field for any kind's dialog.
template <class TForm> TForm& KindDialog(QWidget& F) {
    if (auto* D = F.findChild<TForm*>(QString(), Qt::FindDirectChildrenOnly)) return *D;
    auto* D = new TForm(&F);
    D->setObjectName(KindDialogName(TForm::staticMetaObject.className()));
    return *D;
}

} // namespace kelvo
