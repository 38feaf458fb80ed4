# The start the benchmark scripts share; sourced, not run. After
#   . "$(dirname "$0")/bench-start.sh"
#   bench_start NAME DEFAULT_RUNS "$@"
# $build is the build folder (the first argument), $runs the --runs option or the default,
# $brackivo and $programs the built program and the benchmark programs' folder, $two_cores
# the prefix that pins a command to the cores the benchmarks share (empty without taskset),
# and $bench_rest the script's own options (pairs of words), those it names in $bench_options
# before the call.
# bench_need PROGRAM... stops with a line where one of them is not built; bench_scratch makes
# $work, a folder removed at the end.

bench_start() {
  bench_name="$1"
  runs="$2"
  shift 2
  build="${1:-build}"
  [ $# -gt 0 ] && shift
  bench_rest=""
  while [ $# -gt 1 ]; do
    case "$1" in
      --runs) runs="$2" ;;
      *)
        case " ${bench_options:-} " in
          *" $1 "*) bench_rest="$bench_rest $1 $2" ;;
          *) echo "$bench_name: unknown option $1" >&2; exit 2 ;;
        esac ;;
    esac
    shift 2
  done
  build_path="$(cd "$build" && pwd)"
  brackivo="$build_path/brackivo"
  programs="$build_path/tests/e2e/programs"
  if command -v taskset >/dev/null 2>&1; then
    two_cores="taskset -c ${BRACKIVO_BENCH_CORES:-0,1}"
  else
    two_cores=""
  fi
}

bench_need() {
  for program in "$@"; do
    if [ ! -x "$program" ]; then
      echo "$bench_name: $program is missing; build it with: cmake --build $build --target benchmarks" >&2
      exit 1
    fi
  done
}

bench_scratch() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT INT TERM
}
