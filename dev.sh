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
    # Drive a: of the game is the folder A here unless the caller names a
    # folder (--disk) or where the sticks are mounted (--media).
    disk_named=no
    for argument in "$@"; do
        case "$argument" in
        --disk | --disk=* | -disk | -disk=* | --media | --media=* | -media | -media=*) disk_named=yes ;;
        esac
    done
    if [ "$disk_named" = no ]; then
        mkdir -p A
        set -- --disk A "$@"
    fi
    exec ./build/hotelsim "$@"
fi

# The tests need no display: the window tests run on Qt's offscreen platform.
unset QT_QPA_PLATFORMTHEME
ctest --preset default -j "$(nproc)"
