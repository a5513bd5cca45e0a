// SPDX-License-Identifier: GPL-3.0-or-later
// What kelvo-cli prints on standard output must reach it: a command whose output was lost (a full
// disk, a closed pipe, /dev/full) must not end as if it had succeeded. And the CSV fields of its
// reports.
#pragma once

#include <cstdio>
#include <iostream>
#include <string>

namespace kelvo::cli {

// Flushes standard output, through std::cout as through stdout, and answers whether everything
// printed reached it; says so on standard error when not.
inline bool StandardOutputWritten() {
    if (std::cout.flush() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "kelvo-cli: cannot write to standard output\n");
    return false;
}

// A field of a CSV report: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
inline std::string Csv(const std::string& S) {
    if (S.find_first_of(",\"\r\n") == std::string::npos) return S;
    std::string Q = "\"";
    for (const char C : S)
        Q += C == '"' ? std::string("\"\"") : std::string(1, C);
    return Q + "\"";
}

} // namespace kelvo::cli
