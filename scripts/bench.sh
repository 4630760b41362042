#!/usr/bin/env bash
# Builds the benchmarks (Release) into ${BUILD_DIR:-build-bench} and runs them:
# orvantel_bench, then belmirox_bench. Arguments go to each benchmark binary:
# Google Benchmark's flags (for example --benchmark_repetitions=5), or
# --default_malloc to leave glibc's malloc settings alone. Both always run;
# the exit status is 1 when a target of either is missed (or the status of the
# first binary that failed otherwise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXMLBIND_WERROR=ON >/dev/null
cmake --build "$build" --target orvantel_bench belmirox_bench
status=0
for bench in orvantel_bench belmirox_bench; do
  echo
  echo "=== $bench"
  "$build/bin/$bench" "$@" || { code=$?; [ "$status" -eq 0 ] && status=$code; }
done
exit "$status"
