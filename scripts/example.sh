#!/usr/bin/env bash
# The main job: builds everything and runs the example host.
#   scripts/example.sh                      build, write and read back a declaration
#   scripts/example.sh <library> <file>     load a message file and write it back
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null
exec "$build/bin/customs-host" "$@"
