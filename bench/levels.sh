#!/usr/bin/env bash
# The levels of a fixed set of examples through both outputs: each is rendered with
# `aurelophon-tool play --wav`, which prints the render's sample peak, its integrated loudness
# (ITU-R BS.1770) and the most the mixer's limiter turned it down. One row for each example,
# output and velocity; for the default velocity, how much louder the speaker is than the
# piano. The speaker has no velocity: its rows are at the default only.
#   bench/levels.sh [TOOL]
set -euo pipefail
tool=${1:-build/tools/aurelophon-tool}
[ -x "$tool" ] || { echo "levels.sh: no tool at $tool" >&2; exit 2; }
dir=$(mktemp -d /tmp/aurelophon-levels-XXXXXX)
trap 'rm -rf "$dir"' EXIT

# name | generate's options (play takes the same notes, voices and clef) | seed
examples=(
  "one voice, 2 notes, treble|--notes 2 --voices 1 --clef 0|1"
  "one voice, 4 notes, treble|--notes 4 --voices 1 --clef 0 --start 2|5"
  "one voice, 4 notes, alto, chromatic|--notes 4 --voices 1 --clef 1 --chromatic 1|9"
  "one voice, 4 notes, bass|--notes 4 --voices 1 --clef 2 --start 2|7"
  "two voices, 3 notes, treble|--notes 3 --voices 2 --clef 0|3"
  "three voices, 4 notes, treble, close|--notes 4 --voices 3 --clef 0|1"
  "three voices, 4 notes, alto, open|--notes 4 --voices 3 --clef 1 --close 0 --start 2|11"
  "three voices, 4 notes, bass, open|--notes 4 --voices 3 --clef 2 --close 0 --start 2|2"
)

# Prints "peak loudness limiter" of one render.
levels() {
  local test=$1 mode=$2 volume=$3
  shift 3
  local line
  line=$(printf '%s' "$test" | "$tool" play --mode "$mode" "$@" --volume "$volume,$volume,$volume" \
    --wav "$dir/render.wav" | tail -n 1)
  sed -E 's/.*"peakDbfs": ([^,]*), "loudnessLufs": ([^,]*), "limiterDb": ([^}]*)}.*/\1 \2 \3/' \
    <<<"$line"
}

printf '%-38s %-8s %8s %10s %10s %10s %16s\n' example output velocity "peak dBFS" LUFS \
  "limiter dB" "speaker-piano LU"
for entry in "${examples[@]}"; do
  IFS='|' read -r name options seed <<<"$entry"
  read -ra generateOptions <<<"$options"
  playOptions=()
  for ((i = 0; i < ${#generateOptions[@]}; i += 2)); do
    case ${generateOptions[i]} in
    --notes | --voices | --clef) playOptions+=("${generateOptions[i]}" "${generateOptions[i + 1]}") ;;
    esac
  done
  test=$("$tool" generate --seed "$seed" "${generateOptions[@]}")
  read -r speakerPeak speakerLufs speakerLimiter < <(levels "$test" 1 80 "${playOptions[@]}")
  read -r pianoPeak pianoLufs pianoLimiter < <(levels "$test" 2 80 "${playOptions[@]}")
  difference=$(awk -v s="$speakerLufs" -v p="$pianoLufs" 'BEGIN { printf "%+.2f", s - p }')
  printf '%-38s %-8s %8s %10s %10s %10s\n' "$name" speaker - "$speakerPeak" "$speakerLufs" \
    "$speakerLimiter"
  printf '%-38s %-8s %8s %10s %10s %10s %16s\n' "" piano 80 "$pianoPeak" "$pianoLufs" \
    "$pianoLimiter" "$difference"
  for velocity in 100 127; do
    read -r peak lufs limiter < <(levels "$test" 2 "$velocity" "${playOptions[@]}")
    printf '%-38s %-8s %8s %10s %10s %10s\n' "" piano "$velocity" "$peak" "$lufs" "$limiter"
  done
done
