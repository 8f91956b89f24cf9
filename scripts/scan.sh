#!/usr/bin/env bash
# Random-data scan of snfit: generates random and degenerate test-result files, runs all eight
# models on each with every output (JSON, PNG, bitmap, results file, metafile) and a time limit
# per run, and reports hangs, crashes, sanitizer reports, numbers that are not finite in the text
# outputs, and exits other than 0, 1 or 2. Not part of the normal test run.
#
# Usage: bash scripts/scan.sh [-n SETS] [-t SECONDS] [-s SEED] [-u | SNFIT]
#   -n SETS      data sets to generate (default 200); each runs with all eight models
#   -t SECONDS   time limit of one run (default 20); a run that exceeds it is a hang
#   -s SEED      seed of the generator (default 1), so that a finding can be run again
#   -u           build snfit with clang-14 under UndefinedBehaviorSanitizer, float-cast-overflow
#                included, in build/scan, and scan that build
#   SNFIT        the snfit to scan (default build/test/cli/snfit)
# Exit status 0 when nothing was found, 1 otherwise. Findings and their inputs stay in the
# work folder named at the end.
set -uo pipefail
cd "$(dirname "$0")/.."

sets=200
limit=20
seed=1
ubsan=0
while getopts "n:t:s:u" option; do
  case $option in
    n) sets=$OPTARG ;;
    t) limit=$OPTARG ;;
    s) seed=$OPTARG ;;
    u) ubsan=1 ;;
    *) sed -n '7,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
snfit=${1:-build/test/cli/snfit}

if [ "$ubsan" = 1 ]; then
  flags="-fsanitize=undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
  if [ ! -f build/scan/build.ninja ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build/scan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSN_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
      >/dev/null || exit 2
  fi
  cmake --build build/scan --target snfit || exit 2
  snfit=build/scan/cli/snfit
fi
[ -x "$snfit" ] || { echo "scan: no snfit at $snfit (build it, or pass its path)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sn-scan.XXXXXX")
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=0

# One data set in the reader's format on standard output. Kinds 0 to 3 are random S-N data of
# growing spread; the others are degenerate: one specimen, all at one stress, only run-outs,
# absurd magnitudes, tiny values, duplicates, nearly equal stresses, many specimens.
generate() {
  awk -v seed="$1" -v kind="$2" 'BEGIN {
    srand(seed);
    print "Stress,Cycles,Mark";
    n = 3 + int(rand() * 30);
    if (kind == 4) n = 1;
    if (kind == 11) n = 2000 + int(rand() * 3000);
    for (i = 0; i < n; i++) {
      s = 100 + rand() * 500; c = 10 ^ (3 + rand() * 5); mark = "";
      if (kind <= 3) {
        spread = 10 ^ kind;
        s = 50 + rand() * 500 * spread;
        c = 10 ^ (8 - log(s) / log(10) + rand() * kind);
        if (rand() < 0.2) { mark = ",R"; c = 10 ^ (6 + rand() * 2) }
      } else if (kind == 5) {
        s = 300;
      } else if (kind == 6) {
        mark = ",R";
      } else if (kind == 7) {
        s = 10 ^ (rand() * 40 - 10); c = 10 ^ (rand() * 300);
      } else if (kind == 8) {
        s = 10 ^ (-200 + rand() * 10); c = 1 + rand();
      } else if (kind == 9) {
        s = 250; c = 100000;
      } else if (kind == 10) {
        s = 300 + i * 1e-9; c = 10 ^ (4 + rand());
      }
      printf "%.17g,%.17g%s\n", s, c, mark;
    }
  }'
}

models=(linear curve bilinear hyperbola)
axes=(semi double)
scales=("1e4,1e8,100,500" "1e6,1000000.1,100,500" "1e4,1e400,100,500" "1e4,1e8,0,1e20"
        "1e4,1e8,-1e20,500" "1e4,1e8,100,1e308" "10^3,10^7,1e-3,1e17" "abc,1e8,x,500")
runs=0
findings=0
declare -A exits=()

report() {
  findings=$((findings + 1))
  echo "FINDING $1: $2" | tee -a "$work/findings.txt"
}

for ((set = 1; set <= sets; set++)); do
  kind=$(( (set - 1) % 12 ))
  data="$work/data-$set.txt"
  generate $((seed * 100003 + set)) "$kind" >"$data"
  for axis in "${axes[@]}"; do
    for model in "${models[@]}"; do
      runs=$((runs + 1))
      out="$work/out"
      rm -rf "$out" && mkdir -p "$out"
      args=(--axis "$axis" --model "$model" --answer ok --psn $((runs % 6 == 0 ? 0 : runs % 6))
            --json "$out/s.json" --png "$out/d.png" --bmp "$out/d.bmp" --results "$out/r.dat"
            --emf "$out/d.emf")
      (( runs % 2 )) && args+=(--ignore-range --ignore-count)
      (( runs % 5 == 0 )) && args+=(--fatigue-limit 200)
      (( runs % 7 == 0 )) && args+=(--scale "${scales[$(( runs / 7 % ${#scales[@]} ))]}")
      args+=("$data")
      timeout -k 5 "$limit" "$snfit" "${args[@]}" >"$out/stdout.txt" 2>"$out/stderr.txt"
      status=$?
      exits[$status]=$(( ${exits[$status]:-0} + 1 ))
      case=$(printf '%q ' "$snfit" "${args[@]}")
      if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        report hang "$case"
      elif [ "$status" -gt 2 ]; then
        report "exit $status" "$case"
      fi
      if grep -qE 'runtime error|AddressSanitizer|UndefinedBehaviorSanitizer' "$out/stderr.txt"; then
        report sanitizer "$case"
        grep -m 3 -E 'runtime error|Sanitizer' "$out/stderr.txt" | tee -a "$work/findings.txt"
      fi
      for text in "$out/s.json" "$out/r.dat"; do
        if [ -f "$text" ] && grep -qiwE 'inf|infinity|nan' "$text"; then
          report "non-finite number in $(basename "$text")" "$case"
        fi
      done
    done
  done
done

echo "scan: $sets data sets, $runs runs of $snfit, limit ${limit}s per run"
for status in "${!exits[@]}"; do echo "  exit $status: ${exits[$status]} runs"; done | sort
echo "scan: $findings findings (work folder $work)"
[ "$findings" = 0 ]
