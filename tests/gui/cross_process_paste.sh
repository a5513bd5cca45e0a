#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy in one running editor, paste in another: the fragment goes through the X clipboard from one
# process to the other. Two editors on a virtual X display; keys go in as real X events.
# Usage: cross_process_paste.sh KELVO SOURCE.kvo WORK_FOLDER. Exit 77 (skipped) without an X server.
set -u
KELVO=$1 SOURCE=$2 WORK=$3
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "skipped: Xvfb or xdotool is not installed"
    exit 77
fi
rm -rf "$WORK"
mkdir -p "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_STATE_HOME=$WORK/home/state
export XDG_RUNTIME_DIR=$WORK/run
unset QT_QPA_PLATFORM
A= B= XP=
trap 'kill $A $B $XP 2>/dev/null; wait 2>/dev/null' EXIT

# Any free display: the server names it on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XP=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
if [ ! -s "$WORK/display" ]; then
    echo "skipped: no X server could be started"
    exit 77
fi
export DISPLAY=:$(head -1 "$WORK/display")

cp "$SOURCE" "$WORK/a.kvo"
printf 'Kelvo\r\n2.0\r\n0\r\n' >"$WORK/b.kvo"

# Starts an editor on FILE, places its window at X and gives it the keyboard; prints the window.
start() {
    local File=$1 X=$2 W
    W=$(timeout 30 xdotool search --sync --onlyvisible --name "$(basename "$File")" | head -1)
    [ -n "$W" ] || return 1
    xdotool windowmove "$W" "$X" 0
    sleep 0.3
    xdotool mousemove --window "$W" 300 300 windowfocus --sync "$W"
    sleep 0.5
    echo "$W"
}

"$KELVO" "$WORK/a.kvo" >"$WORK/a.log" 2>&1 &
A=$!
WA=$(start "$WORK/a.kvo" 0) || { echo "FAIL: the first editor shows no window"; exit 1; }
xdotool key ctrl+a
sleep 0.3
xdotool key ctrl+c
sleep 0.5

"$KELVO" "$WORK/b.kvo" >"$WORK/b.log" 2>&1 &
B=$!
WB=$(start "$WORK/b.kvo" 640) || { echo "FAIL: the second editor shows no window"; exit 1; }
xdotool key ctrl+v
sleep 0.5
xdotool key ctrl+s
# Saving over the existing file asks first; the answer is Yes (the button before the default No).
if timeout 10 xdotool search --sync --onlyvisible --name "Предупреждение" >/dev/null; then
    sleep 0.3
    xdotool key shift+Tab
    sleep 0.2
    xdotool key space
fi
Records() { tail -n +4 "$1" | cut -d' ' -f1; }
for _ in $(seq 40); do
    [ "$(sed -n 3p "$WORK/b.kvo" | tr -d '\r')" != 0 ] && break
    sleep 0.25
done
Want=$(sed -n 3p "$WORK/a.kvo" | tr -d '\r')
Got=$(sed -n 3p "$WORK/b.kvo" | tr -d '\r')
if [ "$Got" != "$Want" ] || [ "$(Records "$WORK/a.kvo")" != "$(Records "$WORK/b.kvo")" ]; then
    echo "FAIL: the second editor saved $Got elements, the first one copied $Want (windows $WA, $WB)"
    exit 1
fi
echo "pasted $Got elements from one editor into the other"
