#!/usr/bin/env bash
# Installs what the build needs, builds Tessaleaf (Release), stages its program folder and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALEAF_TESTS=OFF
cmake --build build/release
exec build/release/program/tessaleaf "$@"
