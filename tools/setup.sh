#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, only those that are missing, then proves
# that they are enough (tools/probe): every find_package of the build must succeed, and every file
# the build takes from the system must come from these packages (or the packages they depend on),
# not from something this machine happens to have.
# `setup.sh fuzz` adds clang and its libFuzzer runtime, which only the fuzz targets need;
# `setup.sh check` installs nothing and only runs the probe.
# KELVO_SETUP_DRY_RUN=1 prints what would be installed; KELVO_NO_SETUP=1 skips the step;
# KELVO_SETUP_CACHE=DIR is where the probe builds and keeps its stamp (default: build/setup-probe).
# A new dependency: its Debian package in PKGS, its find_package in the build (the probe reads it from there),
# and, for a clearer message on machines that lack it, a line in CMAKE_HINTS.
set -euo pipefail

PKGS=(g++ make cmake ninja-build pkg-config git
      qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libqt6opengl6-dev qt6-qpa-plugins libgl-dev libxkbcommon-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-dejavu-core clang-format clang-tidy qt6-translations-l10n
      desktop-file-utils libxml2-utils dpkg-dev file xvfb xdotool lintian appstream)
[ "${1:-}" = fuzz ] && PKGS+=(clang libclang-rt-14-dev)
# For the probe's own tests (tools/test_setup.sh): KELVO_SETUP_OMIT takes packages off the list,
# KELVO_SETUP_SOURCE names another project folder to probe.
for p in ${KELVO_SETUP_OMIT:-}; do
    for i in "${!PKGS[@]}"; do [ "${PKGS[$i]}" = "$p" ] && unset 'PKGS[i]'; done
done
PKGS=("${PKGS[@]}")

# The Debian package to name when a CMake package is not found (the probe finds the rest by itself).
CMAKE_HINTS=(Qt6=qt6-base-dev Qt6Widgets=qt6-base-dev Qt6Test=qt6-base-dev Qt6Charts=qt6-charts-dev
             Qt6OpenGL=libqt6opengl6-dev Qt6Svg=qt6-svg-dev
             Qt6LinguistTools=qt6-tools-dev GTest=libgtest-dev benchmark=libbenchmark-dev)

[ "${KELVO_NO_SETUP:-0}" = 1 ] && exit 0
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SOURCE=${KELVO_SETUP_SOURCE:-$ROOT}

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "setup: not a Debian system; install by hand: ${PKGS[*]}" >&2
    exit 0
fi

missing=()
[ "${1:-}" = check ] || for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    [ "${KELVO_SETUP_DRY_RUN:-0}" = 1 ] && exit 0
    SUDO=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "setup: not root and sudo is missing; as root run: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        SUDO=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${SUDO[@]}" apt-get update -qq
    "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "${KELVO_SETUP_DRY_RUN:-0}" = 1 ] && exit 0

# The probe runs again only when the package list, the build's CMake files or the installed packages
# have changed since it last passed.
CACHE=${KELVO_SETUP_CACHE:-$ROOT/build/setup-probe}
mkdir -p "$CACHE"
key=$( { printf '%s\n' "${PKGS[@]}"; cat "$0" "$ROOT/tools/probe/CMakeLists.txt";
         find "$SOURCE/CMakeLists.txt" "$SOURCE/src" "$SOURCE/tests" "$SOURCE/bench" "$SOURCE/fuzz" \
              \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 2>/dev/null | sort -z | xargs -0 cat || true;
         stat -c %Y /var/lib/dpkg/status; } | sha256sum | cut -d' ' -f1)
[ -f "$CACHE/stamp" ] && [ "$(cat "$CACHE/stamp")" = "$key" ] && exit 0
rm -f "$CACHE/stamp"

fail=0
# A fresh probe each time: a cache would remember where a package was found before it went away.
rm -rf "$CACHE/build"
if ! cmake -S "$ROOT/tools/probe" -B "$CACHE/build" -G Ninja -DKELVO_SOURCE="$SOURCE" >"$CACHE/probe.log" 2>&1; then
    echo "setup: the CMake probe failed to configure; its output:" >&2
    cat "$CACHE/probe.log" >&2
    exit 1
