#!/bin/sh
# Installs the Debian packages the build needs, only those that are missing: through
# apt-get as root, or through sudo otherwise.
set -eu
# xvfb, xterm and screen: the tests in real terminals; dialog and whiptail:
# the peers that `make bench` measures the program against. libzip-dev and libexpat1-dev:
# needed to build (the import reads .xlsx and .ods workbooks with them). libglpk-dev:
# needed to build and run (the integer programmes of the standings outlook).
need="cmake ninja-build g++ pkg-config libncurses-dev libvterm-dev libgtest-dev libcli11-dev nlohmann-json3-dev libzip-dev libexpat1-dev libglpk-dev chromium xvfb xterm screen dialog whiptail"
# Tests only: nodejs and npm, for the standings page's browser test (npm ci of its checkers
# into the build). Looked for as commands, since a Node.js from elsewhere may bring its own npm.
command -v npm >/dev/null 2>&1 || need="$need nodejs npm"
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; install these yourself: $need" >&2
  exit 0
fi
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "install-deps: these packages are missing and sudo is not available:$missing" >&2
  echo "install-deps: as root, run: apt-get install$missing" >&2
  exit 1
fi
$sudo apt-get update -qq || true
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
