#!/usr/bin/env bash
# Installs what is missing, builds, starts the local stand-in server and then the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
ORVANE_BUILD_TESTS_ARG="${ORVANE_CMAKE_ARGS:-}"
bash scripts/build.sh
BUILD_DIR="${ORVANE_BUILD_DIR:-build}"
BIN="$BUILD_DIR/bin"

SERVER_PID=""
if [ -x "$BIN/orvane-test-server" ]; then
  DATA_DIR="${ORVANE_SERVER_DATA:-$HOME/.local/share/orvane-test-server}"
  mkdir -p "$DATA_DIR"
  PORT="${ORVANE_SERVER_PORT:-8765}"
  "$BIN/orvane-test-server" --port "$PORT" --data "$DATA_DIR" &
  SERVER_PID=$!
  export ORVANE_API_BASE_URL="http://127.0.0.1:$PORT/api"
  trap '[ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true' EXIT
fi
"$BIN/orvane-pro" "$@"
