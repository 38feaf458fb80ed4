#!/bin/sh
# Installs what the standings page's browser test runs (playwright-core to drive the system
# chromium, axe-core, html-validate) from the lock file in tests/e2e/page_check into a folder
# of the build, with `npm ci`. Only when the lock file is newer than what is installed; never
# a failure of the build: without npm, or without the registry, the test says why it skips.
#   install-page-checkers.sh SOURCE_FOLDER BUILD_FOLDER
set -u
src="$1/tests/e2e/page_check"
dest="$2/page-check"
stamp="$dest/node_modules/.package-lock.json"
if [ -f "$stamp" ] && [ ! "$src/package-lock.json" -nt "$stamp" ]; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "install-page-checkers: npm is not installed; the page's browser test will skip" >&2
  exit 0
fi
mkdir -p "$dest"
cp "$src/package.json" "$src/package-lock.json" "$dest/"
if ! (cd "$dest" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
  echo "install-page-checkers: npm ci failed; the page's browser test will skip" >&2
  rm -rf "$dest/node_modules"
fi
exit 0
