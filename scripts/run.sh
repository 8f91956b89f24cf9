#!/usr/bin/env bash
# Builds the program and starts it. Arguments are passed on (a data file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSN_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
if [ -x build/release/app/sncurve ]; then
  exec build/release/app/sncurve "$@"
elif [ -x build/release/app/snfit ]; then
  echo "The windows are not built yet; the batch command line is: build/release/app/snfit --help"
  exec build/release/app/snfit --help
else
  echo "Built the libraries; the program itself is not part of this build yet."
fi
