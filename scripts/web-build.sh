#!/usr/bin/env bash
# Builds the browser game: SDL2 and SDL_mixer for the web first (scripts/web-deps.sh, kept in the user's cache),
# then the game with emscripten into build/web/site (the page, streakline.js, .wasm and .data).
# Usage: scripts/web-build.sh [build folder, default build/web]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/web}"
web_deps=$(bash scripts/web-deps.sh | tail -n1)
# Emscripten's optimiser needs the system's JavaScript modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$build" -G Ninja -DSTREAKLINE_WEB=ON -DSTREAKLINE_WEB_DEPS="$web_deps" -DCMAKE_BUILD_TYPE=Release -DSTREAKLINE_WERROR=ON >/dev/null
cmake --build "$build" -j "${STREAKLINE_JOBS:-4}"
echo "web build: the site is in $build/site"
