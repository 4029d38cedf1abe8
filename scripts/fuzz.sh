#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (clang, ASan + UBSan) in a build
# folder of their own and runs them on their generated seeds.
#
#   bash scripts/fuzz.sh [--seconds N] [--runs N] [--jobs N] [--timeout S]
#                        [--build-dir DIR] [--build-only | --no-build] [HARNESS ...]
#
# A harness is named by its source, tests/fuzz/fuzz_HARNESS.cpp (with a word list
# for libFuzzer in fuzz_HARNESS.dict, where there is one); all run by default.
#   --seconds N  run each harness for N seconds (default 600), all at once, each in
#                libFuzzer's fork mode with --jobs processes (default 1): the run
#                goes on past a finding and keeps every input that crashed.
#   --runs N     run each harness in turn for N inputs from its seeds alone (or
#                --seconds, default 60, if that comes first), with a fixed random
#                seed, stopping at the first finding: CTest's short run.
#   --timeout S  an input that takes longer than S seconds is a finding (default 10).
#   --build-dir  the fuzz build folder (default build-fuzz beside build/).
# Findings go to DIR/fuzz/HARNESS/artifacts/. A timed run keeps the inputs it
# found interesting in DIR/fuzz/HARNESS/corpus/ for the next one, and its log in
# DIR/fuzz/HARNESS/log. The exit status is 1 when a run found anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds=""
runs=""
jobs=1
timeout=10
do_build=1
do_run=1
harnesses=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    --build-dir) build="$2"; shift 2 ;;
    --build-only) do_run=0; shift ;;
    --no-build) do_build=0; shift ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done
if [ ${#harnesses[@]} -eq 0 ]; then
  for src in "$root"/tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$src" .cpp)"
    harnesses+=("${name#fuzz_}")
  done
fi
for h in "${harnesses[@]}"; do
  [ -f "$root/tests/fuzz/fuzz_$h.cpp" ] || { echo "fuzz.sh: no harness $h" >&2; exit 2; }
done

if [ $do_build -eq 1 ]; then
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTESSARON_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target fuzz_harnesses --parallel "${TESSARON_FUZZ_BUILD_JOBS:-4}"
fi
[ $do_run -eq 1 ] || exit 0

# Every finding is fatal and shows where it happened. Leaks are checked input by
# input by libFuzzer itself; not again as the process ends, where LeakSanitizer's
# own tracer can fault among the library threads still running and would report
# that as a crash of no input.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:leak_check_at_exit=0:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
common=(-timeout="$timeout" -print_final_stats=1)

# Prepares DIR/fuzz/HARNESS and prints its path. Files the code under test puts
# in the temporary folder stay in there and go with the next run.
prepare() {
  local work="$build/fuzz/$1"
  rm -rf "$work/tmp"
  mkdir -p "$work/artifacts" "$work/corpus" "$work/tmp"
  echo "$work"
}

# Sets dict to the option naming the harness's word list, where tests/fuzz has one.
use_dictionary() {
  dict=()
  if [ -f "$root/tests/fuzz/fuzz_$1.dict" ]; then
    dict=(-dict="$root/tests/fuzz/fuzz_$1.dict")
  fi
}

findings() {
  find "$1/artifacts" -type f -newer "$1/started" | sort
}

status=0
if [ -n "$runs" ]; then
  # Memory is bounded loosely here: the short run is for crashes and sanitizer
  # reports; the decoder may take a lot for a picture it has to turn.
  for h in "${harnesses[@]}"; do
    work="$(prepare "$h")"
    rm -rf "$work/short" && mkdir -p "$work/short"
    touch "$work/started"
    use_dictionary "$h"
    echo "== $h: $runs runs, at most ${seconds:-60} s"
    TMPDIR="$work/tmp" "$build/bin/fuzz_$h" "${common[@]}" "${dict[@]}" -runs="$runs" -max_total_time="${seconds:-60}" \
      -seed=1 -rss_limit_mb=8192 -artifact_prefix="$work/artifacts/" "$work/short" "$build/tests/fuzz/seeds/$h" \
      || status=1
    rm -rf "$work/short"
  done
  exit $status
fi

pids=()
for h in "${harnesses[@]}"; do
  work="$(prepare "$h")"
  touch "$work/started"
  use_dictionary "$h"
  echo "== $h: ${seconds:-600} s, $jobs job(s), log in $work/log"
  (cd "$work" && TMPDIR="$work/tmp" exec "$build/bin/fuzz_$h" "${common[@]}" "${dict[@]}" -max_total_time="${seconds:-600}" \
     -rss_limit_mb=4096 -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
     -artifact_prefix="$work/artifacts/" "$work/corpus" "$build/tests/fuzz/seeds/$h" >"$work/log" 2>&1) &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done
for h in "${harnesses[@]}"; do
  work="$build/fuzz/$h"
  # Fork mode's last progress line: "#RUNS: cov: .. corp: .. exec/s .. oom/timeout/crash: a/b/c time: Ns ..."
  last="$(grep -E '^#[0-9]+:' "$work/log" | tail -n 1 || true)"
  echo "== $h: ${last:-no progress line, see $work/log}"
  echo "   corpus: $(find "$work/corpus" -type f | wc -l) inputs"
  found="$(findings "$work")"
  if [ -n "$found" ]; then
    status=1
    echo "$found" | sed 's/^/   found: /'
  fi
done
exit $status
