#!/usr/bin/env bash
# The tray on a real desktop: minimising puts the icon into icewm's tray and saves, a left
# click brings the window back, a right click opens the tray menu, and its Exit ends the
# program without saving and takes the icon away.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start
xsession_spawn "$VELKOR"
pid=${XSESSION_PIDS%% *}
settings="$XDG_CONFIG_HOME/Velkor.ini"

fail() {
    echo "$*" >&2
    exit 1
}
# Our visible top-level windows: the main window, the tray icon and any open menu all carry
# the program's name.
visible_windows() {
    xdotool search --pid "$pid" --onlyvisible --name "^Program Velkor$" 2>/dev/null || true
}
window_shown() {
    visible_windows | grep -qx "$main"
}
# With no menu open, the tray icon is the one other visible window.
tray_icon() {
    visible_windows | grep -vx "$main" || true
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
no_tray_icon() { [ -z "$(tray_icon)" ]; }
window_hidden() { ! window_shown; }
# A menu opened over the icon: neither the window nor the icon.
popup_menu() {
    visible_windows | grep -vx -e "$main" -e "$icon" || true
}
has_popup() { [ -n "$(popup_menu)" ]; }
no_popup() { [ -z "$(popup_menu)" ]; }
minimise_to_tray() {
    xdotool windowminimize "$main"
    xsession_wait_for 20 window_hidden ||
        fail "the window stayed on screen after minimising $1: $(xprop -id "$main" WM_STATE _NET_WM_STATE)"
    xsession_wait_for 20 has_tray_icon || fail "no tray icon after minimising $1"
}

xsession_wait_for 30 xdotool search --limit 1 --pid "$pid" --onlyvisible --name "Program Velkor" ||
    fail "Velkor's window did not appear"
main=$(xdotool search --limit 1 --pid "$pid" --onlyvisible --name "Program Velkor")
# The window can map a moment before its handlers are in place.
sleep 1
no_tray_icon || fail "a tray icon is shown while the window is"

minimise_to_tray "the first time"
[ -f "$settings" ] || fail "minimising to the tray did not save"

icon=$(tray_icon)
xdotool mousemove --window "$icon" 8 8 click 1
xsession_wait_for 20 window_shown || fail "a left click on the icon did not bring the window back"
xsession_wait_for 20 no_tray_icon || fail "the icon stayed after the window came back"
xwininfo -id "$main" -wm | grep -q "Normal" || fail "the window came back minimised"

# The window menu, from the mouse and both keys.
icon=""
for way in "click 3" "key Menu" "key shift+F10"; do
    if [ "$way" = "click 3" ]; then
        xdotool mousemove --window "$main" 5 5 click 3
    else
        xdotool windowactivate --sync "$main" 2>/dev/null || true
        xsession_key --window "$main" "${way#key }"
    fi
    xsession_wait_for 20 has_popup || fail "$way on the window opened no window menu"
    xsession_key Escape
    xsession_wait_for 20 no_popup || fail "Escape did not close the window menu"
done

minimise_to_tray "again"
rm -f "$settings"
# The icon can show a moment before icewm has taken it into its tray, where a click made
# then goes nowhere: click again while no menu has come up.
opened=""
for try in 1 2 3 4 5; do
    icon=$(tray_icon | head -n 1)
    xdotool mousemove --window "$icon" 8 8 click 3
    if xsession_wait_for 4 has_popup; then
        opened=1
        break
    fi
done
[ -n "$opened" ] || fail "a right click on the icon opened no menu"
menu=$(popup_menu | head -n 1)
# "&Exit" is the menu's last item: press it near the bottom edge.
height=$(xwininfo -id "$menu" | awk '/Height:/ {print $2}')
xdotool mousemove --window "$menu" 20 $((height - 10)) click 1

status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "Velkor ended with status $status after Exit"
[ ! -f "$settings" ] || fail "Exit wrote the settings"
[ -z "$(xdotool search --name "^Program Velkor$" 2>/dev/null)" ] || fail "a window or icon outlived the program"
echo "ok"
