#!/usr/bin/env bash
# Fuzzes the bounded JSON reader and the item file reader with libFuzzer for SECONDS in all
# (default 60, split evenly between the two), under AddressSanitizer and UBSan. Each target is
# built with clang apart from the program (only the reader's own source), so the program's build
# is not slowed. A crash or a broken promise stops the run and leaves the input in
# $ORVANE_FUZZ_DIR/finds/; turn each find into a case of tests/utils/bounded_json_test.cpp, or
# for the item file reader copy it into tests/item_import/csv_seeds/ (the tests read every file there).
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-60}"
OUT="${ORVANE_FUZZ_DIR:-build-fuzz}"
CXX_FUZZ="${ORVANE_FUZZ_CXX:-clang++}"
if ! command -v "$CXX_FUZZ" >/dev/null 2>&1 && command -v clang++-14 >/dev/null 2>&1; then
  CXX_FUZZ=clang++-14
fi
mkdir -p "$OUT/finds"

if ! command -v "$CXX_FUZZ" >/dev/null 2>&1; then
  echo "fuzz: $CXX_FUZZ is missing (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi
EACH=$(( SECONDS_TO_RUN / 2 ))
[ "$EACH" -lt 1 ] && EACH=1

# fuzz_one NAME MAX_LEN DICT SEEDS SOURCES... : builds the target when a source changed, then runs it.
fuzz_one() {
  local name="$1" max_len="$2" dict="$3" seeds="$4"
  shift 4
  local sources=("$@")
  local bin="$OUT/$name"
  mkdir -p "$OUT/corpus/$name"
  if [ ! -x "$bin" ] || [ -n "$(find "${sources[@]}" src/utils/bounded_json.h src/services/item_import/csv_reader.h tools/fuzz/csv_reader_check.h -newer "$bin" 2>/dev/null)" ]; then
    echo "fuzz: building $bin"
    # shellcheck disable=SC2046
    "$CXX_FUZZ" -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
      -Isrc -Itools/fuzz $(pkg-config --cflags --libs Qt6Core) -DQT_NO_VERSION_TAGGING \
      "${sources[@]}" -o "$bin" $(pkg-config --libs Qt6Core)
  fi
  echo "fuzz: running $name for ${EACH}s"
  # New inputs go to the working corpus; the seeds are read as well.
  local status=0
  ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$bin" -max_total_time="$EACH" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -artifact_prefix="$OUT/finds/$name-" -print_final_stats=1 \
    "$OUT/corpus/$name" "$seeds" >"$OUT/$name.log" 2>&1 || status=$?
  grep -E "^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|${name}:|Test unit written)" \
    "$OUT/$name.log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name failed (exit $status); the input is in $OUT/finds/, the log in $OUT/$name.log" >&2
    tail -40 "$OUT/$name.log" >&2
    exit 1
  fi
}

fuzz_one bounded_json_fuzz 16384 tools/fuzz/json.dict tools/fuzz/corpus \
  tools/fuzz/bounded_json_fuzz.cpp src/utils/bounded_json.cpp
fuzz_one csv_reader_fuzz 65536 tools/fuzz/csv.dict tests/item_import/csv_seeds \
  tools/fuzz/csv_reader_fuzz.cpp src/services/item_import/csv_reader.cpp
echo "fuzz: no fault found"
