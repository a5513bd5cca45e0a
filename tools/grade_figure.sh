#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The wall time of grading a class: 300 copies of the half-adder task, every tenth one wrong (its
# carry gate an OR), graded with --jobs 1 and with every processor, each RUNS times.
# Usage: tools/grade_figure.sh KELVO_CLI [RUNS]
set -euo pipefail
CLI=$1
RUNS=${2:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EX=$ROOT/examples
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
mkdir -p "$DIR/works"
Task='Task "Постройте полусумматор"; Fixed=1,2,10,11'
{ cat "$EX/half_adder.kvo"; printf '%s\r\n' "$Task"; } >"$DIR/task.kvo"
{ sed 's/^And "": x=170; y=150;/Or "": x=170; y=150;/' "$EX/half_adder.kvo"; printf '%s\r\n' "$Task"; } >"$DIR/wrong.kvo"
for N in $(seq -w 0 299); do
    if [ $((10#$N % 10)) -eq 0 ]; then cp "$DIR/wrong.kvo" "$DIR/works/w$N.kvo"; else cp "$DIR/task.kvo" "$DIR/works/w$N.kvo"; fi
done
for Jobs in 1 "$(nproc)"; do
    for _ in $(seq "$RUNS"); do
        Start=$(date +%s.%N)
        "$CLI" grade "$EX/half_adder.vectors.csv" --dir "$DIR/works" --task "$DIR/task.kvo" --jobs "$Jobs" \
            --report "$DIR/grades.csv" --quiet >/dev/null
        End=$(date +%s.%N)
        awk -v J="$Jobs" -v A="$Start" -v B="$End" 'BEGIN { printf "jobs %s: %.3f s\n", J, B - A }'
    done
done
echo "works scored 50: $(grep -c ',50,' "$DIR/grades.csv"), scored 100: $(grep -c ',100,' "$DIR/grades.csv")"
