#!/usr/bin/env bash
# Builds the C libraries of the web build from Debian's own source packages, of
# the versions the desktop game uses, with Emscripten, into a cache:
#   build/web-libs/prefix   headers and static libraries (SDL2, SDL2_ttf, FreeType, SQLite)
#   build/web-libs/src      the unpacked Debian sources
# Sourced by scripts/web: `build_web_libs`. A library is rebuilt only when its
# version or this file changes. Only the parts the game uses are built: SDL's
# video, events, render, audio and timers (no threads, joysticks, haptics,
# sensors, power, locale); FreeType without its compressed-font and PNG
# readers; SQLite's amalgamation without threads, extensions or WAL (the page's
# file system has no shared memory; a rollback journal keeps commits atomic).

WEB_LIBS="$ROOT/build/web-libs"
WEB_PREFIX="$WEB_LIBS/prefix"
WEB_JOBS="${WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
# Debian source package=version of each library.
WEB_SOURCES=(libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 libsdl2-ttf=2.20.1+dfsg-2 sqlite3=3.40.1-2+deb12u2)

# Emscripten's JavaScript tools need Debian's Node modules even when another Node is first on PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Adds a deb-src entry for the machine's own suites when apt has none.
ensure_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "error: apt has no deb-src entry; add one for Debian's main suites (as root) and run this again" >&2
        exit 1
    fi
    echo "Adding Debian's source packages to apt (/etc/apt/sources.list.d/mirefen-src.sources)"
    cat >/etc/apt/sources.list.d/mirefen-src.sources <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt-get update -qq || { echo "error: apt-get update failed" >&2; exit 1; }
}

# Fetches and unpacks one source package (with Debian's patches) into build/web-libs/src/PACKAGE.
fetch_source() {
    local source_pkg="$1" name="${1%%=*}"
    local dir="$WEB_LIBS/src/$name"
    [ -f "$dir/.unpacked-${source_pkg#*=}" ] && return 0
    ensure_deb_src
    rm -rf "$dir" "$WEB_LIBS/src/download-$name"
    mkdir -p "$WEB_LIBS/src/download-$name"
    (cd "$WEB_LIBS/src/download-$name" && apt-get source -qq --download-only "$source_pkg" >/dev/null 2>&1 &&
        dpkg-source -x ./*.dsc "$dir" >/dev/null 2>&1) || {
        echo "error: could not fetch the Debian source package $source_pkg (apt-get source)" >&2
        exit 1
    }
    rm -rf "$WEB_LIBS/src/download-$name"
    touch "$dir/.unpacked-${source_pkg#*=}"
}

# Runs an Emscripten CMake build of one library and installs it into the prefix.
emcmake_build() {
    local name="$1"
    shift
    local dir="$WEB_LIBS/build/$name"
    rm -rf "$dir"
    emcmake cmake -S "$WEB_LIBS/src/$name" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.log" 2>&1 &&
        cmake --build "$dir" -j "$WEB_JOBS" >>"$dir.log" 2>&1 &&
        cmake --install "$dir" >>"$dir.log" 2>&1 || {
        echo "error: building $name for the web failed; see $dir.log" >&2
        exit 1
    }
    rm -rf "$dir"
}

build_sdl2() {
    emcmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF \
        -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF \
        -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOADSO=OFF -DSDL_DISKAUDIO=OFF \
        -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF -DSDL_VULKAN=OFF
}

build_freetype() {
    emcmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
    emcmake_build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

# SQLite's amalgamation is generated from the full source tree by its own
# native tools (and tclsh), then compiled once with emcc.
build_sqlite3() {
    local dir="$WEB_LIBS/build/sqlite3"
    rm -rf "$dir"
    mkdir -p "$dir" "$WEB_PREFIX/include" "$WEB_PREFIX/lib"
    (cd "$dir" && "$WEB_LIBS/src/sqlite3/configure" --disable-tcl && make -j "$WEB_JOBS" sqlite3.c &&
        emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
            -DSQLITE_DEFAULT_MEMSTATUS=0 && emar rcs "$WEB_PREFIX/lib/libsqlite3.a" sqlite3.o &&
        cp sqlite3.h "$WEB_PREFIX/include/") >"$dir.log" 2>&1 || {
        echo "error: building sqlite3 for the web failed; see $dir.log" >&2
        exit 1
    }
    rm -rf "$dir"
}

# Builds each library whose version or recipe (its build function's text) changed since it was built.
build_web_libs() {
    local source_pkg name builder recipe stamp
    mkdir -p "$WEB_LIBS/src" "$WEB_LIBS/build" "$WEB_PREFIX"
    for source_pkg in "${WEB_SOURCES[@]}"; do
        name="${source_pkg%%=*}"
        case "$name" in
            libsdl2) builder=build_sdl2 ;;
            freetype) builder=build_freetype ;;
            libsdl2-ttf) builder=build_sdl2_ttf ;;
            sqlite3) builder=build_sqlite3 ;;
        esac
        recipe="$(declare -f "$builder" emcmake_build | sha1sum | cut -c1-12)"
        stamp="$WEB_PREFIX/.built-$name"
        if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$source_pkg $recipe" ]; then continue; fi
        echo "Building $source_pkg for the web"
        fetch_source "$source_pkg"
        "$builder"
        echo "$source_pkg $recipe" >"$stamp"
    done
}
