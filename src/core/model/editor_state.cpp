// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/editor_state.h"

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/subscheme.h"
#include "core/model/command_stack.h"
#include "core/model/item.h"
#include "core/model/scheme.h"
#include "core/training/training.h"

namespace kelvo {

// The editing state and its old global names (scheme.h). Defined here, where the wire in hand
// is a complete type, so that the scheme itself needs no element's header.
TEditorState EditorState;
TMode& Mode = EditorState.Mode;
TConnectorType& DefaultConnectorType = EditorState.DefaultConnectorType;
TSelection& Selection = EditorState.Selection;

void ForgetBusInHand(const TItem* Item) {
    if (Item && Item == static_cast<const TItem*>(NewBus)) NewBus = nullptr;
}

void ResetEditorState() {
    DeleteScheme();
    EditorState = TEditorState{};
    ViewState = TViewState{};
    PickState = TPickState{};
    ShowSubscheme(-1);
    TDocument& D = CurrentDocument();
    D.NewConnector.reset();
    D.ConnectFrom = FromOutput;
    D.DeleteList.clear();
    D.Changed = false;
    D.FileVersion.clear();
    {
        // The editor's hook stays; everything else starts afresh.
        auto Hook = std::move(D.Commands.OnChange);
        D.Commands = TCommandStack{};
        D.Commands.OnChange = std::move(Hook);
        D.Commands.Clear();
        // Every suite that starts here checks that each edit reports what it changes.
        D.Commands.VerifyTouched = true;
    }
    TrainingRows = DefaultTrainingRows;
    Learn_Rate = DefaultLearnRate;
}

} // namespace kelvo
