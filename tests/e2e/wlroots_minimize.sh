#!/usr/bin/env bash
# "Launch minimized" on a wlroots compositor that minimises: labwc, run headless by this check
# on a private runtime folder and session bus as an unprivileged user. Velkor (the platform
# test, on Qt's Wayland platform) starts the test window from a marked and an unmarked group:
# the marked group's window ends minimised, the unmarked one's stays shown, and the focus
# stays with Velkor's window, as labwc's window list tells; the watch alone leaves a window of
# the same program that was there before the start, and another program's, shown.
set -euo pipefail
source "$VELKOR_E2E_LIB"
if [ -z "${XSESSION_HOME:-}" ]; then
    for tool in labwc dbus-run-session; do
        command -v "$tool" >/dev/null || xsession_fail "FAIL: $tool is not installed (scripts/install-deps)"
    done
fi
xsession_unprivileged VELKOR_WLR_TEST VELKOR_TEST_WINDOW VELKOR_E2E_LIB -- "$0" "$@"

dir=$XSESSION_HOME
export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
trap xsession_stop EXIT
xsession_trace "$dir/trace.log"

xsession_start_wlroots "$dir/labwc.log" labwc || xsession_fail "FAIL: labwc did not start"
echo "labwc $(dpkg-query -W -f='${Version}' labwc) up on $WAYLAND_DISPLAY"
QT_QPA_PLATFORM=wayland "$VELKOR_WLR_TEST" >"$dir/test.log" 2>&1 || {
    cat "$dir/test.log"
    echo "--- labwc's log, last lines:"
    tail -n 15 "$dir/labwc.log"
    xsession_fail "FAIL: Launch minimized under labwc"
}
grep -E "^(PASS|Totals)" "$dir/test.log"
echo "ok"
