#!/usr/bin/env bash
# Builds the benchmarks (Release) into ${BUILD_DIR:-build-bench} and runs them.
# Arguments go to the benchmark binary: Google Benchmark's flags (for example
# --benchmark_repetitions=5), or --default_malloc to leave glibc's malloc
# settings alone. The exit status is 1 when a target is missed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXMLBIND_WERROR=ON >/dev/null
cmake --build "$build" --target orvantel_bench
exec "$build/bin/orvantel_bench" "$@"
