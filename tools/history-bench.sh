#!/bin/bash
# Times `brackivo history` over 50 kept versions of a players file of 100 players, beside
# `wc -l` reading the same files: both on two cores, each the median of RUNS measurements of
# BATCH runs in a row (CPU of the runs, user and system, and wall time, per run).
# Usage: tools/history-bench.sh BUILD_DIR [--runs N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
runs=7
batch=10
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs="$2" ;;
    *) echo "history-bench: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
brackivo="$(cd "$build" && pwd)/brackivo"
pools="$(cd "$build" && pwd)/tests/e2e/programs/outlook_pool"
for program in "$brackivo" "$pools"; do
  if [ ! -x "$program" ]; then
    echo "history-bench: $program is missing; build it with: cmake --build $build --target benchmarks" >&2
    exit 1
  fi
done
if command -v taskset >/dev/null 2>&1; then two_cores="taskset -c 0,1"; else two_cores=""; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

# The pool: 100 players; version i is the file without player i, so that each save after
# a version put one player back and took another away.
"$pools" make "$work" 100 31 1 >/dev/null
mkdir "$work/history"
for i in $(seq 1 50); do
  stamp=$(printf '202612%02dT%02d0000.000000Z' $((1 + i / 24)) $((i % 24)))
  awk -v skip="$i" 'int((NR - 1) / 145) + 1 != skip' "$work/PIKRAPLY.DAT" >"$work/history/PIKRAPLY.DAT.$stamp"
done
files=$(cd "$work" && echo PIKRAPLY.DAT history/*)
lines=$(cd "$work" && "$brackivo" history | wc -l)
[ "$lines" -eq 50 ] || { echo "history-bench: history listed $lines versions, not 50" >&2; exit 1; }

# One measurement: "CPU-ms wall-ms" per run of the command, over a batch.
measure() {
  local TIMEFORMAT='%3U %3S %3R' out
  out=$( { time (cd "$work" && for _ in $(seq "$batch"); do $two_cores "$@" >/dev/null; done) ; } 2>&1)
  echo "$out" | awk -v n="$batch" '{ printf "%.2f %.2f\n", ($1 + $2) * 1000 / n, $3 * 1000 / n }'
}
median_of() {
  local all="" i
  for i in $(seq "$runs"); do all="$all$(measure "$@")
"; done
  # The median by CPU, with its wall time.
  printf '%s' "$all" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) { print }'
}
read -r history_cpu history_wall < <(median_of "$brackivo" history)
# shellcheck disable=SC2086
read -r wc_cpu wc_wall < <(median_of wc -l $files)
bytes=$(cat "$work"/PIKRAPLY.DAT "$work"/history/* | wc -c)
echo "== brackivo history over 50 versions of a 100-player file ($((bytes / 1024)) KiB in 51 files; 2 cores, median of $runs x $batch runs) =="
printf '  brackivo history: %s ms CPU, %s ms wall a run\n' "$history_cpu" "$history_wall"
printf '  wc -l over the same files: %s ms CPU, %s ms wall a run\n' "$wc_cpu" "$wc_wall"
awk -v a="$history_cpu" -v b="$wc_cpu" 'BEGIN { if (b > 0) printf "  history / wc -l: %.1fx CPU\n", a / b }'
