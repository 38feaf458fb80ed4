#!/bin/sh
# Runs the benchmarks built by the `benchmarks` target, each figure beside the least it
# could be or a plain baseline:
#   the terminal console (toolkit_demo's menu): idle CPU, bytes per highlight move, key and
#   Esc latency;
#   the program (brackivo on a pool of 100 players): start-up to the title, CPU at the main
#   menu, peak memory, and scoring and ranking the pool.
# Usage: tools/run-benchmarks.sh BUILD_DIR [--idle-seconds N] [--keys N] [--runs N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
terminal_args=""
pool_args=""
while [ $# -gt 1 ]; do
  case "$1" in
    --idle-seconds) terminal_args="$terminal_args $1 $2"; pool_args="$pool_args $1 $2" ;;
    --keys) terminal_args="$terminal_args $1 $2" ;;
    --runs) pool_args="$pool_args $1 $2" ;;
    *) echo "run-benchmarks: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
for bench in terminal_bench pool_bench; do
  if [ ! -x "$build/tests/e2e/programs/$bench" ]; then
    echo "run-benchmarks: $build/tests/e2e/programs/$bench is missing; build it with: cmake --build $build --target benchmarks" >&2
    exit 1
  fi
done
echo "== terminal console (toolkit_demo --menu at 80x50, TERM=xterm-256color) =="
# shellcheck disable=SC2086
"$build/tests/e2e/programs/terminal_bench" $terminal_args
echo "== the program (brackivo at 80x50, a pool of 100 players) =="
# shellcheck disable=SC2086
"$build/tests/e2e/programs/pool_bench" $pool_args
# The standings command's outlook on pools of 100 players, beside walking every outcome.
"$(dirname "$0")/standings-bench.sh" "$build"
