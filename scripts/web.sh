#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build-web/site and serves it on a local
# port, every address of this machine, so a phone on the same network can play:
#   bash scripts/web.sh               build, then serve (PORT=8080 unless set)
#   bash scripts/web.sh --build-only  build only
#   bash scripts/web.sh --test        build, then play it in headless Chromium
# The libraries it links are built once into ${MONSTILE_WEB_CACHE:-~/.cache/monstile-web}.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in serve | --build-only | --test) ;; *)
    echo "usage: bash scripts/web.sh [--build-only | --test]" >&2
    exit 2
    ;;
esac

# The native build's tools and packages, and the browser's.
packages=(emscripten chromium vorbis-tools python3-fonttools librsvg2-bin dpkg-dev tcl)
# A node and npm from elsewhere than Debian serve as well.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
bash scripts/setup.sh "${packages[@]}"
# Debian's emscripten finds its JavaScript parts (acorn) there when node is not Debian's own.
export NODE_PATH=/usr/share/nodejs
jobs=$(($(nproc) < 6 ? $(nproc) : 6))

# The sounds and the simplified Chinese story come from the native build.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$jobs" --target monstile_audio monstile_story_cn >/dev/null

cache="${MONSTILE_WEB_CACHE:-$HOME/.cache/monstile-web}"
bash web/libs.sh "$cache"

werror=OFF
[ "${CI:-}" = true ] && werror=ON
if [ ! -f build-web/CMakeCache.txt ] || [ "$werror" = ON ]; then
    mkdir -p build-web
    if ! emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release \
        -DMONSTILE_WEB_PREFIX="$cache/prefix" -DMONSTILE_NATIVE="$PWD/build" \
        -DMONSTILE_WERROR="$werror" >build-web/configure.log 2>&1; then
        cat build-web/configure.log >&2
        exit 1
    fi
fi
echo "web: building the page into build-web/site"
# The compiler's and packager's lines go to a log, shown whole when the build fails.
if ! cmake --build build-web -j"$jobs" >build-web/build.log 2>&1; then
    cat build-web/build.log >&2
    echo "web: the build failed (its lines above are kept in build-web/build.log)" >&2
    exit 1
fi
site=build-web/site
size() { stat -c %s "$1"; }
total=0
for f in index.html monstile-data.js.gz monstile.js.gz monstile.wasm.gz monstile.data.gz icon-192.png; do
    total=$((total + $(size "$site/$f")))
done
echo "web: built $site; first download $((total / 1024)) KiB as served (gzip)"

case "$mode" in
--build-only) ;;
--test)
    (cd web/test && npm ci --no-audit --no-fund --silent)
    node web/test/browser_test.js "$site" "${MONSTILE_WEB_SHOTS:-/tmp/monstile-web}"
    ;;
serve)
    exec node web/serve.js "$site" "${PORT:-8080}"
    ;;
esac
