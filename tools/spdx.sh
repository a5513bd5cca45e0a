#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of every source file: `apply` adds it where it is missing (the first
# line, or the second after a "#!" line), `check` lists the files without it and fails.
# Source files: C++ (// form), CMake, shell, Python, Makefiles and any other script with a "#!" line
# (# form); tracked and new files of the git tree, ignored ones (build folders) left out.
# Usage: spdx.sh apply|check [ROOT]
set -euo pipefail
MODE=${1:-}
ROOT=${2:-$(cd "$(dirname "$0")/.." && pwd)}
TAG="SPDX-License-Identifier: GPL-3.0-or-later"
case "$MODE" in apply | check) ;; *) echo "usage: spdx.sh apply|check [ROOT]" >&2; exit 1 ;; esac
cd "$ROOT"

files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -name .git -o -type d -name 'build*' \) -prune -o -type f -print0 | sed -z 's|^\./||'
    fi
}

# The comment that starts the line in this file, or nothing for a file that is not source.
comment_of() {
    case "$1" in
    *.cpp | *.cc | *.c | *.h | *.hpp) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | Makefile | */Makefile) echo "#" ;;
    *) [ "$(head -c2 "$1")" = "#!" ] && echo "#" ;;
    esac
    return 0
}

missing=()
while IFS= read -r -d '' f; do
    [ -f "$f" ] && [ ! -L "$f" ] || continue
    c=$(comment_of "$f")
    [ -n "$c" ] || continue
    line="$c $TAG"
    first=$(head -n1 "$f")
    if [[ $first == "#!"* ]]; then
        [ "$(sed -n 2p "$f")" = "$line" ] && continue
    else
        [ "$first" = "$line" ] && continue
    fi
    if [ "$MODE" = check ]; then
        missing+=("$f")
    elif [ ! -s "$f" ]; then
        printf '%s\n' "$line" >"$f"
    elif [[ $first == "#!"* ]]; then
        sed -i "1a $line" "$f"
    else
        sed -i "1i $line" "$f"
    fi
done < <(files)

if [ ${#missing[@]} -gt 0 ]; then
    echo "spdx: ${#missing[@]} source files lack the line '$TAG' at the top (tools/spdx.sh apply adds it):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
[ "$MODE" = check ] && echo "spdx: every source file carries $TAG"
exit 0
