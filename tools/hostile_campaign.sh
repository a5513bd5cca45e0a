#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A hostile campaign against the file handling of a build: saves killed at every write and at
# random moments, concurrent saves of one hard-linked file, full and read-only disks (tmpfs in a
# private mount namespace), and readers fed files made to hurt. Prints a figures table; exits 1
# when any row is not "yes".
# Usage: tools/hostile_campaign.sh BUILD_DIR [ROUNDS]   (ROUNDS of concurrent saves, default 100)
set -uo pipefail
BUILD=$(cd "${1:?usage: tools/hostile_campaign.sh BUILD_DIR [ROUNDS]}" && pwd)
ROUNDS=${2:-100}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI="$BUILD/src/app/kelvo-cli"
[ -x "$CLI" ] || { echo "no $CLI" >&2; exit 1; }
WORK=$(mktemp -d /tmp/kelvo-campaign.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
BIG="$ROOT/examples/digits.kvo"
SMALL="$ROOT/examples/half_adder.kvo"

loads() { "$CLI" run "$1" --passes 0 --out /dev/null >/dev/null 2>&1; }
same() { cmp -s "$1" "$2"; }

# ---- saves killed at each write and at random moments -------------------------------------------
# A hard-linked target: after a kill both names are the old or the new scheme whole, or the old one
# is in a backup beside them; then a complete save must go through and leave nothing behind.
kills=0 kill_ok=0 lost=0
new="$WORK/new.kvo"
"$CLI" run "$BIG" --passes 1 --out "$new" >/dev/null 2>&1
for n in $(seq 1 40) random{1..30}; do
  d="$WORK/k"; rm -rf "$d"; mkdir -p "$d"
  cp "$SMALL" "$d/a.kvo"; ln "$d/a.kvo" "$d/b.kvo"
  if [ "${n#random}" != "$n" ]; then
    "$CLI" run "$BIG" --passes 1 --out "$d/a.kvo" >/dev/null 2>&1 &
    pid=$!
    sleep "0.0$((RANDOM % 60))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  else
    # In a shell of its own, so that the kill is not announced here.
    bash -c 'KELVO_TEST_KILL_AT_WRITE=$1 "$2" run "$3" --passes 1 --out "$4" >/dev/null 2>&1; echo $?' _ \
      "$n" "$CLI" "$BIG" "$d/a.kvo" > "$WORK/rc" 2>/dev/null
    [ "$(cat "$WORK/rc")" = 137 ] || continue # the save ended before its Nth write
  fi
  kills=$((kills + 1))
  whole=no
  if same "$d/a.kvo" "$d/b.kvo" && { same "$d/a.kvo" "$SMALL" || same "$d/a.kvo" "$new"; }; then whole=yes; fi
  kept=no
  for bak in "$d"/.a.kvo.bak*; do [ -f "$bak" ] && same "$bak" "$SMALL" && kept=yes; done
  if [ $whole = yes ] || [ $kept = yes ]; then kill_ok=$((kill_ok + 1)); else lost=$((lost + 1)); fi
  "$CLI" run "$BIG" --passes 1 --out "$d/a.kvo" >/dev/null 2>&1 && same "$d/b.kvo" "$new" &&
    [ "$(ls -A "$d" | wc -l)" -eq 2 ] || lost=$((lost + 1))
done

# ---- concurrent saves of one hard-linked file ---------------------------------------------------
conc_ok=0 conc_bad=0
d="$WORK/c"; mkdir -p "$d"; cp "$SMALL" "$d/a.kvo"; ln "$d/a.kvo" "$d/b.kvo"
one="$WORK/one.kvo"; "$CLI" run "$BIG" --passes 2 --out "$one" >/dev/null 2>&1
for r in $(seq 1 "$ROUNDS"); do
  "$CLI" run "$BIG" --passes 1 --out "$d/a.kvo" >/dev/null 2>&1 & p1=$!
  "$CLI" run "$BIG" --passes 2 --out "$d/b.kvo" >/dev/null 2>&1 & p2=$!
  wait $p1; e1=$?; wait $p2; e2=$?
  if [ $e1 -eq 0 ] && [ $e2 -eq 0 ] && same "$d/a.kvo" "$d/b.kvo" &&
     { same "$d/a.kvo" "$new" || same "$d/a.kvo" "$one"; }; then conc_ok=$((conc_ok + 1)); else conc_bad=$((conc_bad + 1)); fi
done

# ---- full and read-only disks ---------------------------------------------------------------------
disk_ok=0 disk_tried=0 disk_note=""
if unshare -m true 2>/dev/null; then
  cat > "$WORK/disk.sh" <<'INNER'
set -u
CLI=$1 BIG=$2 SMALL=$3 D=$4
mount --make-rprivate / 2>/dev/null
ok=0 tried=0
check() { tried=$((tried + 1)); "$@" && ok=$((ok + 1)); }
mkdir -p "$D/full" "$D/ro"
mount -t tmpfs -o size=400k kelvo-full "$D/full"
cp "$SMALL" "$D/full/a.kvo"; ln "$D/full/a.kvo" "$D/full/b.kvo"; cp "$SMALL" "$D/full/c.kvo"
head -c 300000 /dev/zero > "$D/full/filler" 2>/dev/null
for t in a c; do
  check eval '! "$CLI" run "$BIG" --passes 1 --out "$D/full/$t.kvo" >/dev/null 2>"$D/err" && cmp -s "$D/full/$t.kvo" "$SMALL" && grep -q "нет места" "$D/err"'
done
check eval '[ "$(ls -A "$D/full" | wc -l)" -eq 4 ]' # nothing left behind
mount -t tmpfs kelvo-ro "$D/ro"; cp "$SMALL" "$D/ro/a.kvo"; mount -o remount,ro "$D/ro"
check eval '! "$CLI" run "$BIG" --passes 1 --out "$D/ro/a.kvo" >/dev/null 2>&1 && cmp -s "$D/ro/a.kvo" "$SMALL"'
echo "$ok $tried"
INNER
  read -r disk_ok disk_tried < <(unshare -m bash "$WORK/disk.sh" "$CLI" "$BIG" "$SMALL" "$WORK/disk")
else
  disk_note=" (no private mount namespace: skipped)"
fi

# ---- readers fed files made to hurt ----------------------------------------------------------------
bad=0 held=0
h="$WORK/h"; mkdir -p "$h"
mkfifo "$h/fifo.csv"
truncate -s 17M "$h/sparse.csv"
printf 'A,B,S,C\r0,0,0,0\r1,1,0,1\r' > "$h/cr_only.csv"
printf 'passes,A,B,S\n2147483647,0,0,0\n' > "$h/passes.csv"
{ for i in $(seq 0 99999); do printf 'c%d,' "$i"; done; echo c0; } > "$h/wide.csv"
printf 'A,B,S\n0,0,\0\n' > "$h/nul.csv"
{ printf 'A,B,S\n0,0,'; head -c 1000000 /dev/zero | tr '\0' 'z'; echo; } > "$h/mega_cell.csv"
printf 'A,B,\033[2J\n0,0,0\n' > "$h/escape.csv"
printf '\377\376A,B\n' > "$h/not_utf8.csv"
head -c 3000000 /dev/urandom > "$h/random.csv"
{ echo 'A,S'; for i in $(seq 1 1000001); do echo '0,0'; done; } > "$h/tall.csv"
inputs=(/dev/zero "$h/fifo.csv" "$h" "$h/sparse.csv" "$h/cr_only.csv" "$h/passes.csv" "$h/wide.csv" "$h/nul.csv"
        "$h/mega_cell.csv" "$h/escape.csv" "$h/not_utf8.csv" "$h/random.csv" "$h/tall.csv" "$h/none.csv"
        "$h/$(printf 'x\001\377.csv')")
tried_one() { # command...; held when it ends within 60 s, without a signal, with a short plain message
  bad=$((bad + 1))
  timeout 60 "$@" >"$h/out" 2>"$h/err"
  local e=$?
  local size; size=$(wc -c < "$h/err")
  if [ $e -lt 124 ] && [ "$size" -lt 2000 ] && ! LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f]' "$h/err"; then
    held=$((held + 1))
  else
    echo "not held (exit $e, $size bytes of message): $*" >&2
  fi
}
for f in "${inputs[@]}"; do
  tried_one "$CLI" test "$SMALL" "$f"
  tried_one "$CLI" train "$ROOT/examples/xor_net.kvo" "$f" --epochs 1
