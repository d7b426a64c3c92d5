#!/usr/bin/env bash
# Runs the program on a private X display and accessibility bus and has read_aloud.py read
# it. Usage: read_aloud_test.sh PROGRAM HELP_TEXT. Skips (77) where no AT-SPI bus can be had.
set -euo pipefail
program=$1
help_text=$2
here=$(dirname "$0")
launcher=${AT_SPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}
if [ ! -x "$launcher" ]; then
  echo "SKIP: $launcher is missing (Debian package at-spi2-core)"
  exit 77
fi
for tool in Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

if [ -z "${READ_ALOUD_INSIDE:-}" ]; then
  exec env READ_ALOUD_INSIDE=1 dbus-run-session -- bash "$0" "$@"
fi

pids=()
work=$(mktemp -d)
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
number=$(head -n1 "$work/display")
export DISPLAY=":$number"
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
fi
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$program" \
  >/dev/null 2>&1 &
pids+=($!)
/usr/bin/python3 "$here/read_aloud.py" "$help_text"
