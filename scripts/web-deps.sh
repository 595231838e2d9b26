#!/usr/bin/env bash
# Builds what the web game links that Debian ships only for the desktop: SDL2 and SDL_mixer, from Debian's own
# source packages, compiled with Debian's emscripten into static libraries. Installs the tools first
# (emscripten, the source-package tools, chromium for the browser tests). The build is kept in the user's
# cache, under a name made of this script and the compiler's version, so every clone of the game on the
# machine shares it and a second run returns at once; a change to either builds afresh beside it.
# Prints the folder holding the libraries (the install prefix) as its last line.
# Usage: scripts/web-deps.sh [folder, default ~/.cache/streakline/web-deps-KEY]
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

packages=(emscripten dpkg-dev chromium nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update >&2
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

if [ -n "${1:-}" ]; then
  deps="$(realpath -m "$1")"
else
  key=$( (cat scripts/web-deps.sh; emcc --version 2>/dev/null | head -n1) | sha256sum | cut -c1-12)
  deps="${XDG_CACHE_HOME:-$HOME/.cache}/streakline/web-deps-$key"
fi
prefix="$deps/prefix"
stamp="$prefix/.built"
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

# Source packages need a deb-src line for each binary source the machine already uses.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    sed -E 's/^Types:[[:space:]]*deb$/Types: deb-src/' "$list" |
      "${sudo_cmd[@]}" tee "/etc/apt/sources.list.d/streakline-src-$(basename "$list")" >/dev/null
  done
  "${sudo_cmd[@]}" apt-get update >&2
fi

mkdir -p "$deps/src"
cd "$deps/src"
[ -d "$(ls -d libsdl2-2* 2>/dev/null | head -n1)" ] || apt-get source --download-only libsdl2 >/dev/null 2>&1
[ -d "$(ls -d libsdl2-mixer-2* 2>/dev/null | head -n1)" ] || apt-get source --download-only libsdl2-mixer >/dev/null 2>&1
for dsc in libsdl2_*.dsc libsdl2-mixer_*.dsc; do
  folder="$(basename "$dsc" .dsc | sed -E 's/_/-/; s/-[0-9]+$//; s/\+dfsg.*//')"
  [ -d "$folder" ] || dpkg-source --no-check -x "$dsc" "$folder" >/dev/null
done
sdl_src="$(ls -d libsdl2-2* | head -n1)"
mixer_src="$(ls -d libsdl2-mixer-2* | head -n1)"

export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
emcmake cmake -S "$sdl_src" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$deps/sdl2-configure.log" 2>&1 ||
  { tail -n 30 "$deps/sdl2-configure.log" >&2; echo "web-deps: configuring SDL2 failed" >&2; exit 1; }
cmake --build "$deps/sdl2-build" -j "$jobs" >/dev/null
cmake --install "$deps/sdl2-build" >/dev/null

emcmake cmake -S "$mixer_src" -B "$deps/mixer-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_DEPS_SHARED=OFF >"$deps/mixer-configure.log" 2>&1 ||
  { tail -n 30 "$deps/mixer-configure.log" >&2; echo "web-deps: configuring SDL_mixer failed" >&2; exit 1; }
cmake --build "$deps/mixer-build" -j "$jobs" >/dev/null
cmake --install "$deps/mixer-build" >/dev/null

touch "$stamp"
echo "web-deps: SDL2 and SDL_mixer for the web are built" >&2
echo "$prefix"
