#!/usr/bin/env bash
# Builds everything and runs every test, with the checks that keep the tree as the README says:
#   format    formatting of every C++ source (clang-format, the repository's .clang-format);
#   build     the Release build with warnings as errors, and the whole suite;
#   package   the Debian package built as the README tells users to (scripts/package-check.sh);
#   noqt      the configuration without Qt (the library folders and their tests), so that no Qt
#             include creeps below gui/ and cli/;
#   tidy      clang-tidy over every source of the tree's folders (.clang-tidy), failing on findings;
#   sanitize  a build with AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
#             included), and the whole suite under it;
#   thread    a build with ThreadSanitizer of the core, regression and statistics tests (the code
#             that shares work between threads) and of the test of the analysis run on a worker
#             thread, and those tests under it;
#   fuzz      the libFuzzer targets (clang-14, AddressSanitizer and UndefinedBehaviorSanitizer),
#             each run for a few seconds from its checked-in seeds.
# Each step prints its time. SN_CI_STEPS="build noqt" runs only the steps named.
#
# The builds share one compiler cache (ccache, in CCACHE_DIR or ~/.cache/ccache): the Qt-free
# build and the package's build compile the same command lines as the build step, and a second
# run of this script compiles only what changed.
#
# What the run's time goes to, and what was decided about it (CPU seconds measured one file at a
# time with GCC 12 and clang-tidy 14; the whole run is meant to stay under 15 minutes on two cores):
# - Test files: GoogleTest's header costs about 2.5 s of each test file's compile, the toolkit's
#   widget and test headers about 5 s of each window test's. Both come from precompiled headers
#   (cmake/SnTest.cmake, tests/CMakeLists.txt): a small test file drops from 4 s to under 2 s.
# - The tests' own code is compiled at -O0 in every build (cmake/SnTest.cmake), the code under
#   test at its build type's level: a test file compiles in about half the time of -O2.
# - Link steps: the GoogleTest files of a folder make one executable, <folder>_tests, each file
#   keeping its CTest entry (cmake/SnTestMain.cpp runs that file's tests only). The window tests
#   stay one executable each: each has its own QtTest entry point, and their links are about a
#   second each.
# - clang-tidy: most of its time goes to walking the headers each source includes (the standard
#   library's, the toolkit's, Eigen's, Boost's), about 8 to 30 s per source; the sources of a
#   folder are therefore checked as one unit (scripts/tidy.py), which walks those headers once
#   per folder: regression/'s eight sources cost 13 CPU s as one unit against 74 s one by one.
#   The static analyzer does not run (.clang-tidy says why): about 430 of the step's 1,070 CPU s
#   before, and its path-by-path work cannot be shared between sources.
# - The sanitizer build stays at -O0 (Debug) with line tables only (-g1): optimising would cost
#   more compile time than the suite's run under it saves (the whole suite runs in about 20 s
#   under it; at -O1 a test source takes 1.2 to 1.4 times as long to compile).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
mkdir -p build
steps=" ${SN_CI_STEPS:-format build package noqt tidy sanitize thread fuzz} "

export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
# Paths below the source tree are hashed relative to the build folder, so that build/test and
# build/noqt share objects; the precompiled headers need the time and definition sloppiness.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
# -Werror changes no object: the package's build (without it, as users build) reuses the build
# step's objects. The build step runs first, so no object with a warning reaches the cache.
export CCACHE_IGNOREOPTIONS=-Werror
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
[ -n "$CMAKE_CXX_COMPILER_LAUNCHER" ] || unset CMAKE_CXX_COMPILER_LAUNCHER

# CPU seconds (user and system) of the finished child processes so far, into child_cpu_seconds:
# beside the wall time, what a step costs on a machine that other work shares. (times must run
# in this shell: in a command substitution's subshell it would see no children.)
child_cpu() {
  times >build/.times
  child_cpu_seconds=$(awk 'END {
    t = 0
    for (i = 1; i <= 2; ++i) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
    printf "%d", t
  }' build/.times)
}

