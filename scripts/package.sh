#!/usr/bin/env bash
# Builds the Debian package (build/package/streakline_<version>_amd64.deb) the way Debian builds its own:
# installed under /usr with the program in /usr/games (Debian's place for games), with dpkg-buildflags'
# hardening flags, stripped, its library dependencies from
# dpkg-shlibdeps; then checks it with lintian, which must report no error (docs/packaging.md lists the
# warnings it gives and why they stay). Prints the package's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DSTREAKLINE_TESTS=OFF -DSTREAKLINE_BENCH=OFF >/dev/null
cmake --build build/package -j "$jobs" >/dev/null
(cd build/package && rm -f ./*.deb && cpack -G DEB >/dev/null)
package=$(ls build/package/streakline_*_amd64.deb)

# lintian exits non-zero on an error; its warnings are printed for the reader.
lintian_log=$(mktemp)
status=0
lintian --display-info "$package" >"$lintian_log" 2>&1 || status=$?
cat "$lintian_log"
errors=$(grep -c '^E: ' "$lintian_log" || true)
rm -f "$lintian_log"
if [ "$status" -ne 0 ] || [ "$errors" -ne 0 ]; then
  echo "package.sh: lintian reports $errors error(s) for $package"
  exit 1
fi
echo "package.sh: lintian reports no error"
echo "$package"
