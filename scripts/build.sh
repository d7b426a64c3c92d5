#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or build-sanitize/
# with AURELOPHON_SANITIZE=1, build-tsan/ with AURELOPHON_SANITIZE=thread). Prints the build
# folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
flags=()
case "${AURELOPHON_SANITIZE:-0}" in
1)
  dir=build-sanitize
  flags+=(-DAURELOPHON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  ;;
thread)
  dir=build-tsan
  flags+=(-DAURELOPHON_TSAN=ON -DCMAKE_BUILD_TYPE=Debug)
  ;;
esac

# Shows how far the build is on stderr: a running figure on a terminal, a line every tenth
# elsewhere, so that a first build of some minutes is not a silent one.
progress() {
  local shown=-1 percent
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
    if [ -t 2 ]; then
      printf '\rBuilding in %s/: %d%%' "$dir" "$percent" >&2
    elif [ $((percent / 10)) -gt "$shown" ]; then
      shown=$((percent / 10))
      echo "Building in $dir/: $percent%" >&2
    fi
  done
  if [ -t 2 ] && [ -n "${percent:-}" ]; then echo >&2; fi
}

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
if ! cmake --build "$dir" -j"$(nproc)" 2>&1 | tee "$dir/build.log" | progress; then
  cat "$dir/build.log" >&2
  exit 1
fi
grep -A3 -i 'warning:' "$dir/build.log" >&2 || true
echo "$dir"
