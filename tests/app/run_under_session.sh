#!/usr/bin/env bash
# Runs a check against the real program as a person's desktop would host it: a private X
# server, a private session bus with the accessibility bus, and the program with assistive
# technology switched on. Usage: run_under_session.sh PROGRAM CHECK.py [ARGUMENT...]
# The check gets the arguments, the program's process id in AURELOPHON_PID and DISPLAY set.
# The program's sound goes nowhere, so that no sound server of a desktop is touched.
set -euo pipefail
program=$1
check=$2
shift 2
for tool in Xvfb xdotool dbus-run-session openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh" >&2; exit 1; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "missing at-spi2-core" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work"

dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  openbox >/dev/null 2>&1 &
  manager=$!
  sleep 0.5
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$1" \
    2>"$3/program.log" &
  export AURELOPHON_PID=$!
  status=0
  /usr/bin/python3 "$2" "${@:4}" || status=$?
  kill "$AURELOPHON_PID" "$launcher" "$manager" 2>/dev/null || true
  wait "$AURELOPHON_PID" 2>/dev/null || true
  exit $status
' session "$program" "$check" "$work" "$@"
