#!/usr/bin/env bash
# Update Device from an installed copy that its user cannot write: installs
# into a prefix, makes it read-only and runs the installed window program as
# an unprivileged user with a home of its own, offscreen, against 127.0.0.1.
# First without an updater, then with the job checker placed as the updater,
# then the dry run.
set -euo pipefail
build=$1
skip=77

if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: running as root without setpriv, so no unprivileged user to run as"; exit $skip; }
  # Only the right to send ping, as `setcap cap_net_raw+ep` gives the
  # installed program; no right to write what nobody owns.
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=+net_raw --ambient-caps=+net_raw)
  owner=nobody:nogroup
else
  as_user=()
  owner=
fi

top=$(mktemp -d)
cleanup() { chmod -R u+w "$top" 2>/dev/null; rm -rf "$top"; }
trap cleanup EXIT
chmod 755 "$top"
prefix=$top/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R a-w "$prefix"

home=$top/home
ws=$home/data/velota
mkdir -p "$ws/PROJECTS/Plant"
printf '<Par_Gen><MQTT_Server_URL>broker</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time></Par_Gen>' > "$ws/PROJECTS/Plant/ParGen.xml"
printf '<Settings><lastproj><projectname>Plant</projectname></lastproj></Settings>' > "$ws/Velota.xml"
[ -n "$owner" ] && chown -R "$owner" "$home"

fail=0
check() { if ! eval "$1"; then echo "FAILED ($2): $1"; fail=1; fi; }

# Runs the installed velota on one update; its prompts and end go to $out.
run_update() {
  out=$top/out.txt
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    VELOTA_STAND_IN_CLOSE_MS=0 VELOTA_TEST_UPDATE="$1" \
    timeout 60 "$prefix/bin/velota" >"$out" 2>"$top/err.txt" || { echo "velota ended with $?"; cat "$top/err.txt"; fail=1; }
  echo "--- $1"; cat "$out"
}

# The installed copy cannot write its own folder, so it may not write there.
if "${as_user[@]}" touch "$prefix/libexec/velota/probe" 2>/dev/null; then
  echo "SKIP: the installation stays writable for the test user"; exit $skip
fi

# 1. No updater yet: the message says where it goes, and nothing runs.
run_update "127.0.0.1 2"
check "grep -qF 'prompt: No updater was found at $ws/updater/Ethernet_Update' '$out'" "names the updater's place"
check "grep -qF 'under the name Ethernet_Update' '$out'" "names the updater"
check "[ -d '$ws/updater' ]" "the updater folder is there to place it in"
check "[ ! -e '$ws/updater/Ethernet_Update.xml' ]" "no job without an updater"
check "[ -z \"\$(find '$top' -name '*.log')\" ]" "nothing ran"
check "grep -qx 'update finished' '$out'" "the dialog opened"

# 2. The job checker placed as the updater: the job is written beside it, it
# runs and gives its verdict.
cp "$prefix/libexec/velota/velota-job-check" "$ws/updater/Ethernet_Update"
[ -n "$owner" ] && chown "$owner" "$ws/updater/Ethernet_Update"
run_update "127.0.0.1 2"
if grep -q 'may not send ICMP echo requests' "$out"; then
  echo "SKIP: this system lets the test user send no ping, so the update stops at the device check"; exit $skip
fi
check "! grep -q '^prompt:' '$out'" "no message"
check "grep -qF '<IP_Address_Dev>127.0.0.1</IP_Address_Dev>' '$ws/updater/Ethernet_Update.xml'" "job written"
check "grep -qF 'Result: every operation would be valid.' '$ws/updater/Ethernet_Update.log'" "the updater's verdict"

# 3. The dry run, with no updater in place: the installed checker checks the
# job and logs under its own name.
rm -f "$ws/updater/Ethernet_Update" "$ws/updater/Ethernet_Update.log" "$ws/updater/Ethernet_Update.xml"
run_update "127.0.0.1 2 dry-run"
check "! grep -q '^prompt:' '$out'" "no message in the dry run"
check "[ -f '$ws/updater/Ethernet_Update.xml' ]" "the dry run writes the job"
check "grep -qF 'Result: every operation would be valid.' '$ws/updater/velota-job-check.log'" "the checker's verdict"
check "[ ! -e '$ws/updater/Ethernet_Update.log' ]" "no updater ran in the dry run"

# Nothing was written into the installation.
check "[ -z \"\$(find '$prefix' -newer '$ws/PROJECTS/Plant/ParGen.xml' ! -type d)\" ]" "installation untouched"
exit $fail
