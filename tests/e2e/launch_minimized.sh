#!/usr/bin/env bash
# A group with "Launch minimized" starts xclock and xterm iconic while Velkor's window keeps
# the focus; a group without it starts them shown.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start

xclock=$(command -v xclock) xterm=$(command -v xterm)
# A window of a process the started program starts in turn counts as the program's.
launcher="$XSESSION_DIR/clock-launcher"
printf '#!/bin/sh\n"%s" -title child-clock &\nwait\n' "$xclock" >"$launcher"
chmod +x "$launcher"
cat >"$XDG_CONFIG_HOME/Velkor.ini" <<INI
[Velkor]
Path1=$xclock
Arguments1=-title mini-clock
Path2=$xterm
Arguments2=-title mini-term
Path3=$launcher
ShowMini1=1
Path6=$xclock
Arguments6=-title plain-clock
Path7=$xterm
Arguments7=-title plain-term
ShowMini2=0
INI

fail() { xsession_fail "$@"; }

xsession_spawn "$VELKOR"
velkor_pid=${XSESSION_PIDS%% *}
xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor" ||
    fail "Velkor's window did not appear"
velkor_win=$(xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor")

# Clicks the start button of a row (0-based), found from the window's size and the layout of
# the main window: the start buttons fill the right fifth, rows are a fifth of the height.
press_start() {
    local row=$1 width height
    eval "$(xdotool getwindowgeometry --shell "$velkor_win")"
    width=$WIDTH height=$HEIGHT
    xdotool mousemove --window "$velkor_win" $((width * 160 / 178)) \
        $((height * (12 + row * 51 / 2) / 126)) click 1
}

window_of() {
    xdotool search --limit 1 --name "^$1\$"
}

wm_state() {
    xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'
}

active_window() {
    printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')"
}

velkor_is_active() {
    [ "$(active_window)" = "$velkor_win" ]
}

# Waits for each titled window to appear and reach the WM_STATE given; the programs are no
# children of ours, so they are ended at the end by the pid their windows give.
expect_windows() {
    local state=$1 title win
    shift
    for title in "$@"; do
        xsession_wait_for 20 window_of "$title" || fail "$title did not start"
        win=$(window_of "$title")
        xsession_adopt "$(xprop -id "$win" _NET_WM_PID | sed -n 's/.* = //p')"
        xsession_wait_for 10 sh -c "xprop -id $win WM_STATE | grep -q 'window state: $state'" ||
            fail "$title is $(wm_state "$win"), not $state"
    done
}

# Velkor is the active window before any start.
xdotool windowactivate --sync "$velkor_win" 2>/dev/null || true
xsession_wait_for 10 velkor_is_active || fail "Velkor's window never became active"

press_start 0
expect_windows Iconic mini-clock mini-term child-clock
# The window manager settles the focus once the windows are iconic.
xsession_wait_for 5 velkor_is_active ||
    fail "the active window is $(active_window), not Velkor's $velkor_win"
for title in mini-clock mini-term child-clock; do
    [ "$(wm_state "$(window_of "$title")")" = Iconic ] || fail "$title did not stay iconic"
done

press_start 1
expect_windows Normal plain-clock plain-term
# The minimised group's watch may still run: it must leave other programs' windows alone.
sleep 2
for title in plain-clock plain-term; do
    [ "$(wm_state "$(window_of "$title")")" = Normal ] || fail "$title did not stay shown"
done
echo "ok"
