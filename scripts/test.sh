#!/usr/bin/env bash
# Sets up, builds and runs every test (unit suites, playthrough scripts, screenshot check), the
# browser build's test in headless Chromium (installing emscripten and Chromium, and building
# the browser's libraries once outside the checkout), then (under CI) the Release build, then
# the same suite built with clang's sanitizers, with each fuzz target replaying its seed corpus.
# Under CI every fuzz target also runs for a short while (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
# The browser is how the game reaches phones: its build is played on every machine.
bash scripts/web.sh --test
# Built once as a packager builds it: under CI a warning there fails the run too.
if [ "${CI:-}" = true ]; then
    bash scripts/build.sh --release
fi
bash scripts/build.sh --sanitize
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
if [ "${CI:-}" = true ]; then
    bash scripts/fuzz.sh "${MONSTILE_FUZZ_SECONDS:-30}"
fi
