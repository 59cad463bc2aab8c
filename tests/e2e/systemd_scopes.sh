#!/usr/bin/env bash
# Each started program in a systemd scope of its own, against a real user manager
# (systemd --user) that the check starts for `nobody`: its cgroup made under both hierarchies
# (user.slice/user-UID.slice/user@UID.service, below a folder of the run's own), /run/systemd and
# /run/user private to the check (a mount namespace of its own). Velkor runs
# inside the manager's tree as the session runs it at login (a unit like
# app-velkor@autostart.service: Type=exec, ExitType=cgroup, Slice=app.slice):
# - each of a group's five programs lands in its own app-velkor-<ID>-<RANDOM>.scope, the
#   named systemd and the unified hierarchy agreeing, ID escaped as systemd does;
# - a program that forks at once has its child in its scope too (it is held before its exec
#   until the scope is there);
# - stopping Velkor's unit leaves the started programs running.
# Then platform_systemd_scopes, run inside the tree: a scope for a program, and a job that fails
# (a process that is gone, a name already taken) starts the program all the same; run outside
# it: the call is answered, the job fails. Last, Velkor on a bus without a manager: the
# programs start, and one line says why there are no scopes. Needs root for the cgroups and
# the mounts; a missing tool or a manager that does not start fails the check with the reason.
set -euo pipefail
fail() {
    echo "FAIL: $*" >&2
    [ ! -s "${dir:-/nonexistent}/manager.log" ] || {
        echo "--- the user manager's log, last lines:" >&2
        tail -n 15 "$dir/manager.log" >&2
    }
    [ ! -s "${dir:-/nonexistent}/velkor.log" ] || {
        echo "--- Velkor's output:" >&2
        tail -n 15 "$dir/velkor.log" >&2
    }
    exit 1
}
user=nobody
uid=$(id -u "$user")

case "${1:-}" in
"")
    [ "$(id -u)" -eq 0 ] || fail "must run as root: it makes cgroups and mounts for the user manager"
    for tool in systemd-run systemctl setpriv unshare Xvfb icewm xdotool dbus-run-session; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
    done
    [ -x /usr/lib/systemd/systemd ] || fail "systemd is not installed (scripts/install-deps)"
    [ -f /usr/lib/systemd/user/dbus.socket ] ||
        fail "the user manager has no session bus: dbus-user-session is not installed"
    dir=$(mktemp -d)
    source "$VELKOR_E2E_LIB"
    trap 'xsession_discard "$dir" $?' EXIT
    xsession_stage "$dir" "$VELKOR" "$VELKOR_EXEC_GATE" "$VELKOR_RECORDER" \
        "$VELKOR_SCOPES_TEST" "$VELKOR_E2E_LIB" "$(dirname "$0")/user_manager.sh" "$0" || exit 1
    chown -R "$user:" "$dir"
    chmod 700 "$dir"
    began=$SECONDS
    status=0
    source "$(dirname "$0")/user_manager.sh"
    unshare -m --propagation "$(user_manager_namespace)" bash "$0" --manager "$dir" || status=$?
    echo "run time: $((SECONDS - began)) s"
    exit "$status"
    ;;
--manager)
    # Root, in a mount namespace of our own.
    dir=$2
    source "$dir/stage/xsession.sh"
    source "$dir/stage/user_manager.sh"
    trap 'status=$?; user_manager_down; exit $status' EXIT
    user_manager_up "$user" "$dir" || fail "no user manager (above)"
    "${user_manager_as[@]}" VELKOR="$dir/stage/velkor" VELKOR_SCOPES_TEST="$dir/stage/platform_systemd_scopes" \
        VELKOR_EXEC_GATE="$dir/stage/velkor-exec-gate" VELKOR_RECORDER="$dir/stage/velkor_record_args" \
        VELKOR_E2E_LIB="$dir/stage/xsession.sh" bash "$dir/stage/$(basename "$0")" --checks "$dir"
    exit 0
    ;;
--checks)
    ;;
*)
    fail "unknown step $1"
    ;;
esac

# --- as the user, beside the user manager ---
dir=$2
source "$VELKOR_E2E_LIB"
xsession_start
xsession_trace "$dir/trace.log"
# xsession_start gives the X session a runtime folder of its own; the manager's is the user's.
export XDG_RUNTIME_DIR="/run/user/$uid" XDG_DATA_HOME="$dir/data"
stage="$dir/stage"
records="$dir/records"
export VELKOR_RECORD_FILE="$records" VELKOR_RECORD_LINGER=300

