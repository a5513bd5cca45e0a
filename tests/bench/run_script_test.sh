#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/run.sh on stand-in benchmark programs: results pass, an error reported by a benchmark,
# a program that fails or one that prints no result fail the run.
#   $1: bench/run.sh, $2: a folder for this test
set -u
Runner=$1
Work=$2
rm -rf "$Work"
mkdir -p "$Work"
Fail=0

# A stand-in program: lists its benchmarks, and prints LINE (and exits CODE) for each run.
Fake() { # folder name line code
  mkdir -p "$Work/$1"
  cat >"$Work/$1/bench_$2" <<SCRIPT
#!/usr/bin/env bash
if [ "\$1" = --benchmark_list_tests ]; then echo BM_One; echo BM_Two; exit 0; fi
echo "Run on (2 X 2000 MHz CPU s)"
printf '%s\n' "$3"
exit $4
SCRIPT
  chmod +x "$Work/$1/bench_$2"
}

Expect() { # folder expected-code text-in-output
  Out=$(bash "$Runner" "$Work/$1" 2>&1)
  Code=$?
  if [ "$Code" != "$2" ] || ! printf '%s' "$Out" | grep -q -- "$3"; then
    echo "$1: exit code $Code (expected $2), output:"
    printf '%s\n' "$Out"
    Fail=1
  fi
}

Fake good a "BM_One        1.00 ms        1.00 ms            1 elements=10" 0
Expect good 0 "BM_One        1.00 ms"

Fake error a "BM_One        1.00 ms        1.00 ms            1 elements=10" 0
Fake error b "BM_Two/100000   ERROR OCCURRED: 'Ok'" 0
Expect error 1 "reported an error"

Fake crash a "BM_One        1.00 ms        1.00 ms            1" 134
Expect crash 1 "exit code 134"

Fake silent a "nothing measured" 0
Expect silent 1 "no result"

rm -rf "$Work"
exit $Fail
