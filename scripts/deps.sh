#!/usr/bin/env bash
# Makes sure the Debian packages Mirefen needs are installed. Sourced by the
# play, test and web scripts: `ensure_packages play`, `test` or `web`.
# As root it installs what is missing with apt-get; otherwise it prints the
# exact command to run and stops.

PLAY_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev librsvg2-dev libcairo2-dev
               libfontconfig-dev libsqlite3-dev nlohmann-json3-dev fonts-quicksand fonts-dejavu-core libhiredis-dev)
# The web build: Emscripten, what builds the C libraries from Debian's source
# packages (apt-get source needs dpkg-dev; SQLite's amalgamation, tclsh), and
# what draws the PNG icons with the desktop's art pipeline (tools/svg_png).
WEB_PACKAGES=(emscripten cmake ninja-build dpkg-dev tcl make gcc python3 nlohmann-json3-dev fonts-quicksand
              g++ pkg-config librsvg2-dev libcairo2-dev)
# The tests and benchmarks are built with GoogleTest and Google Benchmark; the
# shared-boards tests start a real Redis server; the web tests drive headless Chromium.
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" libgtest-dev libbenchmark-dev redis-server xvfb xauth "${WEB_PACKAGES[@]}"
               chromium python3-websockets)

ensure_packages() {
    local -a wanted missing=()
    case "$1" in
        test) wanted=("${TEST_PACKAGES[@]}") ;;
        web) wanted=("${WEB_PACKAGES[@]}") ;;
        *) wanted=("${PLAY_PACKAGES[@]}") ;;
    esac
    local p
    for p in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null || {
            echo "error: could not install ${missing[*]}" >&2
            exit 1
        }
    else
        echo "Mirefen needs these Debian packages, which are not installed: ${missing[*]}" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

# Configures and builds one build folder. $1 folder, rest: cmake options. An
# existing folder is configured again, so options changed since it was made
# take effect (a -D given once stays in the folder's cache until changed).
build_tree() {
    local dir="$1"
    shift
    local generator=(-G Ninja)
    [ -f "$dir/CMakeCache.txt" ] && generator=()
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" "$@" >/dev/null || exit 1
    cmake --build "$dir" || exit 1
}
