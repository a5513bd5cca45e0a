// SPDX-License-Identifier: GPL-3.0-or-later
// One reset for every global of the core: the scheme, the view, pick, document and editing
// state, the undo history and the training parameters.
#pragma once

namespace kelvo {

// Empties the scheme and puts every state structure back to its initial values.
void ResetEditorState();

} // namespace kelvo
