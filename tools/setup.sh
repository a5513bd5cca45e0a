#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# `setup.sh fuzz` adds clang and its libFuzzer runtime, which only the fuzz targets need.
# KELVO_SETUP_DRY_RUN=1 prints what would be installed; KELVO_NO_SETUP=1 skips the step.
set -euo pipefail

PKGS=(g++ make cmake ninja-build pkg-config git
      qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev libxkbcommon-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-dejavu-core clang-format qt6-translations-l10n)
[ "${1:-}" = fuzz ] && PKGS+=(clang libclang-rt-14-dev)

[ "${KELVO_NO_SETUP:-0}" = 1 ] && exit 0

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "setup: not a Debian system; install by hand: ${PKGS[*]}" >&2
    exit 0
fi

missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
