#!/usr/bin/env bash
# Reruns every benchmark in bench/ and counts the instructions of one main-mode frame with callgrind
# (instruction counts repeat exactly, unlike this machine's timings). Prints Markdown for
# docs/performance.md. Usage: scripts/bench.sh [benchmark filter regex]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTREAKLINE_TESTS=OFF >/dev/null
cmake --build build/bench --target streakline streakline_bench >/dev/null

filter="${1:-.}"
echo "## Benchmarks ($(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m))"
echo
echo '| benchmark | time | CPU | iterations |'
echo '| --- | ---: | ---: | ---: |'
./build/bench/streakline_bench --benchmark_filter="$filter" --benchmark_min_time=0.2 --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    print("| %s | %.1f %s | %.1f %s | %d |" % (b["name"], b["real_time"], b["time_unit"], b["cpu_time"], b["time_unit"], b["iterations"]))'

# Instructions per main-mode frame: the difference between a run of 30 s and one of 10 s of game time,
# both tapping, divided by the 1,200 frames between them.
count() {
  local out
  out=$(mktemp)
  local data
  data=$(mktemp -d)
  valgrind --tool=callgrind --callgrind-out-file="$out" ./build/bench/streakline --headless --seed 1 \
    --data-dir "$data" --taps-per-second 4 --seconds "$1" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
  rm -rf "$out" "$data"
}
if command -v valgrind >/dev/null; then
  short=$(count 10)
  long=$(count 30)
  echo
  echo "Instructions per main-mode frame (callgrind, tapping 4 a second): $(( (long - short) / 1200 ))"
fi
