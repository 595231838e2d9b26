#!/usr/bin/env bash
# Tests scripts/check-includes.sh on a small tree of its own: the good tree passes, and each bad include
# of the table, added to a file of that tree, fails the check naming that file and line.
# Usage: tests/scripts/check-includes-test.sh <path of check-includes.sh>. Registered as a ctest test.
set -euo pipefail

check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The good tree: two wings, game layers of which one has two folders that include each other, and a folder
# whose sub-folder is a lower layer of its own (as content/ and its kinds).
good="$work/good"
put() {
  mkdir -p "$good/$(dirname "$1")"
  printf '%s\n' "${@:2}" >"$good/$1"
}
put src/platform/wings.txt '# lowest first' base ui
put src/game-layers.txt '# lowest first' 'core: core' 'race: race ui/race' 'pictures: top/pictures' 'top: top'
put src/platform/base/Object.h '#pragma once' '#include <vector>'
put src/platform/ui/Canvas.h '#pragma once' '#include "platform/base/Object.h"' '#include <platform/base/Object.h>' \
  '#include <glm/vec3.hpp>'
put src/core/Pool.h '#pragma once' '#  include "platform/ui/Canvas.h"'
put src/race/Race.h '#pragma once' '#include "core/Pool.h"' '#include "ui/race/Hud.h"'
put src/ui/race/Hud.h '#pragma once' '#include <race/Race.h>'
put src/top/Game.cpp '#include "race/Race.h"' '#include <core/Pool.h>' '#include <string>' \
  '#include "top/pictures/Picture.h"'
put src/top/pictures/Picture.h '#pragma once' '#include "race/Race.h"'
put tests/core/PoolTest.cpp '#include <gtest/gtest.h>' '#include "top/Game.h"'

# The bad includes: the file each is added to (made if new; a file outside every wing and layer is named at
# its first line) and the line.
cases=(
  'src/platform/base/Object.h|#include <platform/ui/Canvas.h>'
  'src/platform/base/Object.h|#include "platform/ui/Canvas.h"'
  'src/platform/base/Object.h|#include "platform/base/../ui/Canvas.h"'
  'src/platform/base/Object.h|#include "Object2.h"'
  'src/platform/base/Object.h|#include "platform/frame/Frame.h"'
  'src/platform/ui/Canvas.h|#include "core/Pool.h"'
  'src/platform/ui/Widget.h|#include <core/Pool.h>'
  'src/platform/ui/Widget.h|#include <ui/race/Hud.h>'
  'src/platform/Loose.h|#include <vector>'
  'src/core/Pool.h|#include "race/Race.h"'
  'src/core/Pool.h|#include <top/Game.h>'
  'src/core/Pool.h|#include "ui/race/Hud.h"'
  'src/race/Race.h|#include "../top/Game.h"'
  'src/race/Race.h|#include "core/../top/Game.h"'
  'src/top/pictures/Picture.h|#include "top/Game.h"'
  'src/top/Game.cpp|#include "nowhere/Thing.h"'
  'src/top/Game.cpp|#include "Game.h"'
  'src/extra/Loose.cpp|#include <vector>'
  'src/ui/Loose.cpp|#include <vector>'
  'src/core/Pool.h|#include <SDL.h>'
  'tests/core/PoolTest.cpp|#include "core/../race/Race.h"'
  'tests/core/PoolTest.cpp|#include <GL/gl.h>'
  'src/game-layers.txt|extra core'
  'src/game-layers.txt|again: core'
  'src/game-layers.txt|gone: gone'
)

failures=0
if ! output=$(bash "$check" "$good" 2>&1); then
  echo "the good tree fails the check:" >&2
  echo "$output" >&2
  failures=$((failures + 1))
fi

for entry in "${cases[@]}"; do
  file="${entry%%|*}"
  include="${entry#*|}"
  tree="$work/case"
  rm -rf "$tree"
  cp -r "$good" "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$include" >>"$tree/$file"
  line=$(wc -l <"$tree/$file")
  if output=$(bash "$check" "$tree" 2>&1); then
    echo "passes, but must fail: $file: $include" >&2
    failures=$((failures + 1))
  elif ! grep -qF "$file:$line: " <<<"$output"; then
    echo "fails without naming $file:$line for: $include" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "check-includes-test: $failures case(s) wrong" >&2
  exit 1
fi
echo "check-includes-test: the good tree passes and all ${#cases[@]} bad includes fail at their lines"
