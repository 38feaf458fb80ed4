#!/bin/sh
# Times the whole process of `brackivo field import` (the 2025 field: 64 teams, 12 new, into
# an empty folder, so that all three files are written) and of `brackivo won TEAM` (one
# result on a pool of 100 players, the leader scored over all of them), beside
# `brackivo --version`, the least a run of the program costs.
# Usage: tools/field-bench.sh BUILD_DIR [--runs N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
runs=50
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs="$2" ;;
    *) echo "field-bench: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
brackivo="$(cd "$build" && pwd)/brackivo"
pools="$(cd "$build" && pwd)/tests/e2e/programs/outlook_pool"
field="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/field_2025.csv"
for program in "$brackivo" "$pools"; do
  if [ ! -x "$program" ]; then
    echo "field-bench: $program is missing; build it with: cmake --build $build --target benchmarks" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

now_ns() { date +%s%N; }
# The mean milliseconds of `runs` runs of the command, each after `prepare`.
mean_ms() {
  prepare="$1"
  shift
  total=0 i=0
  while [ "$i" -lt "$runs" ]; do
    eval "$prepare"
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    end=$(now_ns)
    total=$((total + end - start))
    i=$((i + 1))
  done
  awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.2f ms", t / n / 1e6 }'
}

"$pools" make "$work/pool" 100 63 1
cp "$work/pool/PIKRATMS.DAT" "$work/results"
team=$(cd "$work/pool" && "$brackivo" field export | sed -n 2p | cut -d, -f3 | tr -d "\r")
mkdir -p "$work/empty"

version=$(mean_ms ":" "$brackivo" --version)
import=$(mean_ms 'rm -rf "$work/empty"; mkdir "$work/empty"; cd "$work/empty"' "$brackivo" field import "$field")
won=$(mean_ms 'cd "$work/pool"; cp "$work/results" PIKRATMS.DAT' "$brackivo" won "$team")
cd "$work"
echo "== field import and won (whole process, mean of $runs runs) =="
echo "brackivo --version          $version"
echo "brackivo field import       $import  (64 teams, 12 new; PIKRATMS.DAT, TEAMS.DAT, REGIONS.DAT written)"
echo "brackivo won $team  $won  (one result; the leader of 100 players)"
