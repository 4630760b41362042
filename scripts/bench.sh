#!/usr/bin/env bash
# Builds the benchmarks (Release) into ${BUILD_DIR:-build-bench} and runs them:
# orvantel_bench, belmirox_bench (with the threads measurement) and
# dravolin_bench (with the document of a million small elements), each with
# glibc's malloc as a host has it and then with the benchmark's tuned
# settings, since a target must hold in both; each also times its declaration
# with unused namespace declarations on every value. Arguments go to every run
# (see bench/BenchHarness.hpp: --rounds=N, --threads=N, --thread_rounds=N,
# --thread_seconds=S, --no_many_small, --namespaces=N). All runs always
# happen; the exit status is 1 when a target of any is missed (or the status
# of the first run that failed otherwise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXMLBIND_WERROR=ON >/dev/null
cmake --build "$build" --target orvantel_bench belmirox_bench dravolin_bench
status=0
for bench in orvantel_bench belmirox_bench dravolin_bench; do
  for malloc in host tuned; do
    echo
    echo "=== $bench --malloc=$malloc"
    "$build/bin/$bench" --malloc="$malloc" "$@" || { code=$?; [ "$status" -eq 0 ] && status=$code; }
  done
done
exit "$status"
