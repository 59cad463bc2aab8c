#!/usr/bin/env bash
# "Launch minimized" under icewm: a marked group starts iconic and leaves the focus with
# Velkor, an unmarked one starts shown (tests/e2e/launch_case.sh).
set -euo pipefail
source "$VELKOR_E2E_LIB"
source "$(dirname "$0")/launch_case.sh"
xsession_start
launch_minimized_case
echo "ok"
