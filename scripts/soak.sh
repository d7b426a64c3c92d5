#!/usr/bin/env bash
# Runs the in-process soak from build/, or from the build folder given (build-sanitize/ for
# LeakSanitizer's view): 10 000 tests through the real window (SOAK_CYCLES to change it),
# then 5000 rounds that open and close every dialog, the scorecard and every help window
# (SOAK_DIALOG_CYCLES), each printing the resident memory every 1000 rounds.
# Under AddressSanitizer freed memory waits in its quarantine, so the resident memory grows
# until the quarantine is full and slowly after; ASAN_OPTIONS=quarantine_size_mb=0 shows it
# flat.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ -x "$dir/tests/shell/shell_soak" ] || { echo "soak.sh: build $dir first" >&2; exit 2; }
QT_QPA_PLATFORM=offscreen "$dir/tests/shell/shell_soak"
