#!/bin/sh
# The tests a run skipped and why, from ctest's JUnit files (ctest --output-junit): one line a
# test, "BUILD: TEST: REASON", the reason as the test gave it (GoogleTest's skip message).
# Usage: tools/skipped-tests.sh RESULTS.xml...   (a missing file is passed over)
set -eu
total=0
out=""
for results in "$@"; do
  [ -f "$results" ] || continue
  build=$(basename "$(dirname "$results")")
  found=$(awk -v build="$build" '
    function unescape(s) {
      gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s); gsub(/&lt;/, "<", s)
      gsub(/&gt;/, ">", s); gsub(/&amp;/, "\\&", s)
      return s
    }
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
      skipped = ($0 ~ /status="notrun"/); reason = ""; after = 0
      next
    }
    skipped && after && reason == "" && $0 !~ /^\[/ { reason = $0 }
    skipped && / Skipped$/ { after = 1 }
    skipped && /<\/testcase>/ {
      if (reason == "") reason = "not run (see the ctest log)"
      print build ": " unescape(name) ": " unescape(reason)
      skipped = 0
    }
  ' "$results")
  [ -n "$found" ] || continue
  out="$out$found
"
  total=$((total + $(printf '%s\n' "$found" | wc -l)))
done
if [ "$total" -eq 0 ]; then
  echo "Skipped tests: none"
else
  echo "Skipped tests: $total"
  printf '%s' "$out" | sed 's/^/  /'
fi
