#!/usr/bin/env bash
# The minimise watch's own test, run under X11 with a window manager.
set -euo pipefail
source "$VELKOR_E2E_LIB"
xsession_start
"$VELKOR_MINIMIZE_WATCH_TEST"
