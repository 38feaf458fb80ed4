#!/bin/sh
# Installs the Debian packages of the named groups, only those that are missing: through
# apt-get as root, or through sudo otherwise.
#   run    building, running and installing the program (`make run`, `make install`)
#   test   the tests of `make test`: GoogleTest, the terminal emulator library, the real
#          terminals (xvfb, xterm, xdotool to type into it, GNU screen), clang for
#          the fuzzers, chromium, nodejs and npm for the standings page, bash for the
#          completion, LibreOffice Calc to open the CSV files the program writes, GMP's
#          rationals (libgmp-dev) for the exact check of the outlook's chances
#   bench  `make bench`: the test build, and the peers the program is measured against
#          (dialog, whiptail, /usr/bin/time; wrk and nginx for the server)
#   deb    `make deb`: the build, and what makes the package (dpkg-shlibdeps from dpkg-dev,
#          file to find the programs in it)
# Usage: tools/install-deps.sh [--list] GROUP...   (--list: print the packages, install none)
set -eu
list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
[ $# -eq 0 ] && set -- run
# libzip-dev and libexpat1-dev: the import reads .xlsx and .ods workbooks with them;
# libglpk-dev: the integer programmes of the standings outlook; libmicrohttpd-dev, libgnutls28-dev
# and zlib1g-dev: `brackivo serve` (HTTP and TLS, the links' hashes, the page's gzip).
run="cmake ninja-build g++ pkg-config libncurses-dev libcli11-dev nlohmann-json3-dev libzip-dev libexpat1-dev libglpk-dev libmicrohttpd-dev libgnutls28-dev zlib1g-dev"
build_tests="libgtest-dev libvterm-dev"
need=""
# Building and running needs no recommended extras (the compiler's pull in image and font
# libraries); the tests keep them (xterm's fonts, the browser's).
recommends="--no-install-recommends"
for group in "$@"; do
  [ "$group" = run ] || [ "$group" = deb ] || recommends=""
  case "$group" in
    run) need="$need $run" ;;
    test)
      need="$need $run $build_tests clang libclang-rt-dev xvfb xterm xdotool screen chromium bash-completion groff-base libreoffice-calc-nogui libgmp-dev"
      # nodejs and npm: the standings page's browser test (npm ci of its checkers into the
      # build). Looked for as a command, since a Node.js from elsewhere may bring its own npm.
      command -v npm >/dev/null 2>&1 || need="$need nodejs npm"
      ;;
    bench) need="$need $run $build_tests dialog whiptail time wrk nginx-light" ;;
    deb) need="$need $run dpkg-dev file" ;;
    *) echo "install-deps: unknown group $group (run, test, bench, deb)" >&2; exit 2 ;;
  esac
done
need=$(printf '%s\n' $need | sort -u | tr '\n' ' ')
if [ $list -eq 1 ]; then
  echo "$need"
  exit 0
fi
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; install these yourself: $need" >&2
  exit 0
fi
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "install-deps: these packages are missing and sudo is not available:$missing" >&2
  echo "install-deps: as root, run: apt-get install${recommends:+ $recommends}$missing" >&2
  exit 1
fi
echo "Installing:$missing"
$sudo apt-get update -qq || true
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $recommends $missing
