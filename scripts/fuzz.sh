#!/usr/bin/env bash
# Fuzzes the bounded JSON reader with libFuzzer for SECONDS (default 25), under AddressSanitizer
# and UBSan. Built with clang apart from the program (only the reader's own source), so the
# program's build is not slowed. A crash or a broken promise stops the run and leaves the input
# in $ORVANE_FUZZ_DIR/finds/; turn each find into a case of tests/api/bounded_json_test.cpp.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-25}"
OUT="${ORVANE_FUZZ_DIR:-build-fuzz}"
CXX_FUZZ="${ORVANE_FUZZ_CXX:-clang++}"
mkdir -p "$OUT/corpus" "$OUT/finds"

if ! command -v "$CXX_FUZZ" >/dev/null 2>&1; then
  echo "fuzz: $CXX_FUZZ is missing (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi
BIN="$OUT/bounded_json_fuzz"
SOURCES=(tools/fuzz/bounded_json_fuzz.cpp src/api/bounded_json.cpp)
if [ ! -x "$BIN" ] || [ -n "$(find "${SOURCES[@]}" src/api/bounded_json.h -newer "$BIN" 2>/dev/null)" ]; then
  echo "fuzz: building $BIN"
  # shellcheck disable=SC2046
  "$CXX_FUZZ" -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -Isrc $(pkg-config --cflags Qt6Core) -DQT_NO_VERSION_TAGGING \
    "${SOURCES[@]}" -o "$BIN"
fi

echo "fuzz: running the bounded reader for ${SECONDS_TO_RUN}s"
# New inputs go to the working corpus; the seeds of tools/fuzz/corpus are read as well.
status=0
ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "$BIN" -max_total_time="$SECONDS_TO_RUN" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -dict=tools/fuzz/json.dict -artifact_prefix="$OUT/finds/" -print_final_stats=1 \
  "$OUT/corpus" tools/fuzz/corpus >"$OUT/last_run.log" 2>&1 || status=$?
grep -E "^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|bounded_json_fuzz:|Test unit written)" \
  "$OUT/last_run.log" || true
if [ "$status" -ne 0 ]; then
  echo "fuzz: the reader failed (exit $status); the input is in $OUT/finds/, the log in $OUT/last_run.log" >&2
  tail -40 "$OUT/last_run.log" >&2
  exit 1
fi
echo "fuzz: no fault found"
