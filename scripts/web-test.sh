#!/usr/bin/env bash
# The browser game's tests: builds it, serves it on 127.0.0.1, and drives a headless Chromium over the
# DevTools protocol (tests/web/WebTest.mjs): loading, the first frame's HUD in both orientations, taps,
# the buy button, a reload that continues the save, a race. The screenshots land in build/web/shots.
# Usage: scripts/web-test.sh [build folder, default build/web]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/web}"
bash scripts/web-build.sh "$build"

# Free ports for the file server and the browser's DevTools, from the system.
read -r http_port devtools_port < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in sockets))')
python3 -m http.server "$http_port" --bind 127.0.0.1 --directory "$build/site" >"$build/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -fsS -o /dev/null "http://127.0.0.1:$http_port/index.html" 2>/dev/null && break
  sleep 0.1
done
node --experimental-websocket tests/web/WebTest.mjs "http://127.0.0.1:$http_port/index.html" "$build/shots" \
  "$devtools_port"
echo "web tests: passed in headless Chromium; screenshots in $build/shots"
