// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_mode.h"

#include <cstdio>

#include "support/log_files.h"

namespace kelvo {

namespace {
bool Batch = false;
int Errors = 0;
} // namespace

void SetBatchMode(bool On) {
    Batch = On;
    Errors = 0;
}

bool BatchMode() {
    return Batch;
}

void BatchReport(const std::string& Caption, const std::string& Text, bool IsError) {
    if (IsError) ++Errors;
    std::fprintf(stderr, "kelvo: %s: %s\n", Caption.c_str(), Text.c_str());
    std::fflush(stderr);
    WriteToLog(1, (IsError ? "!!!Error!!! " : "") + Caption + ": " + Text, 0);
}

int BatchErrors() {
    return Errors;
}

} // namespace kelvo