done
# Scheme files: the same, and a probe name made to hurt.
for f in /dev/zero "$h/fifo.csv" "$h" "$h/random.csv" "$h/mega_cell.csv" "$h/none.kvo"; do
  tried_one "$CLI" run "$f" --passes 1
done
tried_one "$CLI" run "$SMALL" --vcd "$h/x.vcd" --probe "$(head -c 100000 /dev/zero | tr '\0' 'q')"$'\033'
# Standard output by its path into a pipe.
bad=$((bad + 1))
if "$CLI" run "$SMALL" --passes 0 --out /dev/stdout | cmp -s - "$SMALL"; then held=$((held + 1)); else echo "--out /dev/stdout into a pipe failed" >&2; fi

# ---- the table ----------------------------------------------------------------------------------------
yes() { [ "$1" = "$2" ] && [ "$2" -gt 0 ] && echo yes || echo no; }
rows=(
  "Load held: $ROUNDS rounds of two concurrent saves of one hard-linked file, each whole|$conc_ok of $ROUNDS|$(yes "$conc_ok" "$ROUNDS")"
  "Faults survived: saves of a hard-linked file killed (at each write, at random)|$kill_ok of $kills|$(yes "$kill_ok" "$kills")"
  "Faults survived: full and read-only disks refuse the save and keep the file$disk_note|$disk_ok of $disk_tried|$( [ -n "$disk_note" ] && echo skipped || yes "$disk_ok" "$disk_tried")"
  "Bad inputs tried: hostile tables, data, scheme files and names, each ended with a bounded plain message|$held of $bad|$(yes "$held" "$bad")"
  "Nothing lost: old content whole or in its backup after every kill, and every later save complete|$lost lost|$( [ "$lost" -eq 0 ] && echo yes || echo no)"
)
status=0
printf '| %s | %s | %s |\n|---|---|---|\n' "Check" "Figures" "Held"
for r in "${rows[@]}"; do
  IFS='|' read -r what fig ok <<< "$r"
  printf '| %s | %s | %s |\n' "$what" "$fig" "$ok"
  [ "$ok" = yes ] || [ "$ok" = skipped ] || status=1
done
exit $status
