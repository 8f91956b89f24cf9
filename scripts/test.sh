#!/usr/bin/env bash
# Builds everything and runs every test, with the checks that keep the tree as the README says:
#   1. formatting of every C++ source (clang-format, the repository's .clang-format);
#   2. the normal build with warnings as errors, and the whole suite;
#   3. the Debian package from that build: its dependencies resolve, and the installed snfit
#      answers --help and runs one analysis;
#   4. the configuration without Qt (core, regression, render, output, analysis and their tests),
#      so that no Qt include creeps below gui/ and cli/;
#   5. clang-tidy over every source (bugprone, performance, naming; gui/ by its own .clang-tidy),
#      failing on findings;
#   6. a build with AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
#      included), and the whole suite under it.
# Each step prints its time. SN_CI_STEPS="format build package noqt tidy sanitize" picks steps.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
steps=" ${SN_CI_STEPS:-format build package noqt tidy sanitize} "
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
[ -n "$CMAKE_CXX_COMPILER_LAUNCHER" ] || unset CMAKE_CXX_COMPILER_LAUNCHER

step() {
  local name=$1
  shift
  [[ $steps == *" $name "* ]] || return 0
  local start=$SECONDS
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

format() {
  git ls-files '*.h' '*.cpp' | xargs clang-format-14 --dry-run -Werror
}

build() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSN_WERROR=ON \
    -DSN_BUILD_BENCHMARKS=ON
  cmake --build build/test -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
}

package() {
  bash scripts/package-check.sh build/test
}

noqt() {
  cmake -S . -B build/noqt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSN_WERROR=ON \
    -DSN_WITH_QT=OFF
  cmake --build build/noqt -j "$jobs"
  ctest --test-dir build/noqt --output-on-failure -j "$jobs"
}

tidy() {
  # The Qt-free build's compile database holds every source below gui/ and cli/; the normal
  # build's (step 2, with the toolkit's generated headers) holds gui/, cli/ and the *_qt sources.
  local sources qtSources
  sources=$(git ls-files 'core/*.cpp' 'regression/*.cpp' 'render/*.cpp' 'output/*.cpp' \
    'analysis/*.cpp' 'statistics/*.cpp' 'importer/*.cpp' | grep -v '_qt\.cpp$')
  qtSources=$(git ls-files 'gui/*.cpp' 'cli/*.cpp' '*_qt.cpp')
  [ -f build/test/compile_commands.json ] || {
    echo "clang-tidy over gui/ and cli/ needs the normal build first (the build step)"
    return 1
  }
  local failed=0
  # shellcheck disable=SC2086
  run-clang-tidy-14 -quiet -p build/noqt -j "$jobs" \
    -extra-arg=-Wno-unknown-warning-option $sources >build/noqt/tidy.log 2>&1 || failed=1
  # shellcheck disable=SC2086
  run-clang-tidy-14 -quiet -p build/test -j "$jobs" \
    -extra-arg=-Wno-unknown-warning-option $qtSources >>build/noqt/tidy.log 2>&1 || failed=1
  if [ "$failed" -ne 0 ]; then
    grep -E 'warning:|error:' build/noqt/tidy.log | sort -u
    echo "clang-tidy found the findings above (full output: build/noqt/tidy.log)"
    return 1
  fi
}

sanitize() {
  # GCC checks float-to-int conversions too (float-cast-overflow), beside ASan and UBSan.
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSN_WERROR=ON \
    -DSN_WITH_SANITIZERS=ON
  cmake --build build/asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
}

step format format
step build build
step package package
step noqt noqt
step tidy tidy
step sanitize sanitize
