#!/usr/bin/env bash
# Sets up, builds and runs every test (unit suites, playthrough scripts, screenshot check), the
# browser build's test where emscripten and Chromium are installed, then (under CI) the Release
# build, then the same suite built with clang's sanitizers, with each fuzz target replaying its
# seed corpus.
# Under CI every fuzz target also runs for a short while (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
# The browser build played in headless Chromium, where its toolchain is there already: this
# script never installs emscripten (scripts/web.sh --test does, and builds its libraries once).
if command -v emcc >/dev/null && command -v chromium >/dev/null; then
    bash scripts/web.sh --test
else
    echo "web test skipped: emcc and chromium are not both installed (bash scripts/web.sh --test installs and runs it)"
fi
# Built once as a packager builds it: under CI a warning there fails the run too.
if [ "${CI:-}" = true ]; then
    bash scripts/build.sh --release
fi
bash scripts/build.sh --sanitize
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
if [ "${CI:-}" = true ]; then
    bash scripts/fuzz.sh "${MONSTILE_FUZZ_SECONDS:-30}"
fi
