#!/usr/bin/env bash
# KDE Plasma (5.27 on Debian 12, 6.3 on Debian 13) with plasmashell and its own system tray,
# started here as a Plasma session starts them, on a private display, runtime folder and
# session bus, as an unprivileged user. The first argument names the session:
#   x11  KWin X11 and plasmashell under Xvfb, with xembedsniproxy as in a Plasma X11 session.
# - login order: Velkor with "Start Iconized" before plasmashell waits minimised, and goes
#   into plasmashell's tray once it is up;
# - "Launch minimized": a marked group's programs start minimised, an unmarked group's shown,
#   Velkor's window keeping the focus;
# - KWin's minimise and the window menu's "Minimize" put the icon into the tray; a left click
#   on it brings the window back, a right click opens plasmashell's menu of Velkor's items;
# - plasmashell ended and started again while Velkor hides in its tray: the icon is back in
#   the new tray and brings the window back;
# - "Start Iconized" with the tray up: straight into it, one registration; the tray menu's
#   "Exit" ends Velkor without saving.
# Where the tray icon is, the panel itself says over AT-SPI; the clicks are real X11 clicks.
set -euo pipefail
VELKOR_ATSPI_TEXTS=${VELKOR_ATSPI_TEXTS:-$(dirname "$0")/atspi_texts.py}
source "$VELKOR_E2E_LIB"
session=${1:?the session: x11}
if [ -z "${XSESSION_HOME:-}" ]; then
    for tool in plasmashell kwin_x11 xembedsniproxy dbus-run-session xdotool xterm; do
        command -v "$tool" >/dev/null || xsession_fail "FAIL: $tool is not installed (scripts/install-deps)"
    done
fi
xsession_unprivileged VELKOR VELKOR_TEST_WINDOW VELKOR_E2E_LIB VELKOR_ATSPI_TEXTS -- "$0" "$@"

dir=$XSESSION_HOME
export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache" XSESSION_DIR="$dir/session"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XSESSION_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
stop() {
    local status=$?
    set +e
    xsession_end_bus_clients
    (exit "$status")
    xsession_stop
}
trap stop EXIT
xsession_trace "$dir/trace.log"
fail() {
    # What the panel showed, for the kept folder.
    [ -z "${PLASMA_SHELL:-}" ] || timeout 30 /usr/bin/python3 "$VELKOR_ATSPI_TEXTS" "$PLASMA_SHELL" \
        >"$dir/plasmashell-accessible.txt" 2>&1 || true
    echo "--- plasmashell's log, last lines:" >&2
    tail -n 15 "$dir/plasmashell.log" >&2 || true
    echo "--- Velkor's output:" >&2
    tail -n 15 "$dir/velkor.log" >&2 || true
    xsession_fail "FAIL: $*"
}

xsession_start_xvfb 1280x800 || fail "Xvfb did not start"
xsession_plasma_environment x11
xsession_spawn kwin_x11 >"$dir/kwin.log" 2>&1
xsession_wait_for 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "KWin did not start: $(tail -n 3 "$dir/kwin.log")"
echo "Plasma $PLASMA_VERSION: KWin up on $DISPLAY"

registrations_log="$dir/registrations.log"
xsession_spawn dbus-monitor --session "type='method_call',member='RegisterStatusNotifierItem'" \
    >"$registrations_log" 2>/dev/null
xsession_wait_for 10 grep -q . "$registrations_log" || fail "dbus-monitor did not start"
expect_registrations() {
    local count
    count=$(xsession_settled_count "$registrations_log" member=RegisterStatusNotifierItem "$1" 20) ||
        fail "$2: $count tray registrations in all, not $1"
}

