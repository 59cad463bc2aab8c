#!/usr/bin/env bash
# KDE Plasma (5.27 on Debian 12, 6.3 on Debian 13) with plasmashell and its own system tray,
# started here as a Plasma session starts them, on a private display, runtime folder and
# session bus, as an unprivileged user. The first argument names the session:
#   x11      KWin X11 and plasmashell under Xvfb, with xembedsniproxy as in a Plasma X11
#            session; Velkor on X11.
#   wayland  `kwin_wayland --virtual` with Xwayland, and plasmashell; Velkor on Wayland, its
#            menu entry granting it KWin's window management protocol.
# Both: login order (Velkor with "Start Iconized" before plasmashell waits minimised, and goes
# into plasmashell's tray once it is up, one registration); the tray icon brings the window
# back; "Launch minimized" starts a marked group's programs minimised with the focus left
# where it was; plasmashell ended and started again while Velkor hides in its tray: the icon
# is back in the new tray and brings the window back.
# X11 also: an unmarked group's programs shown; KWin's minimise and the window menu's
# "Minimize" go into the tray; a right click on the icon opens plasmashell's menu of Velkor's
# items, whose first shows the window and whose "Exit" ends Velkor without saving; "Start
# Iconized" with the tray up goes straight into it. Wayland: X11 and Wayland programs; there
# is no pointer or keyboard for a Wayland client here, so the tray item is pressed through
# plasmashell's own handler (AT-SPI), and the minimises and the menu are measured on X11 only.
# Where the tray icon is, the panel itself says over AT-SPI; on X11 the clicks are real.
set -euo pipefail
VELKOR_ATSPI_TEXTS=${VELKOR_ATSPI_TEXTS:-$(dirname "$0")/atspi_texts.py}
source "$VELKOR_E2E_LIB"
session=${1:?the session: x11 or wayland}
if [ -z "${XSESSION_HOME:-}" ]; then
    for tool in plasmashell kwin_x11 kwin_wayland xembedsniproxy dbus-run-session xdotool xterm; do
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

registrations_log="$dir/registrations.log"
xsession_spawn dbus-monitor --session "type='method_call',member='RegisterStatusNotifierItem'" \
    >"$registrations_log" 2>/dev/null
xsession_wait_for 10 grep -q . "$registrations_log" || fail "dbus-monitor did not start"
registrations() { grep -c member=RegisterStatusNotifierItem "$registrations_log" || true; }
expect_registrations() {
    local count
    count=$(xsession_settled_count "$registrations_log" member=RegisterStatusNotifierItem "$1" 20) ||
        fail "$2: $count tray registrations in all, not $1"
}

settings="$XDG_CONFIG_HOME/Velkor.ini"
xterm=$(command -v xterm)
# Group 1 starts two programs marked "Launch minimized" (xterm, and the test window on the
# session's own platform), group 2 one unmarked. KWin minimises no window that takes no
# keyboard input (xclock), so all of them take it.
write_settings() {
    printf '[Velkor]\nStartIconized=%d\nPlaySound=0\n' "$1"
    printf 'Path1=%s\nArguments1=-title mini-xterm\nPath2=%s\nArguments2=mini-%s\nShowMini1=1\n' \
        "$xterm" "$VELKOR_TEST_WINDOW" "$session"
    printf 'Path6=%s\nArguments6=-title plain-xterm\nShowMini2=0\n' "$xterm"
}

has_icon() { xsession_plasma_tray_item Velkor >/dev/null 2>&1; }
no_icon() { ! has_icon; }
# Velkor's start button of group n, as a screen reader (or plasmashell) presses it.
press_start() {
    timeout 30 /usr/bin/python3 "$VELKOR_ATSPI_TEXTS" "$velkor_pid" --press PUSH_BUTTON \
        "Launch Program Group$1" || fail "no start button of group $1 to press"
}
velkor_pid=
spawn_velkor() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 xsession_spawn "$VELKOR" >>"$dir/velkor.log" 2>&1
    velkor_pid=${XSESSION_PIDS%% *}
}
stop_velkor() {
    kill "$velkor_pid" 2>/dev/null || true
    wait "$velkor_pid" 2>/dev/null || true
    XSESSION_PIDS=${XSESSION_PIDS/$velkor_pid /}
}

