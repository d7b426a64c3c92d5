#!/usr/bin/env bash
# The X server goes away (kill -9) while the program is idle, while it waits before the
# automatic play, and during a playback: each time the program says so in one line on stderr
# and exits with status 1, never by a signal. So it does when no display answers at start,
# and when the display platform asked for cannot be opened.
# Skipped (77) without Xvfb or xdotool.
# Usage: display_loss_test.sh PROGRAM
set -u
program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
# No session bus: libdbus would otherwise try to start one through the display that goes away.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
trap 'kill -9 "${xvfb:-}" "${app:-}" 2>/dev/null; rm -rf "$work"' EXIT
expected="aurelophon: the connection to the display was lost"
failures=0

startX() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
}

# moment: what the program is doing when the server goes: idle, wait (the quarter second
# before the automatic play) or playback.
loseDisplay() {
  local moment=$1
  startX
  export DISPLAY=:$(cat "$work/display")
  SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$program" 2>"$work/stderr" &
  app=$!
  if ! timeout 20 xdotool search --sync --limit 1 --onlyvisible --name '^AURELOPHON$' \
    >/dev/null 2>&1; then
    echo "$moment: the window never appeared"
    failures=$((failures + 1))
    return
  fi
  sleep 0.3
  # Without a window manager the keys go to the window under the pointer.
  xdotool mousemove 512 300
  case $moment in
  wait) xdotool key s && sleep 0.1 ;;
  playback) xdotool key s && sleep 0.7 ;;
  esac
  kill -9 "$xvfb"
  wait "$xvfb" 2>/dev/null
  local status=0
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$app" 2>/dev/null; then
    echo "$moment: still running five seconds after the display went away"
    kill -9 "$app"
    failures=$((failures + 1))
  fi
  wait "$app" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "$moment: exit status $status (over 128 is a signal), expected 1"
    failures=$((failures + 1))
  fi
  if [ "$(grep -c . "$work/stderr" | tr -d ' ')" -lt 1 ] ||
    [ "$(tail -n 1 "$work/stderr")" != "$expected" ] ||
    grep -q "X11 connection" "$work/stderr"; then
    echo "$moment: stderr was:"
    sed 's/^/  /' "$work/stderr"
    failures=$((failures + 1))
  fi
}

# No display at start: DISPLAY names one that nothing answers at.
noDisplay() {
  local number=90
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
  done
  local status=0
  env -u WAYLAND_DISPLAY DISPLAY=:$number SDL_AUDIODRIVER=dummy timeout 20 "$program" \
    2>"$work/stderr" || status=$?
  if [ "$status" -ne 1 ] ||
    [ "$(tail -n 1 "$work/stderr")" != \
      "aurelophon: there is no display to open the window on: nothing answers at DISPLAY=:$number" ]; then
    echo "no display: exit status $status, expected 1; stderr was:"
    sed 's/^/  /' "$work/stderr"
    failures=$((failures + 1))
  fi
}

# A display platform other than X that cannot be opened (no compositor, or no such
# platform): one line that names it, whether DISPLAY is set or not, and never a word of Qt's.
noPlatform() {
  local platform=$1 display=$2
  local status=0
  [ -d "$work/runtime" ] || mkdir -m 700 "$work/runtime"
  env -u WAYLAND_DISPLAY -u DISPLAY ${display:+DISPLAY=$display} XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM="$platform" SDL_AUDIODRIVER=dummy timeout 20 "$program" \
    2>"$work/stderr" || status=$?
  if [ "$status" -ne 1 ] ||
    [ "$(cat "$work/stderr")" != \
      "aurelophon: there is no display to open the window on: QT_QPA_PLATFORM=$platform cannot be opened" ]; then
    echo "platform $platform, DISPLAY '$display': exit status $status, expected 1; stderr was:"
    sed 's/^/  /' "$work/stderr"
    failures=$((failures + 1))
  fi
}

for moment in idle wait playback; do
  loseDisplay "$moment"
done
noDisplay
noPlatform wayland ""
noPlatform bogus ""
startX
noPlatform wayland ":$(cat "$work/display")"
noPlatform wayland-egl ":$(cat "$work/display")"
kill -9 "$xvfb"
wait "$xvfb" 2>/dev/null
[ "$failures" -eq 0 ] && echo "8 passed, 0 failed"
exit $((failures > 0))
