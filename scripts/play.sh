#!/usr/bin/env bash
# Installs what is missing, builds Streakline and starts it: in a window where there is a display,
# otherwise as the headless game for a minute of game time. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF >/dev/null
cmake --build build/release --target streakline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ./build/release/streakline --has-window >/dev/null 2>&1; then
  exec ./build/release/streakline "$@"
fi
echo "No display found: running the headless game (60 s of game time, 4 taps a second, buying each trail it can)."
exec ./build/release/streakline --headless --seconds 60 --taps-per-second 4 --auto-buy "$@"
