#!/usr/bin/env bash
# Builds the web build's libraries from Debian bookworm's source packages with Emscripten, static and without
# threads, into PREFIX (default build-web/deps): lib/*.a, include/ and lib/pkgconfig/*.pc. Its apt state,
# sources, objects and logs stay next to PREFIX. A stamp per library makes a second run do nothing; the last
# step builds scripts/web/check against PREFIX and runs it under node.
#
#   scripts/web-deps.sh [PREFIX]
#
# QUORVEL_WEB_DEPS_COPY=DIR also mirrors PREFIX into DIR after every library, for a build that links
# against the libraries before they are all done.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-build-web/deps}
[[ $prefix = /* ]] || prefix=$root/$prefix
work=$(dirname "$prefix")
mkdir -p "$prefix" "$work/logs"
prefix=$(cd "$prefix" && pwd)
work=$(cd "$work" && pwd)
stamps=$prefix/.stamps
logs=$work/logs
jobs=$(nproc)

source "$root/scripts/web/steps.sh"
source "$root/scripts/web/libraries.sh"

# The libraries in the order each needs the others: SDL2 needs none, so it runs alongside the zlib ->
# libpng -> FreeType -> HarfBuzz line and SQLite; SDL2_ttf waits for SDL2 and HarfBuzz.
all=(sdl2 zlib libpng freetype harfbuzz sqlite3 sdl2-ttf check)
if all_stamped "${all[@]}"; then
    echo "web-deps: all libraries already built in $prefix"
    exit 0
fi

check_tools
fetch_sources
run_lines "sdl2" "zlib libpng freetype harfbuzz" "sqlite3"
run_lines "sdl2-ttf"
run_lines "check"
echo "web-deps: done in $(elapsed $SECONDS)"
