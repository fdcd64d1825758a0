#!/usr/bin/env bash
# Configures and builds the program and its tests into build/ (shared by run.sh and test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ORVANE_BUILD_DIR:-build}"
JOBS="${ORVANE_JOBS:-$(nproc)}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${ORVANE_BUILD_TYPE:-Debug}" ${ORVANE_CMAKE_ARGS:-}
elif [ -n "${ORVANE_CMAKE_ARGS:-}" ]; then
  # An existing build folder takes the options it is given now (a sanitized or plain test build).
  cmake -S . -B "$BUILD_DIR" ${ORVANE_CMAKE_ARGS}
fi
cmake --build "$BUILD_DIR" -j "$JOBS"
