#!/usr/bin/env bash
# sway, a wlroots compositor without a minimise, run headless: the window menu's "Minimize"
# and "Start Iconized" put Velkor into the tray of a stand-in StatusNotifierWatcher, with one
# registration each (which the stand-in counts) and the settings saved. Then the real waybar,
# started a few seconds after Velkor as at login, takes the waiting window into its tray. sway does not run as root, so under root the
# compositor, the bus and Velkor run as `nobody` in a private 0700 folder, from copies staged
# there. A missing tool or a compositor that does not start fails the check with the reason.
set -euo pipefail
fail_outside() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "${1:-}" != "--inside" ]; then
    for tool in sway waybar wtype swaymsg jq dbus-run-session; do
        command -v "$tool" >/dev/null || fail_outside "$tool is not installed (scripts/install-deps)"
    done
    dir=$(mktemp -d)
    source "$VELKOR_E2E_LIB"
    trap 'xsession_discard "$dir" $?' EXIT
    xsession_stage "$dir" "$VELKOR" "$VELKOR_SNI_WATCHER" "$VELKOR_E2E_LIB" "$0" || exit 1
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown -R nobody:nogroup "$dir"
    fi
    chmod 700 "$dir"
    status=0
    "${as_user[@]}" env -i PATH="$PATH" HOME="$dir" VELKOR="${staged[0]}" \
        VELKOR_SNI_WATCHER="${staged[1]}" VELKOR_E2E_LIB="${staged[2]}" \
        dbus-run-session -- bash "${staged[3]}" --inside "$dir" || status=$?
    exit "$status"
fi

# Inside: a private bus, our own user, the private folder.
dir=$2
export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
source "$VELKOR_E2E_LIB"  # process and wait helpers; no X server is started here
trap xsession_stop EXIT
xsession_trace "$dir/trace.log"
fail() { xsession_fail "$@"; }

log="$dir/watcher.log"
xsession_spawn "$VELKOR_SNI_WATCHER" >"$log"
watcher_pid=${XSESSION_PIDS%% *}
xsession_wait_for 20 grep -q "^ready" "$log" || fail "the stand-in watcher did not start"

cat >"$dir/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution 1024x768
CONF
xsession_start_wlroots "$dir/sway.log" sway -c "$dir/sway.conf" || fail "sway did not start"
xsession_wait_for 20 ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock ||
    fail "sway made no IPC socket: $(tail -n 3 "$dir/sway.log")"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n 1)
export SWAYSOCK QT_QPA_PLATFORM=wayland

expect_registrations() {
    local count
    count=$(xsession_settled_count "$log" '^registered' "$1" 10) ||
        fail "$2: $count registrations, not $1"
    ! grep -q "^invalid" "$log" || fail "$2: an item was gone when the host asked for it"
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

# --- login order: Velkor with Start Iconized first, the real waybar 4 s later ---
kill "$watcher_pid"
wait "$watcher_pid" 2>/dev/null || true
cat >"$dir/waybar.json" <<CONF
{ "layer": "top", "position": "top", "height": 30, "modules-right": ["tray"], "tray": {} }
CONF
printf 'window#waybar { background: #333; }\n' >"$dir/waybar.css"
# The items waybar's own watcher holds, as "service/path" strings.
waybar_items() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | grep -o '"[^"]*"' | tr -d '"'
}
velkor_in_waybar() {
    local name
    for name in $(waybar_items | cut -d/ -f1); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            grep -qx "   uint32 $velkor" && return 0
    done
    return 1
}
printf '[Velkor]\nStartIconized=1\n' >"$settings"
QT_LOGGING_RULES="qt.qpa.tray*=true" xsession_spawn "$VELKOR" 2>"$dir/velkor-tray.log"
velkor=${XSESSION_PIDS%% *}
sleep 4
xsession_spawn waybar -c "$dir/waybar.json" -s "$dir/waybar.css" >"$dir/waybar.log" 2>&1
# What Qt and waybar said, for a failure.
show_tray_logs() {
    echo "--- Velkor's tray log:"; tail -n 20 "$dir/velkor-tray.log"
    echo "--- waybar:"; tail -n 20 "$dir/waybar.log"
    echo "--- waybar's items: $(waybar_items | tr '\n' ' ')"
}
xsession_wait_for 20 velkor_in_waybar || { show_tray_logs; fail "waybar came up after Velkor, but holds no item of Velkor's"; }
xsession_wait_for 20 window_gone || { show_tray_logs; fail "waybar came up after Velkor, but the window stayed on screen"; }
sleep 2
velkor_in_waybar || { show_tray_logs; fail "Velkor's item left waybar's tray again"; }
kill "$velkor"
wait "$velkor" || fail "Velkor ended with status $? on SIGTERM"
echo "ok"
