#!/usr/bin/env bash
# Idle processor time of the program and of the sound server: a PulseAudio server of this
# script's own with a null sink, the program on Qt's offscreen platform, left alone; after a
# settling time the CPU time both use over a window is read from /proc. Several runs; prints
# each figure as the median with the minimum and the maximum, in percent of one core.
#   bench/idle_cpu.sh [PROGRAM] [RUNS] [WINDOW_SECONDS] [SETTLE_SECONDS]
set -euo pipefail
program=${1:-build/app/aurelophon}
runs=${2:-5}
window=${3:-10}
settle=${4:-4}
for tool in pulseaudio python3; do
  command -v "$tool" >/dev/null || { echo "idle_cpu.sh: $tool is not installed" >&2; exit 2; }
done
[ -x "$program" ] || { echo "idle_cpu.sh: no program at $program" >&2; exit 2; }

dir=$(mktemp -d /tmp/aurelophon-idle-XXXXXX)
pulse=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/home"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse
export PULSE_SERVER=unix:$dir/native QT_QPA_PLATFORM=offscreen
# Away from a desktop's session bus and display, whose own sound server holds the names a
# second server would ask for.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY SDL_AUDIODRIVER

ticks() { # utime + stime of a process, in clock ticks
  awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

results=()
for ((run = 1; run <= runs; run++)); do
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-module-loading \
    -L "module-null-sink sink_name=null" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
    >"$dir/pulse.log" 2>&1 &
  pulse=$!
  for _ in $(seq 200); do [ -S "$dir/native" ] && break; sleep 0.05; done
  "$program" >"$dir/app.log" 2>&1 &
  app=$!
  sleep "$settle"
  hz=$(getconf CLK_TCK)
  a0=$(ticks "$app"); p0=$(ticks "$pulse")
  sleep "$window"
  a1=$(ticks "$app"); p1=$(ticks "$pulse")
  results+=("$(python3 -c "print(100*($a1-$a0)/$hz/$window, 100*($p1-$p0)/$hz/$window)")")
  kill "$app"; wait "$app" 2>/dev/null || true; app=""
  kill "$pulse"; wait "$pulse" 2>/dev/null || true; pulse=""
  rm -rf "$dir/native" "$dir/pulse"
done

printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
rows = [list(map(float, line.split())) for line in sys.stdin if line.strip()]
for i, name in enumerate(["program", "PulseAudio"]):
    values = [r[i] for r in rows]
    print(f"{name:>10}: median {statistics.median(values):.2f} % of a core "
          f"(min {min(values):.2f}, max {max(values):.2f}, {len(values)} runs)")
'
