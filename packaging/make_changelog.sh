#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package's changelog from CHANGELOG.md: each "## VERSION (DATE)" heading becomes an
# entry, each "- " item a "  * " line, continuation lines indented to match. Fails when the newest
# heading does not name the version and date the build sets.
# Usage: make_changelog.sh CHANGELOG.md OUT MAINTAINER VERSION DATE
set -euo pipefail
IN=$1 OUT=$2 MAINTAINER=$3 VERSION=$4 DATE=$5
newest=$(grep -m1 -E '^## ' "$IN" || true)
if [ "$newest" != "## $VERSION ($DATE)" ]; then
    echo "make_changelog: the newest heading of $IN is '$newest', the build's version is '## $VERSION ($DATE)'" >&2
    exit 1
fi
entries=0
{
    while IFS= read -r line; do
        if [[ $line =~ ^##\ ([^ ]+)\ \(([0-9-]+)\)$ ]]; then
            [ $entries = 0 ] || printf '\n -- %s  %s\n\n' "$MAINTAINER" "$stamp"
            stamp=$(LC_ALL=C date -u -R -d "${BASH_REMATCH[2]} 12:00")
            printf 'kelvo (%s) unstable; urgency=medium\n\n' "${BASH_REMATCH[1]}"
            entries=$((entries + 1))
        elif [ $entries -gt 0 ] && [[ $line == "- "* ]]; then
            printf '  * %s\n' "${line#- }"
        elif [ $entries -gt 0 ] && [[ $line == "  "* ]]; then
            printf '    %s\n' "${line#  }"
        fi
    done <"$IN"
    printf '\n -- %s  %s\n' "$MAINTAINER" "$stamp"
} >"$OUT"
