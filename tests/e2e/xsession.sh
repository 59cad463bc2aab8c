# Sourced by the end-to-end checks: a private X server with the icewm window manager (it
# has a system tray), torn down by process id when the check ends.
# After `xsession_start`, DISPLAY points at it and XSESSION_DIR is a scratch folder.
# `xsession_start PREFERENCES` starts icewm with that preferences file instead of its
# defaults (with its taskbar and tray).

xsession_stop() {
    local pid
    for pid in ${XSESSION_ADOPTED:-}; do
        kill "$pid" 2>/dev/null || true
    done
    XSESSION_ADOPTED=
    for pid in ${XSESSION_PIDS:-}; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in ${XSESSION_PIDS:-}; do
        wait "$pid" 2>/dev/null || true
    done
    XSESSION_PIDS=
    if [ -n "${XSESSION_DIR:-}" ]; then rm -rf "$XSESSION_DIR"; fi
}

# Starts a process in the background and remembers it for xsession_stop.
xsession_spawn() {
    "$@" &
    XSESSION_PIDS="$! ${XSESSION_PIDS:-}"
}

# Waits until `command...` succeeds, for at most `seconds`.
xsession_wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

xsession_start() {
    XSESSION_DIR=$(mktemp -d)
    trap xsession_stop EXIT
    # -displayfd picks a free display number, so checks can run side by side.
    local numberfile="$XSESSION_DIR/display"
    : >"$numberfile"
    xsession_spawn Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberfile"
    xsession_wait_for 20 grep -q . "$numberfile" || {
        echo "Xvfb did not start" >&2
        return 1
    }
    local number
    number=$(head -n 1 "$numberfile")
    export DISPLAY=":$number"
    export XDG_CONFIG_HOME="$XSESSION_DIR/config" XDG_RUNTIME_DIR="$XSESSION_DIR/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    export QT_QPA_PLATFORM=xcb
    xsession_spawn icewm -c "${1:-/dev/null}"
    # The window manager is up once it has set its supporting-window property.
    xsession_wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Runs the calling check (`xsession_own_bus "$0" "$@"`) again inside a private session bus,
# which ends with the check and takes everything the bus started (xfconfd, for one) with it.
xsession_own_bus() {
    if [ -z "${XSESSION_OWN_BUS:-}" ]; then
        XSESSION_OWN_BUS=1 exec dbus-run-session -- bash "$@"
    fi
}

# Remembers processes the checked program started (no children of ours) for xsession_stop.
xsession_adopt() {
    XSESSION_ADOPTED="$* ${XSESSION_ADOPTED:-}"
}

xsession_fail() {
    echo "$*" >&2
    exit 1
}
