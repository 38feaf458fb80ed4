#!/bin/sh
# The README's ways in on a fresh Debian 12, each in a minbase root of its own made with
# debootstrap:
#   the package: `make deb` in the first root (after `make run`), then in a second fresh root
#     `apt install ./brackivo_*.deb` alone, the program started (--version, which needs no
#     terminal), a command run on a pool folder, the libraries of the program and its modules
#     all found, and the server's command where the program has one;
#   the source: git and make added as the README says, the source cloned in, then `make run`
#     and `make test`, once as root and once as an ordinary user who has sudo.
# Prints the time of each step and the packages and megabytes it installed, and writes those
# figures into the README (between its fresh-root-check marks) from this run's own output.
# Not part of `make test` (it takes a quarter of an hour or more). Run as root:
#   tools/fresh-root-check.sh [--run-only] [--package-only] [--keep] [FOLDER]
# FOLDER (default /var/tmp/brackivo-fresh-root) takes the roots; --run-only stops after
# `make run` (and the package); --package-only builds the package here and checks only it;
# --keep leaves the roots in place.
set -eu
run_only=0
package_only=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --run-only) run_only=1 ;;
    --package-only) package_only=1 ;;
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

# Replaces the README's lines between `<!-- fresh-root-check: NAME -->` and the next
# `<!-- fresh-root-check: end -->` with the text given.
write_readme() {
  name="$1"
  text="$2"
  readme="$source_dir/README.md"
  grep -q "^<!-- fresh-root-check: $name -->" "$readme" || return 0
  text=$(printf '%s\n' "$text" | fold -s -w 94 | sed 's/ *$//')
  TEXT="$text" awk -v mark="<!-- fresh-root-check: $name -->" '
    $0 == mark { print; print ENVIRON["TEXT"]; skip = 1; next }
    skip && $0 == "<!-- fresh-root-check: end -->" { skip = 0 }
    !skip { print }' "$readme" >"$readme.new" && mv "$readme.new" "$readme"
  echo "README.md: the $name figures written"
}

report=""
deb=""
package_sentence=""
# The package alone on a fresh root: what apt brings with it, and the program working.
check_package() {
  root="$folder/package"
  cp -a "$base" "$root"
  cp "$deb" "$root/tmp/"
  cp "$source_dir/tests/fixtures/field_2025.csv" "$root/tmp/"
  echo "== the package: apt install ./$(basename "$deb") =="
  before_p=$(packages "$root")
  before_m=$(megabytes "$root")
  start=$(now)
  in_root "$root" sh -c "apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb")" \
    >"$root.install.log" 2>&1 || { tail -n 20 "$root.install.log"; exit 1; }
  install_s=$(($(now) - start))
  after_p=$(packages "$root")
  after_m=$(megabytes "$root")
  for tool in cc c++ cmake make; do
    if in_root "$root" sh -c "command -v $tool" >/dev/null 2>&1; then
      echo "fresh-root-check: the package brought $tool with it" >&2
      exit 1
    fi
  done
  version=$(in_root "$root" brackivo --version)
  in_root "$root" sh -c 'mkdir -p /root/pool && cd /root/pool &&
    brackivo field import /tmp/field_2025.csv >/dev/null && brackivo template | head -n 1' \
    >"$root.command.log" 2>&1 || { cat "$root.command.log"; exit 1; }
  in_root "$root" sh -c 'ldd /usr/bin/brackivo /usr/lib/*/brackivo/*' >"$root.ldd.log" 2>&1
  if grep -q "not found" "$root.ldd.log"; then
    grep "not found" "$root.ldd.log" >&2
    exit 1
  fi
  server="the program has no server command"
  if in_root "$root" brackivo --help | grep -qE '^  serve '; then
    in_root "$root" brackivo serve --help >"$root.serve.log" 2>&1 || { cat "$root.serve.log"; exit 1; }
    server="brackivo serve --help answers"
  fi
  line="the package: $version; apt install $install_s s, $((after_p - before_p)) packages / $((after_m - before_m)) MB added (root now $after_p packages, $after_m MB); field import and template run; every library found; $server"
  echo "$line"
  report="$report$line
