#!/usr/bin/env bash
# The real window under a virtual display: the game starts, draws a frame and saves it.
set -euo pipefail
game="$1"
out="$2"
store="$(mktemp -d)/progress.db"
rm -f "$out"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    "$game" --store "$store" --screen Play_0 --screenshot "$out" --frames 45
[ -s "$out" ] || { echo "no screenshot written"; exit 1; }
# A drawn frame of art and text compresses far worse than a blank or single-colour one.
size=$(stat -c %s "$out")
[ "$size" -gt 100000 ] || { echo "screenshot looks empty ($size bytes)"; exit 1; }
echo "screenshot $out: $size bytes"
