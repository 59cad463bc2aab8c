#!/usr/bin/env bash
# GNOME Shell (43 on Debian 12, 48 on Debian 13), headless, started here on a private runtime
# folder, session bus and a second private bus standing in for the system bus; Xwayland runs beside
# it. With the AppIndicator extension and Velkor's own extension: a marked group's X11 and Wayland
# programs end minimised and an unmarked group's show, all leaving the focus where it was, from an
# alarm and from the start buttons, with Velkor on Wayland and on X11, and from an alarm while the
# screen is locked, seen after unlocking; a call to the extension from a process that is not the
# started programs' parent is refused. Without Velkor's extension: nothing breaks, and X11
# programs are still minimised (ten fresh starts with Velkor on X11, one with Velkor on Wayland).
# Velkor on Wayland without a tray: "Start Iconized" starts minimised, and the window menu's
# "Minimize" leaves the window minimised once the menu has closed, with both cores busy, while a
# window the user takes back at once stays; the AppIndicator extension turned on later takes the
# waiting window into its tray, but not one the user took back and used. There a left click on the icon opens the menu, a
# double click brings the window back, the window menu's "Minimize" goes into the tray, and "Start
# Iconized" goes straight into it; one registration per trip. The shell runs with --unsafe-mode only
# so that the check can read the windows' state and drive a virtual keyboard and mouse through
# org.gnome.Shell.Eval. Under root everything runs as `nobody`, as the shell's session would.
set -euo pipefail
outside_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "${1:-}" != "--inside" ]; then
    for tool in gnome-shell gsettings gdbus dbus-daemon xclock xprop; do
        command -v "$tool" >/dev/null || outside_fail "$tool is not installed (scripts/install-deps)"
    done
    ls /usr/lib/*/faketime/libfaketime.so.1 >/dev/null || outside_fail "libfaketime is not installed"
    [ -d /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com ] ||
        outside_fail "the AppIndicator extension is not installed (gnome-shell-extension-appindicator)"
    # Xwayland makes its socket there, and only in a folder open to all with the sticky bit.
    if [ "$(stat -c %a /tmp/.X11-unix 2>/dev/null)" != 1777 ]; then
        [ "$(id -u)" -eq 0 ] || outside_fail "/tmp/.X11-unix must exist with mode 1777"
        mkdir -p /tmp/.X11-unix
        chmod 1777 /tmp/.X11-unix
    fi
    dir=$(mktemp -d)
    source "$VELKOR_E2E_LIB"
    trap 'xsession_discard "$dir" $?' EXIT
    xsession_stage "$dir" "$VELKOR" "$VELKOR_TEST_WINDOW" "$VELKOR_SHELL_EXTENSION" \
        "$VELKOR_E2E_LIB" "$0" "$(dirname "$0")/atspi_texts.py" || exit 1
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown -R nobody:nogroup "$dir"
    fi
    chmod 700 "$dir"
    began=$SECONDS
    status=0
    "${as_user[@]}" env -i PATH="$PATH" HOME="$dir" VELKOR="${staged[0]}" \
        VELKOR_TEST_WINDOW="${staged[1]}" VELKOR_SHELL_EXTENSION="${staged[2]}" \
        VELKOR_E2E_LIB="${staged[3]}" VELKOR_ATSPI_TEXTS="${staged[5]}" bash ${VELKOR_E2E_TRACE:+-x} "${staged[4]}" --inside "$dir" || status=$?
    echo "run time: $((SECONDS - began)) s"
    exit "$status"
fi

dir=$2
export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/gnome-shell/extensions" "$dir/bin"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM
source "$VELKOR_E2E_LIB"  # process and wait helpers; the X server here is the shell's
trap xsession_stop EXIT
xsession_trace "$dir/trace.log"
shell_log=  # each shell's whole log is kept in a file of its own
shells=0
fail() {
    echo "--- the shell's log, last lines:" >&2
    tail -n 15 "$shell_log" >&2 || true
    echo "--- Velkor's output:" >&2
    tail -n 15 "$dir/velkor.log" >&2 || true
    echo "--- windows: $(shell_value "$windows_js.map(w => w.get_title()).join(', ')")" >&2
    xsession_fail "FAIL: $*"
}
cp -r "$VELKOR_SHELL_EXTENSION" "$XDG_DATA_HOME/gnome-shell/extensions/"

# Starts a bus that prints its address into the file given when it is ready.
start_bus() {
    local file=$1
    : >"$file"
    xsession_spawn dbus-daemon --nofork --session --address="unix:path=$file.socket" \
        --print-address=3 3>"$file" >/dev/null 2>>"$dir/bus.log"
    xsession_wait_for 10 grep -q . "$file" || fail "a private bus did not start"
}
start_bus "$dir/system-bus"
start_bus "$XDG_RUNTIME_DIR/bus"
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$dir/system-bus")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$XDG_RUNTIME_DIR/bus")
export DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

shell_eval() {
    gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval "$1"
}
# A value the shell computes, without gdbus's wrapping: (true, '"value"') gives value.
shell_value() {
    shell_eval "$1" | sed -n "s/^(true, '\\(.*\\)')\$/\\1/p" | sed 's/^"\(.*\)"$/\1/'
}
windows_js='global.get_window_actors().map(a => a.meta_window)'
# "minimized" or "shown", with " focus" where the window has the focus; "none" where it is not there.
window_state() {
    shell_value "(() => { const w = $windows_js.find(w => w.get_title() === '$1');
        return w ? (w.minimized ? 'minimized' : 'shown') + (w.has_focus() ? ' focus' : '') : 'none'; })()"
}
focused() {
    shell_value "global.display.focus_window ? global.display.focus_window.get_title() : ''"
}

# Runs the script given with the shell's virtual keyboard `kb` and mouse `ptr`, `t()` giving
# the event time.
input() {
    shell_eval "(() => { const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
        const seat = Clutter.get_default_backend().get_default_seat();
        global._velkorKeyboard = global._velkorKeyboard ||
            seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        global._velkorMouse = global._velkorMouse ||
            seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        const kb = global._velkorKeyboard, ptr = global._velkorMouse, t = () => GLib.get_monotonic_time();
        $1; return 'done'; })()" | grep -q done
}
# A keyboard and mouse for the windows started after this; a window that took the focus
# before the keyboard came never gets its keys, nor does one while the overview that a
# session starts in is open.
start_input() {
    input "" || fail "no virtual keyboard and mouse in the shell"
    shell_eval "Main.overview.hide()" >/dev/null
    xsession_wait_for 10 overview_closed || fail "the overview did not close"
}
# Presses and releases the keys given (Clutter's names), the first ones held for the last.
keys() {
    local script="" key
    for key in "$@"; do script+="kb.notify_keyval(t(), Clutter.KEY_$key, Clutter.KeyState.PRESSED);"; done
    for key in "$@"; do script+="kb.notify_keyval(t(), Clutter.KEY_$key, Clutter.KeyState.RELEASED);"; done
    input "$script" || fail "the keys $* were not typed"
}
# Opens Velkor's window menu from the keyboard and takes its first item, "Minimize".
window_menu_minimize() {
    activate "Program Velkor"
    keys Shift_L F10
    sleep 0.7
    keys Down
    sleep 0.3
    keys Return
}
# Clicks the primary button the number of times given on the tray icon in the top bar.
indicator_js='Object.keys(Main.panel.statusArea).filter(k => k.startsWith("appindicator-")).map(k => Main.panel.statusArea[k])'
click_tray_icon() {
    input "const a = $indicator_js[0]; const [x, y] = a.get_transformed_position();
        const [w, h] = a.get_transformed_size(); ptr.notify_absolute_motion(t(), x + w / 2, y + h / 2);
        for (let i = 0; i < $1; i++) {
            ptr.notify_button(t(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
            ptr.notify_button(t(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
        }" || fail "no tray icon to click"
}
watcher_on_bus() {
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher | grep -q true
}
tray_menu_open() { [ "$(shell_value "String($indicator_js[0].menu.isOpen)")" = true ]; }
tray_menu_closed() { ! tray_menu_open; }
overview_closed() { [ "$(shell_value "String(Main.overview.visible)")" = false ]; }

shell_pid=
# Starts the shell with the extensions given enabled.
start_shell() {
    gsettings set org.gnome.shell disable-user-extensions false
    gsettings set org.gnome.shell enabled-extensions "[$1]"
    gsettings set org.gnome.desktop.interface enable-hot-corners false
    gsettings set org.gnome.desktop.peripherals.keyboard repeat false
    shells=$((shells + 1))
    shell_log="$dir/shell-$shells.log"
    gnome-shell --wayland --headless --virtual-monitor 1280x800 --unsafe-mode >"$shell_log" 2>&1 &
    shell_pid=$!
    XSESSION_PIDS="$shell_pid ${XSESSION_PIDS:-}"
    xsession_wait_for 60 grep -q "GNOME Shell started" "$shell_log" || fail "GNOME Shell did not start"
    xsession_wait_for 30 shell_eval 1 || fail "the shell does not answer Eval"
    local display
    display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$shell_log" | head -n 1)
    [ -n "$display" ] || fail "the shell's log names no X11 display"
    export WAYLAND_DISPLAY=$(sed -n "s/.*Using Wayland display name '\\(.*\\)'.*/\\1/p" "$shell_log")
    export DISPLAY=$display
    xsession_wait_for 20 sh -c 'ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*' ||
        fail "no Xwayland authority file in the runtime folder"
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
    export XAUTHORITY
    xsession_wait_for 20 xprop -root -len 0 _NET_SUPPORTING_WM_CHECK || fail "Xwayland does not answer"
}

