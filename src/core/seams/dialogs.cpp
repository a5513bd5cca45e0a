// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/seams/dialogs.h"

#include <cstdio>

namespace kelvo {

namespace {
THeadlessDialogs HeadlessDialogs;
TDialogs* Installed = nullptr;
} // namespace

void THeadlessDialogs::ShowError(const std::string& S) {
    std::fprintf(stderr, "%s\n", S.c_str());
}

int THeadlessDialogs::YesNo(const std::string&) {
    return mrNo;
}

void SetDialogs(TDialogs* D) {
    Installed = D;
}

TDialogs& Dialogs() {
    return Installed ? *Installed : HeadlessDialogs;
}

void ShowError(const std::string& S) {
    Dialogs().ShowError(S);
}

int YesNo(const std::string& S) {
    return Dialogs().YesNo(S);
}

} // namespace kelvo
