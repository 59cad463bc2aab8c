#!/usr/bin/env bash
# Programs started by a group leave no zombie behind, get none of Velkor's descriptors
# beyond 0-2 and read from /dev/null, not from Velkor's standard input, are in a session of their own, and keep running when Velkor ends. Four
# recorders stay alive; the fifth program ends at once and must be reaped.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start

[ -x "${VELKOR_RECORDER:-}" ] || {
    echo "VELKOR_RECORDER is not set to the recorder program" >&2
    exit 1
}
export VELKOR_RECORD_FILE="$XSESSION_DIR/records" VELKOR_RECORD_FDS=1 VELKOR_RECORD_LINGER=120
{
    echo "[Velkor]"
    for n in 1 2 3 4; do
        echo "Path$n=$VELKOR_RECORDER"
        echo "Arguments$n=program-$n"
    done
    echo "Path5=/bin/true"
} >"$XDG_CONFIG_HOME/Velkor.ini"

recorders=()
fail() { xsession_fail "$@"; }

# Velkor gets only 0-2 from us, so whatever else a recorder holds came from Velkor; its
# standard input is not /dev/null (a here-string), so a recorder that reads it was given it.
start_clean() {
    local fd
    for fd in $(ls /proc/$BASHPID/fd); do
        [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    exec "$@" <<<"Velkor's own input"
}
xsession_spawn start_clean "$VELKOR"
velkor_pid=${XSESSION_PIDS%% *}
xsession_wait_for 30 xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor" ||
    fail "Velkor's window did not appear"
velkor_win=$(xdotool search --limit 1 --pid "$velkor_pid" --onlyvisible --name "Program Velkor")

# The start button of the first row: right fifth of the window, first fifth of its height.
eval "$(xdotool getwindowgeometry --shell "$velkor_win")"
xdotool mousemove --window "$velkor_win" $((WIDTH * 160 / 178)) $((HEIGHT * 12 / 126)) click 1

records() { cat "$VELKOR_RECORD_FILE" 2>/dev/null | wc -l; }
xsession_wait_for 20 sh -c "[ \$(wc -l <'$VELKOR_RECORD_FILE') -ge 4 ]" ||
    fail "only $(records) of 4 recorders started"
while read -r pid _; do
    recorders+=("$pid")
    xsession_adopt "$pid"
done <"$VELKOR_RECORD_FILE"
[ "${#recorders[@]}" -eq 4 ] || fail "expected 4 recorders, got ${#recorders[@]}"

# Field 4 of /proc/PID/stat is the parent, field 6 the session (after the name in brackets).
stat_field() {
    sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f$(($2 - 2))
}

# Field 3 is the state; Z is a process that ended and was not reaped.
zombies() {
    for stat in /proc/[0-9]*/stat; do
        pid=${stat#/proc/}
        pid=${pid%/stat}
        [ "$(stat_field "$pid" 4 2>/dev/null)" = "$velkor_pid" ] &&
            [ "$(stat_field "$pid" 3 2>/dev/null)" = Z ] && echo "$pid"
    done
    true
}
no_zombies() { [ -z "$(zombies)" ]; }
# /bin/true has ended by the time the recorders have written; give the reaper a moment.
xsession_wait_for 2 no_zombies || fail "Velkor left zombies behind: $(zombies)"

grep -v ' fds= ' "$VELKOR_RECORD_FILE" && fail "a started program got descriptors beyond 0-2 (above)"
grep -v ' stdin=/dev/null ' "$VELKOR_RECORD_FILE" && fail "a started program reads Velkor's standard input (above)"

velkor_session=$(stat_field "$velkor_pid" 6)
for pid in "${recorders[@]}"; do
    [ "$(stat_field "$pid" 6)" != "$velkor_session" ] ||
        fail "recorder $pid shares Velkor's session, so a hang-up of Velkor's terminal would end it"
done

kill -KILL "$velkor_pid"
wait "$velkor_pid" 2>/dev/null || true
sleep 0.5
for pid in "${recorders[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "recorder $pid ended with Velkor"
done
echo "ok"
