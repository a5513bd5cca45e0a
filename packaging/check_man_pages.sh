#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages say what the programs do: each program's commands, each command's options, the
# program's own options and its exit codes are the same in its --help and in its page, and the page
# carries the version the program reports.
# Usage: check_man_pages.sh MAN_DIR KELVO_CLI [KELVO]
set -euo pipefail
MAN=$1
CLI=$2
GUI=${3:-}
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

# The item after each .TP of a page's section (from a .SH or .SS line matching $2 to the next),
# reduced to the option (--name, -h) or the exit code it defines.
items() {
    awk -v start="$2" '
        /^\.S[HS] / { on = ($0 ~ start) ; next }
        on && /^\.TP/ { want = 1; next }
        on && want { want = 0; print }' "$1" |
        sed -E 's/\\-/-/g; s/^\.[BIR]+ //' | grep -oE '^[0-9]+$|(^|[ "])--?[a-z][a-z-]*' | tr -d ' "' | sort -u
}
# Options at the start of a help line ("  --passes N  ...", "  --help, -h  ...").
help_options() { grep -oE '^ +--?[a-z][a-z-]*(, -[a-z])?' | tr ',' '\n' | sed 's/ //g' | sort -u; }
# "Exit codes: 0 success, 1 ..., 2 ...": the numbers.
help_exit_codes() { tr '\n' ' ' | grep -oE 'Exit codes:.*' | grep -oE '(: |, )[0-9]+ ' | grep -oE '[0-9]+' | sort -u; }
same() { # WHAT, expected list, actual list
    [ "$2" = "$3" ] || bad "$1: --help has [$(echo $2)], the manual page [$(echo $3)]"
}
version_of() { "$1" --version | head -n1 | awk '{print $NF}'; }
check_version() { # PAGE PROGRAM
    grep -q "^\.TH .*\"Kelvo $(version_of "$2")\"" "$1" || bad "$1 does not carry the version $(version_of "$2")"
}

P=$MAN/kelvo-cli.1
[ -f "$P" ] || { echo "FAIL: no $P" >&2; exit 1; }
Help=$("$CLI" --help)
commands=$(grep -oE '^  [a-z]+ [A-Z[]' <<<"$Help" | awk '{print $1}' | sort -u)
[ -n "$commands" ] || bad "kelvo-cli --help lists no commands"
same "kelvo-cli commands" "$commands" "$(sed -n 's/^\.SS \([a-z]*\) .*/\1/p' "$P" | sort -u)"
for c in $commands; do
    same "kelvo-cli $c options" "$("$CLI" "$c" --help | sed -n '/^Options:/,$p' | help_options)" \
        "$(items "$P" "^\\.SS $c ")"
done
same "kelvo-cli options" "$(grep -E '^  --(help|version)' <<<"$Help" | help_options)" "$(items "$P" '^\.SH OPTIONS')"
same "kelvo-cli exit codes" "$(help_exit_codes <<<"$Help")" "$(items "$P" '^\.SH EXIT STATUS')"
check_version "$P" "$CLI"

if [ -n "$GUI" ]; then
    P=$MAN/kelvo.1
    Help=$("$GUI" --help)
    same "kelvo options" "$(help_options <<<"$Help")" "$(items "$P" '^\.SH OPTIONS')"
    same "kelvo exit codes" "$(help_exit_codes <<<"$Help")" "$(items "$P" '^\.SH EXIT STATUS')"
    check_version "$P" "$GUI"
fi
exit $fail
