// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// User-visible texts of the Qt-free code: written in Russian at the call, translated through a hook that the
// editor installs. lupdate reads the calls with `-tr-function-alias translate+=Translate` and the marks with
// `QT_TRANSLATE_NOOP+=KELVO_TRANSLATE_NOOP` (tools/update_translations.sh).
#include <initializer_list>
#include <string>

// Marks a text in a table for translation where it is used: Translate(Context, Entry) then.
#define KELVO_TRANSLATE_NOOP(Context, Text) Text

namespace kelvo {

// Returns the translation of Text (UTF-8) in Context, or an empty string to keep Text.
using TTranslateHook = std::string (*)(const char* Context, const char* Text);

void SetTranslateHook(TTranslateHook Hook);

// Text translated in Context; Text itself when no hook is installed or the hook has no translation.
std::string Translate(const char* Context, const char* Text);

// Text with %1 … %9 replaced by Args in turn, so that a translation can put the numbers and names of a
// whole sentence where its language wants them: WithArgs(Translate("C", "В строке %1 %2 знач."), {…}).
std::string WithArgs(const std::string& Text, std::initializer_list<std::string> Args);

} // namespace kelvo
