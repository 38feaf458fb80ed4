#!/bin/sh
# Runs the benchmarks built by the `benchmarks` target: the terminal console's idle CPU,
# output bytes and key latency, measured through a pseudo-terminal.
# Usage: tools/run-benchmarks.sh BUILD_DIR [--idle-seconds N] [--keys N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
bench="$build/tests/e2e/programs/terminal_bench"
if [ ! -x "$bench" ]; then
  echo "run-benchmarks: $bench is missing; build it with: cmake --build $build --target benchmarks" >&2
  exit 1
fi
echo "== terminal console (toolkit_demo --menu at 80x50, TERM=xterm-256color) =="
"$bench" "$@"