fi

sed -n 's/^-- not probed/setup: warning: not probed/p' "$CACHE/probe.log" >&2
# 1. Every CMake package the build asks for is found.
while read -r state name; do
    [ "$state" = missing ] || continue
    hint=""
    for h in "${CMAKE_HINTS[@]}"; do [ "${h%%=*}" = "$name" ] && hint=${h#*=}; done
    if [ -n "$hint" ]; then
        echo "setup: CMake package $name not found: add $hint to PKGS in tools/setup.sh" >&2
    else
        echo "setup: CMake package $name not found: add the Debian package that holds ${name}Config.cmake" \
             "to PKGS in tools/setup.sh (and to CMAKE_HINTS)" >&2
    fi
    fail=1
done <"$CACHE/build/probe-report.txt"

# 2. Everything the probe found on the system belongs to a package that a fresh machine gets from PKGS:
#    the packages themselves, what they depend on (recommendations are not installed), and the base system.
files=()
while IFS='=' read -r var value; do
    name=${var%_DIR:PATH}
    lower=$(echo "$name" | tr '[:upper:]' '[:lower:]')
    for f in "$value/${name}Config.cmake" "$value/${lower}-config.cmake"; do
        [ -f "$f" ] && files+=("$f")
    done
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$CACHE/build/CMakeCache.txt")
while read -r f; do [ -n "$f" ] && files+=("$f"); done <"$CACHE/build/probe-files.txt"

owner_of() { # the package that owns a path, trying the path as named, resolved, and without /usr
    local p o
    for p in "$1" "$(readlink -f "$1")"; do
        for o in "$p" "${p#/usr}"; do
            o=$(dpkg-query -S "$o" 2>/dev/null | head -n1) && [ -n "$o" ] && { echo "${o%%:*}" | cut -d, -f1; return; }
        done
    done
    return 0
}

closure=$(dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' -v start="${PKGS[*]}" '
    function bare(d) { sub(/^[ ]+/, "", d); sub(/[ (:].*$/, "", d); return d }
    $2 ~ /^ii/ {
        inst[$1] = 1; deps[$1] = $6
        if ($3 == "yes" || $4 == "required") queue[++n] = $1
        m = split($5, pv, ","); for (i = 1; i <= m; i++) { v = bare(pv[i]); if (v != "") prov[v] = prov[v] " " $1 }
    }
    END {
        m = split(start, s, " "); for (i = 1; i <= m; i++) queue[++n] = s[i]
        for (q = 1; q <= n; q++) {
            p = queue[q]; if (p in seen) continue; seen[p] = 1; print p
            g = split(deps[p], groups, ",")
            for (i = 1; i <= g; i++) {
                # Of alternatives, the first one installed here stands for the group.
                a = split(groups[i], alt, "|"); picked = ""
                for (j = 1; j <= a && picked == ""; j++) {
                    d = bare(alt[j]); if (d == "") continue
                    if (d in inst) picked = d
                    else if (d in prov) { split(prov[d], pp, " "); picked = pp[1] }
                }
                if (picked != "") queue[++n] = picked
            }
        }
    }')

for f in "${files[@]}"; do
    pkg=$(owner_of "$f")
    if [ -z "$pkg" ]; then
        echo "setup: the build uses $f, which no Debian package installed: build on what PKGS installs" >&2
        fail=1
    elif ! grep -qxF "$pkg" <<<"$closure"; then
        echo "setup: the build uses $f from $pkg, which a fresh machine would not have: add $pkg to PKGS" \
             "in tools/setup.sh" >&2
        fail=1
    fi
done

if [ $fail != 0 ]; then
    echo "setup: the probe's CMake output is in $CACHE/probe.log; KELVO_NO_SETUP=1 skips the set-up" >&2
    exit 1
fi
echo "$key" >"$CACHE/stamp"
