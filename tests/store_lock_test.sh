#!/usr/bin/env bash
# A second game on a save that a game already holds: it says so and exits with status 3,
# before any window, and leaves the save alone. Once the lock is free the save opens.
# Usage: store_lock_test.sh GAME WORKDIR
set -euo pipefail

game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
store=$work/progress.db
printf 'set Coins 5\nget Coins\n' >"$work/write.script"
want="Monstile is already running on this save ($store)."

fail() {
    echo "store lock test: $*" >&2
    exit 1
}

# The lock a running game holds, taken here on descriptor 9 (the game inherits it, but its own
# open of the lock file is another open file description, so it meets the lock).
exec 9>"$store.lock"
flock -n 9 || fail "cannot take the lock"

for mode in headless window; do
    status=0
    if [ $mode = headless ]; then
        "$game" --headless --script "$work/write.script" --store "$store" \
            >"$work/out" 2>"$work/err" || status=$?
    else
        # No display at all: a game that got as far as its window would fail otherwise.
        env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --store "$store" \
            >"$work/out" 2>"$work/err" || status=$?
    fi
    ((status == 3)) || fail "$mode: exit status $status, not 3: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$want" ] || fail "$mode: said '$(cat "$work/err")'"
    [ ! -s "$work/out" ] || fail "$mode: printed '$(cat "$work/out")'"
    [ ! -e "$store" ] || fail "$mode: the save was made"
done

exec 9>&-
status=0
"$game" --headless --script "$work/write.script" --store "$store" >"$work/out" 2>"$work/err" ||
    status=$?
((status == 0)) || fail "with the lock free: exit status $status: $(cat "$work/err")"
[ "$(cat "$work/out")" = "Coins=5" ] || fail "with the lock free: printed '$(cat "$work/out")'"
echo "store lock test: a second game was turned away with status 3, headless and windowed"
