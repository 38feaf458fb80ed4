#!/bin/sh
# Times the commands that read every player, as whole processes, on a pool of 1,000 players
# with random full brackets on a real field, beside two baselines measured in the same run:
# `cat` of the same players file (reading its bytes and no more) and `brackivo --version`
# (the program's start and end alone).
# Usage: tools/commands-bench.sh BUILD_DIR [--runs N] [--players N]
set -eu
. "$(dirname "$0")/bench-start.sh"
bench_options="--players"
bench_start commands-bench 3 "$@"
players=1000
set -- $bench_rest
while [ $# -gt 1 ]; do
  [ "$1" = --players ] && players="$2"
  shift 2
done
pools="$programs/outlook_pool"
bench_need "$brackivo" "$pools"
bench_scratch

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

# CPU a run (user and system, ms) over a batch of 200 runs in a row on the benchmarks' two
# cores, the median of five batches, for commands too quick for the times above:
# `cpu_ms FOLDER COMMAND...`.
cpu_ms() {
  folder="$1"
  shift
  : >"$work/cpus"
  for _ in 1 2 3 4 5; do
    # shellcheck disable=SC2086
    (cd "$folder" && /usr/bin/time -f "%U %S" -o "$work/cpu" $two_cores sh -c \
      'i=0; while [ $i -lt 200 ]; do "$@" >/dev/null; i=$((i + 1)); done' sh "$@")
    awk '{ printf "%.2f\n", ($1 + $2) * 1000 / 200 }' "$work/cpu" >>"$work/cpus"
  done
  sort -n "$work/cpus" | awk 'NR == 3 { printf "%s", $1 }'
}
# One line: the command's CPU a run beside the baseline's and their ratio, with the goal.
versus() {
  label="$1" ours="$2" base="$3" goal="$4"
  awk -v l="$label" -v a="$ours" -v b="$base" -v g="$goal" \
    'BEGIN { printf "  %-40s %7.2f ms CPU, %.1fx the baseline (%.2f ms) (goal: at most %sx)\n", l, a, (b > 0 ? a / b : 0), b, g }'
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

# The commands that only read the files, beside `cat` of the same files: the players file
# for `export --csv`, and it with ten kept versions (each without one player) for `history`.
folder="$work/u15"
mkdir -p "$folder/history"
i=1
while [ "$i" -le 10 ]; do
  awk -v skip="$i" 'int((NR - 1) / 145) + 1 != skip' "$folder/PIKRAPLY.DAT" \
    >"$folder/history/PIKRAPLY.DAT.202612$(printf '%02d' "$i")T000000.000000Z"
  i=$((i + 1))
done
echo "== $players players: the reading commands beside cat of the same files, CPU a run (median of 5 x 200 runs) =="
cat_players=$(cpu_ms "$folder" cat PIKRAPLY.DAT)
# shellcheck disable=SC2046
cat_history=$(cpu_ms "$folder" cat PIKRAPLY.DAT $(cd "$folder" && echo history/*))
versus "brackivo export --csv / cat PIKRAPLY.DAT" "$(cpu_ms "$folder" "$brackivo" export --csv)" \
  "$cat_players" 3
versus "brackivo history / cat of the 11 files" "$(cpu_ms "$folder" "$brackivo" history)" \
  "$cat_history" 3