# The group: a program named with a '-', one plain, a desktop entry, a script that forks at
# once, and one more with arguments.
cp "$VELKOR_RECORDER" "$stage/rec-tool"
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s from-entry\n' "$VELKOR_RECORDER" \
    >"$XDG_DATA_HOME/applications/org.example.Recorder.desktop"
printf '#!/bin/sh\n"%s" forked &\nexec "%s" forker\n' "$VELKOR_RECORDER" "$VELKOR_RECORDER" \
    >"$stage/fork-at-once"
chmod 755 "$stage/fork-at-once"
{
    echo "[Velkor]"
    echo "Path1=$stage/rec-tool"
    echo "Path2=$VELKOR_RECORDER"
    echo "Path3=$XDG_DATA_HOME/applications/org.example.Recorder.desktop"
    echo "Path4=$stage/fork-at-once"
    echo "Path5=$VELKOR_RECORDER"
    echo "Arguments5=last one"
} >"$XDG_CONFIG_HOME/Velkor.ini"

# Presses the start button of the first row of Velkor's window (process $1).
start_first_group() {
    local window
    xsession_wait_for 30 xdotool search --limit 1 --pid "$1" --onlyvisible --name "Program Velkor" ||
        fail "Velkor's window did not appear"
    window=$(xdotool search --limit 1 --pid "$1" --onlyvisible --name "Program Velkor")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH * 160 / 178)) $((HEIGHT * 12 / 126)) click 1
}
recorded() { [ "$(wc -l <"$records" 2>/dev/null || echo 0)" -ge "$1" ]; }
# The unit that a hierarchy's line of /proc/PID/cgroup names: "named" or "unified".
unit_of() {
    local line
    case $2 in
    named) line=$(grep ':name=systemd:' "/proc/$1/cgroup") ;;
    unified) line=$(grep '^0::' "/proc/$1/cgroup") ;;
    esac
    echo "${line##*/}"
}
# The scope of process $1, checked in both hierarchies, its slice app.slice.
scope_of() {
    local named unified
    named=$(unit_of "$1" named)
    unified=$(unit_of "$1" unified)
    [ "$named" = "$unified" ] || fail "process $1: the hierarchies disagree: $named and $unified"
    grep -qF -- "/app.slice/$named" "/proc/$1/cgroup" || fail "process $1 is not in app.slice: $(cat "/proc/$1/cgroup")"
    echo "$named"
}
pid_of() { awk -v what="$1" 'index($0, what) { print $1; exit }' "$records"; }
started=()
end_started() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    started=()
}
trap 'end_started; xsession_stop' EXIT

echo "user manager: systemd $(systemctl --user show -p Version --value)"

# --- Velkor in a unit of the manager, as the session starts it ---
systemd-run --user --quiet --unit=app-velkor@autostart.service -p Type=exec -p ExitType=cgroup \
    -p Slice=app.slice -p StandardOutput="file:$dir/velkor.log" -p StandardError=inherit \
    -E DISPLAY="$DISPLAY" -E QT_QPA_PLATFORM=xcb -E XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
    -E XDG_DATA_HOME="$XDG_DATA_HOME" -E VELKOR_RECORD_FILE="$records" -E VELKOR_RECORD_LINGER=300 \
    "$VELKOR" || fail "systemd-run could not start Velkor in a unit"
velkor=$(systemctl --user show -p MainPID --value app-velkor@autostart.service)
[ "$velkor" -gt 0 ] || fail "Velkor's unit has no main process"
[ "$(unit_of "$velkor" unified)" = "app-velkor@autostart.service" ] ||
    fail "Velkor is not in its unit: $(cat "/proc/$velkor/cgroup")"
start_first_group "$velkor"
xsession_wait_for 20 recorded 6 || fail "only $(wc -l <"$records") of 6 programs wrote their line"
while read -r pid _; do started+=("$pid"); done <"$records"

declare -A expected=(
    ["rec-tool id="]='app-velkor-rec\\x2dtool-[0-9a-f]{16}\.scope'
    ["velkor_record_args id="]='app-velkor-velkor_record_args-[0-9a-f]{16}\.scope'
    ["[from-entry]"]='app-velkor-org\.example\.Recorder-[0-9a-f]{16}\.scope'
    ["[forker]"]='app-velkor-fork\\x2dat\\x2donce-[0-9a-f]{16}\.scope'
    ["[last] [one]"]='app-velkor-velkor_record_args-[0-9a-f]{16}\.scope'
)
# The record lines: "PID NAME [ARG]... id=..."; each key picks one.
scopes=()
for what in "${!expected[@]}"; do
    pid=$(pid_of "$what")
    [ -n "$pid" ] || fail "no program recorded \"$what\": $(cat "$records")"
    scope=$(scope_of "$pid")
    grep -qxE -- "${expected[$what]}" <<<"$scope" ||
        fail "the program that recorded \"$what\" is in $scope, not ${expected[$what]}"
    scopes+=("$scope")
