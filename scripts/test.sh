#!/usr/bin/env bash
# Builds the release and sanitizer presets and runs every test suite in both.
# Run as root on a fresh machine, it first installs the Debian packages that are missing.
# Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          librandom123-dev libpcg-cpp-dev dieharder clang-format valgrind)

install_missing_packages() {
    local missing=() package
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    apt-get update &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

if [ "$(id -u)" -eq 0 ]; then
    install_missing_packages || { echo "test.sh: installing packages failed" >&2; exit 1; }
fi

failed=()
for preset in release asan; do
    echo "=== $preset"
    if cmake --preset "$preset" && cmake --build --preset "$preset"; then
        ctest --preset "$preset" --timeout 600 || failed+=("$preset: tests")
    else
        failed+=("$preset: build")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    printf 'test.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "test.sh: all suites passed in release and asan"
