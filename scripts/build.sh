#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or build-sanitize/
# with AURELOPHON_SANITIZE=1). Prints the build folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
flags=()
if [ "${AURELOPHON_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  flags+=(-DAURELOPHON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
if ! cmake --build "$dir" -j"$(nproc)" >"$dir/build.log" 2>&1; then
  cat "$dir/build.log" >&2
  exit 1
fi
grep -A3 -i 'warning:' "$dir/build.log" >&2 || true
echo "$dir"
