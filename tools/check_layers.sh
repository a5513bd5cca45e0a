#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core's folders are layers: a file may include headers of its own folder and of the folders
# before it in LAYERS, never of one after it. tools/layer_exceptions.txt lists the includes that
# still run back up (FILE INCLUDE); a new one fails, and so does a listed one that is gone (take it
# off the list). `check_layers.sh update` rewrites the list from the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
LAYERS=(seams records geometry model elements simulation files training logic)
LIST=tools/layer_exceptions.txt
rank() {
    local i
    for i in "${!LAYERS[@]}"; do [ "${LAYERS[$i]}" = "$1" ] && { echo "$i"; return; }; done
    echo "check_layers: src/core/$1 is in no layer; add it to LAYERS" >&2
    exit 2
}
found=$(
    for file in $(git ls-files 'src/core/*/*.h' 'src/core/*/*.cpp'); do
        from=${file#src/core/}
        from=${from%%/*}
        r=$(rank "$from")
        grep -oE '^#include "core/[a-z_]+/[^"]+"' "$file" | sed -E 's/^#include "(.*)"/\1/' |
            while read -r inc; do
                to=${inc#core/}
                to=${to%%/*}
                [ "$(rank "$to")" -gt "$r" ] && echo "$file $inc"
            done || true
    done | sort
)
if [ "${1:-}" = update ]; then
    { echo "# Includes that run from a core folder to a later one (see LAYERS in tools/check_layers.sh):"
      echo "# FILE INCLUDE. Turn one around and take it off; add none."
      printf '%s\n' "$found" | grep . || true; } >"$LIST"
    echo "layers: $(printf '%s\n' "$found" | grep -c . || true) includes listed in $LIST"
    exit 0
fi
listed=$(grep -v '^#' "$LIST" | grep . | sort || true)
new=$(comm -23 <(printf '%s\n' "$found" | grep . || true) <(printf '%s\n' "$listed"))
gone=$(comm -13 <(printf '%s\n' "$found" | grep . || true) <(printf '%s\n' "$listed"))
fail=0
[ -z "$new" ] || { printf '%s\n' "$new" | sed -E 's/^([^ ]+) (.*)$/\1: includes \2 of a later layer; turn it around/' >&2; fail=1; }
[ -z "$gone" ] || { printf '%s\n' "$gone" | sed 's/$/: no longer included; take it off tools\/layer_exceptions.txt/' >&2; fail=1; }
[ "$fail" = 0 ] && echo "layers: $(printf '%s\n' "$found" | grep -c . || true) listed includes run back up, no new one"
exit "$fail"
