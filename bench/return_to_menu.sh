#!/usr/bin/env bash
# Return-to-menu benchmark, run by hand: the time from a click on a drill's
# return button until the menu is mapped, median and 95th percentile over 50
# returns from each drill, with sound through a private PulseAudio server
# (a null sink) under its own virtual X server.
#
#   bench/return_to_menu.sh [RETURNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

if [ -z "${RETURN_BENCH_IN_XVFB:-}" ]; then
    cmake --build "$build" --target bench_return_to_menu program_data >/dev/null
    RETURN_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

folder=$(mktemp -d)
pulse=
cleanup() {
    [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
source bench/private_pulse.sh
start_private_pulse "$folder"
socket=$folder/native

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-pulseaudio} PULSE_SERVER=unix:$socket XDG_DATA_HOME=$folder/data XDG_RUNTIME_DIR=$folder \
    "$build/bench/bench_return_to_menu" "$@"
