#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks tools/setup.sh's probe (`setup.sh check`: nothing is installed) on this tree and on scratch trees.
# Usage: test_setup.sh WORK_DIR
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
W=$1
rm -rf "$W" && mkdir -p "$W"
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
probe() { # CACHE_NAME [VAR=VALUE...]: runs the probe, stderr to $W/CACHE_NAME.err; answers its exit code
    local name=$1; shift
    env KELVO_SETUP_CACHE="$W/$name" "$@" bash "$HERE/setup.sh" check 2>"$W/$name.err" >/dev/null
}

S=$W/tree
mkdir -p "$S/src/a"
printf 'find_package(Qt6 6.2 REQUIRED Widgets NoSuchPart OPTIONAL_COMPONENTS NoSuchOptional)\n' >"$S/CMakeLists.txt"
printf '# find_package(CommentedOut REQUIRED)\nfind_package(\n  NoSuchKelvoPackage\n  REQUIRED)\n' \
    >"$S/src/a/CMakeLists.txt"
# The three first probes at once; each has a folder of its own.
probe full & full=$!
probe no-opengl KELVO_SETUP_OMIT=libqt6opengl6-dev & noopengl=$!
probe tree KELVO_SETUP_SOURCE="$S" & tree=$!

# This tree with the full package list passes and leaves a stamp; the next run takes the stamp.
wait $full || bad "the probe fails on this tree: $(cat "$W/full.err")"
[ -s "$W/full/stamp" ] || bad "no stamp after a passing probe"
rm -f "$W/full/build/CMakeCache.txt"
probe full || bad "the second probe failed"
[ ! -e "$W/full/build/CMakeCache.txt" ] || bad "the probe ran again although nothing had changed"

# The fault that broke fresh machines: Qt Charts needs Qt OpenGL's CMake files, which nothing else pulls in.
if wait $noopengl; then
    bad "the probe passes without libqt6opengl6-dev"
fi
grep -q "Qt6OpenGLConfig.cmake from libqt6opengl6-dev.*add libqt6opengl6-dev to PKGS" "$W/no-opengl.err" ||
    bad "the probe does not name libqt6opengl6-dev: $(cat "$W/no-opengl.err")"
[ ! -e "$W/no-opengl/stamp" ] || bad "a failing probe left a stamp"

# A scratch tree asking for packages no machine has: each is named; a commented-out call and an optional
# component are not asked for; a change to the tree's CMake files runs the probe again.
if wait $tree; then bad "the probe passes a tree that asks for missing packages"; fi
grep -q "CMake package Qt6NoSuchPart not found" "$W/tree.err" || bad "Qt6NoSuchPart is not named"
grep -q "CMake package NoSuchKelvoPackage not found: add the Debian package that holds NoSuchKelvoPackageConfig.cmake" \
    "$W/tree.err" || bad "NoSuchKelvoPackage is not named: $(cat "$W/tree.err")"
grep -q "Qt6Widgets\|CommentedOut\|NoSuchOptional" "$W/tree.err" &&
    bad "the probe names a package it found, a comment or an optional component"
printf 'find_package(Qt6 REQUIRED COMPONENTS Widgets)\n' >"$S/CMakeLists.txt"
printf 'find_package(GTest REQUIRED)\n' >"$S/src/a/CMakeLists.txt"
probe tree KELVO_SETUP_SOURCE="$S" || bad "the probe fails on the mended tree: $(cat "$W/tree.err")"
printf 'find_package(GTest REQUIRED)\nfind_package(NoSuchKelvoPackage)\n' >"$S/src/a/CMakeLists.txt"
if probe tree KELVO_SETUP_SOURCE="$S"; then bad "the stamp hid a change of the tree's CMake files"; fi
exit $fail
