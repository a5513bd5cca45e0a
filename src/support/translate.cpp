// SPDX-License-Identifier: GPL-3.0-or-later
#include "translate.h"

#include <atomic>

namespace kelvo {

namespace {
std::atomic<TTranslateHook> TheHook{nullptr};
}

void SetTranslateHook(TTranslateHook Hook) {
    TheHook.store(Hook);
}

std::string Translate(const char* Context, const char* Text) {
    if (TTranslateHook Hook = TheHook.load()) {
        std::string Result = Hook(Context, Text);
        if (!Result.empty()) return Result;
    }
    return Text;
}

} // namespace kelvo
