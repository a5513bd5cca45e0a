// SPDX-License-Identifier: GPL-3.0-or-later
// What kelvo-cli prints on standard output must reach it: a command whose output was lost (a full
// disk, a closed pipe, /dev/full) must not end as if it had succeeded.
#pragma once

#include <cstdio>

namespace kelvo::cli {

// Flushes standard output and answers whether everything printed reached it; says so on standard
// error when not.
inline bool StandardOutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "kelvo-cli: cannot write to standard output\n");
    return false;
}

} // namespace kelvo::cli
