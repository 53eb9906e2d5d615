#!/usr/bin/env bash
# The window measurements of bench/README.md, each beside its floor, on one virtual display.
#   bash bench/window.sh [BUILD_DIR] [RUNS]
# Prints the median of RUNS runs of each figure. SDL_RENDER_DRIVER picks the renderer (opengl,
# software, ...); unset, the game picks as it does for the player.
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" --inside "$@"
fi
shift
build=${1:-build}
runs=${2:-5}
export SDL_AUDIODRIVER=dummy
# The cost of a frame, not the wait for the display: vsync off unless asked for.
export SDL_RENDER_VSYNC=${SDL_RENDER_VSYNC:-0}
median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
inside() {
    local draw=$build/bench/monstile_draw_bench floor=$build/bench/monstile_floor
    local t0 t1 game=() base=() gamems=() basems=()
    for _ in $(seq "$runs"); do
        # Start-up to the splash's first frame, and the floor's one frame, turn about.
        t0=$(date +%s%N); "$draw" startup; t1=$(date +%s%N); gamems+=($(((t1 - t0) / 1000000)))
        t0=$(date +%s%N); "$floor" startup; t1=$(date +%s%N); basems+=($(((t1 - t0) / 1000000)))
        game+=("$("$draw" busy 300 | sed 's/.*frame \([0-9.]*\) ms/\1/')")
        base+=("$("$floor" busy 300 | sed 's/.* \([0-9.]*\) ms/\1/')")
    done
    echo "start-up to the splash's first frame: $(printf '%s\n' "${gamems[@]}" | median) ms," \
         "floor $(printf '%s\n' "${basems[@]}" | median) ms"
    echo "busy frame (logic and drawing): $(printf '%s\n' "${game[@]}" | median) ms," \
         "floor (clear and present) $(printf '%s\n' "${base[@]}" | median) ms"
    "$draw" busy 300
    "$draw" title 5
    "$draw" journey 3
    "$floor" hold 300
}
inside
