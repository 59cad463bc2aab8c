#!/usr/bin/env bash
# A real notification area coming and going while Velkor runs, on a window manager without
# a tray of its own and a private session bus. The first argument names the tray:
#   xfce4-panel  a panel's systray plugin (StatusNotifierItem or XEmbed);
#   trayer       a standalone XEmbed tray: the X11 tray selection alone, no watcher on the bus.
# - login order: Velkor with "Start Iconized" first, waiting minimised; the tray a few
#   seconds later takes it into the tray and the settings are saved;
# - the tray ended while Velkor hides in it: the window comes back at once, without the focus;
# - the tray started again: minimising goes to the tray again.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_own_bus "$0" "$@"
source "$(dirname "$0")/statusnotifier.sh"
here=$(cd "$(dirname "$0")" && pwd)
tray=${1:?which tray: xfce4-panel or trayer}
xsession_start "$here/xfce/icewm-preferences"
# No accessibility bus for GTK; the settings daemon reads the panel's layout from here.
export NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cp "$here/xfce/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"
dbus-update-activation-environment DISPLAY XDG_CONFIG_HOME XDG_RUNTIME_DIR NO_AT_BRIDGE
settings="$XDG_CONFIG_HOME/Velkor.ini"
printf '[Velkor]\nStartIconized=1\n' >"$settings"

fail() { xsession_fail "$@"; }
panel_pid=""
case $tray in
    xfce4-panel) tray_command=(xfce4-panel --disable-wm-check) ;;
    trayer) tray_command=(trayer --edge top --align right --widthtype request --height 32) ;;
    *) fail "unknown tray $tray" ;;
esac
start_panel() {
    xsession_spawn "${tray_command[@]}"
    panel_pid=${XSESSION_PIDS%% *}
}
# The tray is up: the panel's watcher has a host, or the standalone tray's window is there.
tray_up() {
    if [ "$tray" = trayer ]; then
        xdotool search --pid "$panel_pid" --onlyvisible --name "" >/dev/null
    else
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
            /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
            string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered
    fi
}
end_panel() {
    kill "$panel_pid"
    wait "$panel_pid" 2>/dev/null || true
}
wm_state() { xprop -id "$main" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
iconic() { [ "$(wm_state)" = "Iconic" ]; }
on_screen() { [ "$(wm_state)" = "Normal" ] && xwininfo -id "$main" | grep -q IsViewable; }
hidden() { ! xwininfo -id "$main" | grep -q IsViewable && ! iconic; }
# The icon, as either kind of tray item: a StatusNotifierItem on the bus, or a visible XEmbed
# window of ours besides the main one.
xembed_icon() {
    xdotool search --pid "$velkor_pid" --onlyvisible --name "^Program Velkor$" 2>/dev/null |
        grep -vx "$main" || true
}
has_icon() { sni_item_shown "$velkor_pid" || [ -n "$(xembed_icon)" ]; }
no_icon() { ! has_icon; }

xsession_spawn "$VELKOR"
velkor_pid=${XSESSION_PIDS%% *}
xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$" ||
    fail "Velkor's window did not appear"
main=$(xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$")

# Login order: no notification area yet, so the window waits minimised.
xsession_wait_for 60 iconic || fail "without a tray, Start Iconized did not minimise (state $(wm_state))"
no_icon || fail "an icon was put in while there is no notification area"
sleep 2
rm -f "$settings"
start_panel
xsession_wait_for 60 hidden || fail "the tray came up, but the window stayed (state $(wm_state))"
xsession_wait_for 60 has_icon || fail "the tray came up, but no icon went into it"
kind=$(sni_item_shown "$velkor_pid" && echo StatusNotifierItem || echo XEmbed)
echo "icon kind: $kind"
[ "$tray" != trayer ] || [ "$kind" = XEmbed ] || fail "a standalone XEmbed tray, but the icon is a $kind"
xsession_wait_for 10 test -f "$settings" || fail "going into the tray did not save"

# The tray ends while Velkor hides in it.
end_panel
xsession_wait_for 60 on_screen || fail "the tray ended, but the window did not come back (state $(wm_state))"
xsession_wait_for 60 no_icon || fail "the icon outlived the tray"
# Shown without the focus: a user time of 0, which tells the window manager not to focus it.
user_time_window=$(xprop -id "$main" _NET_WM_USER_TIME_WINDOW | grep -o "0x[0-9a-f]*" || echo "$main")
xprop -id "$user_time_window" _NET_WM_USER_TIME | grep -q "= 0$" ||
    fail "the window came back asking for the focus: $(xprop -id "$user_time_window" _NET_WM_USER_TIME)"

# Without a tray a minimise stays on the taskbar; with it back, minimising uses it again.
xdotool windowminimize "$main"
xsession_wait_for 60 iconic || fail "without a tray, a minimise did not keep the window minimised"
xdotool windowmap "$main"
xsession_wait_for 60 on_screen || fail "the window did not come back from minimised"
start_panel
# A window on screen must stay there when the tray comes back.
xsession_wait_for 60 tray_up || fail "the tray did not come back"
sleep 1
on_screen || fail "a returning panel took a window that was on screen"
xdotool windowminimize "$main"
xsession_wait_for 60 hidden || fail "with the tray back, minimising did not go to the tray"
xsession_wait_for 60 has_icon || fail "with the tray back, minimising put no icon in"

kill "$velkor_pid"
wait "$velkor_pid" || fail "Velkor ended with status $? on SIGTERM"
end_panel
echo "ok"
