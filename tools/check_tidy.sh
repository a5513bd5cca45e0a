#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the project's .clang-tidy over the program's sources (src/, the tests and
# benchmarks are left out) and fails on any finding except the functions listed in
# tools/complexity_exceptions.txt, each allowed the cognitive complexity it had when listed.
# `check_tidy.sh update` rewrites that list from what it finds. Needs a configured build folder
# (BUILD, default build) for its compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
LIST=tools/complexity_exceptions.txt
[ -f "$BUILD/compile_commands.json" ] || { echo "check_tidy: no $BUILD/compile_commands.json; build first" >&2; exit 2; }
mapfile -t files < <(git ls-files 'src/*.cpp')
out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%s\n' "${files[@]}" |
    xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p "$BUILD" --quiet --extra-arg=-Wno-unknown-warning-option \
        2>/dev/null >"$out" || true
# "src/x.cpp:12:6: warning: function 'Name' has cognitive complexity of 30 (threshold 25) [...]"
found=$(grep -E '^/.*: warning: .*\[[a-z-]+.*\]$' "$out" | sed "s|^$PWD/||" | sort -u || true)
complexity=$(printf '%s\n' "$found" | sed -nE "s|^([^:]+):[0-9]+:[0-9]+: warning: function '([^']+)' has cognitive complexity of ([0-9]+) .*|\1 \2 \3|p" | sort -u)
other=$(printf '%s\n' "$found" | grep -v 'cognitive complexity' | grep -v '^$' || true)
if [ "${1:-}" = update ]; then
    { echo "# Functions above the cognitive-complexity ceiling of .clang-tidy, with the figure each may"
      echo "# not exceed: FILE FUNCTION COMPLEXITY. Make one simpler and take it off; add none."
      printf '%s\n' "$complexity"; } >"$LIST"
    echo "tidy: $(printf '%s\n' "$complexity" | grep -c . || true) functions listed in $LIST"
    exit 0
fi
fail=0
if [ -n "$other" ]; then
    printf '%s\n' "$other"
    fail=1
fi
while read -r file fn n; do
    [ -n "$file" ] || continue
    allowed=$(awk -v f="$file" -v g="$fn" '$1 == f && $2 == g { print $3 }' "$LIST")
    if [ -z "$allowed" ]; then
        echo "$file: function '$fn' has cognitive complexity $n, above the ceiling: make it simpler"
        fail=1
    elif [ "$n" -gt "$allowed" ]; then
        echo "$file: function '$fn' grew to cognitive complexity $n (listed at $allowed): make it simpler"
        fail=1
    fi
done <<<"$complexity"
[ "$fail" = 0 ] && echo "tidy: ${#files[@]} files, nothing new above the ceiling"
exit "$fail"