x11_session() {
    xsession_start_xvfb 1280x800 || fail "Xvfb did not start"
    xsession_plasma_environment x11
    xsession_spawn kwin_x11 >"$dir/kwin.log" 2>&1
    xsession_wait_for 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "KWin did not start: $(tail -n 3 "$dir/kwin.log")"
    echo "Plasma $PLASMA_VERSION: KWin X11 up on $DISPLAY"

    main=
    start_velkor() {
        spawn_velkor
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
    window_summary() { echo "$(wm_state "$main" || true)$(viewable && echo " on screen" || echo " not on screen")"; }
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
        local before menu height at=$1
        before=$(shell_windows)
        click_icon 3
        local end=$((SECONDS + 20))
        until menu=$(comm -13 <(echo "$before") <(shell_windows) | head -n 1) && [ -n "$menu" ]; do
            [ $SECONDS -ge $end ] && fail "a right click on the tray icon opened no menu"
            sleep 0.2
        done
        sleep 0.5  # the menu's entries are laid out as it maps
        height=$(xwininfo -id "$menu" | awk '/Height:/ {print $2}')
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

    # --- login order: Velkor with Start Iconized before the panel ---
    write_settings 1 >"$settings"
    start_velkor
    xsession_wait_for 30 iconic || fail "without a tray, Start Iconized left the window $(wm_state "$main")"
    rm "$settings"
    xsession_start_plasmashell "$dir/plasmashell.log" || fail "plasmashell's tray did not come up"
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
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xsession_wait_for 10 velkor_active || fail "Velkor's window never became active"
    press_start 1
    expect_programs Iconic mini-xterm mini-x11
    velkor_active || fail "the focus went to $(active_window), not Velkor's window $main"
    press_start 2
    expect_programs Normal plain-xterm
    echo "ok: Launch minimized: the marked group's programs minimised with the focus kept, the unmarked shown"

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
    restart_plasmashell
    click_icon 1
    xsession_wait_for 20 on_screen || fail "the icon back in the new tray did not bring the window back"
    echo "ok: plasmashell ended and started again: the icon is back in its tray and brings the window back"

    # --- the tray menu's Exit ---
    minimise_with kwin
    rm -f "$settings"
    tray_menu_entry -14
    local status=0
    wait "$velkor_pid" || status=$?
    XSESSION_PIDS=${XSESSION_PIDS/$velkor_pid /}
    [ "$status" -eq 0 ] || fail "Velkor ended with status $status after the tray menu's Exit"
    [ ! -f "$settings" ] || fail "the tray menu's Exit wrote the settings"
    echo "ok: the tray menu's Exit ends Velkor without saving"

    # --- Start Iconized with the tray up ---
    local registered
    registered=$(registrations)
    write_settings 1 >"$settings"
    start_velkor
    expect_registrations $((registered + 1)) "Start Iconized with the tray"
    xsession_wait_for 30 has_icon || fail "Start Iconized with the tray: no icon in it"
    sleep 1
    hidden || fail "Start Iconized with the tray: the window is $(wm_state "$main")"
    echo "ok: Start Iconized with the tray: straight into it, one registration"
}

# Ends plasmashell while Velkor hides in its tray and starts it again: the icon must come back.
restart_plasmashell() {
    local old=$PLASMA_SHELL
    xsession_stop_plasmashell
    sleep 2
    echo "with plasmashell ended, Velkor's window is $(window_summary)"
    xsession_start_plasmashell "$dir/plasmashell.log" || fail "plasmashell did not start again"
    [ "$PLASMA_SHELL" != "$old" ] || fail "the same plasmashell"
    xsession_wait_for 60 has_icon || fail "plasmashell started again, but the icon did not come back into its tray"
}

wayland_session() {
    xsession_plasma_environment wayland
    # The menu entry as installed, naming the program: it grants KWin's window management
    # protocol, through which Velkor minimises the programs it starts.
    mkdir -p "$XDG_DATA_HOME/applications"
    printf '[Desktop Entry]\nType=Application\nName=Velkor\nExec=%s\nX-KDE-Wayland-Interfaces=org_kde_plasma_window_management\n' \
        "$VELKOR" >"$XDG_DATA_HOME/applications/velkor.desktop"
    xsession_start_kwin_wayland "$dir/kwin.log" ||
        fail "kwin_wayland --virtual did not start: $(tail -n 5 "$dir/kwin.log")"
    echo "Plasma $PLASMA_VERSION: kwin_wayland up on $WAYLAND_DISPLAY, Xwayland on $DISPLAY"

    # "minimized", "shown" or "shown active" as KWin has the titled window; "none" where it has none.
    window_state() {
        local line
        line=$(xsession_kwin_windows "$dir/kwin.log" | grep -m 1 "^$1|") || { echo none; return; }
        line=${line#*|}
        line=${line%|*}
        echo "${line/|/ }"
    }
    is_state() { [ "$(window_state "$1")" = "$2" ]; }
    is_there() { ! is_state "$1" none; }
    # Waits for each titled window to reach the state given and stay so.
    expect() {
        local state=$1 title
        shift
        for title in "$@"; do
            xsession_wait_for 20 is_there "$title" || fail "$title did not start"
            xsession_wait_for 10 is_state "$title" "$state" ||
                fail "$title is $(window_state "$title"), not $state"
        done
        sleep 1  # a late restore or focus change comes within this
        for title in "$@"; do
            is_state "$title" "$state" || fail "$title did not stay $state: $(window_state "$title")"
        done
    }
    active() { xsession_kwin_windows "$dir/kwin.log" | grep "|active|" | cut -d'|' -f1; }
    window_summary() { window_state "Program Velkor"; }

    # --- login order: Velkor with Start Iconized before the panel ---
    write_settings 1 >"$settings"
    spawn_velkor
    xsession_wait_for 30 is_state "Program Velkor" minimized ||
        fail "without a tray, Start Iconized left the window $(window_state "Program Velkor")"
    rm "$settings"
    xsession_start_plasmashell "$dir/plasmashell.log" || fail "plasmashell's tray did not come up"
    xsession_wait_for 30 has_icon || fail "plasmashell came up, but its tray shows no icon of Velkor's"
    xsession_wait_for 30 is_state "Program Velkor" none ||
        fail "plasmashell came up, but the window stayed $(window_state "Program Velkor")"
    xsession_wait_for 10 test -f "$settings" || fail "going into the tray did not save"
    expect_registrations 1 "into the tray that came up"
    echo "ok: login order: waiting minimised, into plasmashell's tray once it is up"

    xsession_plasma_press_tray_item Velkor || fail "the tray icon could not be pressed"
    xsession_wait_for 20 is_there "Program Velkor" || fail "pressing the tray icon did not bring the window back"
    xsession_wait_for 30 no_icon || fail "the icon stayed in the tray with the window on screen"
    echo "ok: pressing the icon brings the window back: $(window_state "Program Velkor")"

    # KWin's own minimise (its title bar's, here a KWin script's) is not told to a Wayland
    # client: the window stays minimised on the task bar, and no icon goes into the tray.
    local registered
    registered=$(registrations)
    xsession_kwin_script "$dir/kwin.log" \
        'windows.filter(w => w.caption === "Program Velkor").forEach(w => { w.minimized = true; });' ||
        fail "KWin did not run the script that minimises"
    xsession_wait_for 10 is_state "Program Velkor" minimized || fail "KWin did not minimise Velkor's window"
    sleep 2
    is_state "Program Velkor" minimized && no_icon && [ "$(registrations)" -eq "$registered" ] ||
        fail "KWin's minimise: the window is $(window_state "Program Velkor"), $(registrations) registrations"
    xsession_kwin_script "$dir/kwin.log" 'windows.filter(w => w.caption === "Program Velkor").forEach(w => {
        w.minimized = false; if (workspace.activeWindow !== undefined) workspace.activeWindow = w;
        else workspace.activeClient = w; });' >/dev/null || fail "KWin did not run the script that restores"
    xsession_wait_for 10 is_state "Program Velkor" "shown active" ||
        fail "KWin did not give the window back: $(window_state "Program Velkor")"
    echo "ok: KWin's own minimise stays on the task bar: a Wayland client is not told"

    # --- Launch minimized: an X11 and a Wayland program ---
    local keeper
    keeper=$(active)
    press_start 1
    expect minimized mini-xterm mini-wayland
    [ "$(active)" = "$keeper" ] || fail "the focus went to '$(active)', not '$keeper'"
    echo "ok: Launch minimized: X11 and Wayland programs minimised, the focus left with '$keeper'"
    stop_velkor
    local pid
    for pid in $(xsession_kwin_windows "$dir/kwin.log" | grep "^mini-" | sed 's/.*|//'); do
        xsession_adopt "$pid"
    done

    # --- Start Iconized with the tray up, and the panel's restart ---
    registered=$(registrations)
    write_settings 1 >"$settings"
    spawn_velkor
    expect_registrations $((registered + 1)) "Start Iconized with the tray"
    xsession_wait_for 30 has_icon || fail "Start Iconized with the tray: no icon in it"
    sleep 1
    is_state "Program Velkor" none || fail "Start Iconized with the tray: the window is $(window_state "Program Velkor")"
    echo "ok: Start Iconized with the tray: straight into it, one registration"
    restart_plasmashell
    xsession_plasma_press_tray_item Velkor || fail "the icon back in the new tray could not be pressed"
    xsession_wait_for 20 is_there "Program Velkor" || fail "the icon back in the new tray did not bring the window back"
    echo "ok: plasmashell ended and started again: the icon is back in its tray and brings the window back"
}

case $session in
    x11) x11_session ;;
    wayland) wayland_session ;;
    *) fail "unknown session $session" ;;
esac
echo ok
