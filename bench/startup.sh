#!/usr/bin/env bash
# Start-up benchmark, run by hand: the time from the program's start until
# the menu window is mapped, and its peak resident memory half a second later
# (its first paint done), next to the same figures for an empty Qt window, as
# ratios (target: 1.3 at most on both). A window with one line of Japanese
# text is measured too: it pays the font costs that any Japanese window pays;
# and a main window with a menu bar and one label of Japanese text, the
# nearest thing to the menu that has nothing of ours (target: 1.3 at most).
# The program runs with a private PulseAudio server (a null sink), as on a
# desktop with a sound server.
# Runs under its own virtual X server; medians of interleaved runs.
#
# Then the menu with 10,000 recorded answers against the same menu with no
# records file at all (removed before each run), interleaved.
#
#   bench/startup.sh [RUNS]      # default 15 runs of each
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${BUILD_DIR:-build}

if [ -z "${STARTUP_BENCH_IN_XVFB:-}" ]; then
    scripts/build >/dev/null
    cmake --build "$build" --target bench_empty_window bench_text_window bench_label_menu_window startup_probe bench_records >/dev/null
    # -noreset: the server must not reset between the runs' connections.
    STARTUP_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

probe=$build/bench/startup_probe
settle=500
programs=("$build/fukisoku" "$build/bench/bench_empty_window" "$build/bench/bench_text_window"
          "$build/bench/bench_label_menu_window")
results=$(mktemp -d)
pulse=
cleanup() {
    [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
    rm -rf "$results"
}
trap cleanup EXIT
# Never a learner's real records: data folders of the benchmark's own.
source bench/private_pulse.sh
start_private_pulse "$results"
socket=$results/native
export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:$socket XDG_DATA_HOME=$results/data

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run of each first, not counted: it brings the files into the page cache.
for p in "${programs[@]}"; do "$probe" $settle "$p" >/dev/null 2>&1; done
for _ in $(seq "$runs"); do
    for i in "${!programs[@]}"; do
        "$probe" $settle "${programs[$i]}" 2>/dev/null >>"$results/$i"
    done
done

declare -a ms kb
for i in "${!programs[@]}"; do
    ms[$i]=$(cut -d' ' -f1 "$results/$i" | median)
    kb[$i]=$(cut -d' ' -f2 "$results/$i" | median)
done

printf 'medians of %d runs            until mapped   peak resident\n' "$runs"
printf 'fukisoku (menu)             %9.1f ms   %10d kB\n' "${ms[0]}" "${kb[0]}"
printf 'empty Qt window             %9.1f ms   %10d kB\n' "${ms[1]}" "${kb[1]}"
printf 'one line of Japanese text   %9.1f ms   %10d kB\n' "${ms[2]}" "${kb[2]}"
printf 'label and menu bar          %9.1f ms   %10d kB\n' "${ms[3]}" "${kb[3]}"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'menu / empty window         %9s      %10s\n' "$(ratio "${ms[0]}" "${ms[1]}")" "$(ratio "${kb[0]}" "${kb[1]}")"
printf 'menu / Japanese text        %9s      %10s\n' "$(ratio "${ms[0]}" "${ms[2]}")" "$(ratio "${kb[0]}" "${kb[2]}")"
printf 'menu / label and menu bar   %9s      %10s\n' "$(ratio "${ms[0]}" "${ms[3]}")" "$(ratio "${kb[0]}" "${kb[3]}")"

# The records: no file against 10,000 answers over the six lessons.
none=$results/records-none
full=$results/records-full
"$build/bench/bench_records" --fill "$full/fukisoku/records.sqlite3" 10000 "$build"
for _ in $(seq "$runs"); do
    rm -rf "$none"
    XDG_DATA_HOME=$none "$probe" $settle "$build/fukisoku" 2>/dev/null >>"$results/none"
    XDG_DATA_HOME=$full "$probe" $settle "$build/fukisoku" 2>/dev/null >>"$results/full"
done
none_ms=$(cut -d' ' -f1 "$results/none" | median)
full_ms=$(cut -d' ' -f1 "$results/full" | median)
printf 'menu, no records file        %9.1f ms   %10d kB\n' "$none_ms" "$(cut -d' ' -f2 "$results/none" | median)"
printf 'menu, 10,000 answers         %9.1f ms   %10d kB\n' "$full_ms" "$(cut -d' ' -f2 "$results/full" | median)"
printf 'difference                   %9.1f ms\n' "$(awk -v a="$full_ms" -v b="$none_ms" 'BEGIN { print a - b }')"
