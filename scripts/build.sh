#!/usr/bin/env bash
# Configures and builds the game, its tools, tests and benchmarks into build/. With --sanitize
# it builds the same into build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets of fuzz/ beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=build
options=()
if [ "${1:-}" = --sanitize ]; then
    dir=build-asan
    options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DMONSTILE_SANITIZE=ON -DMONSTILE_FUZZ=ON)
fi
# Under CI a warning is an error; the option is set on every CI run, so a kept build/ gets it too.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$werror" = ON ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONSTILE_WERROR="$werror" \
        "${options[@]}" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)"
