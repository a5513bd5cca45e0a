#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary DESTDIR and checks the tree: every file in its place, the desktop
# entry and the MIME type valid and naming each other, the icons of the sizes their folders say, the
# installed kelvo-cli running an installed example, and the installed editor opening a scheme named on
# its command line with its settings taken from the user's configuration folder.
# Usage: check_install.sh BUILD_DIR GUI(0/1)
set -euo pipefail
BUILD=$1
GUI=${2:-1}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
D=$T/root
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

DESTDIR=$D cmake --install "$BUILD" --prefix /usr >"$T/install.log" || { cat "$T/install.log" >&2; exit 1; }
S=$D/usr/share

expect=(usr/bin/kelvo-cli usr/share/man/man1/kelvo-cli.1.gz usr/share/kelvo/examples/half_adder.kvo
        usr/share/kelvo/examples/counter.kvo usr/share/kelvo/examples/half_adder.vectors.csv
        usr/share/kelvo/examples/digits.data.csv usr/share/kelvo/examples/digits.data.csv.license
        usr/share/doc/kelvo/copyright usr/share/doc/kelvo/changelog.gz)
if [ "$GUI" = 1 ]; then
    expect+=(usr/bin/kelvo usr/share/applications/kelvo.desktop usr/share/mime/packages/kelvo.xml
             usr/share/icons/hicolor/scalable/apps/kelvo.svg usr/share/man/man1/kelvo.1.gz
             usr/share/metainfo/org.kelvo.kelvo.metainfo.xml)
    for s in 16 22 24 32 48 64 128 256; do expect+=("usr/share/icons/hicolor/${s}x${s}/apps/kelvo.png"); done
fi
for f in "${expect[@]}"; do [ -f "$D/$f" ] || bad "$f is not installed"; done
for f in usr/bin/kelvo-cli usr/bin/kelvo; do
    [ -f "$D/$f" ] && { [ -x "$D/$f" ] || bad "$f is not executable"; }
