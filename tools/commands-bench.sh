#!/bin/sh
# Times the commands that read every player, as whole processes, on a pool of 1,000 players
# with random full brackets on a real field, beside two baselines measured in the same run:
# `cat` of the same players file (reading its bytes and no more) and `brackivo --version`
# (the program's start and end alone).
# Usage: tools/commands-bench.sh BUILD_DIR [--runs N] [--players N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
runs=3
players=1000
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs="$2" ;;
    --players) players="$2" ;;
    *) echo "commands-bench: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
brackivo="$(cd "$build" && pwd)/brackivo"
pools="$(cd "$build" && pwd)/tests/e2e/programs/outlook_pool"
for program in "$brackivo" "$pools"; do
  if [ ! -x "$program" ]; then
    echo "commands-bench: $program is missing; build it with: cmake --build $build --target benchmarks" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

# One line: what was run, the fastest and the slowest of the runs, the most memory (KB).
time_command() {
  label="$1"
  folder="$2"
  shift 2
  least="" most="" memory=0 i=0
  while [ "$i" -lt "$runs" ]; do
    (cd "$folder" && /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null)
    read -r seconds kb <"$work/time"
    least=$(echo "$seconds ${least:-$seconds}" | awk '{print ($1 < $2) ? $1 : $2}')
    most=$(echo "$seconds ${most:-$seconds}" | awk '{print ($1 > $2) ? $1 : $2}')
    [ "$kb" -gt "$memory" ] && memory="$kb"
    i=$((i + 1))
  done
  printf '%-34s %7s s %7s s %9s KB\n' "$label" "$least" "$most" "$memory"
}

for undecided in 15 63; do
  folder="$work/u$undecided"
  "$pools" make "$folder" "$players" "$undecided" 1
  size=$(wc -c <"$folder/PIKRAPLY.DAT")
  echo "== $players players ($size bytes of PIKRAPLY.DAT), $undecided games undecided, $runs runs =="
  printf '%-34s %9s %9s %12s\n' "" fastest slowest "peak memory"
  time_command "baseline: brackivo --version" "$folder" "$brackivo" --version
  time_command "baseline: cat PIKRAPLY.DAT" "$folder" cat PIKRAPLY.DAT
  time_command "brackivo export --csv" "$folder" "$brackivo" export --csv
  time_command "brackivo export --json" "$folder" "$brackivo" export --json
  time_command "brackivo standings" "$folder" "$brackivo" standings
  time_command "brackivo standings --json" "$folder" "$brackivo" standings --json
done
