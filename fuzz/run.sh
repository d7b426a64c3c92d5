#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS (default 60),
# all at once, one process each. The corpus grows in build-fuzz/corpus/<target>, seeded from
# fuzz/seeds/<target>; a crash is kept in build-fuzz/crashes/<target>/. Prints each target's
# executions, coverage and crashes at the end; exits non-zero if any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(json_test_set tool_args generate_draws generate_test)

bash scripts/deps.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  SUDO=()
  [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
  echo "Installing: clang libclang-rt-dev" >&2
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends \
    clang libclang-rt-dev >/dev/null
fi

dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DAURELOPHON_FUZZ=ON -DAURELOPHON_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j"${FUZZ_JOBS:-8}" --target "${targets[@]/#/fuzz_}" >"$dir/build.log" 2>&1 ||
  { cat "$dir/build.log" >&2; exit 1; }

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/crashes/$t"
  # -close_fd_mask=3 silences the tool's own messages; libFuzzer keeps its report.
  "$dir/fuzz/fuzz_$t" "$dir/corpus/$t" "fuzz/seeds/$t" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=8192 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$t/" >"$dir/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

for t in "${targets[@]}"; do
  log="$dir/fuzz_$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  crashes=$(find "$dir/crashes/$t" -type f | wc -l)
  echo "$t: ${execs:-?} executions, coverage ${cov:-?} edges (${ft:-?} features), corpus" \
    "$(find "$dir/corpus/$t" -type f | wc -l) inputs, $crashes crashes"
done
exit $status
