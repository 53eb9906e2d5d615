#!/usr/bin/env bash
# A stage half played, the game closed; started again, the hub offers the stage, Continue opens
# it as it stood, and it is played to its win: the result page pays what the stage earned before
# and after the close, and the reward counts all of it.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "resume journey: $*"; exit 1; }
store="$work/progress.db"

# Four rated stages of three stars: a cap the careful player wins the stage under.
{
    printf 'set GameStart 1\nset Language 3\nset Pass_level 3\n'
    for n in 0 1 2 3; do printf 'set Stars_%s 3\n' "$n"; done
    for k in News_target News_walls News_crates News_stars News_items News_cap; do
        printf 'set %s 1\n' "$k"
    done
    printf 'screen Main\nscreen Play_3\nautoplay 5\nframes 90\nstate\nget Coins\n'
} >"$work/first.script"
first=$("$game" --headless --script "$work/first.script" --store "$store" --seed 5)
[[ "$first" == *'autoplay: 5 moves, undecided'* ]] || fail "the first half did not play: $first"
before=$(grep '^state ' <<<"$first")
coins_before=$(grep '^Coins=' <<<"$first" | cut -d= -f2)
total_before=$(sed 's/.* total=\([0-9]*\).*/\1/' <<<"$before")

printf 'screen Main\nfind Resume_offer_text\nclick Resume_continue\nframes 2\nstate\nautoplay 300\nframes 240\nfind Win_paid_text\nfind CoinsText\nget Coins\n' \
    >"$work/again.script"
again=$("$game" --headless --script "$work/again.script" --store "$store" --seed 77)
[[ "$again" == *'text="Continue stage 4?"'* ]] || fail "the hub did not offer the stage: $again"
[[ "$(grep '^state ' <<<"$again" | head -1)" == "$before" ]] ||
    fail "the stage was not taken up as it stood: $before, then $again"
[[ "$again" == *'moves, won'* ]] || fail "the stage was not won: $again"

# Paid as it was played: every coin the stage put in the purse, before the close and after (the
# purse began empty); the reward counts all the stage earned.
coins_after=$(grep '^Coins=' <<<"$again" | cut -d= -f2)
paid=$(grep '^Win_paid_text' <<<"$again" | sed 's/.*text="+\([0-9]*\)".*/\1/')
reward=$(grep '^CoinsText' <<<"$again" | sed 's/.*text="\([0-9]*\)".*/\1/')
((coins_before > 0 && paid == coins_after)) ||
    fail "the result page pays $paid as played; the purse grew by $coins_after, $coins_before of it before the close"
((reward > total_before)) || fail "the reward is $reward, no more than the $total_before earned before the close"
echo "resume journey: taken up at $total_before earned, won; paid $paid as played ($coins_before before the close), reward $reward"
