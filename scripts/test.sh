#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# co_await forms that g++ 12 miscompiles fail here, before the build, naming file:line.
python3 scripts/check_co_await.py --self-test
python3 scripts/check_co_await.py src tools
# An optimised binary whose unwind tables could hide a function's entry (an exception there aborts
# the process) is refused after its link; this proves the check finds the form.
python3 scripts/check_unwind_tables.py --self-test
# No #include climbs a layer (a repository reaching into a state holder, a service into cubit/...).
python3 scripts/check_layers.py --self-test
python3 scripts/check_layers.py src
# JSON text is decoded only by the bounded reader (depth, size, nothing after the value).
python3 scripts/check_json_parse.py --self-test
python3 scripts/check_json_parse.py src
# Test folders linked into one executable define no class of one name twice (the linker would
# silently keep one layout).
python3 scripts/check_test_groups.py --self-test
python3 scripts/check_test_groups.py tests
# The record generator refuses bad declarations with their message and writes the plain forms.
python3 tools/model_gen/generate.py --self-test
# A short libFuzzer run of the bounded JSON reader and the item file reader (their own small clang
# builds, 60 s in all); longer: scripts/fuzz.sh SECONDS.
bash scripts/fuzz.sh "${ORVANE_FUZZ_SECONDS:-60}"
# The tests run on the sanitized debug build: a use-after-free or undefined behaviour fails the test
# that meets it. ORVANE_SANITIZE=OFF gives a plain debug build.
ORVANE_CMAKE_ARGS="-DORVANE_SANITIZE=${ORVANE_SANITIZE:-ON} ${ORVANE_CMAKE_ARGS:-}" bash scripts/build.sh
BUILD_DIR="${ORVANE_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${ORVANE_JOBS:-$(nproc)}" "$@" || status=$?
# The same suite on the optimised build a shop runs (scripts/run.sh's configuration and folder,
# with the tests): a fault that only the optimiser shows fails here. ORVANE_OPTIMISED_TESTS=0 skips it.
if [ "${ORVANE_OPTIMISED_TESTS:-1}" != 0 ]; then
  RUN_BUILD_DIR="${ORVANE_RUN_BUILD_DIR:-build-release}"
  ORVANE_BUILD_DIR="$RUN_BUILD_DIR" ORVANE_BUILD_TYPE=RelWithDebInfo \
    ORVANE_CMAKE_ARGS="-DORVANE_BUILD_TESTS=ON" bash scripts/build.sh
  ctest --test-dir "$RUN_BUILD_DIR" --output-on-failure -j "${ORVANE_JOBS:-$(nproc)}" "$@" || status=$?
fi
exit "$status"
