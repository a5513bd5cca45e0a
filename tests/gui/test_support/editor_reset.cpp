// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_reset.h"

#include "core/model/editor_state.h"
#include "core/model/scheme.h"
#include "gui/main_window.h"

namespace kelvo::test {

void ResetEditor() {
    ResetEditorState();
    NewItemX = 20;
    NewItemY = 30;
    SelectedItem = SelectedPart = SelectedInp = SelectedOutp = -1;
}

} // namespace kelvo::test
