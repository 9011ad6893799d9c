#!/usr/bin/env bash
# Builds the example crate's documentation, serves it on 127.0.0.1 and checks
# it in headless Chromium. Leaves a screenshot in target/browser/.
set -u
cd "$(dirname "$0")/../.."
out=$PWD/target/browser

fail() {
  echo "error: $*"
  echo "0 passed, 1 failed"
  exit 1
}

command -v chromium >/dev/null ||
  fail "chromium not found on PATH; install Debian's chromium package (apt-get install chromium)"
command -v node >/dev/null && command -v npm >/dev/null ||
  fail "node and npm not found on PATH; Node.js 20 or newer is needed"
[ "$(node -p 'process.versions.node.split(".")[0]')" -ge 20 ] ||
  fail "Node.js $(node --version) is too old; 20 or newer is needed"

# npm ci only when the lock file differs from the one last installed.
stamp=tests/browser/node_modules/.installed-package-lock.json
if ! cmp -s tests/browser/package-lock.json "$stamp"; then
  (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error) || fail "npm ci failed"
  cp tests/browser/package-lock.json "$stamp"
fi

# Fresh output, so pages of items that no longer exist cannot pass.
rm -rf "$out/doc"
mkdir -p "$out"
(cd example && CARGO_TARGET_DIR="$out" RUSTDOCFLAGS="-D warnings" cargo doc --no-deps --quiet) ||
  fail "cargo doc failed on the example crate"

exec node tests/browser/docs_test.mjs "$out/doc" "$out/fn.absolute.png"
