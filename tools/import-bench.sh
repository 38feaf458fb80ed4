#!/bin/sh
# Times `brackivo import` of 100 players from a CSV form and from an .xlsx workbook (the whole
# process, a fresh pool each run, the median of the runs) beside `brackivo --version` and
# `cat` of the same CSV, and measures the import's peak memory on the largest form it takes
# and on endless input (/dev/zero, a pipe that never ends).
# Usage: tools/import-bench.sh BUILD_DIR [--runs N]
set -eu
build="${1:-build}"
[ $# -gt 0 ] && shift
runs=5
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs="$2" ;;
    *) echo "import-bench: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
brackivo="$(cd "$build" && pwd)/brackivo"
forms="$(cd "$build" && pwd)/tests/e2e/programs/import_forms"
for program in "$brackivo" "$forms"; do
  if [ ! -x "$program" ]; then
    echo "import-bench: $program is missing; build it with: cmake --build $build --target benchmarks" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
writer=""
cleanup() {
  if [ -n "$writer" ]; then kill "$writer" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
"$forms" "$work" 2>/dev/null

now_ms() { date +%s%N | awk '{printf "%.1f", $1 / 1000000}'; }

# The median milliseconds of the runs of a command, each in a fresh copy of a pool folder.
median_ms() {
  pool="$1"
  shift
  : >"$work/times"
  i=0
  while [ "$i" -lt "$runs" ]; do
    rm -rf "$work/run" && cp -r "$work/$pool" "$work/run"
    start=$(now_ms)
    (cd "$work/run" && "$@" >/dev/null 2>&1) || true
    end=$(now_ms)
    echo "$start $end" | awk '{print $2 - $1}' >>"$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | awk '{a[NR] = $1} END {printf "%.1f ms", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

peak_kb() {
  pool="$1"
  shift
  rm -rf "$work/run" && cp -r "$work/$pool" "$work/run"
  (cd "$work/run" && /usr/bin/time -f "%M" -o "$work/memory" "$@" >/dev/null 2>"$work/said") || true
  printf '%s KB (%s)' "$(tail -n 1 "$work/memory")" "$(grep -v '^Command exited' "$work/said" | tail -n 1)"
}

echo "== import of 100 players, the whole process, median of $runs runs =="
printf '  %-44s %s\n' "import picks.csv ($(wc -c <"$work/picks.csv") bytes)" "$(median_ms field "$brackivo" import ../picks.csv)"
printf '  %-44s %s\n' "import picks.xlsx ($(wc -c <"$work/picks.xlsx") bytes)" "$(median_ms field "$brackivo" import ../picks.xlsx)"
printf '  %-44s %s\n' "baseline: brackivo --version" "$(median_ms field "$brackivo" --version)"
printf '  %-44s %s\n' "baseline: cat picks.csv" "$(median_ms field cat ../picks.csv)"
echo "== peak memory of import =="
printf '  %-44s %s\n' "the largest form it takes, UTF-8 ($(wc -c <"$work/widest.csv") bytes)" "$(peak_kb wide "$brackivo" import ../widest.csv)"
printf '  %-44s %s\n' "the largest form it takes, UTF-16" "$(peak_kb wide "$brackivo" import ../widest-utf16.txt)"
printf '  %-44s %s\n' "import /dev/zero" "$(peak_kb wide "$brackivo" import /dev/zero)"
mkfifo "$work/pipe"
yes >"$work/pipe" &
writer=$!
printf '  %-44s %s\n' "import of a pipe that never ends" "$(peak_kb wide "$brackivo" import "$work/pipe")"
kill "$writer" 2>/dev/null || true
wait "$writer" 2>/dev/null || true
writer=""
printf '  %-44s %s\n' "baseline: brackivo --version" "$(peak_kb wide "$brackivo" --version)"
