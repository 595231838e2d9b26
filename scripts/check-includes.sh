#!/usr/bin/env bash
# Checks the include rules of the source tree and fails naming each file and line that breaks one:
#   - an engine file (src/platform/) includes only engine headers ("platform/<wing>/..."), never a game
#     header;
#   - an engine file includes headers of its own wing and of lower wings only; the order of the wings is
#     src/platform/wings.txt (lowest first);
#   - SDL, SDL_mixer, epoxy, GL and X11 headers appear only in the window backend, src/platform/render/ (and
#     its tests, tests/platform/render/).
# Usage: scripts/check-includes.sh [source root, default: the repository]. Registered as a ctest test.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

declare -A rank=()
order=0
while read -r wing; do
  wing="${wing%%#*}"
  wing="${wing//[[:space:]]/}"
  [ -z "$wing" ] && continue
  rank[$wing]=$order
  order=$((order + 1))
done <src/platform/wings.txt

failures=0
fail() {
  echo "$1:$2: $3" >&2
  failures=$((failures + 1))
}

sources() {
  find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) -print0 2>/dev/null
}

# The engine: quoted includes name an engine header of this wing or a lower one.
while IFS= read -r -d '' file; do
  relative="${file#src/platform/}"
  wing="${relative%%/*}"
  if [ "$wing" = "$relative" ] || [ -z "${rank[$wing]+set}" ]; then
    fail "$file" 1 "engine file outside the wings listed in src/platform/wings.txt"
    continue
  fi
  while IFS=: read -r line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    if [[ "$header" != platform/*/* ]]; then
      fail "$file" "$line" "the engine includes \"$header\", which is not an engine header (platform/<wing>/...)"
      continue
    fi
    target="${header#platform/}"
    target="${target%%/*}"
    if [ -z "${rank[$target]+set}" ]; then
      fail "$file" "$line" "\"$header\" names no wing listed in src/platform/wings.txt"
    elif [ "${rank[$target]}" -gt "${rank[$wing]}" ]; then
      fail "$file" "$line" "the $wing wing includes \"$header\" from the higher $target wing"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(sources src/platform)

# The platform libraries: only in the window backend.
while IFS= read -r -d '' file; do
  case "$file" in
    src/platform/render/* | tests/platform/render/*) continue ;;
  esac
  while IFS=: read -r line text; do
    fail "$file" "$line" "$(sed -E 's/^[[:space:]]*//' <<<"$text") is for src/platform/render/ only"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|epoxy/|GL/|GLES[0-9]*/|X11/)' "$file" || true)
done < <(sources src tests bench)

if [ "$failures" -gt 0 ]; then
  echo "check-includes: $failures include rule(s) broken" >&2
  exit 1
fi
echo "check-includes: the engine's wings and the backend's libraries are in order"
