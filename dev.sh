#!/usr/bin/env bash
# Sets up a Debian 12 machine for hotelsim, builds it, then starts the program
# ("./dev.sh start [options]") or runs every test ("./dev.sh test").
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: ./dev.sh start [hotelsim options] | ./dev.sh test" >&2
    exit 2
}
[ $# -ge 1 ] || usage
action=$1
shift
case "$action" in start | test) ;; *) usage ;; esac

# What the build, the tests and the window need; only the missing ones are installed.
packages=(g++ cmake make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core)
# MPFR: the software form of the round's 80-bit reals.
packages+=(libmpfr-dev)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

cmake --preset default
cmake --build --preset default -j "$(nproc)"

if [ "$action" = start ]; then
    # Drive a: of the game is the folder A here unless --disk names another.
    mkdir -p A
    exec ./build/hotelsim "$@"
fi

# The tests need no display: the window tests run on Qt's offscreen platform.
unset QT_QPA_PLATFORMTHEME
ctest --preset default -j "$(nproc)"

# The same core and its tests with the round's 80-bit reals computed by the
# software form (MPFR) instead of the x87 unit; no window, no benchmarks.
cmake --preset software-extended
cmake --build --preset software-extended -j "$(nproc)"
ctest --preset software-extended -j "$(nproc)"

# The core and its tests cross-built for 64-bit ARM, where the software form
# is the only one, and run under qemu-user.
./tools/test_aarch64.sh
