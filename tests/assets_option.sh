#!/usr/bin/env bash
# --assets DIR: the game reads its data and art from DIR, so an edited copy of assets/ plays
# without a rebuild, and a fault in the copy is named in the copy.
set -euo pipefail
game="$1"
assets="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

mkdir "$work/variant"
cp -r "$assets/data" "$work/variant/data"
ln -s "$(cd "$assets/art" && pwd)" "$work/variant/art"
ln -s "$(cd "$assets/site" && pwd)" "$work/variant/site"
# Words live in the language table; the stage numbers in the stage file.
sed -i 's/"第 1 關 出發"/"試玩關卡"/' "$work/variant/data/language.json"
printf 'screen Play_0\nfind Level_title\n' > "$work/title.script"

# The shipped assets, then the edited copy.
out=$("$game" --headless --script "$work/title.script")
[[ "$out" == *'text="第 1 關 出發"'* ]] || fail "shipped title not shown: $out"
out=$("$game" --headless --assets "$work/variant" --script "$work/title.script")
[[ "$out" == *'text="試玩關卡"'* ]] || fail "the copy's title not shown: $out"

# A fault in the copy stops start-up and names the copy's file.
sed -i '0,/"MaxHP": 30/s//"MaxHP": 1e400/' "$work/variant/data/stages.json"
set +e
err=$("$game" --headless --assets "$work/variant" --script "$work/title.script" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a bad copy exits with $rc, not 1"
[[ "$err" == *"$work/variant/data/stages.json:"*"1e400 is out of range"* ]] ||
    fail "the copy's fault is not named: $err"

# A data file that is no regular file is refused at once and named: a pipe that nobody writes
# would hang start-up, a device that never ends would fill the memory.
odd_copy() {
    rm -rf "$work/odd"
    mkdir "$work/odd"
    cp -r "$assets/data" "$work/odd/data"
    ln -s "$(cd "$assets/art" && pwd)" "$work/odd/art"
}
refused_as() { # FILE WHAT
    set +e
    # A game that read a device whole would take all the memory first: a cap stops it sooner
    # (the sanitizers reserve far more address space than that, and run without one).
    err=$( ( [ -n "${ASAN_OPTIONS:-}" ] || ulimit -v 4194304
             timeout 20 "$game" --headless --assets "$work/odd" --script "$work/title.script"
           ) 2>&1 >/dev/null)
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "$1, $2: exits with $rc, not 1: $err"
    [[ "$err" == *"$1: is $2, not a regular file"* ]] || fail "$1, $2: not named: $err"
}
odd_copy
rm "$work/odd/data/stages.json"
mkfifo "$work/odd/data/stages.json"
refused_as "$work/odd/data/stages.json" "a pipe"
odd_copy
ln -sf /dev/zero "$work/odd/data/story/B3.json"
refused_as "$work/odd/data/story/B3.json" "a character device"

# A folder without data/ and art/ is refused before anything starts.
set +e
err=$("$game" --headless --assets "$work/nowhere" --script "$work/title.script" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "a missing folder exits with $rc, not 2"
[[ "$err" == *"--assets"*"$work/nowhere"* ]] || fail "the missing folder is not named: $err"
echo "assets option: the copy's data plays and its faults are named, odd files too"
