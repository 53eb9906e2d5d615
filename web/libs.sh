#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_mixer, freetype,
# SDL2_ttf, SQLite) with emscripten from Debian's source packages, once, into a cache outside
# the checkout; later runs find them there and return at once.
#   bash web/libs.sh CACHE_DIR
set -euo pipefail
cache="$1"
prefix="$cache/prefix"
src="$cache/src"
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
[ -f "$prefix/.complete" ] && exit 0
mkdir -p "$src" "$prefix"
export NODE_PATH=/usr/share/nodejs
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The source packages, through a deb-src twin of the system's own Debian entry when it has none.
fetch() {
    local pkg="$1" dir="$2"
    if ! compgen -G "$src/$dir-*/" >/dev/null; then
        if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
            local list=/etc/apt/sources.list.d/debian.sources
            sed 's/^Types: deb$/Types: deb-src/' "$list" |
                as_root tee /etc/apt/sources.list.d/monstile-web-src.sources >/dev/null
            as_root apt-get update -qq
        fi
        (cd "$src" && apt-get source -qq "$pkg") >&2 2>"$cache/fetch-$pkg.log" || {
            cat "$cache/fetch-$pkg.log" >&2
            exit 1
        }
    fi
    compgen -G "$src/$dir-*/" | head -n 1
}

cmake_lib() {
    local name="$1" dir="$2"
    shift 2
    [ -f "$cache/built-$name" ] && return 0
    echo "web: building $name (once)"
    rm -rf "$cache/build-$name"
    emcmake cmake -S "$dir" -B "$cache/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1
    cmake --build "$cache/build-$name" -j"$jobs" >>"$cache/build-$name.log" 2>&1
    cmake --install "$cache/build-$name" >>"$cache/build-$name.log" 2>&1
    touch "$cache/built-$name"
}

sdl=$(fetch libsdl2 libsdl2)
cmake_lib sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
image=$(fetch libsdl2-image libsdl2-image)
cmake_lib sdl2_image "$image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
mixer=$(fetch libsdl2-mixer libsdl2-mixer)
cmake_lib sdl2_mixer "$mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
freetype=$(fetch freetype freetype)
cmake_lib freetype "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
ttf=$(fetch libsdl2-ttf libsdl2-ttf)
cmake_lib sdl2_ttf "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# SQLite: its own tree makes the one-file amalgamation (with tclsh), which is then compiled.
if [ ! -f "$cache/built-sqlite" ]; then
    echo "web: building sqlite (once)"
    sqlite=$(fetch sqlite3 sqlite3)
    mkdir -p "$cache/build-sqlite"
    (cd "$cache/build-sqlite" && [ -f sqlite3.c ] || { "$sqlite/configure" >/dev/null && make -j"$jobs" sqlite3.c >/dev/null; })
    emcc -O2 -c "$cache/build-sqlite/sqlite3.c" -o "$cache/build-sqlite/sqlite3.o" \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0
    mkdir -p "$prefix/lib" "$prefix/include"
    emar rcs "$prefix/lib/libsqlite3.a" "$cache/build-sqlite/sqlite3.o"
    cp "$cache/build-sqlite/sqlite3.h" "$prefix/include/"
    touch "$cache/built-sqlite"
fi
# The JSON reader is headers only: Debian's copy serves as it is.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
touch "$prefix/.complete"
