#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs the whole test
# suite headless. AURELOPHON_SANITIZE=1 runs it under ASan and UBSan instead, and
# AURELOPHON_SANITIZE=thread under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(bash scripts/build.sh | tail -n 1)
cd "$dir"
skip=()
if [ "${AURELOPHON_SANITIZE:-0}" = thread ]; then
  export TSAN_OPTIONS="suppressions=$PWD/../tests/tsan.supp ${TSAN_OPTIONS:-}"
  # The tool's input tests cap its address space, where ThreadSanitizer's shadow memory
  # cannot fit (the tool runs on one thread); the screen-reader checks drive the whole
  # program through a session bus, within times for its speech that a build several times
  # slower overruns, and their other threads are the bus's and the toolkit's.
  skip=(-E '^(ToolInput|Accessibility)[.]')
fi
ctest --output-on-failure -j"$(nproc)" "${skip[@]}"
