#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI: builds the Debian package and checks it: lintian finds no error and no warning in it, its AppStream
# metainfo validates, the programs, the desktop files and the examples are in it, its dependencies were
# read from the binaries, its fields name the project's own homepage and maintainer, and the packed
# kelvo-cli runs a packed example.
# Usage: check_package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
rm -f "$BUILD"/kelvo_*.deb
make package BUILD="$BUILD" >/dev/null
debs=("$BUILD"/kelvo_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "check_package: no single kelvo_*.deb in $BUILD" >&2; exit 1; }
DEB=${debs[0]}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
bad() { echo "check_package: $*" >&2; fail=1; }

[ "$(dpkg-deb -f "$DEB" Package)" = kelvo ] || bad "the package is not called kelvo"
deps=$(dpkg-deb -f "$DEB" Depends)
names=$(tr ',' '\n' <<<"$deps" | sed 's/^ *//; s/ .*//')
# The shared libraries' packages come from dpkg-shlibdeps; the window system plug-ins are named by hand.
for d in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6charts6 qt6-qpa-plugins; do
    grep -qxF "$d" <<<"$names" || bad "Depends does not name $d: $deps"
done

dpkg-deb -c "$DEB" >"$T/contents"
for f in usr/bin/kelvo usr/bin/kelvo-cli usr/share/applications/kelvo.desktop usr/share/mime/packages/kelvo.xml \
         usr/share/icons/hicolor/scalable/apps/kelvo.svg usr/share/icons/hicolor/48x48/apps/kelvo.png \
         usr/share/man/man1/kelvo-cli.1.gz usr/share/man/man1/kelvo.1.gz usr/share/kelvo/examples/half_adder.kvo \
         usr/share/kelvo/examples/half_adder.vectors.csv usr/share/doc/kelvo/copyright \
         usr/share/doc/kelvo/changelog.gz usr/share/metainfo/org.kelvo.kelvo.metainfo.xml; do
    grep -q " \./$f\$" "$T/contents" || bad "the package lacks /$f"
done
grep -q ' \./usr/local/\| \./home/' "$T/contents" && bad "the package holds files outside /usr"
homepage=$(dpkg-deb -f "$DEB" Homepage)
[[ $homepage == https://kelvo.org/* ]] || bad "Homepage is '$homepage'"
maintainer=$(dpkg-deb -f "$DEB" Maintainer)
[[ $maintainer == *"@kelvo.org>" ]] || bad "Maintainer is '$maintainer'"

# lintian: no error and no warning (informational notes are shown, not failed on).
if ! lintian --fail-on error,warning --no-tag-display-limit "$DEB" >"$T/lintian.out" 2>&1; then
    bad "lintian: $(cat "$T/lintian.out")"
fi

dpkg-deb -x "$DEB" "$T/root"
"$T/root/usr/bin/kelvo-cli" run "$T/root/usr/share/kelvo/examples/counter.kvo" --passes 5 >/dev/null ||
    bad "the packed kelvo-cli does not run the packed counter.kvo"
desktop-file-validate "$T/root/usr/share/applications/kelvo.desktop" || bad "the packed desktop entry is invalid"
# The metainfo on its own, then with the desktop entry and icons it names, as a software centre reads them.
appstreamcli validate --no-net "$T/root/usr/share/metainfo/org.kelvo.kelvo.metainfo.xml" >"$T/as.out" 2>&1 ||
    bad "appstreamcli validate: $(cat "$T/as.out")"
appstreamcli validate-tree --no-net "$T/root" >"$T/astree.out" 2>&1 ||
    bad "appstreamcli validate-tree: $(cat "$T/astree.out")"
[ $fail = 0 ] && echo "check_package: $DEB ok ($(du -k "$DEB" | cut -f1) KiB)"
exit $fail
