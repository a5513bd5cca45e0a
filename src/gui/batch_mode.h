// SPDX-License-Identifier: GPL-3.0-or-later
// Batch mode: the editor runs with nobody at the screen (--screenshot, --export). Then no modal
// box opens anywhere: errors and alerts go to standard error and the log, questions take their
// default answer without asking, and every error is counted, so that the program can end with
// a non-zero exit code. Every message box and the error window of the program check it.
#pragma once

#include <string>

namespace kelvo {

void SetBatchMode(bool On);
bool BatchMode();

// Writes "Caption: Text" to standard error and to the log. An error (IsError) is counted.
void BatchReport(const std::string& Caption, const std::string& Text, bool IsError = true);
// Errors reported since batch mode was switched on.
int BatchErrors();

} // namespace kelvo
