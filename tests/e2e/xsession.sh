# Sourced by the end-to-end checks: a private X server with the icewm window manager (it
# has a system tray), torn down by process id when the check ends.
# After `xsession_start`, DISPLAY points at it and XSESSION_DIR is a scratch folder.
# `xsession_start PREFERENCES` starts icewm with that preferences file instead of its
# defaults (with its taskbar and tray).

xsession_stop() {
    local status=$?
    xsession_end_processes
    # Run as another user (xsession_unprivileged), the check's folder lies in that run's, which
    # keeps or removes it with the rest.
    if [ -n "${XSESSION_DIR:-}" ] && [ -z "${XSESSION_HOME:-}" ]; then
        xsession_discard "$XSESSION_DIR" "$status"
    fi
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
        # A process a check held up (SIGSTOP) takes the end only once it runs again.
        if kill "$pid" 2>/dev/null; then kill -CONT "$pid" 2>/dev/null || true; fi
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
    XSESSION_DIR=$(mktemp -d ${XSESSION_HOME:+-p "$XSESSION_HOME"})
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
    xsession_start_xvfb 1024x768 || return 1
    if [ -n "${XSESSION_WM[*]:-}" ]; then
        xsession_desktop_environment
        xsession_spawn "${XSESSION_WM[@]}"
    else
        xsession_spawn icewm -c "$1"
    fi
    local manager=$!
    # shellcheck disable=SC2034  # read by a check that holds the window manager up
    XSESSION_WM_PID=$manager
    # The window manager is up once it has set its supporting-window property; one that
    # died will never set it.
    local end=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        kill -0 "$manager" 2>/dev/null || return 1
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# Starts Xvfb with a screen of the size given (WIDTHxHEIGHT) and points DISPLAY at it, once
# it answers; no window manager yet.
xsession_start_xvfb() {
    # -displayfd picks a free display number, so checks can run side by side. -noreset:
    # a server resets when its last client leaves, and a client that connects during the
    # reset (the window manager, right after the probe below) is turned away.
    local numberfile="$XSESSION_DIR/display"
    : >"$numberfile"
    xsession_spawn Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$numberfile"
    local server=$!
    xsession_wait_for 20 grep -q . "$numberfile" || return 1
    export DISPLAY=":$(head -n 1 "$numberfile")"
    # Our own server must answer before a window manager is pointed at it.
    xsession_wait_for 10 xsession_answers "$server"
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

# Runs the calling check again as an unprivileged user, as a desktop session runs (`nobody`
# under root; some desktops refuse root), in a private 0700 folder on a session bus of its
# own. The build may lie in a folder closed to that user, so the files the variables named
# hold (the program, this library, the check itself...) are staged there, and inside each
# variable names its copy; XSESSION_HOME is the folder, kept when the check fails.
#   xsession_unprivileged VARIABLE... -- "$0" "$@"
xsession_unprivileged() {
    [ -z "${XSESSION_HOME:-}" ] || return 0
    local names=() name dir status=0 began=$SECONDS
    while [ "$1" != -- ]; do
        names+=("$1")
        shift
    done
    shift
    local script=$1
    shift
    dir=$(mktemp -d)
    trap 'xsession_discard "$dir" $?' EXIT
    local files=("$script")
    for name in "${names[@]}"; do files+=("${!name}"); done
    xsession_stage "$dir" "${files[@]}" || exit 1
    local assignments=() i=1
    for name in "${names[@]}"; do
        assignments+=("$name=${staged[$i]}")
        i=$((i + 1))
    done
    local as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown -R nobody:nogroup "$dir"
    fi
    chmod 700 "$dir"
    "${as_user[@]}" env -i PATH="$PATH" HOME="$dir" XSESSION_HOME="$dir" "${assignments[@]}" \
        dbus-run-session -- bash "${staged[0]}" "$@" || status=$?
    echo "run time: $((SECONDS - began)) s"
    exit "$status"
}

# Starts a wlroots compositor (sway, labwc) headless, with software drawing and no input
# devices, logging into FILE, and points WAYLAND_DISPLAY at it once its socket is there;
# WLROOTS is its pid. False, with its log's last lines, when it ends or makes no socket.
#   xsession_start_wlroots FILE COMMAND [ARG...]
xsession_start_wlroots() {
    local log=$1
    shift
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 xsession_spawn "$@" >"$log" 2>&1
    WLROOTS=${XSESSION_PIDS%% *}
    local socket
    wlroots_socket() {
        socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -print -quit)
        [ -n "$socket" ] || ! kill -0 "$WLROOTS"
    }
    if ! xsession_wait_for 20 wlroots_socket || [ -z "$socket" ]; then
        echo "$1 did not start headless here: $(tail -n 3 "$log")" >&2
        return 1
    fi
    export WAYLAND_DISPLAY=${socket##*/}
}

# --- KDE Plasma: KWin, kded and plasmashell with its system tray, started as a Plasma session
# starts them. PLASMA_VERSION is Plasma's major version (5 on Debian 12, 6 on Debian 13). ---

# The session's environment as startplasma sets it, also for what the bus starts: kded loads
# the StatusNotifierWatcher only in a full KDE session, and KWin 6 finds the desktop entries
# that grant its protocols through Plasma's menu. Xvfb and the headless KWin have no graphics
# card, so Qt Quick draws in software.
#   xsession_plasma_environment x11|wayland
xsession_plasma_environment() {
    PLASMA_VERSION=$(dpkg-query -W -f='${Version}' plasma-workspace | sed 's/^[0-9]*://; s/\..*//')
    export KDE_FULL_SESSION=true KDE_SESSION_VERSION=$PLASMA_VERSION XDG_CURRENT_DESKTOP=KDE
    export XDG_SESSION_TYPE=$1 DESKTOP_SESSION=plasma XDG_MENU_PREFIX=plasma-
    export LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND=software
    [ "$1" = x11 ] || export QT_QPA_PLATFORM=wayland
    dbus-update-activation-environment XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME \
        XDG_CACHE_HOME KDE_FULL_SESSION KDE_SESSION_VERSION XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
        DESKTOP_SESSION XDG_MENU_PREFIX LIBGL_ALWAYS_SOFTWARE QT_QUICK_BACKEND \
        ${DISPLAY:+DISPLAY} ${QT_QPA_PLATFORM:+QT_QPA_PLATFORM}
}

# Starts kded (with the StatusNotifierWatcher) and plasmashell, its panel and system tray
# readable over AT-SPI, logging into FILE; PLASMA_SHELL is its pid once its tray is up.
#   xsession_start_plasmashell FILE
xsession_start_plasmashell() {
    if [ -z "${PLASMA_KDED:-}" ]; then
        xsession_spawn "kded$PLASMA_VERSION" >>"$1.kded" 2>&1
        PLASMA_KDED=${XSESSION_PIDS%% *}
    fi
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 xsession_spawn plasmashell >>"$1" 2>&1
    PLASMA_SHELL=${XSESSION_PIDS%% *}
    # The watcher keeps saying that a host is there after plasmashell has gone (Plasma 5.27):
    # the tray is up once this plasmashell's own host is on the bus.
    xsession_wait_for 90 xsession_bus_has "org.kde.StatusNotifierHost-$PLASMA_SHELL"
}

xsession_stop_plasmashell() {
    kill "$PLASMA_SHELL" 2>/dev/null || true
    wait "$PLASMA_SHELL" 2>/dev/null || true
    XSESSION_PIDS=${XSESSION_PIDS/$PLASMA_SHELL /}
    PLASMA_SHELL=
}

# Ends what the session bus started for the desktop (kglobalaccel, kactivitymanagerd, the
# accessibility bus, a helper waiting for a splash screen...): each by the pid the bus gives
# for its connection. They would outlive the bus, some for half a minute.
xsession_end_bus_clients() {
    local name pid pids=()
    for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -o '":[0-9.]*"' | tr -d '"'); do
        pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            sed -n 's/^ *uint32 //p')
        if [ -n "$pid" ] && [ "$pid" != $$ ]; then pids+=("$pid"); fi
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill "${pids[@]}" 2>/dev/null || true
    # Not our children: gone once they are no more, or only a zombie for their parent to reap.
    local end=$((SECONDS + 10))
    for pid in "${pids[@]}"; do
        while [ -e "/proc/$pid" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$pid/stat" 2>/dev/null; do
            [ $SECONDS -lt $end ] || return 0
            sleep 0.1
        done
    done
}

xsession_bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
}

