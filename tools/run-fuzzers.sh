#!/bin/sh
# Runs the libFuzzer targets: `short` (a few seconds each, part of `make test`) or `long`
# (ten minutes each, `make fuzz`; FUZZ_SECONDS overrides). Needs clang; without it the
# fuzzing is skipped with a note. New inputs go to the build folder, never into the repo's
# seed corpus (tests/fuzz/corpus).
set -eu
mode="${1:-short}"
build="${FUZZ_BUILD:-build-fuzz}"
case "$mode" in
  short) seconds="${FUZZ_SECONDS:-15}" ;;
  long) seconds="${FUZZ_SECONDS:-600}" ;;
  *) echo "usage: $0 short|long" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "run-fuzzers: clang is not installed; fuzzing skipped"
  exit 0
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRACKIVO_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "${JOBS:-8}" --target screen_library_fuzzer
for target in screen_library; do
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/findings"
  echo "run-fuzzers: $target for ${seconds}s"
  log="$build/$target-fuzz.log"
  if ! "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=1024 -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
    "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "run-fuzzers: $target failed; the input is in $build/findings" >&2
    exit 1
  fi
  grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units" "$log" || tail -n 3 "$log"
done
