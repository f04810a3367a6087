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
for f in velota velota-cli velota-job-check; do expect -x "$prefix/libexec/velota/$f"; done
for f in English.lng Italiano.lng Italiano.bmp DefaultFlag.bmp; do expect -f "$prefix/libexec/velota/LANGUAGE/$f"; done
expect -f "$prefix/libexec/velota/libvelota_online.so"
expect -f "$prefix/share/applications/example.norvex.Velota.desktop"
expect -f "$prefix/share/icons/hicolor/scalable/apps/example.norvex.Velota.svg"
expect -f "$prefix/share/metainfo/example.norvex.Velota.metainfo.xml"
expect -f "$prefix/share/bash-completion/completions/velota-cli"
for f in velota velota-cli; do expect -f "$prefix/share/man/man1/$f.1.gz"; done
for f in copyright changelog.gz; do expect -f "$prefix/share/doc/velota/$f"; done
# Only the maker's updater may run under its name, and the package has none.
[ -z "$(find "$prefix" -name 'Ethernet_Update*')" ] || { echo "an updater is installed"; fail=1; }
# The manual page of velota-cli lists what its --help lists.
page=$(zcat "$prefix/share/man/man1/velota-cli.1.gz" | sed 's/\\-/-/g')
while read -r usage; do
  grep -qxF ".B $usage" <<<"$page" || { echo "velota-cli.1 lacks: $usage"; fail=1; }
done < <("$prefix/bin/velota-cli" --help | sed -n 's/^  \(.\{38\}\).*/\1/p' | sed 's/ *$//')
if command -v man >/dev/null; then
  for f in velota velota-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$f.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$f.1: $warnings"; fail=1; }
  done
fi
[ "$("$prefix/bin/velota-cli" --version)" = "velota-cli 1.002" ] || { echo "velota-cli --version differs"; fail=1; }
for f in velota velota-cli; do
  expect -L "$prefix/bin/$f"
  [ "$(readlink -f "$prefix/bin/$f")" = "$(readlink -f "$prefix/libexec/velota/$f")" ] || { echo "bin/$f does not lead to libexec/velota"; fail=1; }
done
# The link works as a command, and what it runs is this build's.
"$prefix/bin/velota-cli" messages | cmp -s - "$prefix/libexec/velota/LANGUAGE/English.lng" \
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
