#!/bin/sh
# Times `brackivo standings --json` on pools of random full brackets on a real field, on
# two cores, beside the plain baseline of walking every outcome, and 1,000 players beside 100
# at four stages (the goal: at most ten times the time); then the hard kinds of
# pool (near copies of one bracket, the favourites with a few changes, coin tosses, a
# hand-typed inconsistent one, half near the results and half coin tosses, everyone level
# with a few changes each) at every stage beside the brute force of 23 undecided games
# in the same run, which each must stay within 2.5 times of.
# Usage: tools/standings-bench.sh BUILD_DIR [--runs N]
set -eu
. "$(dirname "$0")/bench-start.sh"
bench_start standings-bench 3 "$@"
pools="$programs/outlook_pool"
bench_need "$brackivo" "$pools"
bench_scratch

# One line: players, undecided games, the least and the most seconds of the runs, the most
# memory (KB).
time_pool() {
  folder="$work/p$1-u$2"
  "$pools" make "$folder" "$1" "$2" 1
  least="" most="" memory=0 i=0
  while [ "$i" -lt "$runs" ]; do
    (cd "$folder" && /usr/bin/time -f "%e %M" -o "$work/time" $two_cores "$brackivo" standings --json >/dev/null)
    read -r seconds kb <"$work/time"
    least=$(echo "$seconds ${least:-$seconds}" | awk '{print ($1 < $2) ? $1 : $2}')
    most=$(echo "$seconds ${most:-$seconds}" | awk '{print ($1 > $2) ? $1 : $2}')
    [ "$kb" -gt "$memory" ] && memory="$kb"
    i=$((i + 1))
  done
  printf '%8s %10s %9s s %8s s %9s KB\n' "$1" "$2" "$least" "$most" "$memory"
}

echo "== standings --json on 2 cores ($runs runs; targets at 100 players: 15 undecided 1 s, 31 5 s, 63 10 s, 64 MB) =="
printf '%8s %10s %11s %10s %12s\n' players undecided fastest slowest "peak memory"
for undecided in 15 31 63; do time_pool 100 "$undecided"; done
echo "-- how it grows with games and players --"
for undecided in 7 24 25 47; do time_pool 100 "$undecided"; done
for players in 25 50 1000; do
  for undecided in 15 31 63; do time_pool "$players" "$undecided"; done
done

# The median of 5 (at least) runs of `standings --json` in a folder, in milliseconds (read
# from the clock around each run: the hundredths of /usr/bin/time cannot tell 15 undecided
# games on 100 players from nothing).
median_ms() {
  n=$((runs > 5 ? runs : 5))
  : >"$work/ms"
  i=0
  while [ "$i" -lt "$n" ]; do
    start=$(date +%s%N)
    (cd "$1" && $two_cores "$brackivo" standings --json >/dev/null)
    end=$(date +%s%N)
    echo $(((end - start) / 1000000)) >>"$work/ms"
    i=$((i + 1))
  done
  sort -n "$work/ms" | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'
}

echo "== 1000 players beside 100 at the same stage (medians; goal: at most 10 x) =="
printf '%10s %12s %13s %7s\n' undecided "100 players" "1000 players" times
for undecided in 15 24 31 63; do
  [ -d "$work/p1000-u$undecided" ] || "$pools" make "$work/p1000-u$undecided" 1000 "$undecided" 1
  small=$(median_ms "$work/p100-u$undecided")
  large=$(median_ms "$work/p1000-u$undecided")
  ratio=$(echo "$large $small" | awk '{printf "%.1f", $1 / ($2 > 0 ? $2 : 1)}')
  verdict=$(echo "$ratio" | awk '{print ($1 <= 10) ? "within" : "OVER the goal"}')
  printf '%10s %9s ms %10s ms %6s x  %s\n' "$undecided" "$small" "$large" "$ratio" "$verdict"
