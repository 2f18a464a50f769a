#!/usr/bin/env bash
# Installs the Debian packages that building and testing qelrng needs and that are
# missing. Does nothing unless run as root; apt-get update runs only when something is
# missing.
set -uo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev librandom123-dev libpcg-cpp-dev dieharder clang-format valgrind
          pkg-config python3-numpy cython3 python3-dev python3-pytest libboost-random-dev
          python3-mpmath python3-dask python3-distributed openmpi-bin libopenmpi-dev
          python3-mpi4py python3-setuptools python3-pip python3-venv python3-wheel python3-cffi)

[ "$(id -u)" -eq 0 ] || exit 0

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing ${missing[*]}"
apt-get update &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
