# Sourced by the end-to-end checks: "Launch minimized" on whatever X desktop is up (DISPLAY,
# XSESSION_DIR and XDG_CONFIG_HOME set by xsession.sh).
# A group with "Launch minimized" starts xclock and xterm iconic while Velkor's window keeps
# the focus; a group without it starts them shown. Velkor is ended again at the end.
launch_minimized_case() {
    local xclock xterm launcher velkor_pid
    declare -gA launch_windows=()
    xclock=$(command -v xclock) xterm=$(command -v xterm)
    # A window of a process the started program starts in turn counts as the program's.
    launcher="$XSESSION_DIR/clock-launcher"
    printf '#!/bin/sh\n"%s" -title child-clock &\nwait\n' "$xclock" >"$launcher"
    chmod +x "$launcher"
    cat >"$XDG_CONFIG_HOME/Velkor.ini" <<INI
[Velkor]
Path1=$xclock
Arguments1=-title mini-clock
Path2=$xterm
Arguments2=-title mini-term
Path3=$launcher
ShowMini1=1
Path6=$xclock
Arguments6=-title plain-clock
Path7=$xterm
Arguments7=-title plain-term
ShowMini2=0
INI

    xsession_spawn "$VELKOR"
    velkor_pid=${XSESSION_PIDS%% *}
    xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor" ||
        xsession_fail "Velkor's window did not appear"
    launch_velkor_win=$(xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor")

    # Velkor is the active window before any start.
    xdotool windowactivate --sync "$launch_velkor_win" 2>/dev/null || true
    xsession_wait_for 10 launch_velkor_is_active || xsession_fail "Velkor's window never became active"

    launch_press_start 0
    launch_expect_windows Iconic mini-clock mini-term child-clock
    # The window manager settles the focus once the windows are iconic.
    xsession_wait_for 5 launch_velkor_is_active ||
        xsession_fail "the active window is $(launch_active_window), not Velkor's $launch_velkor_win"
    local title
    for title in mini-clock mini-term child-clock; do
        [ "$(launch_wm_state "${launch_windows[$title]}")" = Iconic ] ||
            xsession_fail "$title did not stay iconic"
    done

    launch_press_start 1
    launch_expect_windows Normal plain-clock plain-term
    # The minimised group's watch may still run: it must leave other programs' windows alone.
    sleep 2
    for title in plain-clock plain-term; do
        [ "$(launch_wm_state "${launch_windows[$title]}")" = Normal ] ||
            xsession_fail "$title did not stay shown"
    done
    kill "$velkor_pid"
    wait "$velkor_pid" || xsession_fail "Velkor ended with status $? on SIGTERM"
}

# Clicks the start button of a row (0-based), found from the window's size and the layout of
# the main window: the start buttons fill the right fifth, rows are a fifth of the height.
launch_press_start() {
    local row=$1 WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$launch_velkor_win")"
    xdotool mousemove --window "$launch_velkor_win" $((WIDTH * 160 / 178)) \
        $((HEIGHT * (12 + row * 51 / 2) / 126)) click 1
}

launch_window_of() {
    xdotool search --limit 1 --name "^$1\$"
}

launch_find() {
    launch_found=$(launch_window_of "$1" 2>/dev/null) && [ -n "$launch_found" ]
}

launch_wm_state() {
    xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'
}

launch_active_window() {
    printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')"
}

launch_velkor_is_active() {
    [ "$(launch_active_window)" = "$launch_velkor_win" ]
}

# Waits for each titled window to appear and reach the WM_STATE given; the programs are no
# children of ours, so they are ended at the end by the pid their windows give.
launch_expect_windows() {
    local state=$1 title win
    shift
    for title in "$@"; do
        # Found and kept in one step: a search fails now and then while windows come and go.
        xsession_wait_for 20 launch_find "$title" || xsession_fail "$title did not start"
        win=$launch_found
        launch_windows[$title]=$win
        xsession_adopt "$(xprop -id "$win" _NET_WM_PID | sed -n 's/.* = //p')"
        xsession_wait_for 10 sh -c "xprop -id $win WM_STATE | grep -q 'window state: $state'" ||
            xsession_fail "$title is $(launch_wm_state "$win"), not $state"
    done
}
