#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need (clang and its sanitizer
# and fuzzer runtimes, llvm for readable sanitizer reports), and any further packages named on
# its command line (scripts/web.sh names the browser build's). Quick when all is there.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libsqlite3-dev nlohmann-json3-dev libfontconfig-dev libasound2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk xvfb xauth opencc
    clang libclang-rt-14-dev llvm
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# apt's and dpkg's own lines go to a log, shown whole when something fails.
log=$(mktemp -t monstile-apt.XXXXXX.log)
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: installing failed (the lines above are apt's, kept in $log)" >&2
    exit 1
fi
rm -f "$log"
echo "Installed."
