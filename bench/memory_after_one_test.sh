#!/usr/bin/env bash
# The program's memory and reading after one test has sounded with the default settings:
# under an Xvfb display of this script's own with openbox, and a PulseAudio server of its
# own with a null sink, each program is started, given a second to settle once its window
# shows, sent the key s (Start), and read from /proc three seconds later, when the test's
# automatic play has ended. With several programs the runs are interleaved, round by round.
# Prints for each program the median with the minimum and the maximum of:
#   resident  VmRSS of /proc/PID/status
#   anonymous RssAnon of /proc/PID/status (the heap and the threads' stacks)
#   read      rchar of /proc/PID/io: every byte that read() and its kin handed the program
#             since exec, from the disk or the page cache alike, so the same on a warm machine
#             as on a cold one
#   from disk read_bytes of /proc/PID/io: what of that the page cache did not hold; near 0
#             once the files have been read before
#   bench/memory_after_one_test.sh [ROUNDS] [PROGRAM...]
set -euo pipefail
rounds=${1:-5}
shift || true
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=(build/app/aurelophon)
for tool in Xvfb openbox xdotool pulseaudio python3; do
  command -v "$tool" >/dev/null || { echo "memory_after_one_test.sh: $tool is not installed" >&2; exit 2; }
done
for program in "${programs[@]}"; do
  [ -x "$program" ] || { echo "memory_after_one_test.sh: no program at $program" >&2; exit 2; }
done

dir=$(mktemp -d /tmp/aurelophon-memory-XXXXXX)
xvfb=""
wm=""
pulse=""
app=""
cleanup() {
  for pid in "$app" "$wm" "$pulse" "$xvfb"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/home"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse
export PULSE_SERVER=unix:$dir/native
# Away from a desktop's session bus and display, whose own sound server holds the names a
# second server would ask for.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY SDL_AUDIODRIVER QT_QPA_PLATFORM

exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$dir/display")
openbox >"$dir/openbox.log" 2>&1 &
wm=$!
pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-module-loading \
  -L "module-null-sink sink_name=null" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
  >"$dir/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 200); do [ -S "$dir/native" ] && break; sleep 0.05; done
sleep 1

field() { # field NAME FILE: the number after "NAME:" in a /proc file
  awk -v name="$1:" '$1 == name { print $2 }' "$2"
}

: >"$dir/results"
for ((round = 1; round <= rounds; round++)); do
  for index in "${!programs[@]}"; do
    "${programs[$index]}" >"$dir/app.log" 2>&1 &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name '^AURELOPHON$' |
      head -n 1)
    sleep 1
    xdotool windowactivate --sync "$window" key s
    sleep 3
    echo "$index $(field VmRSS "/proc/$app/status") $(field RssAnon "/proc/$app/status")" \
      "$(field rchar "/proc/$app/io") $(field read_bytes "/proc/$app/io")" >>"$dir/results"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
  done
done

python3 - "$dir/results" "${programs[@]}" <<'EOF'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
for index, program in enumerate(sys.argv[2:]):
    mine = [list(map(int, r[1:])) for r in rows if int(r[0]) == index]
    print(f"{program} ({len(mine)} runs): median (min-max) in MB of 2^20 bytes")
    # /proc gives the first two in kB, the others in bytes.
    figures = [("resident", 0, 2**10), ("anonymous", 1, 2**10), ("read", 2, 2**20),
               ("from disk", 3, 2**20)]
    for name, column, unit in figures:
        values = [r[column] / unit for r in mine]
        print(f"  {name:>9}: {statistics.median(values):7.1f} ({min(values):.1f}-{max(values):.1f})")
EOF