stop_shell() {
    end_programs
    kill "$shell_pid" 2>/dev/null || true
    wait "$shell_pid" 2>/dev/null || true
    XSESSION_PIDS=${XSESSION_PIDS/$shell_pid /}
}

velkor_pid=
# Starts Velkor on the Qt platform given, with the settings file as it stands.
start_velkor() {
    local platform=$1
    shift
    QT_QPA_PLATFORM=$platform "$@" "$VELKOR" >>"$dir/velkor.log" 2>&1 &
    velkor_pid=$!
    XSESSION_PIDS="$velkor_pid ${XSESSION_PIDS:-}"
    xsession_wait_for 30 is_there "Program Velkor" || fail "Velkor's window did not appear on $platform"
}
is_there() { [ "$(window_state "$1")" != none ]; }
is_gone() { ! is_there "$1"; }

stop_velkor() {
    kill "$velkor_pid" 2>/dev/null || true
    wait "$velkor_pid" 2>/dev/null || true
    XSESSION_PIDS=${XSESSION_PIDS/$velkor_pid /}
}

# Starts Velkor on Wayland into the tray: no window shows, and its icon is registered.
start_velkor_into_tray() {
    local registered=$(($(registrations) + 1))
    QT_QPA_PLATFORM=wayland "$VELKOR" >>"$dir/velkor.log" 2>&1 &
    velkor_pid=$!
    XSESSION_PIDS="$velkor_pid ${XSESSION_PIDS:-}"
    expect_registrations $registered "Start Iconized with the tray"
    ! is_there "Program Velkor" || fail "Start Iconized with the tray showed the window"
}

