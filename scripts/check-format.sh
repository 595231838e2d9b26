#!/usr/bin/env bash
# Checks that every C++ source under src/, tests/, bench/ and tools/ is laid out as .clang-format says, and
# fails naming each file that is not (run `clang-format -i FILE` to lay it out). Registered as a ctest test.
# Usage: scripts/check-format.sh [source root, default: the repository].
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then
    formatter="$candidate"
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

# One formatter per batch of files; its warnings name each file that differs.
unformatted=0
while IFS= read -r file; do
  echo "$file: not laid out as .clang-format says (clang-format -i $file)" >&2
  unformatted=$((unformatted + 1))
done < <(find src tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null |
  xargs -0 -n 40 -P "$(nproc)" "$formatter" --dry-run 2>&1 | sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error): .*/\1/p' | sort -u)

if [ "$unformatted" -gt 0 ]; then
  echo "check-format: $unformatted file(s) differ from .clang-format's layout" >&2
  exit 1
fi
echo "check-format: every source file is laid out as .clang-format says"
