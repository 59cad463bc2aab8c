#!/usr/bin/env bash
# Velkor on a real X11 desktop: its window manager and its panel, on a private display and
# session bus. The first argument names the row of the table below.
#   trayer       icewm without a tray of its own, and trayer, a standalone XEmbed tray: the
#                X11 tray selection alone, no watcher on the bus
#   xfce4-panel  icewm without a tray, and xfce4-panel's systray plugin
#   xfce         Xfce: xfwm4 and xfce4-panel
#   mate         MATE: marco and mate-panel's notification area
#   lxqt         LXQt: lxqt-panel's status notifier and tray plugins under xfwm4, the window
#                manager Debian's lxqt brings (Depends: xfwm4 | x-window-manager)
#   cinnamon     Cinnamon (its window manager, muffin, and its panel in one process) with
#                software GL, and xapp-sn-watcher, which its session starts beside it to show
#                StatusNotifierItems as XApp status icons
# Each panel holds the notification area alone, so any change in its picture is the icon.
# Cases, as the row lists them:
#   comes_and_goes  login order: Velkor with "Start Iconized" first, waiting minimised; the
#                   tray a few seconds later takes it in and the settings are saved. The tray
#                   ended while Velkor hides in it: the window comes back at once, without the
#                   focus. Without a tray a minimise stays on the taskbar; the tray started
#                   again leaves a window on screen alone, and a minimise goes into it.
#   iconized        "Start Iconized" with the tray up, eight times: into it, the window not
#                   left on screen by a window manager that maps it after the hide.
#   icon            "Start Iconized" with the tray up: straight into it, the window not
#                   left on screen. The icon as the panel draws it: a left click brings the window
#                   back, the window manager's minimise sends it to the tray again, a right
#                   click opens the tray menu, whose Exit ends Velkor without saving.
#   launch          "Launch minimized" through the X11 watch, the focus left with Velkor
#                   (tests/e2e/launch_case.sh).
set -euo pipefail
source "$VELKOR_E2E_LIB"
here=$(cd "$(dirname "$0")" && pwd)
VELKOR_SNI_LIB=${VELKOR_SNI_LIB:-$here/statusnotifier.sh}
VELKOR_LAUNCH_CASE=${VELKOR_LAUNCH_CASE:-$here/launch_case.sh}
VELKOR_DESKTOP_CONF=${VELKOR_DESKTOP_CONF:-$here/xfce}
# As a desktop session runs: as `nobody` under root (Cinnamon and xfce4-panel warn or refuse
# as root), on a session bus of its own that takes what it started (xfconfd, dconf) with it.
xsession_unprivileged VELKOR VELKOR_E2E_LIB VELKOR_GRAB_SCREEN VELKOR_IMAGE_CHANGE \
    VELKOR_SNI_LIB VELKOR_LAUNCH_CASE VELKOR_DESKTOP_CONF -- "$0" "$@"
# shellcheck source=statusnotifier.sh
source "$VELKOR_SNI_LIB"
# shellcheck source=launch_case.sh
source "$VELKOR_LAUNCH_CASE"
desktop=${1:?which desktop: trayer, xfce4-panel, xfce, mate, lxqt or cinnamon}
area=""

fail() { xsession_fail "$@"; }
# desktop: window manager | panel | cases
case $desktop in
    trayer)
        wm=(icewm -c "$VELKOR_DESKTOP_CONF/icewm-preferences")
        panel=(trayer --edge top --align right --widthtype request --height 32)
        cases="comes_and_goes" ;;
    xfce4-panel)
        wm=(icewm -c "$VELKOR_DESKTOP_CONF/icewm-preferences")
        panel=(xfce4-panel --disable-wm-check)
        cases="comes_and_goes" ;;
    xfce)
        wm=(xfwm4)
        panel=(xfce4-panel)
        cases="comes_and_goes iconized icon launch" ;;
    mate)
        wm=(marco)
        panel=(mate-panel)
        cases="comes_and_goes icon launch" ;;
    lxqt)
        wm=(xfwm4)
        panel=(lxqt-panel)
        cases="comes_and_goes icon launch" ;;
    cinnamon)
        # Muffin 6 refuses to start without being told the session is X11.
        export LIBGL_ALWAYS_SOFTWARE=1 XDG_CURRENT_DESKTOP=X-Cinnamon XDG_SESSION_TYPE=x11
        wm=(cinnamon --replace)
        panel=(/usr/libexec/xapps/sn-watcher/xapp-sn-watcher)
        # Its panel is drawn by the compositor, with no window of its own: the bottom 40 pixels.
        area="0 728 1024 40"
        # Cinnamon's own XEmbed tray is there from the start, so there is no login order
        # without a tray to follow.
        cases="icon launch" ;;
    *) fail "unknown desktop $desktop" ;;