timings=""
step() {
  local name=$1
  shift
  [[ $steps == *" $name "* ]] || return 0
  local start=$SECONDS cpu
  child_cpu
  cpu=$child_cpu_seconds
  echo "== $name"
  "$@"
  child_cpu
  cpu=$((child_cpu_seconds - cpu))
  echo "== $name: $((SECONDS - start)) s (CPU $cpu s)"
  timings+="$name $((SECONDS - start)) s; "
}

format() {
  git ls-files '*.h' '*.cpp' | xargs clang-format-14 --dry-run -Werror
}

build() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DSN_WERROR=ON \
    -DSN_BUILD_BENCHMARKS=ON
  cmake --build build/test -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
}

package() {
  bash scripts/package-check.sh build/release build/test/cli/snfit
}

noqt() {
  cmake -S . -B build/noqt -G Ninja -DCMAKE_BUILD_TYPE=Release -DSN_WERROR=ON -DSN_WITH_QT=OFF
  cmake --build build/noqt -j "$jobs"
  ctest --test-dir build/noqt --output-on-failure -j "$jobs"
}

tidy() {
  # Every source of the tree's folders (the list CMake writes, from the top-level CMakeLists.txt),
  # with the flags of the normal build, each folder's sources read as one unit (scripts/tidy.py);
  # gui/.clang-tidy adds the windows' exceptions.
  [ -f build/test/sn-folders.txt ] || {
    echo "clang-tidy needs the normal build's compile database first (the build step)"
    return 1
  }
  local folders
  folders=$(tr ';' ' ' <build/test/sn-folders.txt)
  # shellcheck disable=SC2086
  python3 scripts/tidy.py build/test "$jobs" $folders || {
    echo "clang-tidy found the findings above (full output: build/test/tidy.log)"
    return 1
  }
}

sanitize() {
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSN_WERROR=ON \
    -DSN_SANITIZERS="address;undefined"
  cmake --build build/asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
}

thread() {
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSN_WERROR=ON \
    -DSN_WITH_QT=OFF -DSN_SANITIZERS=thread
  # The three folders' test executables (cmake/SnTest.cmake) and what they link, nothing else;
  # of the analysis tests, the run on a worker thread.
  cmake --build build/tsan -j "$jobs" --target core_tests regression_tests statistics_tests \
    analysis_tests
  TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build/tsan --output-on-failure -j "$jobs" \
    -R '^((core|regression|statistics)_|analysis_HandOverInterfaceTest$)'
}

fuzz() {
  CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DSN_BUILD_TESTS=OFF -DSN_BUILD_FUZZERS=ON
  local targets="sn_reader_fuzz sn_run_fuzz sn_import_text_fuzz sn_workbook_fuzz"
  # shellcheck disable=SC2086
  cmake --build build/fuzz -j "$jobs" --target $targets
  # Each target from its seeds (fuzz/corpus: test-result files; fuzz/run-corpus: options and a
  # file), new inputs to a scratch folder; any crash, sanitizer report or hang fails the step.
  local target seeds
  for target in $targets; do
    case $target in
      sn_reader_fuzz | sn_import_text_fuzz) seeds=fuzz/corpus ;;
      sn_run_fuzz) seeds=fuzz/run-corpus ;;
      *) seeds="" ;;
    esac
    rm -rf "build/fuzz/$target-corpus" && mkdir -p "build/fuzz/$target-corpus"
    # shellcheck disable=SC2086
    "build/fuzz/fuzz/$target" -max_total_time=5 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "build/fuzz/$target-corpus" $seeds 2>"build/fuzz/$target.log" || {
      tail -n 40 "build/fuzz/$target.log"
      echo "fuzz: $target failed (full output: build/fuzz/$target.log)"
      return 1
    }
    echo "fuzz: $target: $(grep -c . "build/fuzz/$target.log") lines of log," \
      "$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log") runs"
  done
}

step format format
step build build
step package package
step noqt noqt
step tidy tidy
step sanitize sanitize
step thread thread
step fuzz fuzz
echo "== all steps: $SECONDS s ($timings)"
