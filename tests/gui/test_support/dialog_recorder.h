// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the program's message boxes in the GUI suites: records each error instead of
// showing it and answers every question No.
#pragma once

#include <string>
#include <vector>

#include "core/seams/dialogs.h"

namespace kelvo::test {

// Installed from its construction; its end restores the headless default.
class TRecordedDialogs : public TDialogs {
  public:
    TRecordedDialogs();
    ~TRecordedDialogs() override;
    TRecordedDialogs(const TRecordedDialogs&) = delete;
    TRecordedDialogs& operator=(const TRecordedDialogs&) = delete;

    void ShowError(const std::string& S) override;
    int YesNo(const std::string& S) override;

    std::vector<std::string> Errors;
};

} // namespace kelvo::test
