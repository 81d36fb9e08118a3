#!/usr/bin/env bash
# Runs build/bench/bench_audio against each sound server a learner may have,
# every one private to this run with a null sink: PulseAudio, PipeWire through
# SDL's pipewire driver, and PipeWire through pipewire-pulse. Prints the
# play-to-first-frame latency of each next to the others.
# PipeWire needs pipewire, wireplumber and pipewire-pulse
# (scripts/setup --platforms); without them only PulseAudio is measured.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${BENCH_AUDIO:-build/bench/bench_audio}
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ "${AUDIO_SERVERS_INNER:-}" != 1 ]; then
    # WirePlumber needs a session bus: one of our own.
    exec env AUDIO_SERVERS_INNER=1 dbus-run-session -- "$0" "$@"
fi

folder=$(mktemp -d /tmp/fukisoku-bench-audio-XXXXXX)
pids=()
cleanup() {
    local i
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT

# wait_for PATH: until the socket exists, at most 10 s.
wait_for() {
    local i
    for (( i = 0; i < 200; i++ )); do [ -e "$1" ] && return 0; sleep 0.05; done
    echo "no $1" >&2
    return 1
}

in_server() { # runs a server with the run's own folders (in a subshell: `in_server ... &`)
    exec env -u PULSE_SERVER -u PIPEWIRE_RUNTIME_DIR \
        HOME="$1" XDG_RUNTIME_DIR="$1" XDG_CONFIG_HOME="$1" XDG_STATE_HOME="$1" "${@:2}"
}

measure() { # measure TITLE ENV...
    echo "== $1"
    env "${@:2}" "$bench" | grep -E "driver|start-up|vbmp3_play"
}

pulse=$folder/pulse
mkdir -m 700 "$pulse"
in_server "$pulse" pulseaudio -n --daemonize=no --system=no --use-pid-file=no \
    --exit-idle-time=-1 --disallow-exit --disable-shm=yes --log-target=stderr --log-level=error \
    -L "module-null-sink sink_name=bench rate=48000" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" 2>/dev/null &
pids+=($!)
wait_for "$pulse/native"
measure "PulseAudio" SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$pulse/native"

if ! command -v pipewire >/dev/null || ! command -v wireplumber >/dev/null \
   || ! command -v pipewire-pulse >/dev/null; then
    echo "== PipeWire: not installed (scripts/setup --platforms installs it)"
    exit 0
fi
pw=$folder/pipewire
mkdir -m 700 "$pw"
in_server "$pw" pipewire 2>/dev/null & pids+=($!)
wait_for "$pw/pipewire-0"
in_server "$pw" wireplumber 2>/dev/null & pids+=($!)
in_server "$pw" pipewire-pulse 2>/dev/null & pids+=($!)
wait_for "$pw/pulse/native"
pactl --server="unix:$pw/pulse/native" load-module module-null-sink sink_name=bench rate=48000 >/dev/null
for (( i = 0; i < 200; i++ )); do
    [ "$(pactl --server="unix:$pw/pulse/native" get-default-sink 2>/dev/null)" = bench ] && break
    sleep 0.05
done
measure "PipeWire (SDL's pipewire driver)" SDL_AUDIODRIVER=pipewire PIPEWIRE_RUNTIME_DIR="$pw"
measure "PipeWire (through pipewire-pulse)" SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$pw/pulse/native"