settings="$XDG_CONFIG_HOME/Velkor.ini"
xterm=$(command -v xterm)
# Group 1 starts two X11 programs marked "Launch minimized", group 2 one unmarked. KWin
# minimises no window that takes no keyboard input (xclock), so both take it.
write_settings() {
    printf '[Velkor]\nStartIconized=%d\nPlaySound=0\n' "$1"
    printf 'Path1=%s\nArguments1=-title mini-term\nPath2=%s\nArguments2=mini-qt\nShowMini1=1\n' \
        "$xterm" "$VELKOR_TEST_WINDOW"
    printf 'Path6=%s\nArguments6=-title plain-term\nShowMini2=0\n' "$xterm"
}

velkor_pid= main=
start_velkor() {
    xsession_spawn "$VELKOR" >>"$dir/velkor.log" 2>&1
    velkor_pid=${XSESSION_PIDS%% *}
    xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$" ||
        fail "Velkor's window was not made"
    main=$(xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$")
}
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
viewable() { xwininfo -id "$main" | grep -q IsViewable; }
on_screen() { [ "$(wm_state "$main")" = Normal ] && viewable; }
iconic() { [ "$(wm_state "$main")" = Iconic ]; }
# In the tray: not on screen, and not on the task bar either.
hidden() { ! viewable && ! iconic; }
has_icon() { xsession_plasma_tray_item Velkor >/dev/null 2>&1; }
no_icon() { ! has_icon; }
active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')"; }
velkor_active() { [ "$(active_window)" = "$main" ]; }

# Clicks the tray icon with the button given.
click_icon() {
    local x y width height
    read -r x y width height < <(xsession_plasma_tray_item Velkor) || fail "no tray icon to click"
    xdotool mousemove $((x + width / 2)) $((y + height / 2)) click "$1"
}
# plasmashell's own visible windows: the desktop, the panel, and any menu it opens.
shell_windows() { xdotool search --onlyvisible --pid "$PLASMA_SHELL" 2>/dev/null | sort || true; }
# Right-clicks the icon and clicks the menu's entry at the height given from its top (a
# negative one from its bottom).
tray_menu_entry() {
    local before menu height
    before=$(shell_windows)
    click_icon 3
    local end=$((SECONDS + 20))
    until menu=$(comm -13 <(echo "$before") <(shell_windows) | head -n 1) && [ -n "$menu" ]; do
        [ $SECONDS -ge $end ] && fail "a right click on the tray icon opened no menu"
        sleep 0.2
    done
    sleep 0.5  # the menu's entries are laid out as it maps
    height=$(xwininfo -id "$menu" | awk '/Height:/ {print $2}')
    local at=$1
    [ "$at" -ge 0 ] || at=$((height + at))
    xdotool mousemove --window "$menu" 30 "$at" click 1
}
minimise_with() {
    case $1 in
        kwin) xdotool windowminimize "$main" ;;
        window-menu)
            xdotool windowactivate --sync "$main" 2>/dev/null || true
            xsession_keys "$main" Menu Down Return
            ;;
    esac
    xsession_wait_for 20 hidden || fail "$1's minimise left the window $(wm_state "$main")"
    xsession_wait_for 30 has_icon || fail "$1's minimise put no icon into plasmashell's tray"
}

# --- login order: Velkor with Start Iconized before the panel ---
write_settings 1 >"$settings"
start_velkor
xsession_wait_for 30 iconic || fail "without a tray, Start Iconized left the window $(wm_state "$main")"
rm "$settings"
xsession_start_plasmashell "$dir/plasmashell.log" || fail "plasmashell's tray did not come up"
echo "plasmashell up"
xsession_wait_for 30 hidden || fail "plasmashell came up, but the window stayed $(wm_state "$main")"
xsession_wait_for 30 has_icon || fail "plasmashell came up, but its tray shows no icon of Velkor's"
xsession_wait_for 10 test -f "$settings" || fail "going into the tray did not save"
expect_registrations 1 "into the tray that came up"
# The X11 tray as a Plasma X11 session has it: a proxy for the XEmbed icons of older programs.
xsession_spawn xembedsniproxy >"$dir/xembedsniproxy.log" 2>&1
echo "ok: login order: waiting minimised, into plasmashell's tray once it is up"

