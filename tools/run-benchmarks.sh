#!/bin/sh
# Runs the benchmarks built by the `benchmarks` target, each figure beside baselines
# measured in the same run (the least the change needs, a plain ncurses menu (five one-line items), and the
# menus of dialog and whiptail where they are installed):
#   the terminal (terminal_bench, the real program): CPU to the title, write() calls and
#   bytes per highlight move, wake-ups while waiting in every dialog, a screen change on a
#   9,600 bytes/s link;
#   the program (pool_bench, a pool of 100 players): start-up to the title, peak memory at
#   the main menu and on the score list, and scoring and ranking the pool (in the process
#   and through the real program);
#   the history (history-bench.sh): `brackivo history` over 50 versions beside `wc -l`;
#   the server (serve-bench.sh): its cached standings page beside nginx, 100 players saving.
# Every figure on the same two cores (taskset, where installed), the program and its
# baselines alike; times and CPU are the median of at least five runs.
# Usage: tools/run-benchmarks.sh BUILD_DIR [--idle-seconds N] [--moves N] [--runs N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
terminal_args=""
pool_args=""
while [ $# -gt 1 ]; do
  case "$1" in
    --idle-seconds | --moves) terminal_args="$terminal_args $1 $2" ;;
    --runs) pool_args="$pool_args $1 $2"; terminal_args="$terminal_args $1 $2" ;;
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
for peer in dialog whiptail; do
  command -v "$peer" >/dev/null 2>&1 || echo "run-benchmarks: $peer is not installed; its baseline is left out (tools/install-deps.sh installs it)"
done
cores="${BRACKIVO_BENCH_CORES:-0,1}"
if command -v taskset >/dev/null 2>&1; then
  pin="taskset -c $cores"
  echo "run-benchmarks: every figure on cores $cores"
else
  pin=""
  echo "run-benchmarks: taskset is not installed; the figures are not pinned to cores"
fi
echo "== the terminal (brackivo at 80x50, TERM=xterm-256color) =="
# shellcheck disable=SC2086
$pin "$build/tests/e2e/programs/terminal_bench" $terminal_args
echo "== the program (brackivo at 80x50, a pool of 100 players) =="
# shellcheck disable=SC2086
$pin "$build/tests/e2e/programs/pool_bench" $pool_args
# `brackivo history` over 50 kept versions, beside wc -l over the same files.
"$(dirname "$0")/history-bench.sh" "$build"
# The standings command's outlook on pools of 100 players, beside walking every outcome.
"$(dirname "$0")/standings-bench.sh" "$build"
# The commands that read every player, on 1,000 players, beside cat and --version.
"$(dirname "$0")/commands-bench.sh" "$build"
# The import's time on 100 players (CSV and .xlsx) and its memory on the largest form and on
# endless input.
"$(dirname "$0")/import-bench.sh" "$build"
# The field import and a result recorded with `won`, beside the program's least run.
"$(dirname "$0")/field-bench.sh" "$build"
# brackivo serve: the cached standings page beside nginx under wrk, and 100 players saving at once
# beside one crash-safe rewrite.
"$(dirname "$0")/serve-bench.sh" "$build"
