#!/usr/bin/env bash
# Tray items registered over the session bus, counted by a stand-in StatusNotifierWatcher:
# none at start-up while the window is shown, one per trip to the tray (the window manager's
# minimise and the window menu's Minimize), none while the window is back on screen, and one
# for "Start Iconized". Every registered item must still be there when the host asks for it.
# Then a watcher daemon up before its panel (the stand-in with --late-host): Velkor with
# "Start Iconized" waits minimised while the watcher has no host, goes into the tray when a
# host registers, and comes back on screen when that host leaves again.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_own_bus "$0" "$@"
source "$(dirname "$0")/statusnotifier.sh"
here=$(cd "$(dirname "$0")" && pwd)
# No tray of the window manager's own: the watcher is the only notification area.
xsession_start "$here/xfce/icewm-preferences"
settings="$XDG_CONFIG_HOME/Velkor.ini"
log="$XSESSION_DIR/watcher.log"
fail() { xsession_fail "$@"; }

xsession_spawn "$VELKOR_SNI_WATCHER" >"$log"
watcher_pid=${XSESSION_PIDS%% *}
xsession_wait_for 20 grep -q "^ready" "$log" || fail "the stand-in watcher did not start"
expect_registrations() {
    local count
    count=$(xsession_settled_count "$log" '^registered' "$1" 10) ||
        fail "$2: $count registrations, not $1"
    ! grep -q "^invalid" "$log" || fail "$2: an item was gone when the host asked for it"
}

start_velkor() {
    xsession_spawn "$VELKOR"
    velkor_pid=${XSESSION_PIDS%% *}
    xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$" ||
        fail "Velkor's window did not appear"
    main=$(xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$")
}
stop_velkor() {
    kill "$velkor_pid"
    wait "$velkor_pid" || fail "Velkor ended with status $? on SIGTERM"
}
shown() { xwininfo -id "$main" | grep -q IsViewable; }
hidden() { ! shown; }

start_velkor
xsession_wait_for 20 shown || fail "the window did not show"
sleep 1
expect_registrations 0 "at start-up, with the window on screen"

xdotool windowminimize "$main"
xsession_wait_for 20 hidden || fail "minimising did not hide the window"
expect_registrations 1 "after the first minimise"
sni_item_shown "$velkor_pid" || fail "no tray item on the bus while the window hides"

# A left click on the item (the host's Activate) brings the window back and drops the item.
for name in $(sni_connections_of "$velkor_pid"); do
    dbus-send --session --print-reply --dest="$name" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
        int32:0 int32:0 >/dev/null || true
done
xsession_wait_for 20 shown || fail "activating the item did not bring the window back"
xsession_wait_for 20 sh -c "! ( $(declare -f sni_connections_of sni_item_shown); sni_item_shown $velkor_pid )" ||
    fail "the item stayed on the bus with the window on screen"
expect_registrations 1 "with the window back on screen"

# The window menu's Minimize, from the keyboard: Shift+F10, then its first item.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xsession_key --window "$main" shift+F10
sleep 0.5
xsession_key Down Return
xsession_wait_for 20 hidden || fail "the window menu's Minimize did not hide the window"
expect_registrations 2 "after the window menu's Minimize"
stop_velkor

# Start Iconized: one registration, as the window goes into the tray.
printf '[Velkor]\nStartIconized=1\n' >"$settings"
xsession_spawn "$VELKOR"
velkor_pid=${XSESSION_PIDS%% *}
xsession_wait_for 20 sni_item_shown "$velkor_pid" || fail "Start Iconized put no item on the bus"
expect_registrations 3 "after a start with Start Iconized"
stop_velkor

# --- a watcher without a host, and a host that comes and goes ---
kill "$watcher_pid"
wait "$watcher_pid" 2>/dev/null || true
log="$XSESSION_DIR/late-watcher.log"
xsession_spawn "$VELKOR_SNI_WATCHER" --late-host >"$log"
xsession_wait_for 20 grep -q "^ready" "$log" || fail "the stand-in watcher without a host did not start"
wm_state() { xprop -id "$main" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
iconic() { [ "$(wm_state)" = "Iconic" ]; }
start_velkor
xsession_wait_for 30 iconic || fail "a watcher without a host is no tray, yet the window did not wait minimised (state $(wm_state))"
sleep 1
expect_registrations 0 "while the watcher has no host"
xsession_spawn "$VELKOR_SNI_WATCHER" --host >"$XSESSION_DIR/host.log"
host_pid=${XSESSION_PIDS%% *}
xsession_wait_for 20 grep -q "^host registered" "$log" || fail "the host did not register"
in_tray() { hidden && ! iconic; }
xsession_wait_for 20 in_tray || fail "a host registered, but the window stayed (state $(wm_state))"
expect_registrations 1 "once a host registered"
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true
xsession_wait_for 20 grep -q "^host unregistered" "$log" || fail "the watcher did not see its host leave"
xsession_wait_for 20 shown || fail "the host left while the window was in the tray, but the window did not come back"
stop_velkor
echo "ok"
