#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it plays a stage, then starts it
# again on the same save and opens the stage: it must stand exactly as after the last move the
# game had printed (or the move after it, when the kill fell between its commit and its print),
# with the purse and the town to match, and deal the same next spawn; never anything else.
# Usage: resume_kill_test.sh GAME WORKDIR [KILLS [SHORT]]: KILLS under CI=true, SHORT otherwise.
set -euo pipefail

game=$1
work=$2
kills_wanted=${3:-200}
if [ "${CI:-}" != true ]; then kills_wanted=${4:-$kills_wanted}; fi
moves=14
stages=(Play_2 Play_3 Play_4 Play_6 Play_8 Play_limit)

rm -rf "$work"
mkdir -p "$work"
RANDOM=2718 # the same kill moments every time

fail() {
    echo "resume kill test: $*" >&2
    exit 1
}

# The script of a stage: every move (and every undo), once it has landed with its strikes,
# printed as one line.
play_script() {
    local stage=$1
    printf 'set GameStart 1\n'
    for k in News_target News_walls News_crates News_stars News_items News_cap; do
        printf 'set %s 1\n' "$k"
    done
    if [ "$stage" = Play_limit ]; then printf 'set Limit_game 1\n'; fi
    printf 'set ItemA 3\nscreen %s\n' "$stage"
    for ((i = 0; i < moves; i++)); do
        printf 'autoplay 1\nframes 90\nstate\n'
        # Now and then a move is taken back with the undo, which the save keeps as a move.
        if ((i % 5 == 4)); then
            printf 'click item_button_list_0\nframes 5\nclick ItemQuestion_yes\nframes 60\nstate\n'
        fi
    done
}

# The stage opened again, as it stands, and after one more move.
resume_script() {
    local stage=$1
    if [ "$stage" = Play_limit ]; then printf 'set Limit_game 1\n'; fi
    printf 'screen %s\nstate\nautoplay 1\nframes 90\nstate\n' "$stage"
}

# One line a move: the board, the steps, the town and the purse.
states() { grep '^state ' "$1" || true; }

declare -A lasts # how long each stage's whole run takes, in milliseconds
declare -A decided
for stage in "${stages[@]}"; do
    play_script "$stage" >"$work/$stage.script"
    resume_script "$stage" >"$work/$stage.resume"
    start=$(date +%s%N)
    "$game" --headless --script "$work/$stage.script" --store "$work/whole.db" --seed 5 \
        >"$work/$stage.whole" 2>"$work/err" || fail "$stage played whole: $(cat "$work/err")"
    lasts[$stage]=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
    rm -f "$work"/whole.db*
    states "$work/$stage.whole" >"$work/$stage.expected"
    # Which of them a move made ("move") and which an undo ("undo").
    awk '/^state / { print (last ~ /^autoplay/ ? "move" : "undo") } { last = $0 }' \
        "$work/$stage.whole" >"$work/$stage.kinds"
    # The first autoplay that finds the stage decided: it was decided after the move before it.
    decided[$stage]=$(grep '^autoplay' "$work/$stage.whole" | grep -n -m1 -E 'won|lost' |
        cut -d: -f1 || true)
    decided[$stage]=${decided[$stage]:-$((moves + 1))}
    (($(wc -l <"$work/$stage.expected") >= moves)) || fail "$stage printed too few moves"
done

kills=0 runs=0 resumed=0 fresh=0 ahead=0
while ((kills < kills_wanted)); do
    runs=$((runs + 1))
    ((runs <= kills_wanted * 3)) || fail "only $kills of $runs runs were killed"
    stage=${stages[$((runs % ${#stages[@]}))]}
    store=$work/run.db
    rm -f "$store"*
    : >"$work/out"
    "$game" --headless --script "$work/$stage.script" --store "$store" --seed 5 \
        >"$work/out" 2>"$work/err" &
    pid=$!
    # Anywhere from the game's start to its last moves.
    wait_ms=$((RANDOM % lasts[$stage]))
    sleep "$((wait_ms / 1000)).$(printf %03d $((wait_ms % 1000)))"
    kill -KILL $pid 2>/dev/null || true
    status=0
    { wait $pid; } 2>/dev/null || status=$?
    ((status == 137)) || continue
    kills=$((kills + 1))

    # The moves printed whole; a line cut by the kill was not acknowledged.
    acked=$(states "$work/out" | grep -c '' || true)
    if [ -s "$work/out" ] && [ "$(tail -c1 "$work/out" | od -An -c | tr -d ' ')" != '\n' ] &&
        [[ "$(tail -n1 "$work/out")" == state* ]]; then
        acked=$((acked - 1))
    fi
    "$game" --headless --script "$work/$stage.resume" --store "$store" --seed 77 --log \
        >"$work/again" 2>"$work/again.log" || fail "run $runs: the game did not start again: $(cat "$work/again.log")"
    now=$(states "$work/again" | sed -n 1p)
    next=$(states "$work/again" | sed -n 2p)
    if ! grep -q "the stage in progress is taken up" "$work/again.log"; then
        # Nothing kept is right only before the first move lands or once the stage is over.
        ((acked == 0 || acked + 2 >= decided[$stage])) ||
            fail "run $runs ($stage, killed after $acked moves): the stage in progress was lost"
        fresh=$((fresh + 1))
        continue
    fi
    resumed=$((resumed + 1))
    want=""
    ((acked > 0)) && want=$(sed -n "${acked}p" "$work/$stage.expected")
    later=$(sed -n "$((acked + 1))p" "$work/$stage.expected")
    if [ "$now" = "$want" ] && ((acked > 0)); then
        # The move after it, where the whole run's next step was a move too.
        [ "$(sed -n "$((acked + 1))p" "$work/$stage.kinds")" != move ] || [ "$next" = "$later" ] ||
            fail "run $runs ($stage, killed after $acked moves): the next move dealt another spawn: $next, not $later"
    elif [ "$now" = "$later" ]; then
        # Killed between the move's commit and its print: that move was kept whole.
        ahead=$((ahead + 1))
    else
        fail "run $runs ($stage, killed after $acked moves): taken up as \"$now\"; the last move acknowledged left \"$want\""
    fi
done

echo "resume kill test: $kills kills in $runs runs; $resumed stages taken up exactly" \
    "($ahead a move ahead of its print), $fresh with nothing kept"
