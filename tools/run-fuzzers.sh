#!/bin/sh
# Runs the libFuzzer targets: `short` (FUZZ_SECONDS each, 12 by default: part of `make test`)
# or `long` (ten minutes each, `make fuzz`). FUZZ_TARGETS picks some of them. Needs clang;
# without it the fuzzing is skipped with a note. New inputs go to the build folder, never
# into the repo's seed corpus (tests/fuzz/corpus). Prints the executions of every target.
set -eu
mode="${1:-short}"
build="${FUZZ_BUILD:-build-fuzz}"
case "$mode" in
  short) seconds="${FUZZ_SECONDS:-12}" ;;
  long) seconds="${FUZZ_SECONDS:-600}" ;;
  *) echo "usage: $0 short|long" >&2; exit 2 ;;
esac
targets="${FUZZ_TARGETS:-screen_library data_files field_file key_decoder form_sheet serve_request}"
cd "$(dirname "$0")/.."
root="$(pwd)"
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "run-fuzzers: clang is not installed; fuzzing skipped"
  exit 0
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRACKIVO_FUZZ=ON >/dev/null
fi
case "$build" in /*) ;; *) build="$root/$build" ;; esac
for target in $targets; do
  cmake --build "$build" -j "${JOBS:-8}" --target "${target}_fuzzer"
done
failed=0
for target in $targets; do
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/findings"
  log="$build/$target-fuzz.log"
  # Absolute paths throughout: a target may change its working directory.
  if ! "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=1024 -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
    "$work" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "run-fuzzers: $target failed; the input is in $build/findings" >&2
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -n 1 | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  echo "run-fuzzers: $target: ${runs:-?} executions in ${seconds}s, coverage ${cov:-?}, no findings"
done
exit $failed
