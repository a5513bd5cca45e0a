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
    CommandStack = TCommandStack{};
    TrainingRows = DefaultTrainingRows;
    Learn_Rate = DefaultLearnRate;
}

} // namespace kelvo
