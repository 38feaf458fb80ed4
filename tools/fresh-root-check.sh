#!/bin/sh
# The README's two commands on a fresh Debian 12: a minbase root made with debootstrap, git
# and make added as the README says, the source cloned in, then `make run` (the program
# started with --version, which needs no terminal) and `make test`, once as root and once
# as an ordinary user who has sudo, each in a root of its own. Prints, for each, the time
# of each command and the packages and megabytes installed after it.
# Not part of `make test` (it takes a quarter of an hour or more). Run as root:
#   tools/fresh-root-check.sh [--run-only] [--keep] [FOLDER]
# FOLDER (default /var/tmp/brackivo-fresh-root) takes the roots; --run-only stops after
# `make run`; --keep leaves the roots in place.
set -eu
run_only=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --run-only) run_only=1 ;;
    --keep) keep=1 ;;
    -*) echo "fresh-root-check: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
folder="${1:-/var/tmp/brackivo-fresh-root}"
case "$folder" in
  / | "" | */..*) echo "fresh-root-check: choose a folder of its own" >&2; exit 2 ;;
esac
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-root-check: debootstrap and chroot need root" >&2
  exit 1
fi
for tool in debootstrap unshare chroot git; do
  command -v "$tool" >/dev/null 2>&1 || { echo "fresh-root-check: $tool is not installed" >&2; exit 1; }
done
# The mirror apt already uses.
mirror=$(grep -hoE '^(deb |URIs: )\s*https?://[^ ]+/debian/?' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
  grep -oE 'https?://[^ ]+' | grep -v security | head -n 1)
mirror="${mirror:-http://deb.debian.org/debian}"

now() { date +%s; }
packages() { chroot "$1" dpkg-query -W -f='${Status}\n' | grep -c "install ok installed"; }
megabytes() {
  chroot "$1" dpkg-query -W -f='${Status} ${Installed-Size}\n' |
    awk '/install ok installed/ { kb += $NF } END { printf "%.0f", kb / 1024 }'
}

base="$folder/base"
rm -rf "$folder"
mkdir -p "$folder"
start=$(now)
echo "== debootstrap bookworm minbase from $mirror =="
debootstrap --variant=minbase bookworm "$base" "$mirror" >"$folder/debootstrap.log" 2>&1 ||
  { tail -n 20 "$folder/debootstrap.log"; exit 1; }
cp /etc/resolv.conf "$base/etc/resolv.conf"
echo "minbase: $(packages "$base") packages, $(megabytes "$base") MB, $(($(now) - start)) s"

# Runs a shell command in a root, with /proc, /sys and /dev in a mount namespace of its own
# (they go when it ends).
in_root() {
  root="$1"
  shift
  unshare --mount --propagation private sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount -t sysfs sys "$root/sys"
    mount --rbind /dev "$root/dev"
    exec chroot "$root" "$@"' sh "$root" "$@"
}

report=""
check() {
  who="$1"
  root="$folder/$who"
  cp -a "$base" "$root"
  # The README's first step: git and make, if they are not there yet.
  in_root "$root" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git make' \
    >"$root.setup.log" 2>&1 || { tail -n 20 "$root.setup.log"; exit 1; }
  if [ "$who" = user ]; then
    in_root "$root" sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo &&
      useradd -m -s /bin/bash pooler && echo "pooler ALL=(ALL) NOPASSWD: ALL" > /etc/sudoers.d/pooler' \
      >>"$root.setup.log" 2>&1 || { tail -n 20 "$root.setup.log"; exit 1; }
    home=/home/pooler
  else
    home=/root
  fi
  git clone -q "$source_dir" "$root$home/brackivo"
  [ "$who" = user ] && chroot "$root" chown -R pooler:pooler "$home/brackivo"
  as() {
    if [ "$who" = user ]; then
      in_root "$root" su - pooler -c "cd $home/brackivo && $1"
    else
      in_root "$root" sh -c "cd $home/brackivo && $1"
    fi
  }
  before_p=$(packages "$root")
  before_m=$(megabytes "$root")
  echo "== as $who: make run =="
  start=$(now)
  as "make run ARGS=--version JOBS=$jobs" >"$root.run.log" 2>&1 || { tail -n 30 "$root.run.log"; exit 1; }
  run_s=$(($(now) - start))
  run_p=$(packages "$root")
  run_m=$(megabytes "$root")
  line="as $who: make run $run_s s, $((run_p - before_p)) packages / $((run_m - before_m)) MB added (root now $run_p packages, $run_m MB)"
  echo "$line"
  report="$report$line
"
  [ $run_only -eq 1 ] && return
  echo "== as $who: make test =="
  start=$(now)
  status=0
  as "make test JOBS=$jobs" >"$root.test.log" 2>&1 || status=$?
  test_s=$(($(now) - start))
  test_p=$(packages "$root")
  test_m=$(megabytes "$root")
  line="as $who: make test $test_s s (status $status), $((test_p - run_p)) more packages / $((test_m - run_m)) MB (root now $test_p packages, $test_m MB); $(grep -E '^[0-9]+% tests passed' "$root.test.log" | tr '\n' ';')"
  echo "$line"
  sed -n '/^Skipped tests/,$p' "$root.test.log"
  report="$report$line
"
  [ $status -eq 0 ] || tail -n 40 "$root.test.log"
}

check root
check user
echo "== summary =="
printf '%s' "$report"
echo "logs in $folder"
[ $keep -eq 1 ] || rm -rf "$base" "$folder/root" "$folder/user"
