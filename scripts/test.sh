#!/usr/bin/env bash
# Builds everything and runs the whole test suite, in the same build folder as
# the example (so nothing is rebuilt that the example built already). Extra -D
# options go to cmake (CI adds -DXMLBIND_WERROR=ON and the sanitizers).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" "$root/scripts/build.sh" "$@"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