"
  package_sentence="On the development machine's last check the package brought $((after_p - before_p)) packages with it ($((after_m - before_m)) MB with the program itself), took $install_s s to install, and ran: \`brackivo --version\`, \`brackivo field import\` and \`template\` on a pool folder, every library of the program and its modules found, no compiler or build tool installed."
}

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
  eval "run_s_$who=$run_s run_p_$who=$((run_p - before_p)) run_m_$who=$((run_m - before_m))"
  if [ "$who" = root ]; then
    base_p=$before_p
    base_m=$before_m
    echo "== as root: make deb =="
    as "make deb JOBS=$jobs" >"$root.deb.log" 2>&1 || { tail -n 30 "$root.deb.log"; exit 1; }
    deb=$(ls "$root$home"/brackivo/brackivo_*.deb | head -n 1)
    cp "$deb" "$folder/"
    deb="$folder/$(basename "$deb")"
  fi
  [ $run_only -eq 1 ] && return
  echo "== as $who: make test =="
  start=$(now)
  status=0
  as "make test JOBS=$jobs" >"$root.test.log" 2>&1 || status=$?
  test_s=$(($(now) - start))
  test_p=$(packages "$root")
  test_m=$(megabytes "$root")
  passed=$(grep -E '^[0-9]+% tests passed' "$root.test.log" | tr '\n' ';')
  line="as $who: make test $test_s s (status $status), $((test_p - run_p)) more packages / $((test_m - run_m)) MB (root now $test_p packages, $test_m MB); $passed"
  echo "$line"
  tests=$(grep -oE 'tests failed out of [0-9]+' "$root.test.log" | head -n 1 | grep -oE '[0-9]+$' || echo "?")
  skipped=$(sed -n 's/^Skipped tests: //p' "$root.test.log" | head -n 1 | sed 's/none/0/')
  eval "test_s_$who=$test_s test_p_$who=$((test_p - run_p)) test_m_$who=$((test_m - run_m)) status_$who=$status tests_$who=$tests skipped_$who=$skipped"
  sed -n '/^Skipped tests/,$p' "$root.test.log"
  report="$report$line
"
  [ $status -eq 0 ] || tail -n 40 "$root.test.log"
}

if [ $package_only -eq 1 ]; then
  echo "== make deb (here) =="
  (cd "$source_dir" && make deb JOBS="$jobs") >"$folder/deb.log" 2>&1 || { tail -n 30 "$folder/deb.log"; exit 1; }
  deb=$(ls "$source_dir"/brackivo_*.deb | head -n 1)
  check_package
else
  check root
  check_package
  check user
fi
echo "== summary =="
printf '%s' "$report"
echo "logs in $folder"
write_readme package "$package_sentence"
if [ $package_only -eq 0 ] && [ $run_only -eq 0 ]; then
  outcome() {
    if [ "$1" -eq 0 ]; then echo "all $2 tests passing"; else echo "failing (status $1, $2 tests)"; fi
  }
  write_readme source "On the development machine's last check the minbase root held $base_p packages ($base_m MB) with git and make; \`make run\` added $run_p_root packages ($run_m_root MB) and took $run_s_root s as root, $run_s_user s as the user; \`make test\` added $test_p_root more ($test_m_root MB, most of it chromium, clang and the X server) and took $test_s_root s as root, $test_s_user s as the user, $(outcome "$status_root" "$tests_root") as root and $(outcome "$status_user" "$tests_user") as the user, ${skipped_root:-?} test(s) skipped."
fi
[ $keep -eq 1 ] || rm -rf "$base" "$folder/root" "$folder/user" "$folder/package"
