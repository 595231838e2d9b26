#!/usr/bin/env bash
# Builds the browser game and serves it on this machine for a quick try: open the address it prints.
# Any static file server serves build/web/site just as well; the page needs no special headers.
# Usage: scripts/web.sh [port, default 8080]
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
bash scripts/web-build.sh build/web
echo "Serving Streakline at http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
