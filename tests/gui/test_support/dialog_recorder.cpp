// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_recorder.h"

namespace kelvo::test {

TRecordedDialogs::TRecordedDialogs() {
    SetDialogs(this);
}

TRecordedDialogs::~TRecordedDialogs() {
    SetDialogs(nullptr);
}

void TRecordedDialogs::ShowError(const std::string& S) {
    Errors.push_back(S);
}

int TRecordedDialogs::YesNo(const std::string&) {
    return mrNo;
}

} // namespace kelvo::test
