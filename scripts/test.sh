#!/usr/bin/env bash
# Installs what the build needs, builds Tessaleaf with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug), and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALEAF_SANITIZE=ON
cmake --build build/debug
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/debug
ctest --output-on-failure -j "$(nproc)"
