#!/bin/sh
# Looks for the slowest pool of 100 players for `brackivo standings --json` on two cores:
# every kind of pool the bench makes (outlook_pool make ... KIND), at many stages, with
# several seeds; one run each, the slowest few run again 5 times for their median, beside
# the brute force of 23 undecided games measured the same way.
# Usage: tools/standings-worst.sh BUILD_DIR [SEEDS]
set -eu
build="${1:-build}"
seeds="${2:-6}"
brackivo="$(cd "$build" && pwd)/brackivo"
pools="$(cd "$build" && pwd)/tests/e2e/programs/outlook_pool"
if command -v taskset >/dev/null 2>&1; then two_cores="taskset -c 0,1"; else two_cores=""; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

: >"$work/all"
for kind in random near chalk coin handmade mixed tied; do
  for undecided in 63 61 59 57 55 53 51 49 47 43 39 35 31 28 26 24; do
    seed=1
    while [ "$seed" -le "$seeds" ]; do
      folder="$work/pool"
      rm -rf "$folder"
      "$pools" make "$folder" 100 "$undecided" "$seed" "$kind"
      (cd "$folder" && /usr/bin/time -f "%e" -o "$work/time" $two_cores "$brackivo" standings --json >/dev/null)
      echo "$(cat "$work/time") $kind $undecided $seed" >>"$work/all"
      seed=$((seed + 1))
    done
  done
done
echo "pools tried: $(wc -l <"$work/all")"
median() {
  sort -n "$1" | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'
}
"$pools" make "$work/brute" 100 23 1
: >"$work/b"
for i in 1 2 3 4 5; do $two_cores "$pools" brute "$work/brute" >>"$work/b"; done
brute=$(median "$work/b")
echo "brute force of 23 undecided (median of 5): $brute s"
sort -rn "$work/all" | head -5 | while read -r seconds kind undecided seed; do
  rm -rf "$work/pool"
  "$pools" make "$work/pool" 100 "$undecided" "$seed" "$kind"
  : >"$work/t"
  for i in 1 2 3 4 5; do
    (cd "$work/pool" && /usr/bin/time -f "%e" -a -o "$work/t" $two_cores "$brackivo" standings --json >/dev/null)
  done
  m=$(median "$work/t")
  echo "$kind, $undecided undecided, seed $seed: first run $seconds s, median $m s, $(echo "$m $brute" | awk '{printf "%.2f", $1 / $2}') x the brute force"
done
