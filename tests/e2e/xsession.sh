# Sourced by the end-to-end checks: a private X server with the icewm window manager (it
# has a system tray), torn down by process id when the check ends.
# After `xsession_start`, DISPLAY points at it and XSESSION_DIR is a scratch folder.
# `xsession_start PREFERENCES` starts icewm with that preferences file instead of its
# defaults (with its taskbar and tray).

xsession_stop() {
    local status=$?
    xsession_end_processes
    if [ -n "${XSESSION_DIR:-}" ]; then xsession_discard "$XSESSION_DIR" "$status"; fi
}

# Removes a check's folder; a failed check's is kept first under $VELKOR_E2E_KEEP (the build
# folder's e2e-failed/), with its logs and trace, and its path printed, so that a failure seen
# once can be followed up.
#   xsession_discard DIR STATUS
xsession_discard() {
    local dir=$1 status=$2 kept
    [ -d "$dir" ] || return 0
    if [ "$status" -ne 0 ] && [ -n "${VELKOR_E2E_KEEP:-}" ]; then
        kept="$VELKOR_E2E_KEEP/$(basename "$0" .sh)-$(date +%Y%m%d-%H%M%S)-$$"
        mkdir -p "$kept"
        # Sockets and the like are not worth keeping, and some cannot be copied.
        cp -r "$dir/." "$kept/" 2>/dev/null || true
        # Given to whoever owns the build folder, not left to root.
        [ "$(id -u)" -ne 0 ] || chown -R --reference="$VELKOR_E2E_KEEP/.." "$VELKOR_E2E_KEEP"
        echo "kept what the failed check saw in $kept" >&2
    fi
    rm -rf --one-file-system "$dir"
}

# Traces the calling script into FILE, each line with its time and place: the order of
# events is what a timing failure needs.
xsession_trace() {
    exec {XSESSION_TRACE_FD}>>"$1"
    BASH_XTRACEFD=$XSESSION_TRACE_FD
    PS4='+ ${EPOCHREALTIME} ${BASH_SOURCE[0]##*/}:${LINENO}: '
    set -x
}

