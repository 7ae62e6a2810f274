#!/usr/bin/env bash
# Cross-builds the core (file layer, game, round) and its tests for 64-bit ARM,
# where long double is not the x87 format and the software form of the
# extended reals computes the figures, and runs the tests under qemu-user.
# Debian's arm64 packages of MPFR, GMP and GoogleTest are fetched with
# "apt-get download" and unpacked with "dpkg-deb -x" into build-aarch64/sysroot;
# nothing is installed for arm64, so the host's own libraries stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

# The run calls qemu itself: nothing of qemu's is registered with the kernel.
tools/install_missing.sh --keep-out qemu-user-binfmt --keep-out qemu-user-static \
    g++-aarch64-linux-gnu qemu-user cmake make

work=$PWD/build-aarch64
arm64_packages=(libmpfr6 libmpfr-dev libgmp10 libgmp-dev libgtest-dev)
if [ ! -f "$work/sysroot/.complete" ]; then
    # apt's package lists for arm64 are kept apart from the host's.
    apt_options=(-q -o APT::Architecture=arm64 -o "APT::Architectures::=arm64"
        -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
    # As root, apt would hand the downloads to its own user, who may not
    # reach this folder, and warn that it downloads as root after all. The
    # folder is the caller's, so the caller downloads, as any other user does.
    [ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
    rm -rf "$work/apt" "$work/debs" "$work/sysroot"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/debs" "$work/sysroot"
    apt-get "${apt_options[@]}" update
    (cd "$work/debs" && apt-get "${apt_options[@]}" download "${arm64_packages[@]/%/:arm64}")
    for deb in "$work"/debs/*.deb; do
        dpkg-deb -x "$deb" "$work/sysroot"
    done
    touch "$work/sysroot/.complete"
fi

# A warning is an error here as in every preset.
cmake -S . -B "$work/build" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DHOTELSIM_BUILD_APP=OFF -DHOTELSIM_BUILD_BENCHMARKS=OFF
cmake --build "$work/build" -j "$(nproc)"
ctest --test-dir "$work/build" -j "$(nproc)" --output-on-failure
