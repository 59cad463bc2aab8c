#!/usr/bin/env bash
# The X session helper itself: a window manager runs, Velkor maps its window, its dialogs
# keep their own captions, it saves when asked to quit, and everything started is gone afterwards.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start
xsession_spawn "$VELKOR"
velkor_pid=${XSESSION_PIDS%% *}
xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor" || {
    echo "Velkor's window did not appear" >&2
    exit 1
}
# The window can map a moment before the quit handler is in place.
sleep 1
# A dialog's caption is its own, with nothing of the program's name appended.
main=$(xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor")
xdotool windowactivate --sync "$main" 2>/dev/null || true
xsession_key --window "$main" shift+F10
sleep 0.5
xsession_key a
captions() {
    xdotool search --pid "$velkor_pid" --onlyvisible --name . getwindowname %@ 2>/dev/null || true
}
xsession_wait_for 20 sh -c "$(declare -f captions); velkor_pid=$velkor_pid; captions | grep -q '^Info about'" || {
    echo "the window menu opened no about box" >&2
    exit 1
}
caption=$(captions | grep '^Info about' | head -n 1)
[ "$caption" = "Info about" ] || {
    echo "the about box is captioned \"$caption\", not \"Info about\"" >&2
    exit 1
}
xsession_key Escape
kill "$velkor_pid"
wait "$velkor_pid" || {
    echo "Velkor ended with status $? on SIGTERM" >&2
    exit 1
}
[ -f "$XDG_CONFIG_HOME/Velkor.ini" ] || {
    echo "Velkor did not save on SIGTERM" >&2
    exit 1
}
echo "ok"
