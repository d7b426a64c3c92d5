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
for tool in Xvfb xdotool xprop dbus-run-session openbox; do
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
# Folders of this session's own: window managers started at once by parallel tests do not
# race for a shared cache or configuration folder.
export XDG_RUNTIME_DIR="$work" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"

dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  # The window manager is ready once it names itself on the root window; one that gave up
  # while starting is started again.
  manager=
  for _ in $(seq 400); do
    if [ -z "$manager" ] || ! kill -0 "$manager" 2>/dev/null; then
      openbox >>"$3/openbox.log" 2>&1 &
      manager=$!
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$1" \
    2>"$3/program.log" &
  export AURELOPHON_PID=$!
  status=0
  /usr/bin/python3 "$2" "${@:4}" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "window manager: $(kill -0 "$manager" 2>/dev/null && echo running || echo gone)" >&2
    sed "s/^/openbox: /" "$3/openbox.log" >&2
    sed "s/^/program: /" "$3/program.log" >&2
  fi
  kill "$AURELOPHON_PID" "$launcher" "$manager" 2>/dev/null || true
  wait "$AURELOPHON_PID" 2>/dev/null || true
  exit $status
' session "$program" "$check" "$work" "$@"
