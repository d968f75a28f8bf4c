#!/usr/bin/env bash
# Fuzzes TextToInteger with libFuzzer for SECONDS seconds (default 20) against
# the reference model, under AddressSanitizer and UndefinedBehaviorSanitizer.
# Builds in build/fuzz with clang; the corpus it grows and any crash files stay
# under build/fuzz. Exits non-zero when the fuzzer finds a failing input.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found, fuzzing skipped"
    exit 0
fi

dir=build/fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDIAG_FUZZ=ON -DDIAG_SANITIZE=ON -DDIAG_WERROR=ON -DDIAG_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target calc_fuzz -j "$(nproc)"

# Seeds: one text of each shape the grammar knows, valid and not.
seeds=$dir/seeds
mkdir -p "$seeds" "$dir/corpus" "$dir/artifacts"
texts=(
    "0" "+0" "-0" "012" "  -5" "-5 " "- 5" "--5" "2147483647" "2147483648" "-2147483648"
    "-2147483649" "00000000002147483647" "\$1F" "x1f" "X1F" "0x1F" "0X1f" "-\$1F" "-0x1F"
    "\$FFFFFFFF" "\$80000000" "-\$80000000" "\$100000000" "\$000000000FFFFFFFF" "" "   "
    "-" "\$" "0x" "x" "00x1" "\$-1" "0x-1" "\$G" "1e3" "1.0" "1,000" "1 000" "%s'%n"
)
for i in "${!texts[@]}"; do
    printf '%s' "${texts[$i]}" >"$seeds/seed-$i"
done
printf '\t5' >"$seeds/seed-tab"
printf '1\0002' >"$seeds/seed-nul"
printf '\xc5\xa1\xff' >"$seeds/seed-high"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$dir/tests/calc_fuzz" -max_len=64 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" "$seeds"
