#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs them all at once for a set time.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# The save store reads files up to 1 MiB, and its faults hide in long inputs (deep nesting, many members),
# so its inputs may grow that long; the other targets stay at 8 KiB.
# Each run starts from the target's seed corpus (tests/fuzz/corpus/<target>, never written to) and keeps
# what it learns in build-fuzz/corpus/<target>; a crash is saved as build-fuzz/findings/<target>/crash-*.
# Logs go to build-fuzz/logs/<target>.log. The exit status is non-zero when any target failed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(trail_table save_store competition_file vector3_text quaternion_text input_script
  settings_file)
build="$root/build-fuzz"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DSTREAKLINE_FUZZ=ON -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF -DSTREAKLINE_WINDOW=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target" "$build/logs"
  max_len=8192
  [ "$target" = save_store ] && max_len=$(( (1 << 20) + 4096 ))
  "$build/fuzz_$target" "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target/" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/${targets[$i]}.log" | grep -o '[0-9]*$' || echo '?')
  echo "${targets[$i]}: $result, $runs runs in ${seconds}s (log: $build/logs/${targets[$i]}.log)"
done
exit $status
