#!/usr/bin/env bash
# The frames of a resize: AURELOPHON against a plain Qt window with a menu bar and a button
# (bench/bare_qt_window), on one private Xvfb with no window manager, at 3840 x 2160 and at
# 1280 x 800. RUNS rounds (default 5) start each program once a size, one after the other, and
# grow its window by 16 x 14 pixels and shrink it back COUNT times (default 4). Prints, for
# each program and size, the frames a resize reached the server in and the time from the
# resize to its last frame, as median (min-max), growing and shrinking apart and together,
# and the program's medians as a ratio of the plain window's.
# Usage: bench/resize_frames.sh [BUILD_DIR] (default build/); PROGRAM names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
count=${COUNT:-4}
program=${PROGRAM:-$build/app/aurelophon}
probe=$build/bench/resize_probe
bare=$build/bench/bare_qt_window
for tool in Xvfb dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "resize_frames.sh: $tool is missing" >&2; exit 2; }
done
for binary in "$program" "$probe" "$bare"; do
  [ -x "$binary" ] || { echo "resize_frames.sh: build $binary first" >&2; exit 2; }
done

displayFile=$(mktemp)
Xvfb -displayfd 3 -br -screen 0 3840x2160x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayFile"' EXIT
for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$displayFile")

# Lines of "who size grown frames microseconds", from inside one session bus.
lines=$(dbus-run-session -- bash -c '
  probe=$1 program=$2 bare=$3 runs=$4 count=$5
  for _ in $(seq "$runs"); do
    for size in "3840 2160" "1280 800"; do
      for who in aurelophon qt; do
        command=$program
        [ "$who" = qt ] && command=$bare
        # shellcheck disable=SC2086
        "$probe" $size "$count" "$command" 2>/dev/null |
          awk -v who="$who" -v size="${size/ /x}" "{ print who, size, NR % 2, \$1, \$2 }"
      done
    done
  done' _ "$probe" "$program" "$bare" "$runs" "$count")
[ -n "$lines" ] || { echo "resize_frames.sh: no resize was measured" >&2; exit 1; }

# median min max of the given numbers
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "0 0 0"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    print m, v[1], v[NR] }'
}
# The column (4 frames, 5 microseconds) of one program, size and way (1 grown, 0 shrunk,
# any both).
column() {
  awk -v who="$1" -v size="$2" -v grown="$3" -v c="$4" \
    '$1 == who && $2 == size && (grown == "any" || $3 == grown) { print $c }' <<<"$lines"
}

echo "a resize by 16 x 14 and back, $runs rounds of $count each: median (min-max)"
for size in 3840x2160 1280x800; do
  for way in 1 0 any; do
    case $way in 1) label=grown ;; 0) label=shrunk ;; *) label=both ;; esac
    read -r qm _ _ <<<"$(column qt "$size" "$way" 5 | summary)"
    for who in aurelophon qt; do
      read -r fm fmin fmax <<<"$(column "$who" "$size" "$way" 4 | summary)"
      read -r tm tmin tmax <<<"$(column "$who" "$size" "$way" 5 | summary)"
      ratio=""
      [ "$who" = aurelophon ] && ratio=$(awk "BEGIN { printf \"  %.2f x qt\", $tm / $qm }")
      printf '  %-9s %-6s %-10s frames %s (%s-%s)  %6.1f ms (%.1f-%.1f)%s\n' "$size" "$label" \
        "$who" "$fm" "$fmin" "$fmax" "$(awk "BEGIN { print $tm / 1000 }")" \
        "$(awk "BEGIN { print $tmin / 1000 }")" "$(awk "BEGIN { print $tmax / 1000 }")" "$ratio"
    done
  done
done
