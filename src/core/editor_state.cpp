#include "editor_state.h"

#include "command_stack.h"
#include "elements/connector.h"
#include "item.h"
#include "scheme.h"
#include "training/training.h"

namespace kelvo {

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