done
[ "$(printf '%s\n' "${scopes[@]}" | sort -u | wc -l)" -eq 5 ] ||
    fail "the five programs do not have five scopes: ${scopes[*]}"
forker_scope=$(scope_of "$(pid_of "[forker]")")
[ "$(scope_of "$(pid_of "[forked]")")" = "$forker_scope" ] ||
    fail "the child of the program that forks at once is not in its scope $forker_scope"
listed=$(systemctl --user list-units --plain --no-legend 'app-velkor-*' | grep -c '\.scope ')
[ "$listed" -eq 5 ] || fail "systemctl --user list-units 'app-velkor-*' lists $listed scopes, not 5"
rec_scope=$(scope_of "$(pid_of "rec-tool id=")")
properties=$(systemctl --user show -p Slice -p CollectMode -p Description "$rec_scope" | sort)
[ "$properties" = "$(printf 'CollectMode=inactive-or-failed\nDescription=rec-tool, started by Velkor\nSlice=app.slice')" ] ||
    fail "the scope's properties: $properties"
! grep -q "systemd scope" "$dir/velkor.log" || fail "Velkor said there were no scopes: $(cat "$dir/velkor.log")"

systemctl --user stop app-velkor@autostart.service || fail "Velkor's unit did not stop"
! kill -0 "$velkor" 2>/dev/null || fail "Velkor still runs after its unit stopped"
for pid in "${started[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "program $pid ended when Velkor's unit stopped"
done
end_started

# --- the scope requests against the manager, inside its tree and outside it ---
systemd-run --user --quiet --wait -p Slice=app.slice \
    -p StandardOutput="file:$dir/inside.log" -p StandardError=inherit \
    -E VELKOR_EXEC_GATE="$VELKOR_EXEC_GATE" -E VELKOR_RECORDER="$VELKOR_RECORDER" \
    -E QT_QPA_PLATFORM=offscreen -E HOME="$HOME" \
    "$VELKOR_SCOPES_TEST" aScopeOfItsOwn goneProcessStartsAllTheSame takenNameStartsAllTheSame ||
    { cat "$dir/inside.log" >&2; fail "platform_systemd_scopes inside the manager's tree"; }
QT_QPA_PLATFORM=offscreen "$VELKOR_SCOPES_TEST" refusedOutsideTheTree >"$dir/outside.log" 2>&1 ||
    { cat "$dir/outside.log" >&2; fail "platform_systemd_scopes outside the manager's tree"; }

# --- Velkor where there is no manager: a session bus of its own, outside the tree ---
: >"$records"
dbus-run-session -- "$VELKOR" >"$dir/velkor.log" 2>&1 &
velkor_session=$!
XSESSION_PIDS="$velkor_session ${XSESSION_PIDS:-}"
velkor=
xsession_wait_for 20 pgrep -P "$velkor_session" -x velkor || fail "Velkor did not start on its own bus"
velkor=$(pgrep -P "$velkor_session" -x velkor)
start_first_group "$velkor"
xsession_wait_for 20 recorded 6 || fail "without a manager only $(wc -l <"$records") of 6 programs wrote their line"
while read -r pid _; do started+=("$pid"); done <"$records"
for pid in "${started[@]}"; do
    [ "$(unit_of "$pid" unified)" = "$(unit_of "$velkor" unified)" ] ||
        fail "without a manager, program $pid is in $(unit_of "$pid" unified), not beside Velkor"
done
start_first_group "$velkor"  # a second start: still one line
xsession_wait_for 20 recorded 12 || fail "the second start without a manager started $(wc -l <"$records") of 12"
while read -r pid _; do started+=("$pid"); done < <(tail -n 6 "$records")
lines=$(grep -c "systemd scope" "$dir/velkor.log" || true)
[ "$lines" -eq 1 ] || fail "$lines lines about the missing scopes, not one: $(cat "$dir/velkor.log")"
grep -qx "velkor: started programs run without a systemd scope of their own: Velkor does not run under the user's service manager" \
    "$dir/velkor.log" || fail "the line does not say why: $(cat "$dir/velkor.log")"
kill "$velkor"
wait "$velkor_session" || fail "Velkor ended with status $? on SIGTERM"
end_started
echo "ok"
