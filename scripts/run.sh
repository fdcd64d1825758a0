#!/usr/bin/env bash
# Installs what is missing, builds the optimised program (RelWithDebInfo, in its own folder so it
# never mixes with the debug build the tests use), starts the local stand-in server and then the
# program against it. The stand-in prints the one-time sign-in code of every sign-in.
#   ORVANE_RUN_BUILD_DIR  build folder (default build-release)
#   ORVANE_JOBS           parallel build jobs (default: all cores)
#   ORVANE_SERVER_PORT    stand-in port (default 8765); ORVANE_SERVER_DATA its data folder
#   ORVANE_NO_SERVER=1    do not start the stand-in (use the configured server)
#   --phone               the phone layout in a phone-sized window (390 x 844)
set -euo pipefail
ARGS=()
for arg in "$@"; do
  if [ "$arg" = "--phone" ]; then
    export ORVANE_LAYOUT=phone ORVANE_WINDOW_SIZE=390x844
  else
    ARGS+=("$arg")
  fi
done
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${ORVANE_RUN_BUILD_DIR:-build-release}"
ORVANE_BUILD_DIR="$BUILD_DIR" ORVANE_BUILD_TYPE=RelWithDebInfo \
  ORVANE_CMAKE_ARGS="${ORVANE_CMAKE_ARGS:-} -DORVANE_BUILD_TESTS=OFF" bash scripts/build.sh
BIN="$BUILD_DIR/bin"

SERVER_PID=""
if [ -z "${ORVANE_NO_SERVER:-}" ] && [ -x "$BIN/orvane-test-server" ]; then
  DATA_DIR="${ORVANE_SERVER_DATA:-$HOME/.local/share/orvane-test-server}"
  mkdir -p "$DATA_DIR"
  PORT="${ORVANE_SERVER_PORT:-8765}"
  "$BIN/orvane-test-server" --port "$PORT" --data "$DATA_DIR" &
  SERVER_PID=$!
  export ORVANE_API_BASE_URL="http://127.0.0.1:$PORT/api"
  trap '[ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true' EXIT
  # Give the stand-in a moment to listen before the program's first request.
  for _ in $(seq 1 50); do
    if (echo >"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then break; fi
    sleep 0.1
  done
fi
"$BIN/orvane-pro" ${ARGS[@]+"${ARGS[@]}"}
