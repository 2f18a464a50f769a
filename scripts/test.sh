#!/usr/bin/env bash
# Checks that every tracked C and C++ file is laid out as .clang-format says, builds the
# release and sanitizer presets (address and undefined behaviour; threads) and runs every
# test suite in each, runs the tool's main commands under valgrind and each fuzz harness
# for a short time.
# Run as root on a fresh machine, it first installs the Debian packages that are missing.
# Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh || { echo "test.sh: installing packages failed" >&2; exit 1; }

failed=()
cores=$(nproc)
# Each part's heading, with the time the run has taken so far.
part() { echo "=== $1 (${SECONDS} s in)"; }
part format
git ls-files -z '*.c' '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror || failed+=("format")

for preset in release asan tsan; do
    part "$preset"
    if cmake --preset "$preset" && cmake --build --preset "$preset"; then
        ctest --preset "$preset" --timeout 600 || failed+=("$preset: tests")
    else
        failed+=("$preset: build")
    fi
done

# The tool's main commands under valgrind memcheck, on the release build: any memory
# error, any block lost, or the command failing fails the run.
memcheck_commands=(
    "draw --count 20"
    "draw --method MT64 --seed 1 --slot next_u64 --count 100"
    "draw --method XOR4096 --seed-bytes 01 --slot uniform_full --format hex --count 20"
    "draw --method PCG32I --seed 5 --key 3 --format raw --count 50"
    "dump --method XOR1024 --seed 7 --view 32 --count 40"
    "methods"
    "draw --method MT32 --seed 3 --advance 123457 --substream 2 --count 5"
)
# As many at once as there are processors; each failing command is named.
part valgrind
printf '%s\n' "${memcheck_commands[@]}" | xargs -P "$cores" -I{} sh -c \
    'valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
         build/release/cli/qelrng {} >/dev/null || { echo "valgrind failed: qelrng {}" >&2; exit 1; }' ||
    failed+=("valgrind")

# Each fuzz harness for 20 seconds, as many at once as there are processors (at least
# two), so that an input that crashes is caught; the wall time shrinks with more cores and
# every harness runs as long on any machine. The harnesses are the address build's.
part fuzz
scripts/fuzz.sh 20 "$((cores > 2 ? cores : 2))" asan || failed+=("fuzz")
scripts/quality/run_battery.py --methods XOR64,RANUNI --tests 0 --docs "$(mktemp -d)" >/dev/null || failed+=("quality script")
# The Python package through pip into fresh venvs, with the README's example run there.
part pip
tests/python/pip_install.py || failed+=("pip install")

if [ ${#failed[@]} -ne 0 ]; then
    printf 'test.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "test.sh: all suites passed in release, asan and tsan, under valgrind and the fuzzers" \
    "(${SECONDS} s)"
