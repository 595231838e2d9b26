#!/usr/bin/env bash
# Installs what is missing, builds Streakline and runs every test: once in the optimised Release build and
# once under AddressSanitizer + UBSan, with the build without a window, the Debian package (built and
# checked with lintian) and the browser game (in headless Chromium) between; runs the benchmark script
# briefly; then builds the fuzz programs with clang, replays their seed corpora and fuzzes each for a few
# seconds, so a fuzz program that no longer builds or a seed that fails shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

# Every build here treats warnings as errors; users' own builds do not (their compilers vary).
strict=-DSTREAKLINE_WERROR=ON

# The main build is the optimised Release build that a player's (scripts/play.sh) and a packager's build
# are, where the compiler finds the most to warn of, with its tests and benchmarks; then it plays a few
# seconds the way play.sh starts it headless.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release "$strict" >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
played=$(mktemp -d)
build/test/streakline --headless --seconds 5 --taps-per-second 4 --auto-buy --data-dir "$played" >/dev/null
rm -rf "$played"
echo "release build: built with its tests, which passed, and played 5 s headless"

# The balance tool, briefly, on build/test's program: two players of each profile for three minutes,
# with its summary and pictures, so that a change that stops it shows here.
simulated=$(mktemp -d)
/usr/bin/python3 scripts/simulate.py --binary build/test/streakline --players 2 --hours 0.05 --out "$simulated" >/dev/null
test -s "$simulated/summary.json" && test -s "$simulated/gaps.png"
rm -rf "$simulated"
echo "simulate.py: played two players of each profile briefly and drew its pictures"

# The build without a window: the program alone, headless, unoptimised (the one plain Debug build here,
# and the quickest to compile on a small machine).
cmake -S . -B build/no-window -G Ninja -DCMAKE_BUILD_TYPE=Debug "$strict" -DSTREAKLINE_WINDOW=OFF \
  -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF >/dev/null
cmake --build build/no-window -j "$jobs"
played=$(mktemp -d)
build/no-window/streakline --headless --seconds 2 --data-dir "$played" >/dev/null
rm -rf "$played"
echo "build without a window: built and played 2 s headless"

# The Debian package, built as a packager would and checked with lintian (no error allowed).
bash scripts/package.sh

# The browser game, built with emscripten and played in a headless Chromium.
STREAKLINE_JOBS="$jobs" bash scripts/web-test.sh build/web

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "$strict" -DSTREAKLINE_SANITIZE=ON -DSTREAKLINE_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The benchmark script, briefly, on build/test's programs (built above with the benchmarks): so that a
# change that stops it shows here, not when the figures are next wanted.
bench_log=$(mktemp)
if ! BENCH_QUICK=1 bash scripts/bench.sh >"$bench_log" 2>&1; then
  tail -n 40 "$bench_log"
  rm -f "$bench_log"
  echo "bench.sh: FAILED in its brief run"
  exit 1
fi
rm -f "$bench_log"
echo "bench.sh: ran whole, briefly, on build/test's programs"

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 "$strict" \
  -DSTREAKLINE_FUZZ=ON -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF -DSTREAKLINE_WINDOW=OFF >/dev/null
cmake --build build/fuzz -j "$jobs"
targets=(trail_table save_store competition_file vector3_text quaternion_text input_script settings_file)
# What the short runs learn, their logs and any crash stay in build/fuzz/check until the next run.
learned=build/fuzz/check
rm -rf "$learned"
pids=()
for target in "${targets[@]}"; do
  max_len=8192
  [ "$target" = save_store ] && max_len=$(( (1 << 20) + 4096 ))
  mkdir -p "$learned/$target"
  # The seeds first as they are, then five seconds of fuzzing from them; nothing is written to tests/.
  ( build/fuzz/fuzz_"$target" -runs=0 -max_len="$max_len" tests/fuzz/corpus/"$target" &&
    build/fuzz/fuzz_"$target" "$learned/$target" tests/fuzz/corpus/"$target" -max_total_time=5 -timeout=10 \
      -rss_limit_mb=2048 -max_len="$max_len" -artifact_prefix="$learned/$target/crash-" ) \
    >"$learned/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: seeds replayed and 5 s fuzzed, nothing found"
  else
    echo "fuzz ${targets[$i]}: FAILED"
    tail -n 40 "$learned/${targets[$i]}.log"
    status=1
  fi
done
exit $status
