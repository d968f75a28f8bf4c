#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing and checks the formatting; then builds and runs
# every test in a normal build (the end-to-end ones included, each in a private
# X session), fuzzes for a short while, and builds and runs every test but the
# end-to-end ones with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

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

echo "== formatting and licence lines =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
bash scripts/spdx.sh --check
python3 scripts/include-check.py

echo "== normal build =="
build_and_test build/release -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIAG_BUILD_TESTS=ON -DDIAG_BUILD_BENCH=ON

echo "== fuzzing =="
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

echo "== sanitizer build =="
# The end-to-end tests drive the normal build's binary only: under a real X
# server the sanitized one adds minutes and no coverage the others lack.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_and_test build/sanitize -LE e2e -- -DCMAKE_BUILD_TYPE=Debug -DDIAG_SANITIZE=ON -DDIAG_BUILD_TESTS=ON -DDIAG_BUILD_BENCH=OFF

