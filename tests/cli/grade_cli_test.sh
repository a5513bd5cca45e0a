#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli grade on a folder of works of the full-adder task: a right one, a wrong one, one whose
# fixed lamp was deleted, one that does not load, one that oscillates for ever and one of a million
# elements; each graded with its reason, and no work holds up the others.
# Usage: grade_cli_test.sh KELVO_CLI EXAMPLES WORK_DIR
set -euo pipefail
CLI=$1
EX=$2
DIR=$3/grade_works
rm -rf "$DIR"
mkdir -p "$DIR/works"
fail() { echo "FAIL: $*" >&2; exit 1; }
cp "$EX/task_full_adder.work_right.kvo" "$DIR/works/1_right.kvo"
cp "$EX/task_full_adder.work_wrong.kvo" "$DIR/works/2_wrong.kvo"
cp "$EX/task_full_adder.work_broken.kvo" "$DIR/works/4_broken.kvo"
# A name that is markup and holds the report's separator.
cp "$EX/task_full_adder.work_right.kvo" "$DIR/works/7_a,<i>.kvo"
# The lamp S gone (its record dropped, the wire into it with it).
"$CLI" synth --expr "P = AB + AC + BC" --inputs A,B,C --out "$DIR/works/3_no_lamp.kvo" >/dev/null
# The fixed elements of the task, then a NOT gate feeding itself through a node that also lights S.
fixed() { sed -n '4,8p' "$EX/task_full_adder.kvo" | tr -d '\r'; }
{
    printf 'Kelvo\n2.0\n10\n'
    fixed | sed 's/^\(Lamp "S".*\)Inputs:("", 0, -1, -1)/\1Inputs:("", 0, 8, 0)/'
    echo 'Not "osc": x=300; y=100; Inputs:("", 0, 7, 0); Outputs:("", 0, 9, 0)'
    echo 'Node "": x=400; y=150; Inputs:("", 0, 9, 0); Outputs:("", 0, 7, 0), ("", 0, 8, 0)'
    echo 'Connector "": Inputs:("", 0, 6, 0); Outputs:("", 0, 5, 0); Type:1; Value:1; ShowValue:0; Segments:'
    echo 'Connector "": Inputs:("", 0, 6, 1); Outputs:("", 0, 3, 0); Type:1; Value:1; ShowValue:0; Segments:'
    echo 'Connector "": Inputs:("", 0, 5, 0); Outputs:("", 0, 6, 0); Type:1; Value:1; ShowValue:0; Segments:'
} >"$DIR/works/5_oscillating.kvo"
{
    printf 'Kelvo\n2.0\n1000005\n'
    fixed
    awk 'BEGIN { for (i = 0; i < 1000000; i++)
                     printf "Not \"\": x=%d; y=%d; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)\n", (i % 1000) * 40, int(i / 1000) * 40 }'
} >"$DIR/works/6_huge.kvo"

set +e
"$CLI" grade "$EX/task_full_adder.vectors.csv" --dir "$DIR/works" --task "$EX/task_full_adder.kvo" --jobs 3 \
    --report "$DIR/grades.csv" --html "$DIR/grades.html" >"$DIR/out.txt" 2>"$DIR/err.txt"
rc=$?
set -e
cat "$DIR/out.txt"
[ $rc -eq 0 ] || fail "exit code $rc: $(cat "$DIR/err.txt")"
expect() { grep -qE "$2" "$1" || fail "$1 has no line matching: $2"; }
R=$DIR/grades.csv
expect "$R" '^file,loaded,fixed,rows,passed,score,first_failing_line,expected,actual,seconds,failure'
expect "$R" '1_right\.kvo,yes,ok,8,8,100,,,,[0-9.]+,'$'\r''$'
expect "$R" '2_wrong\.kvo,yes,ok,8,5,62\.5,6,P=1,P=0,[0-9.]+,'$'\r''$'
expect "$R" '3_no_lamp\.kvo,yes,"?missing or changed: Lamp ""S"".*,0,,.*fixed elements of the task'
expect "$R" '4_broken\.kvo,no,,0,0,0,.*does not load'
expect "$R" '5_oscillating\.kvo,yes,ok,8,[0-9],[0-9.]+,[0-9]+,"?S=[01] P=[01]"?,"?S=[01] P=[01] \(not settled in 100 passes\)"?,'
# A million elements take a second to load and run, or longer than the limit in a sanitizer build.
expect "$R" '6_huge\.kvo,(yes,ok,8,1,12\.5,4,S=1,S=0,|.*time limit of 10 s exceeded)'
expect "$R" '^"[^"]*/7_a,<i>\.kvo",yes,ok,8,8,100,'
[ "$(wc -l <"$R")" -eq 8 ] || fail "the report holds $(wc -l <"$R") lines"
expect "$DIR/out.txt" '^Graded 7 works: mean score [0-9.]+, 2 full marks, [23] failed$'
H=$DIR/grades.html
expect "$H" '<th onclick="sortBy\(5\)">score</th>'
expect "$H" '<li>row 6: P: expected 1, got 0</li>'
expect "$H" 'mean score'
expect "$H" '7_a,&lt;i&gt;\.kvo</a>'
if grep -q '<i>' "$H"; then fail "the page carries a file name's markup"; fi

# The huge work past a short time limit is stopped and graded failed; the others are not held up.
"$CLI" grade "$EX/task_full_adder.vectors.csv" "$DIR/works/6_huge.kvo" "$DIR/works/1_right.kvo" --time-limit 0.2 \
    --jobs 1 --report "$DIR/limited.csv" >/dev/null || fail "the limited batch did not finish with 0"
expect "$DIR/limited.csv" '6_huge\.kvo,.*time limit of 0\.2 s exceeded'
expect "$DIR/limited.csv" '1_right\.kvo,yes,,8,8,100,'
rm -rf "$DIR"
echo "grade: ok"
