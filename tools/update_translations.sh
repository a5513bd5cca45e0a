#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes translations/kelvo_en.ts from the sources (`make translations`): new texts come in
# unfinished, texts gone from the code are dropped. Then translate the unfinished ones (Qt Linguist, or
# by hand in the file) and commit the .ts. `update_translations.sh check` changes nothing and fails when
# the .ts is not up to date with the sources or has an unfinished entry.
# The Qt-free code marks its texts as kelvo::Translate("Context", "…") (calls) and
# KELVO_TRANSLATE_NOOP("Context", "…") (tables translated later), both in src/support/translate.h.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LUPDATE=${LUPDATE:-}
if [ -z "$LUPDATE" ]; then
    for c in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)" "$(command -v lupdate || true)"; do
        [ -n "$c" ] && [ -x "$c" ] && { LUPDATE=$c; break; }
    done
fi
[ -n "$LUPDATE" ] || { echo "update_translations: lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 1; }
TS=$ROOT/translations/kelvo_en.ts

run_lupdate() { # the .ts to update
    (cd "$ROOT" && "$LUPDATE" -silent -no-obsolete -locations none -no-ui-lines -extensions cpp,h \
        -tr-function-alias translate+=Translate,QT_TRANSLATE_NOOP+=KELVO_TRANSLATE_NOOP \
        -source-language ru -target-language en src -ts "$1")
}

if [ "${1:-}" != check ]; then
    run_lupdate "$TS"
    n=$(grep -c 'type="unfinished"' "$TS" || true)
    echo "update_translations: $TS refreshed; $n unfinished"
    exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$TS" "$tmp/kelvo_en.ts"
run_lupdate "$tmp/kelvo_en.ts"
fail=0
if ! cmp -s "$TS" "$tmp/kelvo_en.ts"; then
    echo "update_translations: translations/kelvo_en.ts is not up to date with the sources;" \
         "run 'make translations', translate what is new and commit it. The difference:" >&2
    diff -u "$TS" "$tmp/kelvo_en.ts" | head -n 60 >&2 || true
    fail=1
fi
for kind in unfinished obsolete vanished; do
    if grep -q "type=\"$kind\"" "$TS"; then
        echo "update_translations: translations/kelvo_en.ts has $kind entries:" >&2
        grep -B3 "type=\"$kind\"" "$TS" | grep '<source>' | head -n 20 >&2
        fail=1
    fi
done
exit $fail