# The started programs are no children of ours: they are ended by the pids their windows give.
started_js="$windows_js.filter(w => !['Program Velkor', 'desk', 'gnome-shell'].includes(w.get_title()))"
end_programs() {
    # Read again after each kill: a program may show its window after the list was read.
    local end=$((SECONDS + 30)) pids
    while pids=$(shell_value "$started_js.map(w => w.get_pid()).join(' ')") && [ -n "$pids" ]; do
        kill $pids 2>/dev/null || true
        [ $SECONDS -ge $end ] && fail "the started programs' windows did not go: $pids"
        sleep 0.5
    done
}

activate() {
    shell_eval "$windows_js.find(w => w.get_title() === '$1').activate(global.get_current_time())" >/dev/null
    xsession_wait_for 10 has_focus "$1" || fail "$1 did not get the focus"
}
has_focus() { [ "$(focused)" = "$1" ]; }

# Velkor's focus as Velkor itself reports it over AT-SPI, one line per focused object
# ("role|name|description"), from its start with accessibility on.
focus_log="$dir/focus.log"
follow_focus() {
    : >"$focus_log"
    xsession_spawn /usr/bin/python3 "$VELKOR_ATSPI_TEXTS" "$velkor_pid" --focus 120 >"$focus_log" 2>&1
    focus_pid=${XSESSION_PIDS%% *}
    xsession_wait_for 20 grep -q listening "$focus_log" || fail "cannot follow Velkor's focus over AT-SPI"
}
stop_following_focus() {
    kill "$focus_pid" 2>/dev/null || true
    wait "$focus_pid" 2>/dev/null || true
    XSESSION_PIDS=${XSESSION_PIDS/$focus_pid /}
}
focus_moved_from() { [ "$(wc -l <"$focus_log")" -gt "$1" ]; }
# Tabs through Velkor's window until Velkor reports the focus on group n's start button. The
# shell reports an X11 window focused before its keys reach it there, so the first Tab of a
# new window can be lost (seen under GNOME Shell 48), and under load a key can come late:
# each Tab waits for the focus to move, a lost one is typed again, and one too many only
# takes the focus round the rows once more.
tab_to_start() {
    local n=$1 tabs=0 seen
    local start="\|Launch[^|]*: Program Group$n\$"
    until [[ "$(tail -n 1 "$focus_log")" =~ $start ]]; do
        [ $tabs -lt 40 ] || fail "Tab did not take the focus to group $n's start button:
$(tail -n 5 "$focus_log")"
        seen=$(wc -l <"$focus_log")
        keys Tab
        tabs=$((tabs + 1))
        xsession_wait_for 5 focus_moved_from "$seen" || true
    done
}