esac

# The panels' settings, read from the private configuration folder and bus.
configure_panel() {
    case ${panel[0]} in
        xfce4-panel)
            mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
            cp "$VELKOR_DESKTOP_CONF/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/" ;;
        mate-panel)
            # One panel at the top with the notification area (dconf, in XDG_CONFIG_HOME).
            local toplevel=org.mate.panel.toplevel:/org/mate/panel/toplevels/top/
            local object=org.mate.panel.object:/org/mate/panel/objects/tray/
            gsettings set org.mate.panel toplevel-id-list "['top']"
            gsettings set org.mate.panel object-id-list "['tray']"
            gsettings set "$toplevel" orientation top
            gsettings set "$toplevel" size 30
            gsettings set "$object" object-type applet
            gsettings set "$object" applet-iid NotificationAreaAppletFactory::NotificationArea
            gsettings set "$object" toplevel-id top ;;
        lxqt-panel)
            mkdir -p "$XDG_CONFIG_HOME/lxqt"
            printf '%s\n' panels=panel1 '[panel1]' plugins=statusnotifier,tray position=Top \
                '[statusnotifier]' type=statusnotifier '[tray]' type=tray \
                >"$XDG_CONFIG_HOME/lxqt/panel.conf" ;;
    esac
    if [ "$desktop" = cinnamon ]; then
        gsettings set org.cinnamon enabled-applets \
            "['panel1:right:0:systray@cinnamon.org:0', 'panel1:right:1:xapp-status@cinnamon.org:1']"
    fi
}

