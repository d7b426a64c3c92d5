#!/usr/bin/env bash
# Kills the sound server (kill -9) under the running program, idle and in the middle of a
# playback, and starts it again: the program must live on, and the next test after each
# restart must be heard again, recorded from the server's null sink. A private X server and
# a private PulseAudio server; nothing of a desktop is touched.
# Usage: sound_server_kill.sh [BUILD_DIR [ROUNDS]]   (build/, 6 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
rounds=${2:-6}
program=$dir/app/aurelophon
[ -x "$program" ] || { echo "sound_server_kill.sh: build $dir first" >&2; exit 2; }
for tool in Xvfb xdotool pulseaudio parec python3; do
  command -v "$tool" >/dev/null || { echo "sound_server_kill.sh: $tool is missing: run scripts/deps.sh" >&2; exit 2; }
done

work=$(mktemp -d)
cleanup() {
  kill -9 "${recorder:-}" "${app:-}" "${pulse:-}" "${xvfb:-}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work/pulse
export PULSE_SERVER=unix:$work/native
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset SDL_AUDIODRIVER

startServer() {
  rm -f "$work/native"
  env -u DISPLAY pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
    --disallow-module-loading -L "module-null-sink sink_name=null" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
    >/dev/null 2>"$work/pulse.err" &
  pulse=$!
  for _ in $(seq 200); do [ -S "$work/native" ] && break; sleep 0.05; done
}

# The loudest sample of the recording, 0 to 32767.
peakOf() {
  python3 -c 'import sys, array
a = array.array("h", open(sys.argv[1], "rb").read())
print(max((abs(x) for x in a), default=0))' "$1"
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
startServer
QT_QPA_PLATFORM=xcb "$program" 2>"$work/stderr" &
app=$!
xdotool search --sync --limit 1 --onlyvisible --name '^AURELOPHON$' >/dev/null
sleep 1
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove 512 300
failures=0
for ((round = 1; round <= rounds; round++)); do
  # A test, recorded: it must be heard, after a restart as at the start.
  parec --device=null.monitor --rate=48000 --channels=1 --format=s16le --raw \
    >"$work/round.raw" 2>/dev/null &
  recorder=$!
  sleep 0.3
  xdotool key s
  sleep 2.5
  kill "$recorder" 2>/dev/null || true
  wait "$recorder" 2>/dev/null || true
  peak=$(peakOf "$work/round.raw")
  if [ "$peak" -lt 300 ]; then
    echo "round $round: the test was not heard (peak $peak)"
    failures=$((failures + 1))
  fi
  # The server goes away, in odd rounds while the program is idle, in even ones while it
  # plays.
  if ((round % 2 == 0)); then
    xdotool key a
    sleep 0.5
  fi
  kill -9 "$pulse"
  wait "$pulse" 2>/dev/null || true
  sleep 1.5
  if ! kill -0 "$app" 2>/dev/null; then
    status=0
    wait "$app" || status=$?
    echo "round $round: the program ended with status $status when the server went away"
    sed 's/^/  /' "$work/stderr"
    exit 1
  fi
  startServer
  sleep 0.5
done
kill "$app"
wait "$app" 2>/dev/null || true
echo "sound_server_kill.sh: $rounds server kills, the program lived on, $((rounds - failures)) of $rounds tests heard"
[ "$failures" -eq 0 ]
