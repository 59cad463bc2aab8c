#!/usr/bin/env bash
# The two daylight-saving nights of 2026 in Berlin, on the real program, its clock set and
# sped up sixty times by libfaketime (package faketime): a minute passes in a second.
# - 25 October, the clocks go back at 03:00 CEST: 02:30 comes twice, its group starts once.
# - 29 March, the clocks go forward at 02:00 CET: 02:30 never comes and starts nothing, not
#   even late; 03:00 and 03:30 start as on any day.
set -euo pipefail
source "$VELKOR_E2E_LIB"

faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$faketime_lib" ] || {
    echo "libfaketime is missing (package faketime)" >&2
    exit 1
}
[ -e /usr/share/zoneinfo/Europe/Berlin ] || {
    echo "the zone database is missing (package tzdata)" >&2
    exit 1
}
xsession_start
fail() { xsession_fail "$@"; }

starts="$XSESSION_DIR/starts"
recorder="$XSESSION_DIR/record-start"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$starts" >"$recorder"
chmod +x "$recorder"
: >"$starts"
speed=60

# night NAME UTC-START HOUR:MINUTE...: a Velkor of its own whose clock starts at UTC-START,
# with group n's alarm at the n-th time; each group's program records "NAME-HHMM".
night() {
    local name=$1 begin=$2
    shift 2
    local config="$XSESSION_DIR/$name" n=0 at
    mkdir -p "$config"
    {
        echo "[Velkor]"
        echo "PlaySound=0"
        for at in "$@"; do
            n=$((n + 1))
            echo "Path$((5 * n - 4))=$recorder"
            echo "Arguments$((5 * n - 4))=$name-${at/:/}"
            echo "SetAlarm$n=1"
            echo "Hour$n=$((10#${at%:*}))"
            echo "Minute$n=$((10#${at#*:}))"
        done
    } >"$config/Velkor.ini"
    local offset=$(($(date -u -d "$begin" +%s) - $(date +%s)))
    XDG_CONFIG_HOME=$config TZ=Europe/Berlin LD_PRELOAD=$faketime_lib \
        FAKETIME="${offset}s x$speed" xsession_spawn "$VELKOR"
}

# Both start five minutes (five seconds) before their first alarm.
night autumn "2026-10-25 00:25:00 UTC" 02:30   # 02:25 CEST
night spring "2026-03-29 00:55:00 UTC" 02:30 03:00 03:30  # 01:55 CET

# The repeated 02:30 CET is 65 minutes after the autumn start; wait two minutes more.
sleep $((67 * 60 / speed))
count() { grep -cx "$1" "$starts" || true; }
report="starts recorded: $(tr '\n' ' ' <"$starts")"
[ "$(count autumn-0230)" -eq 1 ] || fail "autumn night: 02:30 started $(count autumn-0230) times, not once; $report"
[ "$(count spring-0230)" -eq 0 ] || fail "spring night: the skipped 02:30 started; $report"
[ "$(count spring-0300)" -eq 1 ] || fail "spring night: 03:00 started $(count spring-0300) times, not once; $report"
[ "$(count spring-0330)" -eq 1 ] || fail "spring night: 03:30 started $(count spring-0330) times, not once; $report"
echo "$report"
