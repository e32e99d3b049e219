#!/bin/sh
# Packs the native build's assets for the web page: scripts/web-assets.sh NATIVE_ASSETS OUT.
# Run by the web build (cmake/Web.cmake); needs pngquant and python3's fontTools (scripts/deps.sh web).
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 NATIVE_ASSET_DIR OUT_DIR" >&2
    exit 2
fi
# Debian's python3, which has fontTools, even where another python3 comes first on the path.
exec /usr/bin/python3 "$(dirname "$0")/web-assets.py" "$1" "$2"
