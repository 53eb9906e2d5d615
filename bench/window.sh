#!/usr/bin/env bash
# The window measurements of bench/README.md, each beside its floor program, on one virtual
# display:
#   bash bench/window.sh [BUILD_DIR] [RUNS]
# Prints the median of RUNS runs of each figure. SDL_RENDER_DRIVER picks the renderer (opengl,
# software, ...); unset, SDL picks as it does for the player. Frames are timed with vsync off
# (the cost of a frame, not the wait for the display) unless SDL_RENDER_VSYNC is set.
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" --inside "$@"
fi
shift
build=${1:-build}
runs=${2:-5}
draw=$build/bench/monstile_draw_bench
floor=$build/bench/monstile_floor
export SDL_AUDIODRIVER=dummy
median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
number() { sed -n "s/.*$1 \([0-9.]*\).*/\1/p"; }
declare -A got
add() { got[$1]="${got[$1]:-} $2"; }
for _ in $(seq "$runs"); do
    # Launch to the first presented frame: the splash, and the floor's one frame, in turn.
    add start "$(BENCH_T0=$(date +%s%N) "$draw" startup | number 'first frame')"
    add start_floor "$(BENCH_T0=$(date +%s%N) "$floor" startup | number 'first frame')"
    add busy "$(SDL_RENDER_VSYNC=${SDL_RENDER_VSYNC:-0} "$draw" busy 300 | number frame)"
    add busy_logic "$(SDL_RENDER_VSYNC=${SDL_RENDER_VSYNC:-0} "$draw" busy 300 | number logic)"
    add busy_floor "$(SDL_RENDER_VSYNC=${SDL_RENDER_VSYNC:-0} "$floor" busy 300 | number present)"
    add title "$("$draw" title 3 | sed -n 's/.*, \([0-9.]*\)% of a core/\1/p')"
    add title_floor "$("$floor" title 3 | sed -n 's/.*, \([0-9.]*\)% of a core/\1/p')"
done
m() { printf '%s\n' ${got[$1]} | median; }
echo "launch to the splash's first frame: $(m start) ms; floor $(m start_floor) ms"
echo "busy frame, logic and drawing: $(m busy) ms (logic $(m busy_logic) ms); floor (clear, present) $(m busy_floor) ms"
echo "title at 30 frames a second: $(m title)% of a core; floor $(m title_floor)%"
"$draw" journey 3
"$floor" hold 300
"$floor" picture 300 | sed "s/floor:/floor with one picture drawn:/"
