#!/usr/bin/env bash
# The main job: builds the example host (only what it needs) and runs it.
#   scripts/example.sh                      build, write and read back a declaration
#   scripts/example.sh <library> <file>     load a message file and write it back
# Build output is shown only when the build fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! BUILD_DIR="$build" "$root/scripts/build.sh" customs-host >"$log" 2>&1; then
  cat "$log" >&2
  echo "The example host did not build." >&2
  exit 1
fi
exec "$build/bin/customs-host" "$@"
