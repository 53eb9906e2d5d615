#!/usr/bin/env bash
# Configures and builds the game, its tools, tests and benchmarks into build/. With --sanitize
# it builds the same into build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets of fuzz/ beside them. With --release it builds the same into
# build-release/ as a packager would (Release: -O3), whose optimiser warns where -O2 does not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=build
type=RelWithDebInfo
options=()
if [ "${1:-}" = --sanitize ]; then
    dir=build-asan
    options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DMONSTILE_SANITIZE=ON -DMONSTILE_FUZZ=ON)
elif [ "${1:-}" = --release ]; then
    dir=build-release
    type=Release
fi
# Under CI a warning is an error; the option is set on every CI run, so a kept build/ gets it too.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$werror" = ON ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DMONSTILE_WERROR="$werror" \
        "${options[@]}" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)"
