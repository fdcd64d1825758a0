#!/usr/bin/env bash
# Builds the data-layer benchmark optimised in build-bench/ and runs it: a busy shop's encrypted
# file (made once, kept in build-bench/bench-data/), each hot path against plain SQL on the same
# file, printed as a table. --quick makes a tenth of the data; other arguments go to Google
# Benchmark (e.g. --benchmark_filter=list). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${ORVANE_BENCH_BUILD_DIR:-build-bench}"
JOBS="${ORVANE_JOBS:-$(nproc)}"
# The pinned cipher tarball already fetched (and checked) by the normal build, when there is one.
if [ -z "${ORVANE_SQLCIPHER_TGZ:-}" ] && [ -f build/_deps/sqlcipher/journeyapps-sqlcipher-6.0.0.tgz ]; then
  export ORVANE_SQLCIPHER_TGZ="$PWD/build/_deps/sqlcipher/journeyapps-sqlcipher-6.0.0.tgz"
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=OFF \
    -DORVANE_BUILD_BENCH=ON ${ORVANE_CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target orvane-bench
[ "${ORVANE_BENCH_BUILD_ONLY:-0}" = 1 ] && exit 0
exec "$BUILD_DIR/bin/orvane-bench" --data-dir="$BUILD_DIR/bench-data" "$@"
