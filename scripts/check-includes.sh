#!/usr/bin/env bash
# Checks the include rules of the source tree and fails naming each file and line that breaks one:
#   - an include of a project header, in quotes or in angle brackets, names it from the source root
#     ("platform/<wing>/...", or a game folder's path) and never with ".." in the path;
#   - an engine file (src/platform/) includes only engine headers ("platform/<wing>/..."), never a game
#     header;
#   - an engine file includes headers of its own wing and of lower wings only; the order of the wings is
#     src/platform/wings.txt (lowest first);
#   - a game file includes headers of its own layer, of lower layers and of the engine only; the layers,
#     lowest first, and their folders are src/game-layers.txt, and every game folder is in one;
#   - SDL, SDL_mixer, epoxy, GL and X11 headers appear only in the window backend, src/platform/render/ (and
#     its tests, tests/platform/render/).
# Usage: scripts/check-includes.sh [source root, default: the repository]. Registered as a ctest test, and
# tested itself by tests/scripts/check-includes-test.sh.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

failures=0
fail() {
  echo "$1:$2: $3" >&2
  failures=$((failures + 1))
}

# The wings, by rank.
declare -A rank=()
order=0
while read -r wing; do
  wing="${wing%%#*}"
  wing="${wing//[[:space:]]/}"
  [ -z "$wing" ] && continue
  rank[$wing]=$order
  order=$((order + 1))
done <src/platform/wings.txt

# The game's layers: each folder's layer and each layer's rank; the first part of every folder's path
# names a project header when an include starts with it.
declare -A layer_of=() layer_rank=()
declare -A project=([platform]=1)
order=0
line_number=0
while IFS= read -r text; do
  line_number=$((line_number + 1))
  text="${text%%#*}"
  [[ "$text" =~ ^[[:space:]]*$ ]] && continue
  if ! [[ "$text" =~ ^[[:space:]]*([a-z]+):[[:space:]]*(.*[^[:space:]])[[:space:]]*$ ]]; then
    fail src/game-layers.txt "$line_number" "a layer is written \"name: folder folder...\""
    continue
  fi
  layer="${BASH_REMATCH[1]}"
  layer_rank[$layer]=$order
  order=$((order + 1))
  for folder in ${BASH_REMATCH[2]}; do
    if [ -n "${layer_of[$folder]+set}" ]; then
      fail src/game-layers.txt "$line_number" "src/$folder is already in the ${layer_of[$folder]} layer"
    elif [ ! -d "src/$folder" ]; then
      fail src/game-layers.txt "$line_number" "src/$folder is no folder"
    fi
    layer_of[$folder]=$layer
    project[${folder%%/*}]=1
  done
done <src/game-layers.txt

# The layer of a path under src/ (a file or a header named by an include): the layer of the longest folder
# that holds it, or nothing.
layer_holding() {
  local path="$1" best="" folder
  for folder in "${!layer_of[@]}"; do
    if [[ "$path" == "$folder"/* ]] && [ "${#folder}" -gt "${#best}" ]; then
      best="$folder"
    fi
  done
  [ -n "$best" ] && echo "${layer_of[$best]}"
  return 0
}

sources() {
  find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) -print0 2>/dev/null
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'

# Each include of a file as "line<TAB>bracket<TAB>header", the bracket being " or <.
includes() {
  grep -nE "$include_pattern" "$1" | sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"].*/\1\t\2\t\3/' || true
}

# Whether a header names a project header: quoted, or in angle brackets starting with a project folder.
is_project() {
  local bracket="$1" header="$2"
  [ "$bracket" = '"' ] || [ -n "${project[${header%%/*}]+set}" ]
}

# Paths: no "..", anywhere.
while IFS= read -r -d '' file; do
  while IFS=$'\t' read -r line bracket header; do
    if [[ "/$header/" == */../* ]]; then
      fail "$file" "$line" "\"$header\" climbs with \"..\": name a header from the source root"
    fi
  done < <(includes "$file")
done < <(sources src tests bench tools)

# The engine: project includes name an engine header of this wing or a lower one.
while IFS= read -r -d '' file; do
  relative="${file#src/platform/}"
  wing="${relative%%/*}"
  if [ "$wing" = "$relative" ] || [ -z "${rank[$wing]+set}" ]; then
    fail "$file" 1 "engine file outside the wings listed in src/platform/wings.txt"
    continue
  fi
  while IFS=$'\t' read -r line bracket header; do
    is_project "$bracket" "$header" || continue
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
  done < <(includes "$file")
done < <(sources src/platform)

# The game: project includes name the engine or a game header of this layer or a lower one.
while IFS= read -r -d '' file; do
  relative="${file#src/}"
  layer=$(layer_holding "$relative")
  if [ -z "$layer" ]; then
    fail "$file" 1 "game file in no layer of src/game-layers.txt"
    continue
  fi
  while IFS=$'\t' read -r line bracket header; do
    is_project "$bracket" "$header" || continue
    [[ "$header" == platform/* ]] && continue
    target=$(layer_holding "$header")
    if [ -z "$target" ]; then
      fail "$file" "$line" "\"$header\" names no header of the engine or of a layer in src/game-layers.txt"
    elif [ "${layer_rank[$target]}" -gt "${layer_rank[$layer]}" ]; then
      fail "$file" "$line" "the $layer layer includes \"$header\" from the higher $target layer"
    fi
  done < <(includes "$file")
done < <(find src -mindepth 1 -path src/platform -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) -print0)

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
echo "check-includes: the engine's wings, the game's layers and the backend's libraries are in order"
