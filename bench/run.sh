#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark program in FOLDER, each benchmark in a process of its own (so that none
# inherits the heap another left), and prints their result lines. Fails when a program fails,
# reports an error for a benchmark (Google Benchmark's "ERROR OCCURRED"), or prints no result.
set -uo pipefail
Folder=${1:?usage: bench/run.sh FOLDER}
Failed=0
for B in "$Folder"/bench_*; do
  [ -f "$B" ] && [ -x "$B" ] || continue
  echo "== $B"
  if ! List=$("$B" --benchmark_list_tests); then
    echo "$B: cannot list its benchmarks" >&2
    exit 1
  fi
  for T in $List; do
    Out=$("$B" --benchmark_filter="^$T\$" 2>/dev/null)
    Code=$?
    Lines=$(printf '%s\n' "$Out" | grep -E '^BM_')
    [ -n "$Lines" ] && printf '%s\n' "$Lines"
    if [ $Code -ne 0 ]; then
      echo "$T: the benchmark program ended with exit code $Code" >&2
      Failed=1
    elif [ -z "$Lines" ]; then
      echo "$T: no result" >&2
      Failed=1
    elif printf '%s\n' "$Lines" | grep -q 'ERROR OCCURRED'; then
      echo "$T: the benchmark reported an error" >&2
      Failed=1
    fi
  done
done
exit $Failed
