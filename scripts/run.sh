#!/usr/bin/env bash
# The main job: installs what is missing (as root), builds the release preset's tool and
# everything an install copies (so that `cmake --install build/release` completes), and
# draws ten standard uniforms from the session's default method on a stand-in session. The
# installing and building report on standard error, so that standard output is the
# numbers alone: scripts/run.sh --format raw --count 0 | dieharder -g 200 -a
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release --target qelrng_installable >&2
exec build/release/cli/qelrng draw "$@"
