#!/usr/bin/env bash
# Runs the headless game under Valgrind's leak checker and fails on any leak or memory error.
#   scripts/leakcheck.sh [seconds of game time, default 30]
# Uses the normal build (build/), building it first; the data folder is a fresh temporary one, so the
# run covers a first start, buying, scene changes and saving. The full report goes to build/leakcheck.log.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
build="$root/build"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target streakline

status=0
valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
  --error-exitcode=99 --log-file="$build/leakcheck.log" \
  "$build/streakline" --headless --seconds "$seconds" --taps-per-second 4 --auto-buy --seed 1 \
  --data-dir "$data" --report "$data/report.json" || status=$?
grep -E "definitely lost|indirectly lost|possibly lost|still reachable|ERROR SUMMARY" "$build/leakcheck.log" || true
exit $status