click_icon 1
xsession_wait_for 20 on_screen || fail "a left click on the tray icon did not bring the window back"
xsession_wait_for 30 no_icon || fail "the icon stayed in the tray with the window on screen"
echo "ok: a left click on the icon brings the window back"

# --- Launch minimized, the start buttons pressed on Velkor's window ---
press_start() {
    local row=$1 WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove --window "$main" $((WIDTH * 160 / 178)) $((HEIGHT * (12 + row * 51 / 2) / 126)) click 1
}
window_of() { xdotool search --limit 1 --name "^$1\$"; }
expect_programs() {
    local state=$1 title win
    shift
    for title in "$@"; do
        xsession_wait_for 20 window_of "$title" || fail "$title did not start"
        win=$(window_of "$title")
        xsession_adopt "$(xprop -id "$win" _NET_WM_PID | sed -n 's/.* = //p')"
        xsession_wait_for 10 sh -c "xprop -id $win WM_STATE | grep -q 'window state: $state'" ||
            fail "$title is $(wm_state "$win"), not $state"
    done
    sleep 1  # a late restore or focus change comes within this
    for title in "$@"; do
        [ "$(wm_state "$(window_of "$title")")" = "$state" ] || fail "$title did not stay $state"
    done
}
xdotool windowactivate --sync "$main" 2>/dev/null || true
xsession_wait_for 10 velkor_active || fail "Velkor's window never became active"
press_start 0
expect_programs Iconic mini-term mini-qt
velkor_active || fail "the focus went to $(active_window), not Velkor's window $main"
press_start 1
expect_programs Normal plain-term
echo "ok: Launch minimized: the marked group's X11 programs minimised with the focus kept, the unmarked shown"

# --- minimising into the tray, and its menu ---
minimise_with kwin
echo "ok: KWin's minimise goes into the tray"
tray_menu_entry 14
xsession_wait_for 20 on_screen || fail "the tray menu's first entry did not bring the window back"
xsession_wait_for 30 no_icon || fail "the icon stayed in the tray after its menu's Show"
echo "ok: a right click opens plasmashell's menu of Velkor's items; its first one shows the window"
minimise_with window-menu
echo "ok: the window menu's Minimize goes into the tray"

# --- the panel's restart while Velkor hides in its tray ---
old_shell=$PLASMA_SHELL
xsession_stop_plasmashell
xsession_wait_for 30 no_icon 2>/dev/null || true
echo "with plasmashell ended the window is $(wm_state "$main")$(viewable && echo ", on screen" || echo ", not on screen")"
xsession_start_plasmashell "$dir/plasmashell.log" || fail "plasmashell did not start again"
[ "$PLASMA_SHELL" != "$old_shell" ] || fail "the same plasmashell"
xsession_wait_for 60 has_icon || fail "plasmashell started again, but the icon did not come back into its tray"
click_icon 1
xsession_wait_for 20 on_screen || fail "the icon back in the new tray did not bring the window back"
echo "ok: plasmashell ended and started again: the icon is back in its tray and brings the window back"

# --- the tray menu's Exit ---
minimise_with kwin
rm -f "$settings"
tray_menu_entry -14
status=0
wait "$velkor_pid" || status=$?
XSESSION_PIDS=${XSESSION_PIDS/$velkor_pid /}
[ "$status" -eq 0 ] || fail "Velkor ended with status $status after the tray menu's Exit"
[ ! -f "$settings" ] || fail "the tray menu's Exit wrote the settings"
echo "ok: the tray menu's Exit ends Velkor without saving"

# --- Start Iconized with the tray up ---
registered=$(grep -c member=RegisterStatusNotifierItem "$registrations_log")
write_settings 1 >"$settings"
start_velkor
expect_registrations $((registered + 1)) "Start Iconized with the tray"
xsession_wait_for 30 has_icon || fail "Start Iconized with the tray: no icon in it"
sleep 1
hidden || fail "Start Iconized with the tray: the window is $(wm_state "$main")"
echo "ok: Start Iconized with the tray: straight into it, one registration"
echo ok