# Tray items registered on the session bus, one per trip to the tray.
registrations_log="$dir/registrations.log"
xsession_spawn dbus-monitor --session "type='method_call',member='RegisterStatusNotifierItem'" \
    >"$registrations_log" 2>/dev/null
xsession_wait_for 10 grep -q . "$registrations_log" || fail "dbus-monitor did not start"
# Counted from the part without a tray on; what came before is in `registrations_base`.
registrations_base=0
registrations() {
    local all
    all=$(grep -c "member=RegisterStatusNotifierItem" "$registrations_log" || true)
    echo $((all - registrations_base))
}
expect_registrations() {
    local count
    count=$(xsession_settled_count "$registrations_log" member=RegisterStatusNotifierItem \
        $(($1 + registrations_base)) 20) ||
        fail "$2: $((count - registrations_base)) registrations in all, not $1"
}

# Waits for each titled window to show up in the state given ("minimized", "shown" or "shown
# focus") and stay so, the focus with window `keeper` (- for wherever it is).
expect() {
    local state=$1 keeper=$2 title
    shift 2
    for title in "$@"; do
        xsession_wait_for 20 is_there "$title" || fail "$title did not start"
        local end=$((SECONDS + 10))
        until [ "$(window_state "$title")" = "$state" ]; do
            [ $SECONDS -ge $end ] && fail "$title is $(window_state "$title"), not $state"
            sleep 0.2
        done
    done
    # Late changes (an X11 window restored as it maps, a focus taken late) come within this.
    sleep 1
    for title in "$@"; do
        [ "$(window_state "$title")" = "$state" ] || fail "$title did not stay $state: $(window_state "$title")"
    done
    [ "$keeper" = - ] || has_focus "$keeper" || fail "the focus went to '$(focused)', not $keeper"
}

expect_minimized() {
    local title=$1 what=$2
    xsession_wait_for 20 is_there "$title" || fail "$what: $title did not start"
    local end=$((SECONDS + 10))
    until [ "$(window_state "$title")" = minimized ]; do
        [ $SECONDS -ge $end ] && fail "$what: $title is $(window_state "$title")"
        sleep 0.2
    done
}

# A Wayland program, whatever platform Velkor runs on (exec keeps the process started).
wayland_program="$dir/bin/wayland-window"
printf '#!/bin/sh\nQT_QPA_PLATFORM=wayland exec "%s" "$@"\n' "$VELKOR_TEST_WINDOW" >"$wayland_program"
chmod +x "$wayland_program"
xclock=$(command -v xclock)
settings="$XDG_CONFIG_HOME/Velkor.ini"

# Group n, from program place p on, starts an X11 and a Wayland program titled after it
# (mini-x11, mini-wayland), marked when `marked` is 1; its alarm is at 10:00, which a faked
# clock reaches a few seconds after Velkor's start.
group() {
    local n=$1 p=$2 name=$3 marked=$4
    printf 'Path%d=%s\nArguments%d=-title %s-x11\n' "$p" "$xclock" "$p" "$name"
    printf 'Path%d=%s\nArguments%d=%s-wayland\n' $((p + 1)) "$wayland_program" $((p + 1)) "$name"
    printf 'ShowMini%d=%d\nHour%d=10\nMinute%d=0\nSetAlarm%d=1\n' "$n" "$marked" "$n" "$n" "$n"
}
write_settings() {
    {
        echo "[Velkor]"
        group 1 1 mini 1
        group 2 6 plain 0
        echo "PlaySound=0"
    } >"$settings"
}
# The library itself, not the faketime command, which would stand between us and Velkor's pid.
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)
faked=(env LD_PRELOAD="$faketime_library" FAKETIME="@2026-03-02 09:59:56" FAKETIME_DONT_FAKE_MONOTONIC=1)

