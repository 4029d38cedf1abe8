#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks of bench/ (never run
# by CTest). Each prints its own figures.
#
#   bash scripts/bench.sh                 every bench with its defaults, in turn
#   bash scripts/bench.sh NAME [ARGS...]  one of them (bench_NAME) with its arguments
#
# The benches need no display: they run on Qt's offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSARON_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
if [ $# -gt 0 ]; then
  name="$1"
  shift
  exec "$build/bin/bench_${name#bench_}" "$@"
fi
for bench in "$build"/bin/bench_*; do
  echo "== $(basename "$bench")"
  "$bench"
done
