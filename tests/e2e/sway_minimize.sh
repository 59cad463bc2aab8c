#!/usr/bin/env bash
# sway, a wlroots compositor without a minimise, run headless: the window menu's "Minimize"
# and "Start Iconized" put Velkor into the tray of a stand-in StatusNotifierWatcher, with one
# registration each and the settings saved. sway does not run as root, so under root the
# compositor, the bus and Velkor run as `nobody` in a private 0700 folder; where that cannot
# be done the check is skipped (status 77) and says why.
set -euo pipefail
skip() {
    echo "skipped: $*"
    exit 77
}

if [ "${1:-}" != "--inside" ]; then
    for tool in sway wtype swaymsg jq dbus-run-session; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown nobody:nogroup "$dir"
    fi
    chmod 700 "$dir"
    for file in "$VELKOR" "$VELKOR_SNI_WATCHER" "$VELKOR_E2E_LIB" "$0"; do
        "${as_user[@]}" test -r "$file" ||
            skip "user ${as_user:+nobody }cannot read $file (a folder on the way is closed to others)"
    done
    status=0
    "${as_user[@]}" env -i PATH="$PATH" HOME="$dir" VELKOR="$VELKOR" \
        VELKOR_SNI_WATCHER="$VELKOR_SNI_WATCHER" VELKOR_E2E_LIB="$VELKOR_E2E_LIB" \
        dbus-run-session -- bash "$0" --inside "$dir" || status=$?
    exit "$status"
fi

# Inside: a private bus, our own user, the private folder.
dir=$2
export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
source "$VELKOR_E2E_LIB"  # process and wait helpers; no X server is started here
trap xsession_stop EXIT
fail() { xsession_fail "$@"; }

log="$dir/watcher.log"
xsession_spawn "$VELKOR_SNI_WATCHER" >"$log"
xsession_wait_for 20 grep -q "^ready" "$log" || fail "the stand-in watcher did not start"

cat >"$dir/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution 1024x768
CONF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    xsession_spawn sway -c "$dir/sway.conf" 2>"$dir/sway.log"
sway_up() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock && ls "$XDG_RUNTIME_DIR"/wayland-*; }
xsession_wait_for 20 sway_up || skip "sway did not start headless here: $(tail -n 3 "$dir/sway.log")"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n 1)
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-* | grep -v lock | head -n 1)")
export SWAYSOCK WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland

registrations() { grep -c "^registered" "$log" || true; }
expect_registrations() {
    local n=$1 why=$2
    xsession_wait_for 10 sh -c "[ \$(grep -c '^registered' '$log') -ge $n ]" || true
    sleep 0.5
    [ "$(registrations)" -eq "$n" ] || fail "$why: $(registrations) registrations, not $n"
    ! grep -q "^invalid" "$log" || fail "$why: an item was gone when the host asked for it"
}
# Velkor's window as sway's tree has it: mapped and visible, or not there at all.
window_shown() {
    swaymsg -t get_tree | jq -e '[.. | objects | select(.app_id? == "velkor" and .visible == true)] | length > 0'
}
window_gone() { ! window_shown; }
settings="$XDG_CONFIG_HOME/Velkor.ini"

xsession_spawn "$VELKOR"
velkor=${XSESSION_PIDS%% *}
xsession_wait_for 30 window_shown || fail "Velkor's window did not appear on sway"
sleep 1
expect_registrations 0 "at start-up, with the window on screen"
[ ! -f "$settings" ] || fail "the start saved the settings"
# The window has the keyboard; open its menu with the menu key and take the first item.
# One virtual keyboard for the three keys, with time for the menu to open.
wtype -s 300 -k Menu -s 700 -k Down -s 200 -k Return
# What sway saw, for a failure: the seat's focus and Velkor's windows.
show_state() {
    swaymsg -t get_seats | jq -c '.[] | {name, focus}'
    swaymsg -t get_tree | jq -c '[.. | objects | select(.app_id? == "velkor") | {id, focused, rect}]'
}
xsession_wait_for 20 window_gone || { show_state; fail "the window menu's Minimize left the window on screen"; }
expect_registrations 1 "after the window menu's Minimize"
xsession_wait_for 10 test -f "$settings" || fail "the window menu's Minimize did not save"
kill "$velkor"
wait "$velkor" || fail "Velkor ended with status $? on SIGTERM"

printf '[Velkor]\nStartIconized=1\n' >"$settings"
xsession_spawn "$VELKOR"
velkor=${XSESSION_PIDS%% *}
expect_registrations 2 "after a start with Start Iconized"
xsession_wait_for 20 window_gone || fail "Start Iconized left the window on screen"
kill "$velkor"
wait "$velkor" || fail "Velkor ended with status $? on SIGTERM"
echo "ok"
