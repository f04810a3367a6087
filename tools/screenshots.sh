#!/bin/sh
# Pictures of the windows for the README, taken under a virtual X server so
# that they look as on a desktop. Builds nothing: it runs the picture
# programs of a build made before (cmake --build BUILD).
#
#   tools/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
#
# BUILD_DIR defaults to build-test, OUTPUT_DIR to docs. Writes every picture
# the README shows at 1366x768, and the main window, the parameter editor and
# the topic editor as they open on a 1024x600 screen
# (desktop-{main,pargen,topics}-1024x600.png) and in Italian
# (desktop-{main,pargen,topics}-it.png). Needs xvfb-run or Xvfb (package xvfb),
# and the mosquitto broker for verify-view.png (verify_screens starts one on
# 127.0.0.1).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-test}" && pwd)
out=$(mkdir -p "${2:-$top/docs}" && cd "${2:-$top/docs}" && pwd)
bin=$build/bin

for program in options_screens pargen_screens commission_screens topic_screens topic_import_screens desktop_screens verify_screens; do
    if [ ! -x "$bin/$program" ]; then
        echo "$bin/$program is missing: build $build first (cmake --build $build)" >&2
        exit 1
    fi
done

# Runs a program on a virtual screen of the given size (WIDTHxHEIGHT).
on_screen() {
    size=$1
    shift
    if command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb timeout 300 "$@"
        return
    fi
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "neither xvfb-run nor Xvfb is installed (package xvfb)" >&2
        return 1
    fi
    display=99
    while [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    server=$!
    # The server needs a moment before it takes clients.
    tries=0
    while [ ! -e "/tmp/.X11-unix/X$display" ] && [ $tries -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    status=0
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb timeout 300 "$@" || status=$?
    kill "$server"
    wait "$server" 2>/dev/null || true
    return $status
}

for program in options_screens pargen_screens commission_screens topic_screens topic_import_screens verify_screens; do
    on_screen 1366x768 "$bin/$program" "$out"
done
on_screen 1024x600 "$bin/desktop_screens" "$out" -1024x600 English
on_screen 1366x768 "$bin/desktop_screens" "$out" -it Italiano
