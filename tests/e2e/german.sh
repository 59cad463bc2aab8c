#!/usr/bin/env bash
# Velkor in German, as a user and a screen reader meet it: with LANGUAGE=de the real program
# under a private X server shows German window titles, and its windows, menus, dialogs, the
# message box and Qt's file dialog read German over the accessibility bus (AT-SPI).
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_own_bus "$0" "$@"
xsession_start
fail() { xsession_fail "$@"; }

# The accessibility bus must be up before the program starts, or Qt does not join it.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null || fail "no accessibility bus (at-spi2-core)"
export LANGUAGE=de LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xsession_spawn "$VELKOR"
pid=${XSESSION_PIDS%% *}

# Our managed window titled `title` (a client of the window manager, not its frame; the
# title compared as it stands, since xdotool's patterns trip over non-ASCII letters).
window_named() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST | grep -o "0x[0-9a-f]*"); do
        xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid$" || continue
        xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
        if [ "$(xdotool getwindowname "$w")" = "$1" ]; then
            echo $((w))
            return 0
        fi
    done
    return 1
}
wait_window() {
    xsession_wait_for 20 window_named "$1" || fail "no window titled '$1'"
    window_named "$1"
}
# Debian's own Python, where python3-pyatspi is.
texts() { timeout 60 /usr/bin/python3 "$(dirname "$0")/atspi_texts.py" "$pid"; }
# English words of texts that German has otherwise; group names are the user's data.
english='Launch|alarm|Edit|Delete|Specify|Accept|Change|Set Timer|Set Alarm|Time now|Hour|Info about|Minimize|Close|Select|Enter|Open|Cancel|Program [0-9]|Arguments'
# Reads the program's accessible texts and checks that each of `expected...` is among them
# and that no English is left.
# A button's role reads "push button" on Debian 12's AT-SPI and "button" on later ones.
expect_german() {
    local what=$1
    shift
    local all text missing attempt
    # A window just opened reaches the bus a moment later.
    for attempt in $(seq 40); do
        all=$(texts) || fail "$what: the accessibility bus gave nothing: $all"
        missing=
        for text in "$@"; do
            grep -qF -- "$text" <<<"$all" || missing="$missing '$text'"
        done
        [ -z "$missing" ] && break
        sleep 0.5
    done
    [ -z "$missing" ] || fail "$what: no$missing in what a screen reader finds:
$all"
    local left
    left=$(sed 's/Program Group[0-9]//g' <<<"$all" | grep -E "$english" || true)
    [ -z "$left" ] || fail "$what: English left:
$left"
    echo "$what: German ($# texts checked)"
}
close() {
    xsession_keys "$1" Escape
    closed() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
    xsession_wait_for 20 closed "$1" || fail "Escape left '$(xdotool getwindowname "$1")' open"
}
# A point of a dialog given in its template's units (the dialog font's 6 by 13 pixel base).
click_at_units() { xdotool mousemove --window "$1" $(($2 * 6 / 4)) $(($3 * 13 / 8)) click 1; }

main=$(wait_window "Programm Velkor")
sleep 1
expect_german "main window" "button|Program Group1 starten|Programmgruppe starten: Program Group1" \
    "Program Group1: Wecker aus, gestellt auf 00:00|Wecker stellen: Program Group1" \
    "|Programmgruppe bearbeiten: Program Group1"

# The window menu, walked with the arrow keys while its entries are announced.
focus_log="$XSESSION_DIR/focus"
/usr/bin/python3 "$(dirname "$0")/atspi_texts.py" "$pid" --focus 10 >"$focus_log" &
listener=$!
xsession_wait_for 20 grep -q listening "$focus_log" || fail "cannot follow the focus over AT-SPI"
xsession_keys "$main" shift+F10 Down Down Down Down Down Down Escape
wait "$listener"
for entry in Minimieren Schließen "Info über..." "Minimiert starten" "Klang abspielen" \
    "Bei Anmeldung starten"; do
    grep -qxF "menu item|$entry|" "$focus_log" || fail "window menu: no entry '$entry' announced:
$(cat "$focus_log")"
done
! grep -E "$english" "$focus_log" || fail "window menu: English entries announced"
echo "window menu: German"
xsession_keys "$main" shift+F10 Down Down Down Return
about=$(wait_window "Info über")
expect_german "about box" "Programm Velkor v" "von den Velkor-Entwicklern"
close "$about"

# The alarm dialog from the first time button; an empty hour field is refused.
xsession_keys "$main" Tab space
alarm=$(wait_window "Wecker stellen")
expect_german "alarm dialog" "|Std.|" "|Minute|" "|Wecker an|" "|Jetzt: " "|Start um: 00:00|"
xsession_keys "$alarm" BackSpace Tab
xsession_wait_for 20 window_named Velkor || fail "no message box for the empty hour"
box=$(window_named Velkor)
expect_german "message box" "Geben Sie bitte eine ganze Zahl ein." "button|OK|"
xsession_keys "$box" Return
close "$alarm"

# The group editor from the first name button, and the dialogs it opens.
xsession_keys "$main" shift+Tab space
editor=$(wait_window "Program Group1")
expect_german "group editor" "|Symbol und Name:|" "|Minimiert starten|" "|Gruppennamen ändern" \
    "Eintrag entfernen" "Argumente angeben" "Programmpfad ändern" "Änderungen übernehmen" \
    "Programm 1: leer"
click_at_units "$editor" 126 13
entry=$(wait_window "Argumente eingeben:")
close "$entry"
click_at_units "$editor" 47 148
picker=$(wait_window "Neues Symbol wählen:")
expect_german "icon picker" "|Schere und Lineal|" "|Lupe|"
close "$picker"
click_at_units "$editor" 71 13
files=$(wait_window "Öffnen")
expect_german "file dialog" "|Öffnen|" "|Abbrechen|" "Anwendungen (*.desktop)"
close "$files"
close "$editor"
echo "ok"
