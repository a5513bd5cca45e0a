// SPDX-License-Identifier: GPL-3.0-or-later
// What kelvo-cli prints on standard output must reach it: a command whose output was lost (a full
// disk, a closed pipe, /dev/full) must not end as if it had succeeded.
#pragma once

#include <cstdio>
#include <iostream>

namespace kelvo::cli {

// Flushes standard output, through std::cout as through stdout, and answers whether everything
// printed reached it; says so on standard error when not.
inline bool StandardOutputWritten() {
    if (std::cout.flush() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "kelvo-cli: cannot write to standard output\n");
    return false;
}

} // namespace kelvo::cli
