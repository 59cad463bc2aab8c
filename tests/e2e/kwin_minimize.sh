#!/usr/bin/env bash
# "Launch minimized" on KDE Plasma's Wayland, under a headless KWin that this check starts on
# a private session bus and runtime folder: the minimise itself with KWin's permission check
# off, then the grant with it on: for no entry, for a user entry that names the program's
# path, and for the menu entry as `cmake --install` puts it.
set -euo pipefail

if [ -z "${VELKOR_KWIN_BUS:-}" ]; then
    for tool in kwin_wayland dbus-run-session; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (packages kwin-wayland, dbus-daemon)"
            exit 77
        fi
    done
    VELKOR_KWIN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

dir=$(mktemp -d)
kwin_pid=
stop_kwin() {
    if [ -n "$kwin_pid" ]; then
        kill "$kwin_pid" 2>/dev/null || true
        wait "$kwin_pid" 2>/dev/null || true
    fi
    kwin_pid=
}
source "$VELKOR_E2E_LIB"
cleanup() {
    local status=$?
    stop_kwin
    xsession_discard "$dir" "$status"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$dir/bin"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

kwin=$(command -v kwin_wayland)
socket=0
# Starts KWin with the environment given (NAME=VALUE...) and points WAYLAND_DISPLAY at it.
start_kwin() {
    local tries
    for tries in 1 2; do
        socket=$((socket + 1))
        env "$@" "$kwin" --virtual --no-lockscreen --no-global-shortcuts --no-kactivities \
            --socket "velkor-$socket" >"$dir/kwin.log" 2>&1 &
        kwin_pid=$!
        local end=$((SECONDS + 20))
        until [ -S "$XDG_RUNTIME_DIR/velkor-$socket" ]; do
            if ! kill -0 "$kwin_pid" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
                stop_kwin
                break
            fi
            sleep 0.1
        done
        if [ -n "$kwin_pid" ]; then
            export WAYLAND_DISPLAY="velkor-$socket"
            return 0
        fi
        # WORKAROUND: the installed binary carries a file capability that containers may
        # refuse to grant ("Operation not permitted"); a copy has none and runs.
        grep -q "Operation not permitted" "$dir/kwin.log" && [ "$kwin" != "$dir/kwin_wayland" ] ||
            break
        cp "$kwin" "$dir/kwin_wayland"
        kwin="$dir/kwin_wayland"
    done
    echo "SKIP: KWin cannot run here:"
    tail -n 5 "$dir/kwin.log"
    exit 77
}

fail() {
    echo "FAIL: $*"
    exit 1
}

# --- the minimise, with Velkor on Qt's Wayland platform ---
start_kwin KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
QT_QPA_PLATFORM=wayland "$VELKOR_KWIN_TEST" groupMarkedMinimizedStartsMinimized \
    windowMappedBeforeTheWatchIsMinimized || fail "the minimise under KWin"
stop_kwin

# --- the grant: KWin offers its protocol only to a program an installed entry names ---
mkdir -p "$dir/bin"
cp "$VELKOR_KWIN_TEST" "$dir/bin/velkor-check"
entries="$XDG_DATA_HOME/applications"
# KWin 6 finds the entries through KDE's service cache, which lists only the applications an
# XDG menu takes in; a Plasma session has one (plasma-workspace's), a bare KWin none, so the
# session's is stood in for by a menu of every entry. KWin 5.27 needs none.
mkdir -p "$XDG_CONFIG_HOME/menus"
cat >"$XDG_CONFIG_HOME/menus/applications.menu" <<'MENU'
<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <DefaultDirectoryDirs/>
  <Include><All/></Include>
</Menu>
MENU
check_grant() {
    local expected=$1 program=$2 case=$3
    # A new KWin and cache each time: an entry changed in place is not seen at once.
    rm -rf "$XDG_CACHE_HOME"
    start_kwin
    VELKOR_EXPECT_PROTOCOL=$expected QT_QPA_PLATFORM=offscreen \
        "$program" protocolFollowsTheDesktopEntry >"$dir/out" 2>"$dir/err" ||
        { cat "$dir/out" "$dir/err"; fail "$case"; }
    # Where it is refused, the watch says nothing at all.
    [ ! -s "$dir/err" ] || { cat "$dir/err"; fail "$case: the watch wrote to stderr"; }
    echo "ok: $case"
    stop_kwin
}

check_grant 0 "$dir/bin/velkor-check" "no desktop entry: no protocol"

# A build run from its folder: a user entry that names its path.
printf '[Desktop Entry]\nType=Application\nName=Velkor (build)\nExec=%s\nX-KDE-Wayland-Interfaces=org_kde_plasma_window_management\n' \
    "$dir/bin/velkor-check" >"$entries/velkor-build.desktop"
check_grant 1 "$dir/bin/velkor-check" "a user entry naming the program's path"
rm "$entries/velkor-build.desktop"

# The menu entry as installed, the check standing in for the installed program. KWin reads
# the entries of XDG_DATA_DIRS as well.
cmake -DCMAKE_INSTALL_PREFIX="$dir/prefix" -P "$VELKOR_BUILD_DIR/packaging/cmake_install.cmake" \
    >/dev/null
mkdir -p "$dir/prefix/bin"
cp "$VELKOR_KWIN_TEST" "$dir/prefix/bin/velkor"
export XDG_DATA_DIRS="$dir/prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
check_grant 1 "$dir/prefix/bin/velkor" "the installed menu entry"
check_grant 0 "$dir/bin/velkor-check" "the installed menu entry, another program"
echo "ok"
