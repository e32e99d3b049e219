#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those that are missing. `deps.sh fuzz` adds
# clang and its libFuzzer runtime, which only `make fuzz` uses; `deps.sh package` what `make package` uses;
# `deps.sh web` what `make web` and `make test-web` use.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev
    libsqlite3-dev nlohmann-json3-dev
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    # The install's man page, and the checks of its launcher entry and metadata.
    help2man desktop-file-utils appstream
)
if [ "${QUORVEL_WINDOW_TESTS:-0}" = 1 ]; then packages+=(xvfb); fi
if [ "${1:-}" = fuzz ]; then packages+=(clang-14 libclang-rt-14-dev); fi
# dpkg-shlibdeps works out the Debian package's dependencies.
if [ "${1:-}" = package ]; then packages+=(dpkg-dev); fi

# `deps.sh web`: Emscripten, and what scripts/web-deps.sh needs to unpack Debian's source packages and to
# generate SQLite's amalgamation; the asset packing's tools (scripts/web-assets.py: pictures through
# pngquant, fonts cut with fontTools); and the browser `make test-web` drives.
if [ "${1:-}" = web ]; then
    packages+=(emscripten dpkg-dev xz-utils tcl make pngquant python3-fonttools chromium)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
