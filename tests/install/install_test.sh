#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed copy from outside the build tree, then
# checks the launcher entry and the metadata as a desktop's tools read them.
# usage: install_test.sh CMAKE BUILD_DIR APP_ID VERSION
set -euo pipefail
cmake=$1 build=$2 id=$3 version=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "install_test: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for file in bin/quorvel share/quorvel/scenes/MainScene.json share/quorvel/images/splash_logo.png \
    share/quorvel/audio/click.wav share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/man/man6/quorvel.6; do
    [ -f "$prefix/$file" ] || fail "the install has no $file"
done
[ -z "$(find "$prefix/share/quorvel" -name .stamp)" ] || fail "the build's stamps were installed"
# Each icon is drawn at the size its folder names: width and height are the PNG header's bytes 16..23.
for size in 16 24 32 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "no icon of $size pixels"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
    w=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) h=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x$size icon is ${w}x$h"
done
grep -q '^\.TH QUORVEL "6"' "$prefix/share/man/man6/quorvel.6" || fail "the man page has no title line"
grep -qF -- '\-\-data\-dir' "$prefix/share/man/man6/quorvel.6" || fail "the man page lacks the options of --help"

# A caption changed in the installed copy alone: the game shows it only if it reads the installed files.
captions=$prefix/share/quorvel/text/captions.tsv
awk -F'\t' -v OFS='\t' '$1 == "textNowLoadingMenu" { $2 = "Loading the installed copy" } { print }' \
    "$captions" >"$work/captions.tsv"
mv "$work/captions.tsv" "$captions"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset QUORVEL_ASSET_DIR
[ "$("$prefix/bin/quorvel" --version)" = "quorvel $version" ] || fail "--version says something else"

session() {
    printf 'wait 1\nstate\nwait 3\nstate\nquit\n' |
        "$prefix/bin/quorvel" --headless --lang en --data-dir "$work/data" --script - 2>"$work/err"
}
answers=$(session) || fail "the installed game failed: $(cat "$work/err")"
[ "$(grep -c '^{"ok":true' <<<"$answers")" = 5 ] || fail "a command failed: ${answers:0:600}"
title=$(sed -n 2p <<<"$answers") menu=$(sed -n 4p <<<"$answers")
grep -q '"scene":"Title"' <<<"$title" || fail "the title did not come up: ${title:0:300}"
grep -q '"textNowLoading":"Loading the installed copy"' <<<"$title" ||
    fail "the installed copy did not read its own captions: ${title:0:300}"
grep -q '"scene":"MainScene"' <<<"$menu" || fail "the main scene did not come up: ${menu:0:300}"
[ -f "$work/data/prefs.sqlite" ] || fail "no progress was saved in --data-dir"

# An install that lost its files says so and stops: it never falls back on the build tree.
mv "$prefix/share/quorvel" "$prefix/share/quorvel.lost"
status=0
session >/dev/null || status=$?
[ "$status" = 1 ] || fail "a broken install exited with status $status"
grep -q "not found; looked in .*$prefix/share/quorvel" "$work/err" || fail "a broken install said: $(cat "$work/err")"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream" ||
    fail "appstreamcli: $(cat "$work/appstream")"