# --- with Velkor's extension ---
start_shell "'ubuntu-appindicators@ubuntu.com', 'velkor@velkor.example'"
extension_enabled() {
    [ "$(shell_value 'Main.extensionManager.lookup("velkor@velkor.example").state')" = 1 ]
}
xsession_wait_for 20 extension_enabled ||
    fail "Velkor's extension is not enabled: $(shell_value 'String(Main.extensionManager.lookup("velkor@velkor.example").error)')"
echo "GNOME Shell up on $WAYLAND_DISPLAY, Xwayland on $DISPLAY"

# Anyone on the session bus may call the extension. A program that named itself as a
# started program and the service manager as Velkor had its next window open minimised.
intruder_log="$dir/intruder.log"
sh -c 'gdbus call --session -d org.gnome.Shell -o /example/velkor/Starts \
    -m example.velkor.Starts.Watch "[uint32 $$]" 1 true >"$1" 2>&1; echo "status $?" >>"$1"
    exec "$2" intruder' sh "$intruder_log" "$wayland_program" &
intruder_pid=$!
XSESSION_PIDS="$intruder_pid $XSESSION_PIDS"
xsession_wait_for 20 is_there intruder || fail "the intruder's window did not appear: $(cat "$intruder_log")"
sleep 1
[[ "$(window_state intruder)" == shown* ]] || fail "a Watch naming pid 1 as Velkor minimised its caller's window"
grep -q AccessDenied "$intruder_log" || fail "Watch took a call naming pid 1 as Velkor: $(cat "$intruder_log")"
kill "$intruder_pid"
wait "$intruder_pid" 2>/dev/null || true
XSESSION_PIDS=${XSESSION_PIDS/$intruder_pid /}
echo "ok: a Watch from a process that is not the started program's parent is refused"

# A caller that names itself rightly may have only its own children followed: `sh` becomes
# gdbus (exec keeps its pid), after starting what it then names. What it prints is in
# caller.log (not read through a pipe, which its children would hold open).
watch_as_caller() {
    sh -c "$1"'
        exec gdbus call --session -d org.gnome.Shell -o /example/velkor/Starts \
            -m example.velkor.Starts.Watch "[$pids]" "$$" true' sh "$wayland_program" \
        "$dir/caller.pids" >"$dir/caller.log" 2>&1
}
end_caller_children() {
    kill $(cat "$dir/caller.pids")
    xsession_wait_for 20 is_gone "$1" || fail "$1 did not end"
}
watch_as_caller "pids=\"uint32 $$\"" && fail "Watch followed a process that is not the caller's child: $(cat "$dir/caller.log")"
grep -q "not the caller's children: $$" "$dir/caller.log" ||
    fail "Watch refused a stranger for another reason: $(cat "$dir/caller.log")"
# An ended start is skipped, and the caller's live one beside it still counts.
watch_as_caller '"$1" own-child & echo $! >"$2"; pids="uint32 $!"
    true & ended=$!; wait $ended; pids="uint32 $ended, $pids"' ||
    fail "Watch refused an ended start with a live one: $(cat "$dir/caller.log")"
xsession_adopt $(cat "$dir/caller.pids")
expect_minimized own-child "a live start beside an ended one"
end_caller_children own-child
# At most 25 starts are kept: the oldest of 26 at once is no longer followed.
watch_as_caller '"$1" oldest-start & echo $! >"$2"; pids="uint32 $!"
    for i in $(seq 25); do sleep 60 & echo $! >>"$2"; pids="$pids, uint32 $!"; done' ||
    fail "Watch refused 26 starts: $(cat "$dir/caller.log")"
xsession_adopt $(cat "$dir/caller.pids")
xsession_wait_for 20 is_there oldest-start || fail "the oldest start's window did not appear"
sleep 1  # a minimise, were the start still followed, comes at once
[[ "$(window_state oldest-start)" == shown* ]] || fail "Watch kept more than 25 starts"
end_caller_children oldest-start
echo "ok: Watch refuses others' processes, skips ended ones and keeps at most 25 starts"

