#!/usr/bin/env bash
# Profiles the timed runs of one benchmark row with perf, without the setup around them:
#   scripts/bench-profile.sh 'ROW REGEX' [program|floor] [perf record options...]
# e.g. scripts/bench-profile.sh '^bill save, 20 lines' program --call-graph dwarf
# Writes build-bench/profile-<side>.data (read it with `perf report -i ...`). Runs on the quick
# shop; ORVANE_BENCH_FULL=1 takes the full one; ORVANE_BENCH_PERF_TURN=first (or second) keeps
# only the side's runs that go first (or second) in their turn. Needs a built bench (scripts/bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ORVANE_BENCH_BUILD_DIR:-build-bench}"
row="${1:?a row regex}"
side="${2:-program}"
shift $(( $# >= 2 ? 2 : 1 ))
fifos="$(mktemp -d)"
trap 'rm -rf "$fifos"' EXIT
mkfifo "$fifos/control" "$fifos/ack"
size=(--quick)
[ "${ORVANE_BENCH_FULL:-0}" = 1 ] && size=()
ORVANE_BENCH_PERF_FIFO="$fifos/control" ORVANE_BENCH_PERF_ACK="$fifos/ack" ORVANE_BENCH_PERF_SIDE="$side" \
  perf record -D -1 --control="fifo:$fifos/control,$fifos/ack" "$@" -o "$BUILD_DIR/profile-$side.data" \
  "$BUILD_DIR/bin/orvane-bench" --data-dir="$BUILD_DIR/bench-data" "${size[@]}" "--benchmark_filter=$row"
