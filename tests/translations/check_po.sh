#!/usr/bin/env bash
# The gettext files of the menu entry and metainfo hold a finished translation of every text
# those two files have, and nothing else.
#   check_po.sh DESKTOP_ENTRY METAINFO PO_FILE...
set -euo pipefail
entry=$1 metainfo=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The metainfo's ITS rules are found by its name, *.metainfo.xml.
xgettext --keyword=Name --keyword=GenericName --keyword=Comment --keyword=Keywords \
    -o "$work/texts.pot" "$entry" "$metainfo"
status=0
for po in "$@"; do
    msgmerge --quiet --no-fuzzy-matching -o "$work/merged.po" "$po" "$work/texts.pot"
    for kind in untranslated only-fuzzy only-obsolete; do
        left=$(msgattrib --$kind --no-wrap "$work/merged.po" | grep '^#\?~\? \?msgid "[^"]' || true)
        if [ -n "$left" ]; then
            echo "FAIL: $(basename "$po"), ${kind#only-}:"
            echo "$left"
            status=1
        fi
    done
    msgfmt --check -o /dev/null "$po" || status=1
done
[ "$status" -eq 0 ] && echo "every text translated, none left over: $*"
exit "$status"
