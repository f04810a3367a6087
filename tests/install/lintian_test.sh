#!/usr/bin/env bash
# Builds the .deb with cpack and lets lintian judge it: no error, no warning.
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (tools/dev.sh installs it)"; exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
echo "$deb"
# Pedantic and experimental tags are shown but do not fail the test.
lintian --fail-on error,warning --display-info "$deb"
