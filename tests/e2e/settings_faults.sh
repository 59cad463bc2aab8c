#!/usr/bin/env bash
# The settings file under faults, on the real program (offscreen, private folders):
#  1. a save that runs out of room (a file size limit on the child, as a full disk) and
#  2. a save into a read-only folder both fail: the old file stays byte for byte, the
#     program ends normally and leaves its one warning line;
#  3. the program killed with SIGKILL at random moments around its saves never leaves a
#     torn or empty Velkor.ini; nor does its save path run in a loop and killed up to 300
#     times, which stops by itself after 30 s;
#  4. a 120-byte path and a 40-letter Cyrillic group name survive two restarts whole.
set -euo pipefail

work=$(mktemp -d)
chmod 755 "$work"
pids=()
source "$VELKOR_E2E_LIB"
cleanup() {
    local status=$1
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    xsession_discard "$work" "$status"
}
trap 'cleanup $?' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A hand-edited file: a save rewrites it (the number's spelling, all 82 keys), so the old
# and the new text differ and each is easy to tell from a torn one.
# The long comment makes any save larger than the 1 KiB limit of step 1 below.
old_text=$'; edited by hand\n'"; $(printf '%01200d' 0)"$'\n[Velkor]\nHour1=07\nGroupName1=Office\n'

# Signal handlers are in place (SIGTERM caught): the program is up and will save on TERM.
ready() {
    local mask
    mask=$(awk '/^SigCgt/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (( 0x$mask & 0x4000 ))
}

# run_velkor CONFIG RUNTIME [prefix command...]: starts Velkor (through the prefix command,
# where given, which must become the program: exec), asks it to quit once it is up, waits,
# and leaves its status in $status and its stderr in $work/err.
run_velkor() {
    local config=$1 runtime=$2
    shift 2
    XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
        "$@" "$VELKOR" 2>"$work/err" &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 1000); do ready "$pid" && break; sleep 0.01; done
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
}

new_runtime() {
    local dir
    dir=$(mktemp -d "$work/runtime.XXXXXX")
    chmod 700 "$dir"
    echo "$dir"
}

# --- 1. out of room -----------------------------------------------------------------
mkdir "$work/full"
printf '%s' "$old_text" >"$work/full/Velkor.ini"
# A 1 KiB file size limit stops the save's write part-way with EFBIG, as a full disk stops
# it with ENOSPC; SIGXFSZ is ignored as a disk has no such signal.
run_velkor "$work/full" "$(new_runtime)" bash -c 'trap "" XFSZ; ulimit -f 1; exec "$0" "$@"'
[ "$status" -eq 0 ] || fail "out of room: status $status"
[ "$(cat "$work/full/Velkor.ini"; echo x)" = "${old_text}x" ] || fail "out of room: old file changed"
[ "$(grep -c '^velkor: could not save the settings' "$work/err")" -eq 1 ] || fail "out of room: no warning line: $(cat "$work/err")"
[ "$(ls -A "$work/full")" = "Velkor.ini" ] || fail "out of room: left $(ls -A "$work/full")"
echo "ok: a save out of room keeps the old file"

# --- 2. read-only folder ------------------------------------------------------------
mkdir "$work/ro"
printf '%s' "$old_text" >"$work/ro/Velkor.ini"
chmod 644 "$work/ro/Velkor.ini"
chmod 555 "$work/ro"
runtime=$(new_runtime)
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    # Root writes into read-only folders: run the program as nobody.
    chown 65534:65534 "$runtime"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run_velkor "$work/ro" "$runtime" "${as_user[@]}"
[ "$status" -eq 0 ] || fail "read-only: status $status"
[ "$(cat "$work/ro/Velkor.ini"; echo x)" = "${old_text}x" ] || fail "read-only: old file changed"
[ "$(grep -c '^velkor: could not save the settings' "$work/err")" -eq 1 ] || fail "read-only: no warning line: $(cat "$work/err")"
echo "ok: a save into a read-only folder keeps the old file"

# --- 3. SIGKILL around saves --------------------------------------------------------
# A whole file: the comment first, all 82 keys, PlaySound last.
whole() {
    [ "$(head -n 1 "$1")" = "; edited by hand" ] && [ "$(tail -n 1 "$1")" = "PlaySound=1" ] &&
        [ "$(grep -c '=' "$1")" -eq 82 ] && [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]
}
mkdir "$work/kill"
runtime=$(new_runtime)
# The real program, killed around its save on TERM; its start-up is slow, so few runs.
kept_old=0 saved=0
for run in 1 2 3 4 5 6; do
    printf '%s' "$old_text" >"$work/kill/Velkor.ini"
    XDG_CONFIG_HOME=$work/kill XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
        "$VELKOR" 2>/dev/null &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 1000); do ready "$pid" && break; sleep 0.01; done
    kill -TERM "$pid"
    sleep "0.00$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ "$(cat "$work/kill/Velkor.ini"; echo x)" = "${old_text}x" ]; then
        kept_old=$((kept_old + 1))
    elif whole "$work/kill/Velkor.ini"; then
        saved=$((saved + 1))
    else
        fail "Velkor killed in run $run left a torn file"
    fi
