#!/usr/bin/env bash
# The X session helper itself: a window manager runs, Velkor maps its window and saves
# when asked to quit, and everything started is gone afterwards.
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
