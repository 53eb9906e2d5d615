#!/usr/bin/env bash
# Configures and builds the game, its tools, tests and benchmarks into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Under CI a warning is an error; the option is set on every CI run, so a kept build/ gets it too.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
if [ ! -f build/CMakeCache.txt ] || [ "$werror" = ON ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONSTILE_WERROR="$werror" >/dev/null
fi
cmake --build build -j"$(nproc)"