# Where the tray of plasmashell shows the item titled NAME, "x y width height" on the screen;
# fails while it shows none.
#   xsession_plasma_tray_item NAME
xsession_plasma_tray_item() {
    timeout 30 /usr/bin/python3 "$VELKOR_ATSPI_TEXTS" "$PLASMA_SHELL" --find PUSH_BUTTON "$1"
}

# Starts `kwin_wayland --virtual` with Xwayland on a socket of its own, logging into FILE, and
# points WAYLAND_DISPLAY, DISPLAY and XAUTHORITY at it; KWIN is its pid.
#   xsession_start_kwin_wayland FILE
xsession_start_kwin_wayland() {
    local log=$1 kwin tries
    kwin=$(command -v kwin_wayland)
    # KWin hands the program it starts the Xwayland display and its authority file; that
    # program stays until it is ended by the pid it gives.
    local started="$XSESSION_DIR/kwin-started" holder
    # shellcheck disable=SC2016
    printf '#!/bin/sh\necho "$$ $DISPLAY $XAUTHORITY" >"%s.display"\nexec sleep infinity\n' \
        "$started" >"$started"
    chmod +x "$started"
    for tries in 1 2; do
        rm -f "$started.display"
        xsession_spawn "$kwin" --virtual --xwayland --no-lockscreen --width 1280 --height 800 \
            --socket velkor-kwin "$started" >>"$log" 2>&1
        KWIN=${XSESSION_PIDS%% *}
        # shellcheck disable=SC2016
        xsession_wait_for 60 sh -c '[ -s "$1" ] || ! kill -0 "$2"' sh "$started.display" "$KWIN"
        if [ -s "$started.display" ]; then
            # Plasma 5.27's Xwayland has no authority file.
            read -r holder DISPLAY XAUTHORITY <"$started.display"
            xsession_adopt "$holder"
            export WAYLAND_DISPLAY=velkor-kwin DISPLAY
            [ -n "$XAUTHORITY" ] && export XAUTHORITY || unset XAUTHORITY
            dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY ${XAUTHORITY:+XAUTHORITY}
            return 0
        fi
        kill "$KWIN" 2>/dev/null || true
        wait "$KWIN" 2>/dev/null || true
        XSESSION_PIDS=${XSESSION_PIDS/$KWIN /}
        # WORKAROUND: the installed binary carries a file capability that containers may
        # refuse to grant ("Operation not permitted"); a copy has none and runs.
        grep -q "Operation not permitted" "$log" && [ "$kwin" != "$XSESSION_DIR/kwin_wayland" ] ||
            return 1
        cp "$kwin" "$XSESSION_DIR/kwin_wayland"
        kwin="$XSESSION_DIR/kwin_wayland"
    done
    return 1
}

