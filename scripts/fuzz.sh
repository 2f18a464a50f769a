#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang) and runs each for a bounded time.
#
#   scripts/fuzz.sh SECONDS [JOBS] [PRESET]
#
# PRESET is the build they come from: fuzz (the default), which builds the harnesses alone,
# or asan, which builds them beside the test suites with the same flags.
# Each harness starts from its seed corpus in fuzz/corpus/<harness>/ and keeps what it
# learns in build/fuzz/corpus/<harness>/ (the tree's corpus is only read). An input that
# crashes, breaks a property, leaks or runs longer than 10 seconds is saved under
# build/fuzz/findings/ and fails the run; each harness's output is in build/fuzz/logs/.
# JOBS harnesses run at once (default 1). Exits non-zero when any harness fails.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

usage() {
    echo "usage: scripts/fuzz.sh SECONDS [JOBS] [fuzz|asan]" >&2
    exit 2
}
if [ $# -lt 1 ] || [ $# -gt 3 ]; then usage; fi
seconds=$1
jobs=${2:-1}
preset=${3:-fuzz}
[[ "$seconds" =~ ^[1-9][0-9]*$ && "$jobs" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$preset" == fuzz || "$preset" == asan ]] || usage

if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset"; then
    echo "fuzz.sh: building the harnesses failed" >&2
    exit 1
fi

out=build/fuzz
mkdir -p "$out/logs" "$out/findings"

run_harness() {
    local harness=$1
    mkdir -p "$out/corpus/$harness"
    "build/$preset/fuzz/${harness}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$harness-" \
        "$out/corpus/$harness" "fuzz/corpus/$harness" >"$out/logs/$harness.log" 2>&1
}

# "<harness>: <runs> runs in <seconds> s", or where to look when it failed.
report() {
    local harness=$1 status=$2 runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$harness.log")
    if [ "$status" -eq 0 ]; then
        echo "$harness: ${runs:-?} runs in $seconds s"
    else
        echo "$harness: FAILED after ${runs:-?} runs; see $out/logs/$harness.log" >&2
    fi
}

harnesses=()
for source in fuzz/*_fuzzer.cpp; do
    name=${source#fuzz/}
    harnesses+=("${name%_fuzzer.cpp}")
done

failed=0
declare -A running=()
finish_one() {
    local pid status
    wait -n -p pid "${!running[@]}"
    status=$?
    report "${running[$pid]}" "$status"
    [ "$status" -eq 0 ] || failed=1
    unset "running[$pid]"
}
for harness in "${harnesses[@]}"; do
    [ ${#running[@]} -lt "$jobs" ] || finish_one
    run_harness "$harness" &
    running[$!]=$harness
done
while [ ${#running[@]} -gt 0 ]; do finish_one; done
exit "$failed"
