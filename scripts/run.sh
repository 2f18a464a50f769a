#!/usr/bin/env bash
# The main job: installs what is missing (as root), builds the release preset and draws
# ten standard uniforms from the session's default method on a stand-in session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target qelrng
exec build/release/cli/qelrng draw "$@"
