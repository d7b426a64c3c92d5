#!/usr/bin/env bash
# Exec -> first paint of AURELOPHON against xmessage, a trivial X program, on one private
# Xvfb: RUNS rounds (default 20), each starting the program with sound, the program without
# an audio device, and xmessage, one after the other. Prints the median, min and max of each
# in milliseconds and the program's medians as a ratio of xmessage's.
# Usage: bench/first_paint.sh [BUILD_DIR] (default build/); PROGRAM names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-20}
program=${PROGRAM:-$build/app/aurelophon}
probe=$build/bench/first_paint_probe
for tool in Xvfb xmessage; do
  command -v "$tool" >/dev/null || { echo "first_paint.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$program" ] && [ -x "$probe" ] || { echo "first_paint.sh: build $program and $probe first" >&2; exit 2; }

# A display of our own: Xvfb picks a free number and tells it on a pipe.
displayFile=$(mktemp)
Xvfb -displayfd 3 -br -screen 0 1280x800x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayFile"' EXIT
for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$displayFile")

sound=() silent=() trivial=()
for _ in $(seq "$runs"); do
  sound+=("$("$probe" "$program")")
  sleep 0.2
  silent+=("$(SDL_AUDIODRIVER=dummy "$probe" "$program")")
  sleep 0.2
  trivial+=("$(LC_ALL=C "$probe" xmessage -center AURELOPHON)")
  sleep 0.2
done

# median min max in milliseconds of the microsecond figures given
summary() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f %.1f", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}
read -r sm smin smax <<<"$(summary "${sound[@]}")"
read -r qm qmin qmax <<<"$(summary "${silent[@]}")"
read -r xm xmin xmax <<<"$(summary "${trivial[@]}")"
echo "exec -> first paint over $runs interleaved runs: median (min-max) ms"
printf '  aurelophon             %6.1f (%.1f-%.1f)  %.2f x xmessage\n' "$sm" "$smin" "$smax" \
  "$(awk "BEGIN { print $sm / $xm }")"
printf '  aurelophon, no audio   %6.1f (%.1f-%.1f)  %.2f x xmessage\n' "$qm" "$qmin" "$qmax" \
  "$(awk "BEGIN { print $qm / $xm }")"
printf '  xmessage               %6.1f (%.1f-%.1f)\n' "$xm" "$xmin" "$xmax"
