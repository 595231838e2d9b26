#!/usr/bin/env bash
# The balance tool: builds the program (Release, no tests) and plays many seeded players headless in
# parallel, writing per-player milestones and money (JSON, CSV), a summary and pictures.
# Usage: scripts/simulate.sh [--players N] [--hours H] [--profiles keen,casual,idle,racer]
#                            [--resources DIR] [--jobs J] [--out DIR]   (see scripts/simulate.py --help)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF >/dev/null
cmake --build build/release --target streakline -j "${STREAKLINE_BUILD_JOBS:-4}" >/dev/null
# Debian's python, which has python3-matplotlib, whatever python3 comes first on the path.
exec /usr/bin/python3 scripts/simulate.py --binary build/release/streakline "$@"
