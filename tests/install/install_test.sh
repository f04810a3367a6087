#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a
# user find there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() { if ! test "$@"; then echo "missing: ${*: -1}"; fail=1; fi; }
for f in velota velota-cli velota-job-check; do expect -x "$prefix/lib/velota/$f"; done
for f in English.lng Italiano.lng Italiano.bmp DefaultFlag.bmp; do expect -f "$prefix/lib/velota/LANGUAGE/$f"; done
expect -f "$prefix/lib/velota/libvelota_online.so"
expect -f "$prefix/share/applications/example.norvex.Velota.desktop"
expect -f "$prefix/share/icons/hicolor/scalable/apps/example.norvex.Velota.svg"
expect -f "$prefix/share/metainfo/example.norvex.Velota.metainfo.xml"
for f in velota velota-cli; do
  expect -L "$prefix/bin/$f"
  [ "$(readlink -f "$prefix/bin/$f")" = "$(readlink -f "$prefix/lib/velota/$f")" ] || { echo "bin/$f does not lead to lib/velota"; fail=1; }
done
# The link works as a command, and what it runs is this build's.
"$prefix/bin/velota-cli" messages | cmp -s - "$prefix/lib/velota/LANGUAGE/English.lng" \
  || { echo "bin/velota-cli messages differs from the installed English.lng"; fail=1; }
# The desktop entry names the command and the icon that are installed.
grep -qx 'Exec=velota' "$prefix/share/applications/example.norvex.Velota.desktop" || { echo "Exec is not velota"; fail=1; }
grep -qx 'Icon=example.norvex.Velota' "$prefix/share/applications/example.norvex.Velota.desktop" || { echo "Icon differs"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/example.norvex.Velota.desktop" || fail=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/example.norvex.Velota.metainfo.xml" >/dev/null || fail=1
fi
exit $fail
