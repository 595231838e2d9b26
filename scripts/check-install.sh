#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks the tree a desktop expects: the program in bin/, the
# resources in share/streakline/, a launcher entry and metainfo that validate, the icon at every size, and a
# manual page that lists every option of --help. Then moves the prefix as a whole and plays from / with the
# source and build folders hidden (where a mount namespace can be made), so only the install is used; and
# with the data moved away, the program must fail naming the folders it tried.
# Usage: scripts/check-install.sh BUILD_DIR [SOURCE_DIR]. Registered as a ctest test.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "${2:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "check-install: $*" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "check-install: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

cmake --install "$build" --prefix "$work/staged" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
# The whole prefix moves: nothing in it may point back at where it was installed.
mv "$work/staged" "$work/prefix"
prefix="$work/prefix"

[ -x "$prefix/bin/streakline" ] || fail "no program at bin/streakline"
[ -f "$prefix/share/streakline/GameData/Trails.csv" ] || fail "no game data in share/streakline"
desktop=$(find "$prefix/share/applications" -name '*.desktop' 2>/dev/null)
metainfo=$(find "$prefix/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
[ -n "$desktop" ] && desktop-file-validate "$desktop" || fail "the launcher entry is missing or does not validate"
[ -n "$metainfo" ] && appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "the metainfo is missing or does not validate"; }
[ "$(basename "$desktop" .desktop)" = "$(basename "$metainfo" .metainfo.xml)" ] ||
  fail "the launcher entry and the metainfo are not named after the same id"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/streakline.png"
  measured=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$icon" 2>/dev/null || echo missing)
  [ "$measured" = "${size}x${size}" ] || fail "icon $icon is $measured, not ${size}x${size}"
done
man_page="$prefix/share/man/man6/streakline.6.gz"
if [ -f "$man_page" ]; then
  zcat "$man_page" | sed 's/\\-/-/g' >"$work/man.txt"
  for option in $("$prefix/bin/streakline" --help | grep -oE '^ +(-[a-z],)?--[a-z-]+' | sed -E 's/.*--/--/'); do
    grep -q -- "$option" "$work/man.txt" || fail "the manual page does not list $option"
  done
else
  fail "no manual page at share/man/man6/streakline.6.gz"
fi

# The version is the project's, with the commit when built from a checkout.
version=$("$prefix/bin/streakline" --version)
project_version=$(sed -nE 's/^project\(Streakline VERSION ([0-9.]+).*/\1/p' "$source_dir/CMakeLists.txt")
grep -qx "streakline $project_version" <<<"$(head -n 1 <<<"$version")" || fail "--version says '$version'"
if commit=$(git -C "$source_dir" rev-parse --short=12 HEAD 2>/dev/null); then
  grep -q "commit $commit" <<<"$version" || fail "--version does not name commit $commit: '$version'"
else
  grep -q "source tarball" <<<"$version" || fail "--version does not say it was built from a tarball"
fi

# Plays from /, with no path into the build or the sources: both are covered where a private mount
# namespace can be made (root, as CI runs), and the system's data folders are not looked at.
play() {
  local data
  data=$(mktemp -d -p "$work")
  local command="cd / && XDG_DATA_DIRS=$work/none '$prefix/bin/streakline' --headless --seconds 5 --data-dir '$data'"
  if unshare --mount sh -c "mount -t tmpfs none '$build'" 2>/dev/null; then
    unshare --mount sh -c "mount -t tmpfs none '$build' && mount -t tmpfs none '$source_dir' && $command"
  else
    echo "check-install: no mount namespace here; the build and source folders stay visible" >&2
    sh -c "$command"
  fi
}
play >"$work/play.log" 2>&1 || { cat "$work/play.log" >&2; fail "the installed program did not play from /"; }
grep -q "^streakline: " "$work/play.log" && { cat "$work/play.log" >&2; fail "the installed program complained"; }

# Without its data the program fails, naming where it looked.
mv "$prefix/share/streakline" "$prefix/share/streakline.away"
if play >"$work/missing.log" 2>&1; then
  fail "the program played without its data"
else
  grep -q "$prefix/share/streakline" "$work/missing.log" ||
    { cat "$work/missing.log" >&2; fail "the message does not name $prefix/share/streakline"; }
fi

if [ "$failures" -ne 0 ]; then
  echo "check-install: $failures problem(s)" >&2
  exit 1
fi
echo "check-install: the install tree is whole, validates and plays from /"
