#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build (with the end-to-end tests under Xvfb) and a build with AddressSanitizer
# and UndefinedBehaviorSanitizer. Ends with a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
build_and_test() {
    local dir=$1
    shift
    local ctest_args=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    cmake -S . -B "$dir" -DDIAG_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}"
}

echo "== normal build =="
build_and_test build/release -- -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== sanitizer build =="
# Qt and fontconfig keep caches for the life of the process; leak reports from
# them are noise, so leak checking is left to the calc tests (see tests.cmake).
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_and_test build/sanitize -LE e2e -- -DCMAKE_BUILD_TYPE=Debug -DDIAG_SANITIZE=ON -DDIAG_BUILD_BENCH=OFF

if [ -x scripts/fuzz.sh ]; then
    echo "== fuzzing =="
    bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
fi
