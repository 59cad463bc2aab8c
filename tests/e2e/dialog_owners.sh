#!/usr/bin/env bash
# Every dialog belongs to the window that opened it: its WM_TRANSIENT_FOR names that window
# (not Qt's hidden group leader), and it carries the program's icon (_NET_WM_ICON). Checked
# from the X properties for the about box, the alarm dialog and its message box, the group
# editor and the text entry, icon picker and file dialog it opens.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start
xsession_spawn "$VELKOR"
pid=${XSESSION_PIDS%% *}
fail() { xsession_fail "$@"; }

# Our windows that the window manager manages (its client list), not its frames.
windows() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST | grep -o "0x[0-9a-f]*"); do
        if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid$"; then echo $((w)); fi
    done | sort
}
xsession_wait_for 30 xdotool search --limit 1 --pid "$pid" --onlyvisible --name "^Program Velkor$" ||
    fail "Velkor's window did not appear"
main=$(xdotool search --limit 1 --pid "$pid" --onlyvisible --name "^Program Velkor$")
sleep 1

new_window() { comm -13 <(echo "$before") <(windows); }
has_new_window() { [ -n "$(new_window)" ]; }
# Opens a dialog with `action...`, waits for exactly one new window and checks it belongs to
# `owner`. Sets `opened` to that window.
open_from() {
    local owner=$1 what=$2
    shift 2
    before=$(windows)
    "$@"
    xsession_wait_for 20 has_new_window || fail "$what did not open"
    opened=$(new_window | head -n 1)
    local transient
    transient=$(xprop -id "$opened" WM_TRANSIENT_FOR | grep -o "0x[0-9a-f]*" || true)
    [ -n "$transient" ] && [ $((transient)) -eq $((owner)) ] ||
        fail "$what ($(xdotool getwindowname "$opened")) is transient for ${transient:-nothing}, not for its owner $(printf 0x%x "$owner")"
    # Read whole first: grep -q ends at the first match, and under pipefail the writer's
    # SIGPIPE on a long icon dump would fail the pipe although the icon is there.
    local icon
    icon=$(xprop -id "$opened" _NET_WM_ICON)
    grep -q "Icon (" <<<"$icon" || fail "$what carries no icon: ${icon:0:80}"
    echo "$what: transient for its owner, with the icon"
}
close() {
    local window=$1
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xsession_key Escape
    closed() { ! xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; }
    xsession_wait_for 20 closed || fail "Escape left $window open"
}
# A point of a dialog given in its template's units (the dialog font's 6 by 13 pixel base).
click_at_units() {
    local window=$1 x=$2 y=$3
    xdotool mousemove --window "$window" $((x * 6 / 4)) $((y * 13 / 8)) click 1
}

open_from "$main" "the about box" xsession_keys "$main" shift+F10 a
close "$opened"

# The alarm dialog from the first time button, and the message box of an empty hour field.
open_from "$main" "the alarm dialog" xsession_keys "$main" Tab space
alarm=$opened
open_from "$alarm" "the alarm dialog's message box" xsession_keys "$alarm" BackSpace Tab
xsession_keys "$opened" Return
close "$alarm"

# The group editor from the first name button, and the dialogs it opens.
xsession_keys "$main" shift+Tab
open_from "$main" "the group editor" xsession_keys "$main" space
editor=$opened
open_from "$editor" "the text entry" click_at_units "$editor" 126 13
close "$opened"
open_from "$editor" "the icon picker" click_at_units "$editor" 47 148
close "$opened"
open_from "$editor" "the file dialog" click_at_units "$editor" 71 13
close "$opened"
close "$editor"
echo "ok"
