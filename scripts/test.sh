#!/usr/bin/env bash
# Builds the release and sanitizer presets and runs every test suite in both.
# Run as root on a fresh machine, it first installs the Debian packages that are missing.
# Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh || { echo "test.sh: installing packages failed" >&2; exit 1; }

failed=()
for preset in release asan; do
    echo "=== $preset"
    if cmake --preset "$preset" && cmake --build --preset "$preset"; then
        ctest --preset "$preset" --timeout 600 || failed+=("$preset: tests")
    else
        failed+=("$preset: build")
    fi
done
scripts/quality/run_battery.py --methods XOR64,RANUNI --tests 0 --docs "$(mktemp -d)" >/dev/null || failed+=("quality script")

if [ ${#failed[@]} -ne 0 ]; then
    printf 'test.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "test.sh: all suites passed in release and asan"