# Someone types in another window when the alarm comes.
start_desk() {
    "$wayland_program" desk >/dev/null 2>&1 &
    desk_pid=$!
    XSESSION_PIDS="$desk_pid $XSESSION_PIDS"
    xsession_wait_for 20 is_there desk || fail "the desk window did not appear"
}
start_desk
write_settings
for platform in wayland xcb; do
    start_velkor $platform "${faked[@]}"
    activate desk
    expect minimized desk mini-x11 mini-wayland
    expect shown desk plain-x11 plain-wayland
    echo "ok: alarm, Velkor on $platform, with the extension"
    stop_velkor
    end_programs
done

# The screen locked when the alarm comes, and unlocked afterwards. A headless shell without
# logind has no screen shield; the switch to the session mode that locking makes stands in for
# it, and that switch is what turns off every extension that does not declare the mode. The
# alarm comes ten faked seconds after Velkor's start, so the lock is there before it: that
# nothing has started yet is checked, by Velkor having no children.
session_mode() { shell_value "Main.sessionMode.currentMode"; }
lock_faked=(env LD_PRELOAD="$faketime_library" FAKETIME="@2026-03-02 09:59:50" FAKETIME_DONT_FAKE_MONOTONIC=1)
start_velkor wayland "${lock_faked[@]}"
activate desk
shell_eval "Main.sessionMode.pushMode('unlock-dialog')" >/dev/null
[ "$(session_mode)" = unlock-dialog ] || fail "the session is in mode '$(session_mode)', not locked"
! pgrep -P "$velkor_pid" >/dev/null || fail "the alarm came before the screen was locked"
for title in mini-x11 mini-wayland plain-x11 plain-wayland; do
    xsession_wait_for 30 is_there $title || fail "locked: $title did not start"
done
shell_eval "Main.sessionMode.popMode('unlock-dialog')" >/dev/null
[ "$(session_mode)" = user ] || fail "the session is in mode '$(session_mode)' after unlocking"
# Velkor's own window took the focus from the desk at the lock or the unlock in some runs (GNOME
# turns the tray's extension off and on with them); what counts here is the started programs.
expect minimized - mini-x11 mini-wayland
expect shown - plain-x11 plain-wayland
case "$(focused)" in
mini-x11 | mini-wayland | plain-x11 | plain-wayland) fail "$(focused) took the focus while the screen was locked" ;;
esac
echo "ok: alarm while the screen is locked, Velkor on Wayland, with the extension"
stop_velkor
end_programs

# The start buttons pressed on Velkor's window: the started programs leave it the focus. The
# alarms are off, and the keyboard comes before the window that is to get its keys.
start_input
sed -i 's/^\(SetAlarm[0-9]\)=1$/\1=0/' "$settings"
for platform in wayland xcb; do
    start_velkor $platform env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    follow_focus
    activate "Program Velkor"
    tab_to_start 1
    keys space
    expect minimized "Program Velkor" mini-x11 mini-wayland
    tab_to_start 2
    keys space
    expect shown "Program Velkor" plain-x11 plain-wayland
    echo "ok: start buttons, Velkor on $platform, with the extension"
    stop_following_focus
    stop_velkor
    end_programs
done
write_settings
stop_shell

# --- without it, and without a tray until the AppIndicator extension is turned on ---
start_shell ""
# The first shell had a tray. Seldom (1 of 10 runs on GNOME 48) an item registered there at
# about the first alarm, from a sender not yet known; shown, and not counted as this part's.
registrations_base=$(registrations)
[ "$registrations_base" -eq 0 ] || echo "note: $registrations_base registrations while the first shell had its tray:
$(grep -A1 member=RegisterStatusNotifierItem "$registrations_log")"
start_desk
for round in 1 2 3 4 5 6 7 8 9 10; do
    start_velkor xcb "${faked[@]}"
    activate desk
    expect_minimized mini-x11 "round $round, Velkor on X11"
    for title in mini-wayland plain-x11 plain-wayland; do
        xsession_wait_for 20 is_there $title || fail "round $round: $title did not start"
    done
    stop_velkor
    end_programs
done
echo "ok: 10 of 10 rounds, the X11 program minimised with Velkor on X11, without the extension"
start_velkor wayland "${faked[@]}"
expect_minimized mini-x11 "Velkor on Wayland"
xsession_wait_for 20 is_there mini-wayland || fail "the Wayland program did not start"
for title in plain-x11 plain-wayland; do
    xsession_wait_for 20 is_there $title || fail "the unmarked group's $title did not start"
