// SPDX-License-Identifier: GPL-3.0-or-later
// Pastes any text as a fragment into a small scheme as one undo step: a refused text must change
// nothing, an accepted one must keep the link invariant, and undoing it must give back the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/elements/gates.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/editor_state.h"
#include "core/model/fragment.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"

namespace {
std::string File() {
    std::ostringstream F;
    kelvo::WriteScheme(F);
    return F.str();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kelvo;
    ResetEditorState();
    TNullCanvas C;
    for (int I = 0; I < 3; ++I)
        Scheme[AddItem(std::make_unique<TAnd>(""))]->SetX(50 * I);
    Connect2Items(C, 0, 0, 1, 0);
    const std::string Before = File();
    CommandStack.Begin();
    const std::string R = PasteFragment(std::string(reinterpret_cast<const char*>(Data), Size), 10, 10);
    const bool Step = CommandStack.Commit();
    if (CheckLinkInvariant() != "Ok") std::abort();
    if (R != "Ok" && (Step || File() != Before)) std::abort();
    if (Step) {
        if (!CommandStack.Undo() || File() != Before) std::abort();
        CommandStack.Redo();
    }
    ResetEditorState();
    return 0;
}