# Runs JavaScript in KWin (a KWin script) and prints what it printed, once it has run; KWin
# prints into its log, FILE. The script prints with `say(text)`.
#   xsession_kwin_script FILE SCRIPT
xsession_kwin_script() {
    local log=$1 name="velkor-$RANDOM$RANDOM" script="$XSESSION_DIR/kwin-script.js"
    # The one place of the two releases' names: clientList/activeClient (Plasma 5),
    # windowList/activeWindow (Plasma 6).
    cat >"$script" <<JS
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
const active = workspace.activeWindow || workspace.activeClient;
function say(text) { print("$name " + text); }
$2
say("done");
JS
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$script" "string:$name" >/dev/null &&
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.kde.kwin.Scripting.start >/dev/null || return 1
    xsession_wait_for 10 grep -q "$name done" "$log" || return 1
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:$name" >/dev/null || true
    sed -n "s/.*$name //p" "$log" | grep -v '^done$' || true
}

# KWin's normal windows, one a line, "caption|minimized or shown[|active]|pid".
#   xsession_kwin_windows FILE
xsession_kwin_windows() {
    xsession_kwin_script "$1" 'windows.filter(w => w.normalWindow).forEach(w => say(w.caption + "|" +
        (w.minimized ? "minimized" : "shown") + (w === active ? "|active" : "") + "|" + w.pid));'
}

# Presses the tray item titled NAME through plasmashell's own handler of it (its AT-SPI
# action), where no pointer can reach a Wayland panel.
#   xsession_plasma_press_tray_item NAME
xsession_plasma_press_tray_item() {
    timeout 30 /usr/bin/python3 "$VELKOR_ATSPI_TEXTS" "$PLASMA_SHELL" --press PUSH_BUTTON "$1"
}
