#!/bin/sh
# `make bench`: brackivo serve under load, each figure beside its baseline in the same run:
#   the cached standings page of a 100-player pool after entries close, at 200 connections
#   (wrk, 10 s), beside nginx serving the same bytes from a file with the same settings on
#   the same cores: requests a second and the 99th percentile of the latency;
#   100 players joining and saving whole brackets at once: all saved, the time, and a save's
#   median and 99th percentile beside the time of one crash-safe rewrite of the players
#   file (`import --replace` of one row into the same pool, the median of --runs);
#   the server's peak resident memory after both.
# The server and nginx on BRACKIVO_BENCH_CORES (0,1); wrk and the players on two other cores.
# Usage: tools/serve-bench.sh [BUILD_DIR] [--runs N] [--seconds N]
set -eu
bench_options="--seconds"
. "$(dirname "$0")/bench-start.sh"
bench_start serve-bench 5 "$@"
seconds=10
set -- $bench_rest
while [ $# -gt 1 ]; do
  case "$1" in --seconds) seconds="$2" ;; esac
  shift 2
done
bench_need "$programs/outlook_pool" "$programs/serve_load"
for peer in wrk nginx curl; do
  if ! command -v "$peer" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$peer" ]; then
    echo "serve-bench: $peer is not installed; skipped (tools/install-deps.sh bench installs it)"
    exit 0
  fi
done
nginx=$(command -v nginx || echo /usr/sbin/nginx)
bench_scratch
if command -v taskset >/dev/null 2>&1; then
  load_cores="taskset -c ${BRACKIVO_BENCH_LOAD_CORES:-2,3}"
else
  load_cores=""
fi
free_port() {
  # A port nothing listens on: one the kernel gives out, let go again.
  "$programs/serve_load" --free-port
}

wait_for() {
  i=0
  until curl -s -o /dev/null "$1"; do
    i=$((i + 1))
    [ $i -lt 100 ] || { echo "serve-bench: $1 does not answer" >&2; exit 1; }
    sleep 0.1
  done
}

# wrk's requests a second and its 99th percentile in milliseconds.
measure() {
  $load_cores wrk -t2 -c200 -d"${seconds}s" --latency -H "Accept-Encoding: gzip" "$1" >"$work/wrk.txt"
  rps=$(awk '/^Requests\/sec/ {print $2}' "$work/wrk.txt")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v=v/1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v=v*1000}; print v}' "$work/wrk.txt")
  errors=$(awk '/Non-2xx|Socket errors/ {print}' "$work/wrk.txt")
  echo "$rps $p99"
  [ -z "$errors" ] || echo "serve-bench: $errors" >&2
}

# The standings page of 100 players, after entries close.
"$programs/outlook_pool" make "$work/pool" 100 16 1 >/dev/null
port=$(free_port)
# wrk's 200 connections all come from 127.0.0.1: one address may hold them all here.
$two_cores "$brackivo" serve -C "$work/pool" --listen "127.0.0.1:$port" --close "2000-01-01 00:00" \
  --per-address 200 >"$work/serve.out" 2>/dev/null &
server=$!
wait_for "http://127.0.0.1:$port/"
link=$(sed -n 's/^Join link: //p' "$work/serve.out")
# nginx serves the same bytes: the page and its gzip as the server sends them, and both are
# asked for gzip, as a browser asks.
mkdir -p "$work/www"
curl -s -o "$work/www/index.html" "$link"
curl -s -H "Accept-Encoding: gzip" -o "$work/www/index.html.gz" "$link"
chmod -R a+rX "$work"
bytes=$(wc -c <"$work/www/index.html")
zipped=$(wc -c <"$work/www/index.html.gz")
served=$(measure "$link")
nginx_port=$(free_port)
cat >"$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
daemon off;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 10;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    gzip_static on;
    location / { add_header Cache-Control "no-cache, private"; }
  }
}
CONF
$two_cores "$nginx" -c "$work/nginx.conf" -p "$work" &
nginx_pid=$!
wait_for "http://127.0.0.1:$nginx_port/index.html"
baseline=$(measure "http://127.0.0.1:$nginx_port/index.html")
kill "$nginx_pid"
wait "$nginx_pid" 2>/dev/null || true
echo "serve-bench: the standings page of 100 players ($bytes bytes, $zipped gzipped), wrk -c200 for ${seconds}s on cores ${BRACKIVO_BENCH_LOAD_CORES:-2,3}:"
echo "$served $baseline" | awk '{printf "  requests a second   brackivo serve %9.0f   nginx %9.0f   (%.2fx nginx)\n", $1, $3, $1 / $3;
  printf "  99th percentile     brackivo serve %7.2f ms   nginx %7.2f ms   (%.2fx nginx)\n", $2, $4, $2 / $4}'
echo "  peak memory         brackivo serve $(awk '/VmHWM/ {print $2, $3}' /proc/$server/status)"
kill "$server"
wait "$server" 2>/dev/null || true

# 100 players saving at once, in a pool of the real field.
mkdir -p "$work/entries"
fixture="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/field_2025.csv"
(cd "$work/entries" && "$brackivo" field import "$fixture" >/dev/null 2>&1)
port=$(free_port)
$two_cores "$brackivo" serve -C "$work/entries" --listen "127.0.0.1:$port" --per-address 200 \
  --entries-per-minute 1000 >"$work/serve.out" 2>/dev/null &
server=$!
wait_for "http://127.0.0.1:$port/"
code=$(sed -n 's/^Join link: .*\/join\///p' "$work/serve.out")
set -- $($load_cores "$programs/serve_load" "$port" "$code" 100 || true)
echo "serve-bench: 100 players joining and saving whole brackets at once:"
echo "  saved $1 of $2 in $3 s; a save answered in $4 ms (median), $5 ms (99th percentile)"
echo "  peak memory         brackivo serve $(awk '/VmHWM/ {print $2, $3}' /proc/$server/status)"
kill "$server"
wait "$server" 2>/dev/null || true
# The baseline: one crash-safe rewrite of the same players file, through the import.
(cd "$work/entries" && "$brackivo" export --csv | head -2 >one.csv)
times=""
i=0
while [ $i -lt "$runs" ]; do
  start=$(date +%s%N)
  (cd "$work/entries" && $two_cores "$brackivo" import --replace one.csv >/dev/null 2>&1)
  end=$(date +%s%N)
  times="$times $(((end - start) / 1000))"
  i=$((i + 1))
done
median=$(printf '%s\n' $times | sort -n | awk '{v[NR]=$1} END {printf "%.1f", v[int((NR+1)/2)] / 1000}')
echo "  baseline: one crash-safe rewrite of the 100-player file (import --replace of one row): $median ms (median of $runs)"
