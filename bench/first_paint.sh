#!/usr/bin/env bash
# Exec -> first paint of AURELOPHON against xmessage, a trivial X program, and against a plain
# Qt window with a menu bar and a button (bench/bare_qt_window), on one private Xvfb: RUNS
# rounds (default 20), each starting the program with sound, the program without an audio
# device, xmessage and the Qt window, one after the other. Prints the median, min and max of
# each in milliseconds and the program's medians as ratios of xmessage's and the Qt window's.
# All four run as on a desktop, in the caller's locale and with a session bus of their own:
# without one, libdbus would start a bus through the display on the program's first use of
# it, which no desktop session does.
# Usage: bench/first_paint.sh [BUILD_DIR] (default build/); PROGRAM names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-20}
program=${PROGRAM:-$build/app/aurelophon}
probe=$build/bench/first_paint_probe
bare=$build/bench/bare_qt_window
for tool in Xvfb xmessage dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "first_paint.sh: $tool is missing" >&2; exit 2; }
done
for binary in "$program" "$probe" "$bare"; do
  [ -x "$binary" ] || { echo "first_paint.sh: build $binary first" >&2; exit 2; }
done

# A display of our own: Xvfb picks a free number and tells it on a pipe.
displayFile=$(mktemp)
Xvfb -displayfd 3 -br -screen 0 1280x800x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayFile"' EXIT
for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$displayFile")

# One line of four figures (microseconds) per round, from inside the session.
rounds=$(dbus-run-session -- bash -c '
  for _ in $(seq "$1"); do
    sound=$("$2" "$3")
    sleep 0.2
    silent=$(SDL_AUDIODRIVER=dummy "$2" "$3")
    sleep 0.2
    trivial=$("$2" xmessage -center AURELOPHON 2>/dev/null)
    sleep 0.2
    qt=$("$2" "$4" 2>/dev/null)
    sleep 0.2
    echo "$sound $silent $trivial $qt"
  done' _ "$runs" "$probe" "$program" "$bare" 2>/dev/null)
mapfile -t sound < <(awk '{ print $1 }' <<<"$rounds")
mapfile -t silent < <(awk '{ print $2 }' <<<"$rounds")
mapfile -t trivial < <(awk '{ print $3 }' <<<"$rounds")
mapfile -t qt < <(awk '{ print $4 }' <<<"$rounds")
[ "${#qt[@]}" -eq "$runs" ] || { echo "first_paint.sh: a run drew nothing" >&2; exit 1; }

# median min max in milliseconds of the microsecond figures given
summary() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f %.1f", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}
read -r sm smin smax <<<"$(summary "${sound[@]}")"
read -r qm qmin qmax <<<"$(summary "${silent[@]}")"
read -r xm xmin xmax <<<"$(summary "${trivial[@]}")"
read -r tm tmin tmax <<<"$(summary "${qt[@]}")"
echo "exec -> first paint over $runs interleaved runs: median (min-max) ms"
printf '  aurelophon             %6.1f (%.1f-%.1f)  %.2f x xmessage  %.2f x qt\n' "$sm" "$smin" \
  "$smax" "$(awk "BEGIN { print $sm / $xm }")" "$(awk "BEGIN { print $sm / $tm }")"
printf '  aurelophon, no audio   %6.1f (%.1f-%.1f)  %.2f x xmessage  %.2f x qt\n' "$qm" "$qmin" \
  "$qmax" "$(awk "BEGIN { print $qm / $xm }")" "$(awk "BEGIN { print $qm / $tm }")"
printf '  xmessage               %6.1f (%.1f-%.1f)\n' "$xm" "$xmin" "$xmax"
printf '  qt window              %6.1f (%.1f-%.1f)  %.2f x xmessage\n' "$tm" "$tmin" "$tmax" \
  "$(awk "BEGIN { print $tm / $xm }")"
