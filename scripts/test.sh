#!/usr/bin/env bash
# Sets up, builds and runs every test (unit suites, playthrough scripts, screenshot check), then
# the same suite built with clang's sanitizers, with each fuzz target replaying its seed corpus.
# Under CI every fuzz target also runs for a short while (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
bash scripts/build.sh --sanitize
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
if [ "${CI:-}" = true ]; then
    bash scripts/fuzz.sh "${MONSTILE_FUZZ_SECONDS:-30}"
fi