xsession_end_processes() {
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

# Waits up to `seconds` for `n` lines of FILE that match PATTERN, and a moment more for one
# too many; prints how many there are and succeeds when that is `n`.
#   xsession_settled_count FILE PATTERN N SECONDS
xsession_settled_count() {
    local file=$1 pattern=$2 n=$3 seconds=$4 count
    # shellcheck disable=SC2016
    xsession_wait_for "$seconds" sh -c '[ "$(grep -c -- "$1" "$2")" -ge "$3" ]' sh \
        "$pattern" "$file" "$n" || true
    sleep 0.5  # a second line of the same event would come within this
    count=$(grep -c -- "$pattern" "$file" || true)
    echo "$count"
    [ "$count" -eq "$n" ]
}

xsession_start() {
    XSESSION_DIR=$(mktemp -d)
    trap xsession_stop EXIT
    export XDG_CONFIG_HOME="$XSESSION_DIR/config" XDG_RUNTIME_DIR="$XSESSION_DIR/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    export QT_QPA_PLATFORM=xcb
    # Should a server or window manager still fail to come up on a loaded machine, a fresh
    # pair is tried before the check is failed for it.
    local attempt
    for attempt in 1 2 3; do
        if xsession_bring_up "${1:-/dev/null}"; then
            return 0
        fi
        echo "xsession: attempt $attempt to start Xvfb and ${XSESSION_WM[0]:-icewm} failed" >&2
        xsession_end_processes
    done
    return 1
}

# X11 desktops (tests/e2e/desktop.sh): xsession_start with the window manager COMMAND... in
# place of icewm, on the private session bus of xsession_own_bus. A desktop's window manager
# starts bus services of its own at once (xfconfd, dconf), and desktop components write their
# state beside their settings: the home and every XDG folder are private to the check, and the
# bus hands them, the display and the names in XSESSION_BUS_ENV to what it starts.
xsession_start_wm() {
    XSESSION_WM=("$@")
    xsession_start
}

xsession_desktop_environment() {
    export HOME="$XSESSION_DIR/home" XDG_DATA_HOME="$XSESSION_DIR/home/.local/share" \
        XDG_CACHE_HOME="$XSESSION_DIR/home/.cache" XDG_STATE_HOME="$XSESSION_DIR/home/.local/state"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    # shellcheck disable=SC2086
    dbus-update-activation-environment DISPLAY HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR \
        XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME ${XSESSION_BUS_ENV:-}
}

xsession_bring_up() {
    # -displayfd picks a free display number, so checks can run side by side. -noreset:
    # a server resets when its last client leaves, and a client that connects during the
    # reset (the window manager, right after the probe below) is turned away.
    local numberfile="$XSESSION_DIR/display"
    : >"$numberfile"
    xsession_spawn Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numberfile"
    local server=$!
    xsession_wait_for 20 grep -q . "$numberfile" || return 1
    export DISPLAY=":$(head -n 1 "$numberfile")"
    # Our own server must answer before a window manager is pointed at it.
    xsession_wait_for 10 xsession_answers "$server" || return 1
    if [ -n "${XSESSION_WM[*]:-}" ]; then
        xsession_desktop_environment
        xsession_spawn "${XSESSION_WM[@]}"
    else
        xsession_spawn icewm -c "$1"
    fi
    local manager=$!
    # The window manager is up once it has set its supporting-window property; one that
    # died will never set it.
    local end=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        kill -0 "$manager" 2>/dev/null || return 1
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# True while the server with this pid runs and answers on DISPLAY.
xsession_answers() {
    kill -0 "$1" 2>/dev/null && xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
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

# Types KEYS into WINDOW, one at a time, each given time to take effect.
#   xsession_keys WINDOW KEY...
xsession_keys() {
    local window=$1
    shift
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    local key
    for key in "$@"; do
        xsession_key "$key"
        sleep 0.3
    done
}

# Presses keys as `xdotool key` does (shift+F10, Down, a), but each key by its keycode. Given
# a key's name, xdotool also holds the modifiers of the keymap's first rule that leads to the
# key's base level; newer keymaps (xkb-data 2.48) open the function keys' rules with one for
# Alt, so Shift+F10 came as Alt+Shift+F10, which icewm takes for itself.
#   xsession_key [--window WINDOW] KEY...
xsession_key() {
    local options=() key
    if [ "${1:-}" = --window ]; then
        options=(--window "$2")
        shift 2
    fi
    [ -s "$XSESSION_DIR/keymap" ] || xkbcomp -xkb "$DISPLAY" "$XSESSION_DIR/keymap" 2>/dev/null
    for key in "$@"; do
        local name=${key##*+} code
        code=$(xsession_keycode "$name")
        # xdotool reads a number as a keycode, but one digit as that digit's key; keycodes 8
        # and 9 (Escape) have one level, so their names do as well.
        [ "${#code}" -ge 2 ] || code=$name
        xdotool key "${options[@]}" "${key%"$name"}$code"
    done
}

# The keycode of the key whose base level is KEYSYM, in the keymap xsession_key saved.
xsession_keycode() {
    awk -v sym="$1" '
        /^[ \t]*<[^>]+>[ \t]*=[ \t]*[0-9]+;/ {
            gsub(/[ \t;]/, "")
            split($0, pair, "=")
            code[pair[1]] = pair[2]
            next
        }
        /^[ \t]*key[ \t]+</ { name = $2; text = "" }
        name != "" {
            text = text " " $0
            if (index(text, "};")) {
                # The first symbol of the first list: "{ [ a, A ] }" or "symbols[Group1]= [ F10, ..."
                if (match(text, /[{=][ \t]*\[[ \t]*[^], \t]+/)) {
                    first = substr(text, RSTART, RLENGTH)
                    sub(/.*\[[ \t]*/, "", first)
                    if (first == sym) { print code[name]; exit }
                }
                name = ""
            }
        }' "$XSESSION_DIR/keymap"
}

# Copies FILEs (or folders) into DIR/stage and lists the copies in the array `staged`, in the
# same order: the build may lie in a folder closed to others (a clone under `mktemp -d`), so a
# check that runs as another user runs copies kept in its own folder, removed with it.
#   xsession_stage DIR FILE...
xsession_stage() {
    local dir=$1 file
    shift
    mkdir "$dir/stage"
    staged=()
    for file in "$@"; do
        cp -r "$file" "$dir/stage/" || { echo "FAIL: cannot stage $file" >&2; return 1; }
        staged+=("$dir/stage/$(basename "$file")")
    done
}
