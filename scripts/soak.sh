#!/usr/bin/env bash
# The long soak: hours of seeded restless play, headless, checking the game at every level end.
# Usage: scripts/soak.sh [hours] [seed]. A failure names the game time; rerun with the same seed to replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
hours="${1:-6}"
seed="${2:-1}"
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF >/dev/null
cmake --build build/release --target streakline >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
seconds=$(python3 -c "print(int(float('$hours') * 3600))")
./build/release/streakline --headless --soak --seconds "$seconds" --seed "$seed" --data-dir "$data"
