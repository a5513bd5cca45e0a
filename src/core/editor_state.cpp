#include "editor_state.h"

#include "command_stack.h"
#include "elements/bus.h"
#include "elements/connector.h"
#include "item.h"
#include "scheme.h"
#include "training/training.h"

namespace kelvo {

// The editing state and its old global names (scheme.h). Defined here, where the wire in hand
// is a complete type, so that the scheme itself needs no element's header.
TEditorState EditorState;
TMode& Mode = EditorState.Mode;
TConnectFrom& ConnectFrom = EditorState.ConnectFrom;
std::unique_ptr<TConnector>& NewConnector = EditorState.NewConnector;
TBus*& NewBus = EditorState.NewBus;
TConnectorType& DefaultConnectorType = EditorState.DefaultConnectorType;
TItemsIndexes& DeleteList = EditorState.DeleteList;
TSelection& Selection = EditorState.Selection;

void ForgetBusInHand(const TItem* Item) {
    if (Item && Item == static_cast<const TItem*>(NewBus)) NewBus = nullptr;
}

void ResetEditorState() {
    DeleteScheme();
    EditorState = TEditorState{};
    ViewState = TViewState{};
    PickState = TPickState{};
    DocumentState = TDocumentState{};
    {
        // The editor's hook stays; everything else starts afresh.
        auto Hook = std::move(CommandStack.OnChange);
        CommandStack = TCommandStack{};
        CommandStack.OnChange = std::move(Hook);
        CommandStack.Clear();
        // Every suite that starts here checks that each edit reports what it changes.
        CommandStack.VerifyTouched = true;
    }
    TrainingRows = DefaultTrainingRows;
    Learn_Rate = DefaultLearnRate;
}

} // namespace kelvo