# No accessibility bus for GTK.
export NO_AT_BRIDGE=1
XSESSION_BUS_ENV="NO_AT_BRIDGE ${XDG_CURRENT_DESKTOP:+XDG_CURRENT_DESKTOP}"
xsession_start_wm "${wm[@]}"
xsession_trace "$XSESSION_DIR/trace"
configure_panel
settings="$XDG_CONFIG_HOME/Velkor.ini"
panel_pid=""
start_panel() {
    xsession_spawn "${panel[@]}" 2>>"$XSESSION_DIR/panel.log"
    panel_pid=${XSESSION_PIDS%% *}
}
# The tray is up: the panel's watcher has a host, or the standalone tray's window is there.
tray_up() {
    if [ "${panel[0]}" = trayer ]; then
        xdotool search --pid "$panel_pid" --onlyvisible --name "" >/dev/null
    else
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
            /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
            string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered |
            grep -q "boolean true"
    fi
}
end_panel() {
    kill "$panel_pid"
    wait "$panel_pid" 2>/dev/null || true
}
start_velkor() {
    xsession_spawn "$VELKOR" 2>>"$XSESSION_DIR/velkor.log"
    velkor_pid=${XSESSION_PIDS%% *}
    # Also a window that was never shown: Start Iconized with a tray up.
    xsession_wait_for 30 find_main || fail "Velkor's window did not appear"
}
# Found and kept in one step: a window seen a moment ago may have been made anew since.
find_main() {
    main=$(xdotool search --limit 1 --pid "$velkor_pid" --name "^Program Velkor$" 2>/dev/null) &&
        [ -n "$main" ]
}
end_velkor() {
    kill "$velkor_pid"
    wait "$velkor_pid" || fail "Velkor ended with status $? on SIGTERM"
}
wm_state() { xprop -id "$main" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
# The window's states as the window manager and Qt left them, for a failure's message.
states() { xprop -id "$main" WM_STATE _NET_WM_STATE WM_HINTS 2>&1 | tr '\n' ' '; }
iconic() { [ "$(wm_state)" = "Iconic" ]; }
on_screen() { [ "$(wm_state)" = "Normal" ] && xwininfo -id "$main" | grep -q IsViewable; }
hidden() { ! xwininfo -id "$main" | grep -q IsViewable && ! iconic; }
# Hidden, and the window manager has taken it back as well: its map, should one still be on
# the way, would have shown it again.
withdrawn() { hidden && [ "$(wm_state)" != Normal ]; }
# The icon, as either kind of tray item: a StatusNotifierItem on the bus, or a visible XEmbed
# window of ours besides the main one.
xembed_icon() {
    xdotool search --pid "$velkor_pid" --onlyvisible --name "^Program Velkor$" 2>/dev/null |
        grep -vx "$main" || true
}
has_icon() { sni_item_shown "$velkor_pid" || [ -n "$(xembed_icon)" ]; }
no_icon() { ! has_icon; }
icon_kind() {
    kind=$(sni_item_shown "$velkor_pid" && echo StatusNotifierItem || echo XEmbed)
    echo "icon kind: $kind"
}

case_comes_and_goes() {
    printf '[Velkor]\nStartIconized=1\n' >"$settings"
    start_velkor
    # Login order: no notification area yet, so the window waits minimised.
    xsession_wait_for 60 iconic || fail "without a tray, Start Iconized did not minimise (state $(wm_state))"
    no_icon || fail "an icon was put in while there is no notification area"
    sleep 2
    rm -f "$settings"
    start_panel
    xsession_wait_for 60 hidden || fail "the tray came up, but the window stayed (state $(wm_state))"
    xsession_wait_for 60 has_icon || fail "the tray came up, but no icon went into it"
    icon_kind
    [ "${panel[0]}" != trayer ] || [ "$kind" = XEmbed ] || fail "a standalone XEmbed tray, but the icon is a $kind"
    xsession_wait_for 10 test -f "$settings" || fail "going into the tray did not save"

    # The tray ends while Velkor hides in it.
    end_panel
    xsession_wait_for 60 on_screen || fail "the tray ended, but the window did not come back: $(states)"
    xsession_wait_for 60 no_icon || fail "the icon outlived the tray"
    # Shown without the focus: a user time of 0, which tells the window manager not to focus it.
    local user_time_window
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
    end_velkor
    xsession_wait_for 60 no_icon || fail "the icon outlived Velkor"
}

# The panel's own window (the largest of its visible ones) as "X Y WIDTH HEIGHT".
panel_area() {
    [ -z "$area" ] || { echo "$area"; return 0; }
    local window best="" most=0 WIDTH HEIGHT X Y SCREEN WINDOW
    for window in $(xdotool search --pid "$panel_pid" --onlyvisible --name "" 2>/dev/null); do
        # xdotool also lists windows that name no process: the root, the window manager's.
        xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -q " = $panel_pid$" || continue
        eval "$(xdotool getwindowgeometry --shell "$window")"
        if [ $((WIDTH * HEIGHT)) -gt "$most" ]; then
            most=$((WIDTH * HEIGHT)) best="$X $Y $WIDTH $HEIGHT"
        fi
    done
    [ -n "$best" ] && echo "$best"
}
# The panel's picture now, into FILE.
grab_panel() {
    # shellcheck disable=SC2046
    "$VELKOR_GRAB_SCREEN" $(panel_area) "$1"
}
# Where the panel's picture differs from the one taken without the icon: the icon, as
# "X Y WIDTH HEIGHT" on the screen.
icon_area() {
    local x y box
    grab_panel "$XSESSION_DIR/panel-now.png" || return 1
    box=$("$VELKOR_IMAGE_CHANGE" "$XSESSION_DIR/panel-before.png" "$XSESSION_DIR/panel-now.png") || return 1
    read -r x y _ <<<"$(panel_area)"
    set -- $box
    # More than an icon's size: something else in the panel changed too.
    [ "$3" -le 64 ] && [ "$4" -le 64 ] || return 1
    echo "$((x + $1)) $((y + $2)) $3 $4"
}
icon_gone() { ! icon_area >/dev/null; }
# Two pictures of the panel half a second apart are the same; the later is kept as the one
# without the icon.
panel_settled() {
    grab_panel "$XSESSION_DIR/panel-settling.png" || return 1
    sleep 0.5
    grab_panel "$XSESSION_DIR/panel-before.png" || return 1
    ! "$VELKOR_IMAGE_CHANGE" "$XSESSION_DIR/panel-settling.png" "$XSESSION_DIR/panel-before.png"
}
click_icon() {
    local x y w h
    read -r x y w h <<<"$(icon_area)"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}
# The visible top-level windows: a menu the panel draws has no window manager frame, so it
# is a child of the root.
mapped_windows() {
    local window
    for window in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        if xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; then
            echo "$window"
        fi
    done
}
# The tallest window mapped since `mapped_windows >FILE`: a menu rather than a tooltip.
new_menu() {
    local window best="" tallest=0 height
    for window in $(mapped_windows | grep -vxF -f "$1"); do
        height=$(xwininfo -id "$window" 2>/dev/null | awk '/Height:/ {print $2}')
        if [ "${height:-0}" -gt "$tallest" ]; then
            tallest=$height best=$window
        fi
    done
    [ -n "$best" ] && [ "$tallest" -gt 60 ] && echo "$best"
}

# Start Iconized with the tray up: into it, and the window stays off the screen.
start_iconized_with_tray() {
    xsession_wait_for 60 has_icon || fail "Start Iconized with a tray up put no icon in"
    xsession_wait_for 10 withdrawn || fail "Start Iconized with a tray up left the window $(states)"
}

# The window is shown at the start and hidden a moment later; a window manager that has not yet
# mapped it then must not map it after the hide. A race, so it is run a few times.
case_iconized() {
    xsession_wait_for 60 tray_up || start_panel
    xsession_wait_for 60 tray_up || fail "the tray did not come up"
    local round
    for round in 1 2 3 4 5 6 7 8; do
        printf '[Velkor]\nStartIconized=1\n' >"$settings"
        start_velkor
        start_iconized_with_tray
        end_velkor
    done
    # The same with the window manager held up while Velkor starts, as a loaded machine holds
    # it: the map waits in its queue, and a hide that does not wait for the window to be on
    # screen overtakes it. Held until the icon is in, or for less than the bound after which
    # Velkor hides a window that was never on screen.
    printf '[Velkor]\nStartIconized=1\n' >"$settings"
    kill -STOP "$XSESSION_WM_PID"
    start_velkor
    xsession_wait_for 1 has_icon || true
    kill -CONT "$XSESSION_WM_PID"
    start_iconized_with_tray
    end_velkor
}

case_icon() {
    xsession_wait_for 60 tray_up || start_panel
    xsession_wait_for 60 tray_up || fail "the tray did not come up"
    # Its picture without an icon in it, once it has settled: Cinnamon draws its panel some
    # time after the watcher is up.
    xsession_wait_for 30 panel_settled || fail "the panel's picture did not settle"
    printf '[Velkor]\nStartIconized=1\n' >"$settings"
    start_velkor
    start_iconized_with_tray
    icon_kind
    xsession_wait_for 20 icon_area || fail "the icon is on the bus but the panel does not show it"
    echo "icon drawn at $(icon_area)"

    click_icon 1
    xsession_wait_for 20 on_screen || fail "a left click on the icon did not bring the window back (state $(wm_state))"
    xsession_wait_for 20 no_icon || fail "the icon stayed after the window came back"

    xdotool windowminimize "$main"
    xsession_wait_for 20 hidden || fail "the window manager's minimise did not go to the tray (state $(wm_state))"
    xsession_wait_for 20 has_icon || fail "the window manager's minimise put no icon in"
    xsession_wait_for 20 icon_area || fail "the panel does not show the icon again"
    rm -f "$settings"
    local before="$XSESSION_DIR/windows-before" menu=""
    mapped_windows >"$before"
    # The panel may take the icon a moment after it draws it: click again while no menu came.
    local try
    for try in 1 2 3 4 5; do
        click_icon 3
        if xsession_wait_for 4 new_menu "$before"; then
            menu=$(new_menu "$before")
            break
        fi
    done
    [ -n "$menu" ] || fail "a right click on the icon opened no menu"
    # "&Exit" is the menu's last item; Up selects it in Qt's menus and the panels' alike, where
    # a press near the bottom edge may land in the shadow a panel draws around its menu.
    xsession_key Up Return
    local status=0
    wait "$velkor_pid" || status=$?
    [ "$status" -eq 0 ] || fail "Velkor ended with status $status after Exit"
    [ ! -f "$settings" ] || fail "Exit wrote the settings"
    xsession_wait_for 20 icon_gone || fail "the icon stayed in the panel after Exit"
}

case_launch() {
    launch_minimized_case
}

for name in $cases; do
    echo "== $desktop: $name"
    "case_$name"
done
echo "ok"
