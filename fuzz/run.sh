#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for a bounded time on a seed corpus made from tests/fixtures/*.kvo.
# Usage: fuzz/run.sh BUILD_DIR [TOTAL_SECONDS]   (default 120 seconds in all)
set -euo pipefail
BUILD=${1:?usage: fuzz/run.sh BUILD_DIR [TOTAL_SECONDS]}
TOTAL=${2:-120}
BUILD=$(cd "$BUILD" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TARGETS=(fuzz_load_scheme fuzz_records fuzz_test_vectors fuzz_data_files fuzz_paint_scheme fuzz_paste fuzz_formulas)
PER=$(( TOTAL / ${#TARGETS[@]} ))
[ "$PER" -ge 1 ] || PER=1
WORK="$BUILD/fuzz-work"
mkdir -p "$WORK"

# Seeds: whole files for the loader; for the record parsers, each record line after its
# keyword, prefixed with a few of the bytes that select a table row.
SEED_LOAD="$WORK/seed_load_scheme"
SEED_REC="$WORK/seed_records"
SEED_VEC="$WORK/seed_test_vectors"
SEED_DATA="$WORK/seed_data_files"
SEED_FORM="$WORK/seed_formulas"
rm -rf "$SEED_LOAD" "$SEED_REC" "$SEED_VEC" "$SEED_DATA" "$SEED_FORM"
mkdir -p "$SEED_LOAD" "$SEED_REC" "$SEED_VEC" "$SEED_DATA" "$SEED_FORM"
# Formulas (first byte 0 or 1) and truth tables (first byte 2).
printf "\000S = A'B + AB'; C = AB" > "$SEED_FORM/half_adder"
printf '\001F = \302\254(Cin + x1)\302\267A | !{long name}' > "$SEED_FORM/operators"
{ printf '\002'; cat "$ROOT"/examples/half_adder.vectors.csv; } > "$SEED_FORM/table.csv"
# Tables of test vectors: the shipped ones and one naming every column the fuzz scheme has.
cp "$ROOT"/examples/*.vectors.csv "$ROOT"/tests/fixtures/*.csv "$SEED_VEC"/ 2>/dev/null || true
printf 'passes,a,s,k,l,v,d,c\n1,1,5,B,0,1,B,0\n,0,x,,1,0.5,0,1\n' > "$SEED_VEC/all_columns.csv"
printf 'passes;a;l\r3;1;0\r\n;0;1\r# lone CR, CR LF, semicolons\r' > "$SEED_VEC/lone_cr.csv"
cp "$ROOT"/tests/fixtures/*.kvo "$SEED_LOAD"/ 2>/dev/null || true
cp "$ROOT"/examples/task_*.kvo "$SEED_LOAD"/ 2>/dev/null || true

for f in "$ROOT"/tests/fixtures/*.kvo; do
  [ -f "$f" ] || continue
  tail -n +4 "$f" | tr -d '\r' | while IFS= read -r line; do
    rest=${line#* }
    [ "$rest" != "$line" ] || continue
    for b in 0 1 2 3 4 5 6 7; do
      printf "\\x0$b%s" "$rest" > "$SEED_REC/$(basename "$f" .kvo)_${RANDOM}_$b"
    done
  done

done

# Data files: an odd first byte picks the training-data reader, an even one the settings reader.
for f in "$ROOT"/tests/fixtures/*.csv; do
  [ -f "$f" ] || continue
  { printf '\001'; cat "$f"; } > "$SEED_DATA/$(basename "$f")"
done
printf '\000[Logging]\r\nLogLevel=3\r\nMaxLogFiles=2\r\nLogFilePath=logs/x.log\r\n[Interface]\r\nAutoloadFile=a.kvo\r\n' \
  > "$SEED_DATA/settings.ini"
printf '\000\357\273\277; comment\n[ logging ]\rloglevel = +5\n=x\n[]\nk=v=w\n' > "$SEED_DATA/odd_settings.ini"

status=0
for t in "${TARGETS[@]}"; do
  exe="$BUILD/fuzz/$t"
  [ -x "$exe" ] || { echo "fuzz: $exe not built" >&2; exit 1; }
  corpus="$WORK/corpus_$t"
  mkdir -p "$corpus"
  case "$t" in
    fuzz_records) seed="$SEED_REC" ;;
    fuzz_test_vectors) seed="$SEED_VEC" ;;
    fuzz_data_files) seed="$SEED_DATA" ;;
    fuzz_formulas) seed="$SEED_FORM" ;;
    *) seed="$SEED_LOAD" ;;
  esac
  echo "== $t for ${PER}s"
  if ! (cd "$WORK" && "$exe" -max_total_time="$PER" -max_len=8192 -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 "$corpus" "$seed" 2>&1 | tail -n 15); then
    status=1
  fi
  if ls "$WORK"/crash-* "$WORK"/leak-* "$WORK"/timeout-* "$WORK"/oom-* >/dev/null 2>&1; then
    echo "fuzz: $t found a problem:" >&2
    ls "$WORK"/crash-* "$WORK"/leak-* "$WORK"/timeout-* "$WORK"/oom-* 2>/dev/null >&2
    status=1
  fi
done
exit $status
