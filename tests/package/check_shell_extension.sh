#!/usr/bin/env bash
# The GNOME Shell extension in both its forms: together they name every shell from 43 to 50
# once, each form only shells that load it (43 and 44 the legacy one, 45 and later the
# modules), and the extension this tree built is the form this machine's shell loads.
# Usage: check_shell_extension.sh BUILT_EXTENSION_DIR SOURCE_DIR
set -uo pipefail
built=${1:?folder of the built extension}
source=${2:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The shell versions a metadata.json declares, one a line, in its order.
versions() {
    python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))["shell-version"]))' "$1"
}
# "legacy" or "modules", by what an extension.js is written as.
form_of() {
    if grep -qE '^export default class ' "$1" && ! grep -qE '^function init\(' "$1"; then
        echo modules
    elif grep -qE '^function init\(' "$1" && ! grep -qE '^(import|export) ' "$1"; then
        echo legacy
    else
        echo unknown
    fi
}

all=""
for form in legacy modules; do
    out="$work/$form"
    if ! cmake -DSOURCE="$source/packaging/gnome-shell" -DOUTPUT="$out" -DFORMAT="$form" \
        -DVELKOR_HOMEPAGE_URL=https://velkor.example -P "$source/packaging/gnome-shell/MakeExtension.cmake" \
        >"$work/$form.log" 2>&1; then
        fail "the $form form cannot be made: $(cat "$work/$form.log")"
        continue
    fi
    [ "$(form_of "$out/extension.js")" = "$form" ] || fail "the $form form's extension.js is not $form"
    if ! declared=$(versions "$out/metadata.json"); then
        fail "the $form form's metadata.json does not read as JSON with a shell-version list"
        continue
    fi
    for version in $declared; do
        if ! [[ $version =~ ^[0-9]+$ ]]; then
            fail "the $form form declares '$version', not a major version"
        elif [ "$form" = legacy ] && [ "$version" -ge 45 ]; then
            fail "the legacy form declares GNOME $version, which loads modules only"
        elif [ "$form" = modules ] && [ "$version" -lt 45 ]; then
            fail "the modules form declares GNOME $version, which cannot load modules"
        fi
    done
    all+="$declared"$'\n'
done
together=$(printf '%s' "$all" | grep -v '^$' | sort -n | tr '\n' ' ')
[ "$together" = "43 44 45 46 47 48 49 50 " ] ||
    fail "the two forms declare '$together', not each of 43 to 50 once"

# The one this tree built: the form of the shell on this machine, which it declares; with no
# shell, the form of the release's own (Debian 12: GNOME 43).
form=$(form_of "$built/extension.js")
shell=$(gnome-shell --version 2>/dev/null | sed -nE 's/^GNOME Shell ([0-9]+).*/\1/p')
if [ -n "$shell" ]; then
    expected=modules
    [ "$shell" -ge 45 ] || expected=legacy
    [ "$form" = "$expected" ] || fail "built the $form form for GNOME Shell $shell, which loads $expected"
    # Read whole before the search: grep -q would stop reading early, and the reader's
    # broken pipe would fail the pipe under pipefail.
    declared=$(versions "$built/metadata.json")
    grep -qxF "$shell" <<<"$declared" ||
        fail "the built metadata does not declare this machine's GNOME Shell $shell"
else
    expected=modules
    [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" != 12 ] || expected=legacy
    [ "$form" = "$expected" ] || fail "built the $form form where this release's shell loads $expected"
fi
[ "$(versions "$built/metadata.json")" = "$(versions "$work/$form/metadata.json" 2>/dev/null)" ] ||
    fail "the built metadata does not declare the $form form's shells"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "ok: the $form form, GNOME Shell ${shell:-none here}; 43 to 50 declared"