done
for f in "$S"/man/man1/*.1.gz; do zcat "$f" | grep -q '^\.TH ' || bad "$f is not a manual page"; done

# The installed command-line runner on an installed example: exit code 0 and the scheme written back.
if ! "$D/usr/bin/kelvo-cli" run "$S/kelvo/examples/half_adder.kvo" --passes 3 >"$T/out.kvo" 2>"$T/err"; then
    bad "kelvo-cli run on the installed half_adder.kvo failed: $(cat "$T/err")"
fi
head -c 7 "$T/out.kvo" | cmp -s - <(printf 'Kelvo\r\n') || bad "kelvo-cli did not write the scheme back"
# The installed tables beside their schemes: the half adder passes its test vectors.
"$D/usr/bin/kelvo-cli" test "$S/kelvo/examples/half_adder.kvo" "$S/kelvo/examples/half_adder.vectors.csv" \
    >"$T/test.out" 2>&1 || bad "kelvo-cli test on the installed half adder failed: $(cat "$T/test.out")"

[ "$GUI" = 1 ] || exit $fail

# Staged with DESTDIR, the desktop's caches are left alone; installed straight into a prefix, as
# into the live system, they are refreshed.
for c in mime/mime.cache applications/mimeinfo.cache icons/hicolor/icon-theme.cache; do
    [ ! -e "$S/$c" ] || bad "a DESTDIR install made $c"
done
cmake --install "$BUILD" --prefix "$T/live" >"$T/live.log" 2>&1 || { cat "$T/live.log" >&2; exit 1; }
grep -qx 'application/x-kelvo-scheme' "$T/live/share/mime/types" 2>/dev/null ||
    bad "the MIME database of a live install lacks the .kvo type"
grep -q '^application/x-kelvo-scheme=kelvo.desktop;' "$T/live/share/applications/mimeinfo.cache" 2>/dev/null ||
    bad "the desktop database of a live install does not open .kvo with kelvo.desktop"
[ -s "$T/live/share/icons/hicolor/icon-theme.cache" ] || bad "a live install made no icon cache"

# The desktop entry.
desktop-file-validate "$S/applications/kelvo.desktop" || bad "desktop-file-validate refused kelvo.desktop"
entry() { sed -n "s/^$1=//p" "$S/applications/kelvo.desktop"; }
[ "$(entry Exec)" = "kelvo %f" ] || bad "Exec is '$(entry Exec)', not 'kelvo %f'"
[ "$(entry Icon)" = kelvo ] || bad "Icon is not kelvo"
for k in Name Comment GenericName; do
    [ -n "$(entry "$k")" ] || bad "no $k"
    [ -n "$(entry "$k\\[ru\\]")" ] || bad "no $k[ru]"
done
# Cyrillic letters are two bytes in UTF-8, none of them ASCII.
for k in Comment GenericName; do
    entry "$k\\[ru\\]" | LC_ALL=C grep -q "$(printf '[\200-\377]')" || bad "$k[ru] is not Russian"
done
mime=$(entry MimeType)

# The MIME type: well-formed, the type the desktop entry opens, the glob and the magic of a scheme file.
X=$S/mime/packages/kelvo.xml
xmllint --noout "$X" || bad "kelvo.xml is not well-formed"
ns='/*[local-name()="mime-info"]/*[local-name()="mime-type"]'
type=$(xmllint --xpath "string($ns/@type)" "$X")
[ "$mime" = "$type;" ] || bad "the desktop entry opens '$mime', the MIME file defines '$type'"
[ "$(xmllint --xpath "string($ns/*[local-name()='glob']/@pattern)" "$X")" = '*.kvo' ] || bad "no *.kvo glob"
xmllint --xpath "$ns/*[local-name()='magic']/*[local-name()='match']/@value" "$X" | grep -q 'value="Kelvo' ||
    bad "no magic on the first line Kelvo"

# The MIME database as a desktop builds it (update-mime-database comes with Qt's shared-mime-info): the
# glob and the magic of the first line, in both line endings, survive its parser.
mkdir -p "$T/mime/packages" && cp "$X" "$T/mime/packages/"
if update-mime-database "$T/mime" >/dev/null 2>"$T/mime.err"; then
    grep -qxF "50:$type:*.kvo" "$T/mime/globs2" || bad "update-mime-database did not take the *.kvo glob"
    LC_ALL=C grep -aq "$(printf '\\[60:%s\\]' "$type")" "$T/mime/magic" || bad "no magic section for $type"
    # Each value is stored after its length in two bytes: 7 for "Kelvo" CR LF, 6 for "Kelvo" LF.
    magic=$(od -An -tx1 -v "$T/mime/magic" | tr -d ' \n')
    for value in 00074b656c766f0d0a 00064b656c766f0a; do
        [[ $magic == *"$value"* ]] || bad "the magic lacks the first line Kelvo (bytes $value)"
    done
else
    bad "update-mime-database refused kelvo.xml: $(cat "$T/mime.err")"
fi

# Each PNG is a PNG of the size its folder names (width and height are bytes 16 to 23).
for s in 16 22 24 32 48 64 128 256; do
    f=$S/icons/hicolor/${s}x${s}/apps/kelvo.png
    [ -f "$f" ] || continue
    size=$(od -An -tx1 -j16 -N8 "$f" | tr -d ' \n')
    [ "$size" = "$(printf '%08x%08x' "$s" "$s")" ] || bad "$f is not ${s}x${s}"
done
xmllint --noout "$S/icons/hicolor/scalable/apps/kelvo.svg" || bad "kelvo.svg is not well-formed"

# The installed editor: no kelvo.ini beside it, so it reads the one in the user's configuration folder,
# whose log path shows that it was read; the scheme on the command line opens without an error.
mkdir -p "$T/config/kelvo"
printf '[Logging]\nLogLevel=3\nLogFilePath=%s/logs/kelvo.log\n' "$T" >"$T/config/kelvo/kelvo.ini"
if ! QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$T/config HOME=$T "$D/usr/bin/kelvo" "$S/kelvo/examples/half_adder.kvo" \
        --screenshot "$T/shot.png" >"$T/gui.out" 2>&1; then
    bad "the installed kelvo failed: $(cat "$T/gui.out")"
fi
[ -s "$T/shot.png" ] || bad "the installed kelvo saved no screenshot"
log=$(ls "$T"/logs/kelvo\ *.log 2>/dev/null | head -n1)
if [ -z "$log" ]; then
    bad "the installed kelvo did not take its settings from \$XDG_CONFIG_HOME/kelvo/kelvo.ini"
elif ! grep -q 'half_adder.kvo loaded' "$log"; then
    bad "the log of the installed kelvo does not show half_adder.kvo opened"
fi
[ ! -e "$D/usr/bin/kelvo.ini" ] || bad "the editor created a settings file beside itself"
exit $fail
