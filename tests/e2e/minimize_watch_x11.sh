#!/usr/bin/env bash
# The minimise watch's own test, run under X11 with a window manager: with Qt on X11, and
# with Qt elsewhere (as on a Wayland desktop whose X11 programs run under Xwayland).
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start
"$VELKOR_MINIMIZE_WATCH_TEST"
QT_QPA_PLATFORM=offscreen "$VELKOR_MINIMIZE_WATCH_TEST"
