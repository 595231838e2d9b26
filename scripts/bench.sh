#!/usr/bin/env bash
# Reruns every benchmark in bench/ and counts the instructions of one main-mode frame with callgrind
# (instruction counts repeat exactly, unlike this machine's timings). Prints Markdown for
# docs/performance.md. Usage: scripts/bench.sh [benchmark filter regex]
#
# BENCH_QUICK=1 makes a brief run that only shows the script still works whole: it builds nothing and
# uses the programs of an existing build with its benchmarks (BENCH_BUILD, build/test by default, as the
# test command leaves it), runs each benchmark for a moment and counts the frames of 1 s against 3 s.
# Its figures are not for docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${BENCH_QUICK:-0}" = 1 ]; then
  build="${BENCH_BUILD:-build/test}"
  for program in streakline streakline_bench; do
    if [ ! -x "$build/$program" ]; then
      echo "bench.sh: BENCH_QUICK=1 needs $build/$program; build $build with STREAKLINE_BENCH=ON first" >&2
      exit 1
    fi
  done
  min_time=0.001
  short_seconds=1
  long_seconds=3
else
  build=build/bench
  bash scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTREAKLINE_TESTS=OFF >/dev/null
  cmake --build "$build" --target streakline streakline_bench >/dev/null
  min_time=0.2
  short_seconds=10
  long_seconds=30
fi

filter="${1:-.}"
echo "## Benchmarks ($(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m))"
echo
echo '| benchmark | time | CPU | iterations |'
echo '| --- | ---: | ---: | ---: |'
# The rows ->Complexity() adds after a family's runs: the fitted coefficient and order (BigO) and the
# fit's relative root-mean-square error (RMS), which have no time of their own.
"./$build/streakline_bench" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
  --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    kind = b.get("aggregate_name")
    if kind == "BigO":
        print("| %s | %.1f %s %s | %.1f %s %s | |" % (b["name"], b["real_coefficient"], b["time_unit"], b["big_o"],
                                                 b["cpu_coefficient"], b["time_unit"], b["big_o"]))
    elif kind == "RMS":
        print("| %s | %.1f %% | %.1f %% | |" % (b["name"], 100.0 * b["rms"], 100.0 * b["rms"]))
    else:
        print("| %s | %.1f %s | %.1f %s | %d |" % (b["name"], b["real_time"], b["time_unit"], b["cpu_time"],
                                               b["time_unit"], b["iterations"]))'

# Instructions per main-mode frame: the difference between a long run and a short one of game time,
# both tapping, divided by the frames between them.
count() {
  local out
  out=$(mktemp)
  local data
  data=$(mktemp -d)
  valgrind --tool=callgrind --callgrind-out-file="$out" "./$build/streakline" --headless --seed 1 \
    --data-dir "$data" --taps-per-second 4 --seconds "$1" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
  rm -rf "$out" "$data"
}
if command -v valgrind >/dev/null; then
  short=$(count "$short_seconds")
  long=$(count "$long_seconds")
  if [ -z "$short" ] || [ -z "$long" ]; then
    echo "bench.sh: callgrind gave no instruction count" >&2
    exit 1
  fi
  echo
  echo "Instructions per main-mode frame (callgrind, tapping 4 a second): $(( (long - short) / ((long_seconds - short_seconds) * 60) ))"
fi
