#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/spdx.sh on a small tree of its own: check names the files without the line and fails; apply
# puts the line first, after a "#!" line, in the comment of each language, leaves other files alone
# and does nothing a second time; check then passes.
set -euo pipefail
SPDX=$(cd "$(dirname "$0")" && pwd)/spdx.sh
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
cd "$T"
mkdir -p src sub
printf 'int main() {}\n' >src/a.cpp
printf '#pragma once\n' >src/a.h
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint b;\n' >src/b.cpp
printf 'add_library(x a.cpp)\n' >sub/CMakeLists.txt
printf '#!/usr/bin/env bash\necho hi\n' >run.sh
printf '#!/bin/sh\necho ci\n' >ci
chmod +x run.sh ci
printf 'print(1)\n' >tool.py
printf 'a,b\n1,2\n' >data.csv
printf 'notes\n' >README.md

out=$(bash "$SPDX" check "$T" 2>&1) && bad "check passed on files without the line"
for f in src/a.cpp src/a.h sub/CMakeLists.txt run.sh ci tool.py; do
    grep -qxF "  $f" <<<"$out" || bad "check did not name $f: $out"
done
for f in src/b.cpp data.csv README.md; do
    grep -qxF "  $f" <<<"$out" && bad "check named $f"
done

bash "$SPDX" apply "$T"
bash "$SPDX" apply "$T"
expect() { # FILE, the expected content
    [ "$(cat "$1")" = "$(printf "$2")" ] || bad "$1 is now: $(cat "$1")"
}
L="SPDX-License-Identifier: GPL-3.0-or-later"
expect src/a.cpp "// $L\nint main() {}"
expect src/a.h "// $L\n#pragma once"
expect src/b.cpp "// $L\nint b;"
expect sub/CMakeLists.txt "# $L\nadd_library(x a.cpp)"
expect run.sh "#!/usr/bin/env bash\n# $L\necho hi"
expect ci "#!/bin/sh\n# $L\necho ci"
expect tool.py "# $L\nprint(1)"
expect data.csv "a,b\n1,2"
expect README.md "notes"
[ -x run.sh ] && [ -x ci ] || bad "apply lost the executable bit"
bash "$SPDX" check "$T" >/dev/null || bad "check failed after apply"
exit $fail
