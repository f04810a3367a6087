#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   tools/dev.sh run   installs what is missing, builds and starts velota
#   tools/dev.sh test  installs what is missing, builds and runs every test
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libpugixml-dev libexpat1-dev libcsv-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev iproute2
          libssl-dev libmosquitto-dev mosquitto
          desktop-file-utils appstream lintian poppler-utils
          xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

jobs=$(nproc)

case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOTA_TESTS=OFF >/dev/null
    cmake --build build -j "$jobs"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found: start velota from a desktop session, or set QT_QPA_PLATFORM." >&2
    fi
    exec build/bin/velota
    ;;
  test)
    install_missing
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELOTA_SANITIZE=ON >/dev/null
    cmake --build build-test -j "$jobs"
    status=0
    (cd build-test && ctest --output-on-failure -j "$jobs") || status=$?
    if [ -f fuzz/CMakeLists.txt ] && grep -q add_executable fuzz/CMakeLists.txt; then
      CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOTA_FUZZ=ON >/dev/null
      cmake --build build-fuzz -j "$jobs"
      (cd build-fuzz && ctest --output-on-failure) || status=$?
    fi
    exit $status
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
