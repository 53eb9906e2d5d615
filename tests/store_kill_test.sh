#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it writes progress, again and
# again on one save, and checks after every kill that the save opens without repair and holds
# every value the game had printed as written.
# Usage: store_kill_test.sh GAME WORKDIR [KILLS [SHORT]]: KILLS under CI=true, SHORT otherwise.
set -euo pipefail

game=$1
work=$2
kills_wanted=${3:-200}
if [ "${CI:-}" != true ]; then kills_wanted=${4:-$kills_wanted}; fi
keys=300     # distinct keys, each written again and again
writes=8000  # writes in one run: more than a run gets through before its kill

rm -rf "$work"
mkdir -p "$work"
store=$work/progress.db
expected=$work/expected # "key value" for every key the game ever acknowledged
: >"$expected"
RANDOM=4242 # the same kill moments every time

fail() {
    echo "store kill test: $*" >&2
    exit 1
}

kills=0 runs=0 acknowledged=0 checked=0 pending_found=0 early=0
while ((kills < kills_wanted)); do
    runs=$((runs + 1))
    ((runs <= kills_wanted * 2)) || fail "only $kills of $runs runs were killed"
    # Each write is read back at once, so a printed "K=V" means the write had returned. Every
    # value is new (run * 100000 + write), so a lost write cannot hide behind an older one.
    awk -v run=$runs -v keys=$keys -v n=$writes 'BEGIN {
        for (i = 0; i < n; i++) printf "set K%d %d\nget K%d\n", i % keys, run * 100000 + i, i % keys
    }' >"$work/write.script"
    : >"$work/out" # emptied here: the wait below must not see the last run's lines
    "$game" --headless --script "$work/write.script" --store "$store" --seed $runs \
        >"$work/out" 2>"$work/err" &
    pid=$!
    # One kill in four lands 0 to 119 ms after the start, often while the store opens; the rest
    # 0 to 59 ms after the first write returned, so they land among the writes however long the
    # start takes (several times longer under the sanitizers or on a loaded machine).
    if ((RANDOM % 4)); then
        while [ ! -s "$work/out" ] && kill -0 $pid 2>/dev/null; do sleep 0.005; done
        sleep "0.0$(printf %02d $((RANDOM % 60)))"
    else
        sleep "0.$(printf %03d $((RANDOM % 120)))"
    fi
    kill -KILL $pid 2>/dev/null || true
    status=0
    # (The braces keep the shell's "Killed" notice out of the output.)
    { wait $pid; } 2>/dev/null || status=$?
    if ((status == 137)); then
        kills=$((kills + 1))
    elif ((status != 0)); then
        fail "run $runs ended with status $status: $(cat "$work/err")"
    fi

    # Only whole lines: a line cut by the kill was not acknowledged.
    lines=$(wc -l <"$work/out")
    acknowledged=$((acknowledged + lines))
    ((lines > 0)) || early=$((early + 1))
    # The write after the last acknowledged one may have been committed before the kill.
    pending_key="" pending_value=""
    if ((lines < writes)); then
        pending_key=K$((lines % keys))
        pending_value=$((runs * 100000 + lines))
    fi
    head -n "$lines" "$work/out" | awk -F= -v file="$expected" '
        BEGIN { while ((getline line < file) > 0) { split(line, f, " "); v[f[1]] = f[2] } }
        { v[$1] = $2 }
        END { for (k in v) print k, v[k] }' >"$work/expected.new"
    mv "$work/expected.new" "$expected"

    # The save, opened by the game: no repair, nothing kept aside, every value there.
    awk '{ print "get " $1 }' "$expected" >"$work/check.script"
    status=0
    "$game" --headless --log --script "$work/check.script" --store "$store" \
        >"$work/check.out" 2>"$work/check.err" || status=$?
    ((status == 0)) || fail "run $runs: the check ended with status $status"
    if grep -q "progress store" "$work/check.err"; then
        fail "run $runs: the save needed repair: $(grep "progress store" "$work/check.err")"
    fi
    if compgen -G "$store.damaged-*" >/dev/null; then
        fail "run $runs: a damaged copy was set aside"
    fi
    result=$(awk -F= -v file="$expected" -v pk="$pending_key" -v pv="$pending_value" '
        BEGIN { while ((getline line < file) > 0) { split(line, f, " "); want[f[1]] = f[2] } }
        { got[$1] = $2 }
        END {
            lost = 0; found = 0
            for (k in want) {
                if (!(k in got)) { print "missing " k > "/dev/stderr"; lost++ }
                else if (got[k] == want[k]) continue
                else if (k == pk && got[k] == pv) found = 1
                else { print k " holds " got[k] ", acknowledged " want[k] > "/dev/stderr"; lost++ }
            }
            print lost, found
        }' "$work/check.out")
    read -r lost found <<<"$result"
    ((lost == 0)) || fail "run $runs: $lost acknowledged values lost (killed after $lines lines)"
    if ((found)); then
        # That write was committed: from now on it is the value to find.
        pending_found=$((pending_found + 1))
        awk -v pk="$pending_key" -v pv="$pending_value" '$1 == pk { $2 = pv } { print }' \
            "$expected" >"$work/expected.new"
        mv "$work/expected.new" "$expected"
    fi
    checked=$((checked + $(wc -l <"$expected")))
done

echo "store kill test: $kills kills in $runs runs, $acknowledged writes acknowledged," \
    "$checked values checked after the kills, none lost" \
    "($early kills before the first write returned; $pending_found times the write in flight" \
    "had landed too)"