done
echo "== baseline: every outcome walked, every player scored (one thread) =="
for undecided in 15 31 63; do
  (cd "$work" && $two_cores "$pools" walk "$work/p100-u$undecided")
done

# The median of 5 (at least) runs of a command in a folder, in seconds.
median_of() {
  folder="$1"
  shift
  n=$((runs > 5 ? runs : 5))
  : >"$work/times"
  i=0
  while [ "$i" -lt "$n" ]; do
    (cd "$folder" && /usr/bin/time -f "%e" -a -o "$work/times" $two_cores "$@" >/dev/null)
    i=$((i + 1))
  done
  sort -n "$work/times" | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'
}

echo "== hard pools of 100 on 2 cores, beside the brute force of 23 undecided (medians) =="
"$pools" make "$work/brute" 100 23 1
: >"$work/brute-times"
i=0
while [ "$i" -lt 5 ]; do
  $two_cores "$pools" brute "$work/brute" >>"$work/brute-times"
  i=$((i + 1))
done
brute=$(sort -n "$work/brute-times" | awk '{t[NR] = $1} END {print t[3]}')
echo "brute force: every outcome of 23 undecided games counted, 100 players: $brute s (bound: 2.5 x)"
printf '%-9s %10s %9s %9s %12s\n' pool undecided median "x brute" "peak memory"
for kind in near chalk coin handmade mixed tied; do
  for undecided in 63 55 47 39 31 24; do
    folder="$work/$kind-u$undecided"
    "$pools" make "$folder" 100 "$undecided" 1 "$kind"
    seconds=$(median_of "$folder" "$brackivo" standings --json)
    (cd "$folder" && /usr/bin/time -f "%M" -o "$work/memory" $two_cores "$brackivo" standings --json >/dev/null)
    kb=$(cat "$work/memory")
    ratio=$(echo "$seconds $brute" | awk '{printf "%.2f", $1 / $2}')
    verdict=$(echo "$ratio $kb" | awk '{print ($1 <= 2.5 && $2 <= 65536) ? "within" : "OVER the bound"}')
    printf '%-9s %10s %7s s %9s %9s KB  %s\n' "$kind" "$undecided" "$seconds" "$ratio" "$kb" "$verdict"
  done
done

# The same pools with prizes (PRIZES.DAT, three places paid), beside the same pool without
# them in the same run: the places' search and walk on top of first place.
echo "== with prizes (60 30 10) beside without, 100 players, 2 cores (medians; bound: 2.5 x brute) =="
printf '%-9s %10s %9s %9s %9s %9s %12s\n' pool undecided without with "x without" "x brute" "peak memory"
for kind in random near chalk coin handmade mixed tied; do
  for undecided in 63 31 24; do
    folder="$work/prizes-$kind-u$undecided"
    if [ "$kind" = random ]; then
      "$pools" make "$folder" 100 "$undecided" 1
    else
      "$pools" make "$folder" 100 "$undecided" 1 "$kind"
    fi
    without=$(median_of "$folder" "$brackivo" standings --json)
    printf '1\t60\r\n2\t30\r\n3\t10\r\n' >"$folder/PRIZES.DAT"
    with=$(median_of "$folder" "$brackivo" standings --json)
    (cd "$folder" && /usr/bin/time -f "%M" -o "$work/memory" $two_cores "$brackivo" standings --json >/dev/null)
    kb=$(cat "$work/memory")
    times=$(echo "$with $without" | awk '{printf "%.2f", $1 / ($2 > 0 ? $2 : 0.01)}')
    ratio=$(echo "$with $brute" | awk '{printf "%.2f", $1 / $2}')
    verdict=$(echo "$ratio $kb" | awk '{print ($1 <= 2.5 && $2 <= 65536) ? "within" : "OVER the bound"}')
    printf '%-9s %10s %7s s %7s s %9s %9s %9s KB  %s\n' "$kind" "$undecided" "$without" "$with" \
      "$times" "$ratio" "$kb" "$verdict"
  done
done