done
echo "ok: alarm, Velkor on Wayland, without the extension: the X11 program is minimised"
stop_velkor
end_programs
kill "$desk_pid"
wait "$desk_pid" 2>/dev/null || true
XSESSION_PIDS=${XSESSION_PIDS/$desk_pid /}
start_input

printf '[Velkor]\nStartIconized=1\n' >"$settings"
start_velkor wayland
expect minimized - "Program Velkor"
stop_velkor
echo "ok: Start Iconized without a tray, on Wayland: minimised"

# Qt's request to activate the window as the menu's focus goes back to it came after the
# minimise and undid it in about half the rounds, and later than a fixed wait under load:
# both cores are kept busy here.
printf '[Velkor]\n' >"$settings"
start_velkor wayland
busy_pids=()
for core in 1 2; do
    xsession_spawn sh -c 'while :; do :; done'
    busy_pids+=("${XSESSION_PIDS%% *}")
done
for round in $(seq 10); do
    window_menu_minimize
    expect minimized - "Program Velkor"
    # The user takes the window back at once, and it stays theirs.
    activate "Program Velkor"
    expect "shown focus" "Program Velkor" "Program Velkor"
done
for pid in "${busy_pids[@]}"; do
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    XSESSION_PIDS=${XSESSION_PIDS/$pid /}
done
echo "ok: the window menu's Minimize without a tray, on Wayland, both cores busy: minimised, and taken back at once it stays, 10 of 10 rounds"
window_menu_minimize
expect minimized - "Program Velkor"
[ "$(registrations)" -eq 0 ] || fail "$(registrations) tray registrations without a tray, at $(date +%s.%N):
$(grep -A1 member=RegisterStatusNotifierItem "$registrations_log")"

gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
xsession_wait_for 20 is_gone "Program Velkor" || fail "the window did not go into the tray that came later"
expect_registrations 1 "the tray that came later"
echo "ok: the AppIndicator extension turned on later takes the minimised window into its tray"

# The extension opens the menu on a left click and calls Activate on a double click.
click_tray_icon 1
xsession_wait_for 10 tray_menu_open || fail "a left click on the tray icon opened no menu"
sleep 0.5
! is_there "Program Velkor" || fail "a left click on the tray icon brought the window back"
keys Escape
xsession_wait_for 10 tray_menu_closed || fail "Escape did not close the tray menu"
sleep 0.5
click_tray_icon 2
xsession_wait_for 10 is_there "Program Velkor" || fail "a double click on the tray icon did not bring the window back"
expect "shown focus" "Program Velkor" "Program Velkor"
echo "ok: a left click on the tray icon opens its menu, a double click brings the window back"
window_menu_minimize
xsession_wait_for 20 is_gone "Program Velkor" || fail "the window menu's Minimize did not go into the tray"
expect_registrations 2 "the window menu's Minimize with the tray"
echo "ok: the window menu's Minimize with the tray goes into it"
stop_velkor

printf '[Velkor]\nStartIconized=1\n' >"$settings"
start_velkor_into_tray
sleep 1
! is_there "Program Velkor" || fail "Start Iconized with the tray: the window showed later"
expect_registrations 3 "Start Iconized with the tray"
stop_velkor
echo "ok: Start Iconized with the tray: straight into it, one registration"

# Started iconized for want of a tray, then taken back and used by the user: a tray that
# comes after that must leave the window where the user has it.
gsettings set org.gnome.shell enabled-extensions "[]"
printf '[Velkor]\nStartIconized=1\n' >"$settings"
start_velkor wayland
expect minimized - "Program Velkor"
sleep 1
activate "Program Velkor"
keys Tab
sleep 0.5
gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
xsession_wait_for 20 watcher_on_bus || fail "the AppIndicator extension's watcher did not come back"
expect "shown focus" "Program Velkor" "Program Velkor"
# The tray was seen all the same: the next Minimize goes into it.
window_menu_minimize
xsession_wait_for 20 is_gone "Program Velkor" || fail "Minimize did not go into the tray that came after the user took the window back"
expect_registrations 4 "the tray that came after the user took the window back"
stop_velkor
echo "ok: Start Iconized without a tray, taken back and used, then a tray: the window stays"
stop_shell
echo ok
