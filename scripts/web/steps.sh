# shellcheck shell=bash disable=SC2154 # root, prefix, work, stamps, logs, jobs: see below
# The steps of scripts/web-deps.sh: private apt, sources, one logged build per library, stamps, copies.
# Sourced by it; uses its root, prefix, work, stamps, logs and jobs.

# Debian's source package for each library.
declare -A package=(
    [sdl2]=libsdl2 [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype [harfbuzz]=harfbuzz
    [sqlite3]=sqlite3 [sdl2-ttf]=libsdl2-ttf
)

apt_dir=$work/apt
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    # The downloads land in our own folder, which apt's sandbox user may not be able to write.
    -o APT::Sandbox::User=root
)

# Libraries look for each other here only, never in the machine's own (native) pkg-config files.
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# emcc runs its JavaScript optimiser with Debian's node-acorn, which a node not built by Debian does not
# look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# Debian's emcc is a wrapper that runs the python3 found on PATH; Debian's own, which the package depends on,
# spares every call a version manager's shim (most of a second each, and a build makes thousands).
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
# emcc checks its own set-up on every call; once per run is enough, and a build calls it a thousand times.
emcc -v >/dev/null 2>&1 || { echo "web-deps: emcc does not run (scripts/deps.sh web installs it)" >&2; exit 1; }
export EMCC_SKIP_SANITY_CHECK=1

elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

all_stamped() {
    local name
    for name in "$@"; do [ -e "$stamps/$name" ] || return 1; done
}

check_tools() {
    local tool missing=()
    for tool in emcc emcmake emar cmake ninja pkg-config dpkg-source apt-get tclsh gcc make node; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if [ -n "${QUORVEL_WEB_DEPS_COPY:-}" ]; then command -v rsync >/dev/null || missing+=(rsync); fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "web-deps: missing ${missing[*]} (scripts/deps.sh web installs them)" >&2
        exit 1
    fi
}

# The newest version of each needed source package that the mirror actually serves: a security update can
# be listed before its files reach the mirror, and then the version before it is taken.
fetch_sources() {
    local name pkg version got newest
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
    cat >"$apt_dir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
    if ! compgen -G "$apt_dir/lists/*Sources*" >/dev/null; then
        apt-get "${apt_options[@]}" update >"$logs/apt.log" 2>&1 || fail apt "$logs/apt.log"
    fi
    for name in "${!package[@]}"; do
        pkg=${package[$name]}
        if [ -e "$stamps/$name" ] || dsc_of "$name" >/dev/null; then continue; fi
        got="" newest=""
        for version in $(apt-cache "${apt_options[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -urV); do
            newest=${newest:-$version}
            if (cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "$pkg=$version") \
                >>"$logs/apt.log" 2>&1; then
                got=$version
                break
            fi
        done
        [ -n "$got" ] || fail "$pkg (download)" "$logs/apt.log"
        [ "$got" = "$newest" ] || echo "web-deps: $name: $pkg $newest is listed but not served; taking $got"
    done
}

# The .dsc of a library's downloaded source package.
dsc_of() {
    local found
    found=$(compgen -G "$work/src/${package[$1]}_*.dsc" | sort -V | tail -n 1 || true)
    [ -n "$found" ] || return 1
    echo "$found"
}

fail() {  # NAME LOG
    echo "web-deps: $1 failed; the end of $2:" >&2
    tail -n 30 "$2" >&2
    exit 1
}

# Unpacks the library's source with Debian's patches into a fresh folder, builds it with its build_NAME
# recipe (libraries.sh), logging everything, and stamps it.
build_step() {  # NAME
    local name=$1 log=$logs/$1.log start=$SECONDS version=""
    if [ -e "$stamps/$name" ]; then return 0; fi
    if [ -n "${package[$name]:-}" ]; then
        version=$(sed -n 's/^Version: //p' "$(dsc_of "$name")")
        echo "web-deps: $name: building ${package[$name]} $version"
    fi
    # A background job keeps `set -e` in force inside the recipe (an `if` around it would switch it off).
    (
        src=$work/src/$name obj=$work/obj/$name
        rm -rf "$src" "$obj"
        mkdir -p "$obj"
        if [ -n "$version" ]; then dpkg-source -x "$(dsc_of "$name")" "$src"; fi
        "build_${name//-/_}"
    ) >"$log" 2>&1 &
    wait $! || fail "$name" "$log"
    relocate_pkgconfig
    mkdir -p "$stamps"
    touch "$stamps/$name"
    copy_prefix
    echo "web-deps: $name: done in $(elapsed $((SECONDS - start)))"
}

# The .pc files name PREFIX relative to themselves, so the prefix can be moved or copied.
relocate_pkgconfig() {
    local pc
    for pc in "$prefix"/lib/pkgconfig/*.pc; do
        [ -e "$pc" ] && sed -i "s|$prefix|\${pcfiledir}/../..|g" "$pc"
    done
}

copy_prefix() {
    [ -n "${QUORVEL_WEB_DEPS_COPY:-}" ] || return 0
    mkdir -p "$QUORVEL_WEB_DEPS_COPY"
    # Lines finish at once now and then; one copy at a time.
    flock "$work/.copy.lock" rsync -a --exclude=.stamps "$prefix/" "$QUORVEL_WEB_DEPS_COPY/"
}

# Runs each argument, a line of libraries built one after the other, alongside the others; a failure in
# one line stops the rest.
run_lines() {
    local line pids=() pid running
    set -m  # each line in its own process group, so that stopping it stops its compilers too
    for line in "$@"; do
        (for name in $line; do build_step "$name"; done) &
        pids+=($!)
    done
    set +m
    while [ ${#pids[@]} -gt 0 ]; do
        if ! wait -n -p pid "${pids[@]}"; then
            for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
            exit 1
        fi
        running=()
        for line in "${pids[@]}"; do [ "$line" = "$pid" ] || running+=("$line"); done
        pids=("${running[@]}")
    done
}
