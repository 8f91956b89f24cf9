#!/usr/bin/env bash
# Builds the program and starts it. Arguments are passed on (a data file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSN_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/gui/sncurve "$@"
