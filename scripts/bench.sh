#!/usr/bin/env bash
# Installs what the build needs, builds the benchmarks (Release) and runs each of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALEAF_TESTS=ON
cmake --build build/bench --target benchmarks
export QT_QPA_PLATFORM=offscreen
for bench in build/bench/bench/bench_*; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  "$bench"
done