done
echo "ok: Velkor killed around its save 6 times: $kept_old kept the old file, $saved the saved one"

# The program's own save path in a loop, killed at random moments, a few hundred times.
# In memory where there is a tmpfs: a kill cannot land while fsync waits on a busy disk
# (the process dies only after it), and what a kill can tear is the same on any file system.
fast=$work/kill
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    fast=$(mktemp -d /dev/shm/velkor-kill.XXXXXX)
    trap 'status=$?; rm -rf "$fast"; cleanup $status' EXIT
fi
printf '%s' "$old_text" >"$fast/Velkor.ini"
runs=0 leftovers=0
deadline=$((SECONDS + 30))
while [ $runs -lt 300 ] && [ $SECONDS -lt $deadline ]; do
    "$VELKOR_SAVE_LOOP" "$fast/Velkor.ini" &
    pid=$!
    pids+=("$pid")
    sleep "0.0$((RANDOM % 30))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    whole "$fast/Velkor.ini" || fail "kill $runs left a torn file: $(od -c "$fast/Velkor.ini" | tail -3)"
    # A kill between the temporary file's creation and its rename leaves that file behind.
    for tmp in "$fast"/.Velkor.ini.*; do
        [ -e "$tmp" ] && { leftovers=$((leftovers + 1)); rm -f "$tmp"; }
    done
    runs=$((runs + 1))
done
minute=$(grep '^Minute1=' "$fast/Velkor.ini")
echo "ok: $runs saving processes killed with SIGKILL, none left a torn file (last $minute; $leftovers temporary files left by a kill)"
# A few hundred on an idle machine; a busy one gets fewer within the time.
[ $runs -ge 20 ] || fail "only $runs runs"

# --- 4. long texts survive a restart ------------------------------------------------
mkdir "$work/long"
long_path=/var/lib/flatpak/exports/share/applications/$(printf 'x%.0s' $(seq 68)).desktop
long_name=$(printf 'Ж%.0s' $(seq 40))
[ "${#long_path}" -eq 120 ] && [ "$(printf '%s' "$long_name" | wc -c)" -eq 80 ] || fail "long texts: bad fixture"
printf '[Velkor]\nPath1=%s\nGroupName1=%s\n' "$long_path" "$long_name" >"$work/long/Velkor.ini"
runtime=$(new_runtime)
for start in 1 2; do
    run_velkor "$work/long" "$runtime"
    [ "$status" -eq 0 ] || fail "long texts: status $status"
done
grep -qxF "Path1=$long_path" "$work/long/Velkor.ini" || fail "long texts: path cut: $(grep '^Path1=' "$work/long/Velkor.ini")"
grep -qxF "GroupName1=$long_name" "$work/long/Velkor.ini" || fail "long texts: name cut: $(grep '^GroupName1=' "$work/long/Velkor.ini")"
echo "ok: a 120-byte path and a 40-letter Cyrillic name survive two restarts"
