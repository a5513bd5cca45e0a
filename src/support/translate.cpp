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

std::string WithArgs(const std::string& Text, std::initializer_list<std::string> Args) {
    std::string Out;
    Out.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        const size_t N = I + 1 < Text.size() ? static_cast<size_t>(Text[I + 1] - '1') : Args.size();
        if (Text[I] == '%' && N < Args.size()) {
            Out += Args.begin()[N];
            ++I;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}

} // namespace kelvo
