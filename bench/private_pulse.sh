# Sourced by the benchmark scripts. start_private_pulse FOLDER starts a
# PulseAudio server of the benchmark's own with a null sink, its socket at
# FOLDER/native, and sets `pulse` to its process id (the caller's clean-up
# kills it); returns once the socket is there, or after 5 s.
start_private_pulse() {
    local folder=$1
    HOME=$folder XDG_RUNTIME_DIR=$folder XDG_CONFIG_HOME=$folder PULSE_SERVER= \
        pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
        --disallow-exit --disable-shm=yes --log-target=stderr --log-level=error \
        -L "module-null-sink sink_name=bench rate=48000" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$folder/native" 2>/dev/null &
    pulse=$!
    for _ in $(seq 100); do [ -S "$folder/native" ] && break; sleep 0.05; done
}
