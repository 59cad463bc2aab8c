#!/usr/bin/env bash
# Every text of the sources has its finished translation, and no translation is left over:
# lupdate, run on a copy of each .ts file, must find nothing new, unfinished or gone.
#   check_ts.sh LUPDATE SOURCE_LIST TS_FILE...
set -euo pipefail
lupdate=$1 sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -locations none "@$sources" -ts "$copy" >"$work/lupdate.log" 2>&1 || {
        cat "$work/lupdate.log"
        exit 1
    }
    # An entry lupdate marks: unfinished (new or untranslated), vanished or obsolete (gone).
    if grep -B2 -E 'type="(unfinished|vanished|obsolete)"' "$copy" | grep -E '<source>|type='; then
        echo "FAIL: $(basename "$ts") has the entries above to translate or remove"
        status=1
    fi
    if ! cmp -s "$ts" "$copy"; then
        diff "$ts" "$copy" | head -20
        echo "FAIL: lupdate changes $(basename "$ts"); run the update_translations target"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "every translation finished and current: $*"
exit "$status"
