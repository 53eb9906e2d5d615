#!/usr/bin/env bash
# Fuzzes the data loaders, the script reader, scripted play and stored values with libFuzzer,
# from the sanitizer build (built first into build-asan/):
#   bash scripts/fuzz.sh [SECONDS [TARGET ...]]
# SECONDS each (300 by default), every target unless some are named (stages roulette hub story
# script play store), as many at a time as there are cores. Inputs that reach new code collect in
# build-asan/fuzz/found/TARGET/ (the seed corpus in fuzz/corpus/TARGET/ is only read); a crash
# is saved as build-asan/fuzz/crash-TARGET-* and its report printed, and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(stages roulette hub story script play store)
bash scripts/build.sh --sanitize >/dev/null

out=build-asan/fuzz
run() {
    local t="$1" dict=json
    case "$t" in script | play | store) dict="$t" ;; esac
    mkdir -p "$out/found/$t"
    local status=0
    "$out/fuzz_$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        -dict="fuzz/$dict.dict" -artifact_prefix="$out/crash-$t-" \
        "$out/found/$t" "fuzz/corpus/$t" >"$out/$t.log" 2>&1 || status=$?
    echo "$status" >"$out/$t.status"
}

jobs="$(nproc)"
for t in "${targets[@]}"; do
    [ -x "$out/fuzz_$t" ] || { echo "no fuzz target '$t'"; exit 2; }
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run "$t" &
done
wait

failed=0
for t in "${targets[@]}"; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log")
    if [ "$(cat "$out/$t.status")" = 0 ]; then
        echo "fuzz_$t: ${runs:-?} inputs in ${seconds} s, no finding"
    else
        failed=1
        echo "fuzz_$t: FOUND A FAULT after ${runs:-?} inputs ($out/$t.log):"
        grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)' "$out/$t.log" | tail -n 60
    fi
done
exit "$failed"
